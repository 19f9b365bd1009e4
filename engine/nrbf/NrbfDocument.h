#pragma once

#include "engine/nrbf/NrbfFormat.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::nrbf
{

// Declared type of one class member or of an array's elements.
struct MemberType
{
    BinaryType m_eBinary = BinaryType::Primitive;
    PrimitiveType m_ePrimitive = PrimitiveType::None;
    std::string_view m_sClass;
    std::int32_t m_iLibrary = 0;
};

// A class's name, library and members; the member names and types stand in the document's pools
// from m_iFirstMember on.
struct ClassMeta
{
    std::string_view m_sName;
    // 0 for a system class.
    std::int32_t m_iLibrary = 0;
    std::uint32_t m_iFirstMember = 0;
    std::uint32_t m_iMemberCount = 0;
    // No member holds a nested record: the parse reads them in one pass.
    bool m_bAllPrimitive = true;
    // The members' encoded width when every one is a primitive of fixed width; 0 otherwise.
    std::uint32_t m_iFixedWidth = 0;
};

// One member value or array element as it stands in the stream.
struct Value
{
    enum class EKind : std::uint8_t
    {
        Null,
        NullRun,   // m_iBits nulls in a row (array elements only)
        Primitive, // m_iBits holds the raw little-endian value (a code point for Char)
        Reference, // m_iBits holds the referenced object id (while parsing only)
        Record,    // m_iBits holds the index of the record, inline or referenced
    };
    EKind m_eKind = EKind::Null;
    PrimitiveType m_ePrimitive = PrimitiveType::None;
    std::uint64_t m_iBits = 0;
};

// One record of the stream; the fields its kind does not use are unspecified.
struct Record
{
    RecordType m_eType = RecordType::ObjectNull;
    std::int32_t m_iId = 0;
    // Class records: index into the document's metas.
    std::uint32_t m_iMeta = 0;
    // Members of a class or elements of an object, string or binary array.
    std::uint32_t m_iFirstValue = 0;
    std::uint32_t m_iValueCount = 0;
    // Declared element count of an array.
    std::uint32_t m_iLength = 0;
    // Element type of a primitive array, or of a binary array.
    MemberType m_element;
    // String text, or the raw element bytes of a fixed-width primitive array.
    std::string_view m_sBytes;
};

// A parsed stream: every record with its values, ids resolved to record indices. Views point into
// the parsed bytes, which must outlive the document. Parsing checks structure only; which classes
// are acceptable is decided by the typed reader.
class Document
{
public:
    static std::optional<Document> Parse(std::span<const std::uint8_t> i_bytes, const ReadLimits& i_limits,
                                         std::string& o_error);
    // Parses into this document, reusing its storage; false (and o_error set) on failure.
    bool Load(std::span<const std::uint8_t> i_bytes, const ReadLimits& i_limits, std::string& o_error);
    // Empties the document; its storage is kept for the next Load unless it exceeds i_keepBytes.
    void Clear(std::size_t i_keepBytes);

    std::uint32_t RootRecord() const { return m_iRoot; }
    const Record& GetRecord(std::uint32_t i_index) const { return m_records[i_index]; }
    std::uint32_t RecordCount() const { return m_iRecordCount; }
    const ClassMeta& Meta(const Record& i_record) const { return m_metas[i_record.m_iMeta]; }
    std::string_view MemberName(const ClassMeta& i_meta, std::size_t i_member) const
    {
        return m_memberNames[i_meta.m_iFirstMember + i_member];
    }
    const MemberType& GetMemberType(const ClassMeta& i_meta, std::size_t i_member) const
    {
        return m_memberTypes[i_meta.m_iFirstMember + i_member];
    }
    // Member declarations of every class, for per-member state kept by a reader.
    std::uint32_t MemberSlotCount() const { return static_cast<std::uint32_t>(m_memberNames.size()); }
    const Value& GetValue(std::uint32_t i_index) const { return m_values[i_index]; }
    // The record an object id names, if any.
    std::optional<std::uint32_t> FindObject(std::int32_t i_id) const
    {
        const std::uint32_t record = ObjectRecord(i_id);
        return record == kNoObject ? std::nullopt : std::optional<std::uint32_t>(record);
    }
    // The library name of a library id; empty for 0 (system) or an unknown id.
    std::string_view LibraryName(std::int32_t i_id) const;

private:
    friend class DocumentParser;

    // The record an object id names, or kNoObject.
    std::uint32_t ObjectRecord(std::int32_t i_id) const
    {
        // Ids with few gaps (every stream the writer makes, libraries taking some) index a table.
        if (!m_objectTable.empty())
        {
            const std::int64_t at = static_cast<std::int64_t>(i_id) - m_iFirstObjectId;
            return at >= 0 && at < static_cast<std::int64_t>(m_objectTable.size())
                       ? m_objectTable[static_cast<std::size_t>(at)]
                       : kNoObject;
        }
        return FindSparseObject(i_id);
    }
    std::uint32_t FindSparseObject(std::int32_t i_id) const;

    // A record or array still being read: its members or elements follow in the stream. Its size is a
    // power of two: the innermost is found on every value.
    struct alignas(32) OpenRecord
    {
        std::uint32_t m_iRecord = 0;
        // Class: the first member slot; array: where its elements start on the pending stack.
        std::uint32_t m_iFirst = 0;
        // Members read, or elements filled (a null run fills several).
        std::uint32_t m_iDone = 0;
        // Member count, or declared length.
        std::uint32_t m_iCount = 0;
        // Class: its first member type in the pool.
        std::uint32_t m_iTypes = 0;
        std::int32_t m_iDepth = 0;
        bool m_bArray = false;
        // Array elements of a primitive type, read in place.
        bool m_bPrimitiveElements = false;
        PrimitiveType m_eElement = PrimitiveType::None;
    };

    // The record and value lists are sized to their room, which later reads reuse without clearing
    // it: the first m_iRecordCount records are the document's, and its values are those they name.
    std::vector<Record> m_records;
    std::vector<Value> m_values;
    std::uint32_t m_iRecordCount = 0;
    // Parser scratch: the records being read, innermost last.
    std::vector<OpenRecord> m_open;
    std::vector<ClassMeta> m_metas;
    std::vector<std::string_view> m_memberNames;
    std::vector<MemberType> m_memberTypes;
    // Parser scratch: elements of the arrays being read, before they move to m_values.
    std::vector<Value> m_pending;
    // (object id, record index), sorted once parsing ends.
    std::vector<std::pair<std::int32_t, std::uint32_t>> m_objects;
    // Class description by the id of the record that defines it: a sorted list while the ids rise,
    // hashed once one comes out of order.
    std::vector<std::pair<std::int32_t, std::uint32_t>> m_metaIds;
    std::unordered_map<std::int32_t, std::uint32_t> m_metaById;
    std::unordered_map<std::int32_t, std::string_view> m_libraries;
    // Record index by object id from m_iFirstObjectId on, when the ids are close together.
    static constexpr std::uint32_t kNoObject = 0xFFFFFFFFu;
    std::vector<std::uint32_t> m_objectTable;
    std::int32_t m_iFirstObjectId = 0;
    std::uint32_t m_iRoot = 0;
};

} // namespace engine::nrbf
