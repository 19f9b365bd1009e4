/*
 * Builds one record whose fields range over many shapes, plus fixed values to compare a decoded
 * copy against. Each struct lists its fields in a template over the archive, so names and order
 * are written once for whatever archive type is passed in. The derived listing ends by calling the
 * base listing, and the defaulted comparisons cover the base too. A new field therefore goes into
 * the declaration, the listing and the sample values, or it is compared at its default or not
 * carried at all.
 */
#pragma once

#include "engine/nrbf/Nrbf.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// A record with every shape the serialiser carries; peer/Peer.cs declares the same types in C#.
namespace skillet_test
{

struct RecordBase
{
    std::int32_t m_iBaseCount = 0;
    std::optional<std::string> m_sBaseNote;

    // The runtime lists a base class's public fields after the derived ones, then its private
    // fields prefixed with the base class name.
    template <class A>
    void NrbfBaseMembers(A& io_a)
    {
        io_a.Member("m_iBaseCount", m_iBaseCount);
        io_a.Member("RecordBase+m_sBaseNote", m_sBaseNote);
    }
    // The derived record's defaulted comparison needs this one; without it that operator would be
    // deleted and comparing two records would not compile.
    bool operator==(const RecordBase&) const = default;
};

struct ConformanceRecord : RecordBase
{
    enum class EKind : std::int32_t
    {
        None = 0,
        Small = 1,
        // The gap after Small makes the stored number 7 differ from the position 2, so mixing up
        // the two shows.
        Large = 7,
    };
    // An enum cannot hold a static member, so its name comes from this friend, which
    // argument-dependent look-up finds through the enclosing class. The argument is unnamed
    // because only its type counts.
    friend constexpr engine::nrbf::TypeName NrbfEnumType(EKind)
    {
        return {"SkilletTest.ConformanceRecord+EKind", engine::nrbf::kGameLibrary};
    }

    struct Cell
    {
        static constexpr engine::nrbf::TypeName NrbfType{"SkilletTest.ConformanceRecord+Cell",
                                                         engine::nrbf::kGameLibrary};
        template <class A>
        void NrbfMembers(A& io_a)
        {
            io_a.Member("m_iLevel", m_iLevel);
            io_a.Member("m_bCovered", m_bCovered);
        }
        std::int32_t m_iLevel = 0;
        bool m_bCovered = false;
        bool operator==(const Cell&) const = default;
        bool operator<(const Cell& i_other) const { return m_iLevel < i_other.m_iLevel; }
    };

    static constexpr engine::nrbf::TypeName NrbfType{"SkilletTest.ConformanceRecord", engine::nrbf::kGameLibrary};
    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_iCount", m_iCount);
        io_a.Member("m_lTotal", m_lTotal);
        io_a.Member("m_fRate", m_fRate);
        io_a.Member("m_dRatio", m_dRatio);
        io_a.Member("m_bFlag", m_bFlag);
        io_a.Member("m_byte", m_byte);
        io_a.Member("m_sbyte", m_sbyte);
        io_a.Member("m_short", m_short);
        io_a.Member("m_ushort", m_ushort);
        io_a.Member("m_uint", m_uint);
        io_a.Member("m_ulong", m_ulong);
        io_a.Member("m_char", m_char);
        io_a.Member("m_sName", m_sName);
        io_a.Member("m_sNothing", m_sNothing);
        io_a.Member("m_eKind", m_eKind);
        io_a.Member("m_kindRates", m_kindRates);
        io_a.Member("m_counts", m_counts);
        io_a.Member("m_levels", m_levels);
        io_a.Member("m_cells", m_cells);
        io_a.Member("m_tags", m_tags);
        io_a.Member("m_grid", m_grid);
        io_a.Member("m_bytes", m_bytes);
        io_a.Member("m_slots", m_slots);
        io_a.Member("m_board", m_board);
        io_a.Member("m_names", m_names);
        io_a.Member("m_when", m_when);
        io_a.Member("m_duration", m_duration);
        io_a.Member("m_cell", m_cell);
        io_a.Member("m_noCell", m_noCell);
        NrbfBaseMembers(io_a);
    }

    std::int32_t m_iCount = 0;
    std::int64_t m_lTotal = 0;
    float m_fRate = 0;
    double m_dRatio = 0;
    bool m_bFlag = false;
    std::uint8_t m_byte = 0;
    std::int8_t m_sbyte = 0;
    std::int16_t m_short = 0;
    std::uint16_t m_ushort = 0;
    std::uint32_t m_uint = 0;
    std::uint64_t m_ulong = 0;
    char16_t m_char = u'a';
    std::optional<std::string> m_sName;
    // Not set in the sample values, like m_counts and m_noCell, so a null string, an empty map and
    // an absent struct are compared too.
    std::optional<std::string> m_sNothing;
    EKind m_eKind = EKind::None;
    std::map<EKind, float> m_kindRates;
    std::map<std::int32_t, std::uint32_t> m_counts;
    engine::nrbf::List<std::int32_t> m_levels;
    engine::nrbf::List<std::optional<Cell>> m_cells;
    std::set<std::string> m_tags;
    std::vector<std::int32_t> m_grid;
    std::vector<std::uint8_t> m_bytes;
    engine::nrbf::ObjectArray<std::string> m_slots;
    std::vector<std::optional<Cell>> m_board;
    std::vector<std::optional<std::string>> m_names;
    engine::DateTime m_when;
    engine::TimeSpan m_duration;
    std::optional<Cell> m_cell;
    std::optional<Cell> m_noCell;

    // Compares floats exactly, which suits samples such as 1.5, -0.125 and 2.25 because they have
    // exact binary forms.
    bool operator==(const ConformanceRecord&) const = default;
};

// The values both sides build and check (Peer.cs builds the same).
inline ConformanceRecord MakeConformanceRecord()
{
    using EKind = ConformanceRecord::EKind;
    using Cell = ConformanceRecord::Cell;
    ConformanceRecord record;
    record.m_iBaseCount = 3;
    record.m_sBaseNote = "base note";
    record.m_iCount = -42;
    record.m_lTotal = 9'000'000'000'123LL;
    record.m_fRate = 1.5f;
    record.m_dRatio = -0.125;
    record.m_bFlag = true;
    // Several values from here on lie beyond the signed range of their width: 200 read as a signed
    // byte gives -56, 60000 as a short -5536 and 4000000000 as an int -294967296, so wrong
    // signedness fails the comparison.
    record.m_byte = 200;
    record.m_sbyte = -100;
    record.m_short = -30000;
    record.m_ushort = 60000;
    record.m_uint = 4'000'000'000u;
    record.m_ulong = 18'000'000'000'000'000'000ull;
    record.m_char = u'\u00e9';
    // Written as UTF-8 bytes: 11 characters in 13 bytes, so a length counted in the wrong unit
    // shows up.
    record.m_sName = "Skillet \xc3\xa9t\xc3\xa9";
    record.m_eKind = EKind::Large;
    record.m_kindRates = {{EKind::Small, 0.5f}, {EKind::Large, 2.25f}};
    record.m_levels = {4, 8, 15};
    record.m_cells = {Cell{4, true}, std::nullopt, Cell{6, false}};
    record.m_tags = {"alpha", "beta"};
    record.m_grid = {1, -2, 3};
    record.m_bytes = {0, 255, 16};
    // Holds a run of three nulls and then a single null between two values; m_board below ends in
    // a run of two.
    record.m_slots = {std::nullopt, std::nullopt, std::nullopt, "x", std::nullopt, "y"};
    record.m_board = {std::nullopt, Cell{9, true}, std::nullopt, std::nullopt};
    record.m_names = {"first", std::nullopt, "third"};
    // The result is dereferenced at once, so the components must form a valid date; 29 February
    // works because 2024 is a leap year.
    record.m_when = *engine::DateTime::FromComponents(2024, 2, 29, 13, 45, 30, 250, engine::DateTimeKind::Utc);
    record.m_duration = engine::TimeSpan(1, 2, 3, 4, 5);
    record.m_cell = Cell{12, false};
    return record;
}

} // namespace skillet_test
