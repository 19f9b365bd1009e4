/*
 * Two small records and one filled-in value for the storage tests. Both describe their fields
 * through a single NrbfMembers template, so one list of names serves whichever archive type is
 * passed in.
 */
#pragma once

#include "engine/nrbf/NrbfCodec.h"

#include <cstdint>
#include <map>
#include <string>

namespace storage_test
{

// A small service record.
struct Record
{
    static constexpr engine::nrbf::TypeName NrbfType{"Test.Storage.Record", engine::nrbf::kGameLibrary};
    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_iCount", m_iCount);
        io_a.Member("m_sName", m_sName);
        io_a.Member("m_values", m_values);
    }
    std::int32_t m_iCount = 0;
    std::string m_sName;
    std::map<std::string, std::int64_t> m_values;
    bool operator==(const Record&) const = default;
};

// Has the same m_iCount field as Record under a different type name, so the name is what tells
// them apart.
struct OtherRecord
{
    static constexpr engine::nrbf::TypeName NrbfType{"Test.Storage.Other", engine::nrbf::kGameLibrary};
    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_iCount", m_iCount);
    }
    std::int32_t m_iCount = 0;
};

inline Record Sample()
{
    Record record;
    record.m_iCount = 12;
    record.m_sName = "sample";
    record.m_values = {{"a", 1}, {"b", -2}};
    return record;
}

} // namespace storage_test
