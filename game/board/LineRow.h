#pragma once

#include "engine/nrbf/NrbfFormat.h"

#include <cstdint>

// A board cell: line 0..7 from the top, row 0..4 from the left. Every board array is indexed
// line x 5 + row.
struct LineRow
{
    static constexpr engine::nrbf::TypeName NrbfType{"LineRow", engine::nrbf::kGameLibrary};
    static constexpr bool NrbfValueType = true;
    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("line", line);
        io_a.Member("row", row);
    }

    constexpr LineRow() = default;
    constexpr LineRow(std::int32_t i_line, std::int32_t i_row) : line(i_line), row(i_row) {}

    constexpr int Index() const { return line * 5 + row; }
    constexpr bool IsOnBoard() const { return line >= 0 && line < 8 && row >= 0 && row < 5; }
    constexpr bool operator==(const LineRow&) const = default;

    std::int32_t line = 0;
    std::int32_t row = 0;
};
