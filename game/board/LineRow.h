#pragma once

#include "engine/nrbf/NrbfFormat.h"
#include "game/board/BoardSize.h"

#include <cstdint>

// A board cell: a line from the top and a row from the left (BoardSize). Every board array is indexed
// line x rows + row.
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

    constexpr int Index() const { return line * BoardSize::kRows + row; }
    constexpr bool IsOnBoard() const
    {
        return line >= 0 && line < BoardSize::kLines && row >= 0 && row < BoardSize::kRows;
    }
    constexpr bool operator==(const LineRow&) const = default;

    std::int32_t line = 0;
    std::int32_t row = 0;
};
