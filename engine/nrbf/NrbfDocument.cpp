#include "engine/nrbf/NrbfDocument.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace engine::nrbf
{

namespace
{
constexpr std::size_t kKeepAll = std::numeric_limits<std::size_t>::max();

struct ParseFailure
{
    std::string m_sMessage;
};
} // namespace

// Recursive-descent parser; every read is bounds-checked and any violation throws ParseFailure,
// which Parse turns into a result (nothing escapes this file).
class DocumentParser
{
public:
    DocumentParser(std::span<const std::uint8_t> i_bytes, const ReadLimits& i_limits, Document& o_document)
        : m_bytes(i_bytes), m_limits(i_limits), m_document(o_document)
    {
    }

    void Run()
    {
        if (m_bytes.size() > m_limits.m_iMaxBytes)
        {
            Fail("stream larger than the size limit");
        }
        // Rough sizes for a typical stream, to spare regrowth; never more than the budget allows.
        const auto expect = [&](std::size_t i_perItem)
        { return std::min(m_bytes.size() / i_perItem, m_limits.m_iMaxElements); };
        m_document.m_records.reserve(expect(16));
        m_document.m_values.reserve(expect(8));
        m_document.m_objects.reserve(expect(16));
        if (m_bytes.empty())
        {
            Fail("empty stream");
        }
        if (ReadByte() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
        {
            Fail("missing stream header");
        }
        const std::int32_t rootId = ReadInt32();
        ReadInt32(); // header id
        if (ReadInt32() != 1 || ReadInt32() != 0)
        {
            Fail("unsupported stream version");
        }
        for (;;)
        {
            const auto type = static_cast<RecordType>(ReadByte());
            if (type == RecordType::MessageEnd)
            {
                break;
            }
            if (type == RecordType::BinaryLibrary)
            {
                ReadLibrary();
                continue;
            }
            const Value value = ReadRecord(type, 0, Position::TopLevel);
            if (value.m_eKind != Value::EKind::Record || m_document.m_records[value.m_iBits].m_iId == 0)
            {
                Fail("unexpected record at top level");
            }
        }
        if (m_iPos != m_bytes.size())
        {
            Fail("data after the end of the message");
        }
        IndexObjects();
        // Resolve every reference once: from here on it names its record like an inline one. The
        // writer's references come early in the values: the walk ends at the last one.
        std::size_t unresolved = m_iReferences;
        for (auto value = m_document.m_values.begin(); unresolved != 0; ++value)
        {
            if (value->m_eKind == Value::EKind::Reference)
            {
                --unresolved;
                const auto record = m_document.FindObject(static_cast<std::int32_t>(value->m_iBits));
                if (!record)
                {
                    Fail("reference to an unknown object");
                }
                value->m_eKind = Value::EKind::Record;
                value->m_iBits = *record;
            }
        }
        const auto root = m_document.FindObject(rootId);
        if (!root)
        {
            Fail("root object missing");
        }
        m_document.m_iRoot = *root;
    }

private:
    enum class Position
    {
        TopLevel,
        Member,
        Element,
    };

    [[noreturn]] static void Fail(std::string i_message) { throw ParseFailure{std::move(i_message)}; }

    std::size_t Left() const { return m_bytes.size() - m_iPos; }

    void Need(std::size_t i_count) const
    {
        if (i_count > Left())
        {
            Fail("truncated stream");
        }
    }

    std::uint8_t ReadByte()
    {
        Need(1);
        return m_bytes[m_iPos++];
    }

    // The little-endian value of i_width bytes at i_at.
    static std::uint64_t LoadLittle(const std::uint8_t* i_at, std::size_t i_width)
    {
        std::uint64_t value = 0;
        if constexpr (std::endian::native == std::endian::little)
        {
            // Fixed-size copies compile to single loads.
            switch (i_width)
            {
            case 1:
                value = *i_at;
                break;
            case 2:
            {
                std::uint16_t part = 0;
                std::memcpy(&part, i_at, 2);
                value = part;
                break;
            }
            case 4:
            {
                std::uint32_t part = 0;
                std::memcpy(&part, i_at, 4);
                value = part;
                break;
            }
            default:
                std::memcpy(&value, i_at, 8);
                break;
            }
        }
        else
        {
            for (std::size_t i = 0; i < i_width; ++i)
            {
                value |= static_cast<std::uint64_t>(i_at[i]) << (8 * i);
            }
        }
        return value;
    }

    std::uint64_t ReadLittle(std::size_t i_width)
    {
        Need(i_width);
        const std::uint64_t value = LoadLittle(m_bytes.data() + m_iPos, i_width);
        m_iPos += i_width;
        return value;
    }

    std::int32_t ReadInt32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadLittle(4))); }

    std::int32_t ReadId()
    {
        const std::int32_t id = ReadInt32();
        if (id == 0)
        {
            Fail("object id 0");
        }
        return id;
    }

    std::uint32_t ReadCount()
    {
        const std::int32_t count = ReadInt32();
        if (count < 0)
        {
            Fail("negative count");
        }
        return static_cast<std::uint32_t>(count);
    }

    void Spend(std::size_t i_elements)
    {
        if (i_elements > m_limits.m_iMaxElements - m_iElements)
        {
            Fail("too many elements");
        }
        m_iElements += i_elements;
    }

    std::string_view ReadString()
    {
        Spend(1);
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7)
        {
            if (shift > 28)
            {
                Fail("malformed string length");
            }
            const std::uint8_t part = ReadByte();
            length |= static_cast<std::uint32_t>(part & 0x7F) << shift;
            if ((part & 0x80) == 0)
            {
                break;
            }
        }
        if (length > 0x7FFFFFFFu)
        {
            Fail("malformed string length");
        }
        Need(length);
        const std::string_view text(reinterpret_cast<const char*>(m_bytes.data() + m_iPos), length);
        m_iPos += length;
        return text;
    }

    std::uint64_t ReadChar()
    {
        const std::uint8_t lead = ReadByte();
        if (lead < 0x80)
        {
            return lead;
        }
        int extra = 0;
        std::uint64_t code = 0;
        if ((lead & 0xE0) == 0xC0)
        {
            extra = 1;
            code = lead & 0x1F;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            extra = 2;
            code = lead & 0x0F;
        }
        else
        {
            Fail("malformed char");
        }
        for (int i = 0; i < extra; ++i)
        {
            const std::uint8_t next = ReadByte();
            if ((next & 0xC0) != 0x80)
            {
                Fail("malformed char");
            }
            code = (code << 6) | (next & 0x3F);
        }
        return code;
    }

    PrimitiveType ReadPrimitiveType()
    {
        const auto type = static_cast<PrimitiveType>(ReadByte());
        if (!IsSupportedPrimitive(type))
        {
            Fail("unsupported primitive type");
        }
        return type;
    }

    Value ReadPrimitive(PrimitiveType i_type)
    {
        Value value;
        value.m_eKind = Value::EKind::Primitive;
        value.m_ePrimitive = i_type;
        if (i_type == PrimitiveType::Char)
        {
            value.m_iBits = ReadChar();
            return value;
        }
        value.m_iBits = ReadLittle(PrimitiveSize(i_type));
        if (i_type == PrimitiveType::Boolean && value.m_iBits > 1)
        {
            Fail("malformed boolean");
        }
        return value;
    }

    // The members of a class whose members are all primitives. The position stays in a local: the
    // byte-wide stores into the values would otherwise have it reloaded for every member.
    void ReadPrimitiveMembers(Value* o_values, const MemberType* i_types, std::uint32_t i_count)
    {
        const std::uint8_t* const data = m_bytes.data();
        const std::size_t size = m_bytes.size();
        std::size_t pos = m_iPos;
        for (std::uint32_t i = 0; i < i_count; ++i)
        {
            const PrimitiveType type = i_types[i].m_ePrimitive;
            const std::size_t width = PrimitiveSize(type);
            if (width == 0)
            {
                m_iPos = pos;
                o_values[i] = ReadPrimitive(type);
                pos = m_iPos;
                continue;
            }
            if (width > size - pos)
            {
                Fail("truncated stream");
            }
            Value value;
            value.m_eKind = Value::EKind::Primitive;
            value.m_ePrimitive = type;
            value.m_iBits = LoadLittle(data + pos, width);
            if (type == PrimitiveType::Boolean && value.m_iBits > 1)
            {
                Fail("malformed boolean");
            }
            o_values[i] = value;
            pos += width;
        }
        m_iPos = pos;
    }

    void ReadLibrary()
    {
        const std::int32_t id = ReadId();
        const std::string_view name = ReadString();
        if (!m_document.m_libraries.emplace(id, name).second)
        {
            Fail("duplicate library id");
        }
    }

    MemberType ReadTypeInfo(BinaryType i_binary)
    {
        MemberType type;
        type.m_eBinary = i_binary;
        switch (i_binary)
        {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            type.m_ePrimitive = ReadPrimitiveType();
            break;
        case BinaryType::SystemClass:
            type.m_sClass = ReadString();
            break;
        case BinaryType::Class:
            type.m_sClass = ReadString();
            type.m_iLibrary = ReadInt32();
            RequireLibrary(type.m_iLibrary);
            break;
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            break;
        default:
            Fail("unknown member type");
        }
        return type;
    }

    // Repeated classes alternate among a few metas: a two-entry cache spares the hash lookups.
    std::uint32_t FindMeta(std::int32_t i_id)
    {
        for (const auto& [id, index] : m_recentMetas)
        {
            if (id == i_id && id != 0)
            {
                return index;
            }
        }
        const auto it = m_document.m_metaById.find(i_id);
        if (it == m_document.m_metaById.end())
        {
            Fail("class metadata not found");
        }
        m_recentMetas[1] = m_recentMetas[0];
        m_recentMetas[0] = {i_id, it->second};
        return it->second;
    }

    void RequireLibrary(std::int32_t i_id) const
    {
        if (m_document.m_libraries.count(i_id) == 0)
        {
            Fail("unknown library id");
        }
    }

    // Takes the next record slot before the record's nested records are read, so records (and,
    // for our own streams, their ids) stand in stream order.
    std::uint32_t ReserveRecord(std::int32_t i_id)
    {
        Spend(1);
        const auto index = static_cast<std::uint32_t>(m_document.m_records.size());
        m_document.m_records.emplace_back();
        if (i_id != 0)
        {
            m_document.m_objects.emplace_back(i_id, index);
        }
        return index;
    }

    Value StoreRecord(std::uint32_t i_index, Record&& i_record)
    {
        m_document.m_records[i_index] = std::move(i_record);
        return RecordValue(i_index);
    }

    // Sorts the object ids for lookup and refuses duplicates and ids shared with libraries.
    void IndexObjects()
    {
        auto& objects = m_document.m_objects;
        // The writer's ids rise in stream order: then they are sorted and distinct already.
        const auto rising = [](const auto& i_left, const auto& i_right) { return i_left.first >= i_right.first; };
        if (std::adjacent_find(objects.begin(), objects.end(), rising) != objects.end())
        {
            std::sort(objects.begin(), objects.end());
            for (std::size_t i = 1; i < objects.size(); ++i)
            {
                if (objects[i].first == objects[i - 1].first)
                {
                    Fail("duplicate object id");
                }
            }
        }
        // Libraries are few; objects may be many.
        for (const auto& library : m_document.m_libraries)
        {
            const auto it = std::lower_bound(objects.begin(), objects.end(),
                                             std::pair<std::int32_t, std::uint32_t>(library.first, 0));
            if (it != objects.end() && it->first == library.first)
            {
                Fail("duplicate object id");
            }
        }
        if (objects.empty())
        {
            return;
        }
        // A table no more than twice the size of the list.
        const std::int64_t span = static_cast<std::int64_t>(objects.back().first) - objects.front().first + 1;
        if (span <= 2 * static_cast<std::int64_t>(objects.size()))
        {
            m_document.m_iFirstObjectId = objects.front().first;
            m_document.m_objectTable.assign(static_cast<std::size_t>(span), Document::kNoObject);
            for (const auto& [id, record] : objects)
            {
                m_document.m_objectTable[static_cast<std::size_t>(id - m_document.m_iFirstObjectId)] = record;
            }
        }
    }

    Value RecordValue(std::uint32_t i_index) const
    {
        Value value;
        value.m_eKind = Value::EKind::Record;
        value.m_iBits = i_index;
        return value;
    }

    // Reads a class's description (name, member names and types, library) into the pools.
    std::uint32_t ReadMeta(RecordType i_type, std::int32_t i_id)
    {
        ClassMeta meta;
        meta.m_sName = ReadString();
        const std::uint32_t count = ReadCount();
        if (count > Left())
        {
            Fail("member count larger than the stream");
        }
        Spend(count);
        auto& names = m_document.m_memberNames;
        auto& types = m_document.m_memberTypes;
        meta.m_iFirstMember = static_cast<std::uint32_t>(names.size());
        meta.m_iMemberCount = count;
        names.reserve(names.size() + count);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            names.push_back(ReadString());
        }
        Need(count);
        types.resize(meta.m_iFirstMember + count);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            types[meta.m_iFirstMember + i].m_eBinary = static_cast<BinaryType>(ReadByte());
        }
        for (std::uint32_t i = 0; i < count; ++i)
        {
            MemberType& type = types[meta.m_iFirstMember + i];
            type = ReadTypeInfo(type.m_eBinary);
            meta.m_bAllPrimitive = meta.m_bAllPrimitive && type.m_eBinary == BinaryType::Primitive;
        }
        if (i_type == RecordType::ClassWithMembersAndTypes)
        {
            meta.m_iLibrary = ReadInt32();
            RequireLibrary(meta.m_iLibrary);
        }
        const auto index = static_cast<std::uint32_t>(m_document.m_metas.size());
        m_document.m_metas.push_back(meta);
        m_document.m_metaById[i_id] = index;
        return index;
    }

    Value ReadClass(RecordType i_type, int i_depth)
    {
        const std::int32_t id = ReadId();
        const std::uint32_t index = ReserveRecord(id);
        std::uint32_t metaIndex = 0;
        if (i_type == RecordType::ClassWithId)
        {
            metaIndex = FindMeta(ReadInt32());
        }
        else
        {
            metaIndex = ReadMeta(i_type, id);
        }
        const ClassMeta& meta = m_document.m_metas[metaIndex];
        const std::uint32_t count = meta.m_iMemberCount;
        const std::uint32_t firstMember = meta.m_iFirstMember;
        Spend(count);
        // Slots for the members first; nested records append their values after them.
        const auto first = static_cast<std::uint32_t>(m_document.m_values.size());
        m_document.m_values.resize(first + count);
        if (meta.m_bAllPrimitive)
        {
            // No nested read can move the lists.
            ReadPrimitiveMembers(m_document.m_values.data() + first, m_document.m_memberTypes.data() + firstMember,
                                 count);
        }
        else
        {
            for (std::uint32_t i = 0; i < count; ++i)
            {
                // Looked up again for each member, and used before any nested read: nested records may grow
                // the lists.
                const MemberType& type = m_document.m_memberTypes[firstMember + i];
                const Value value = type.m_eBinary == BinaryType::Primitive ? ReadPrimitive(type.m_ePrimitive)
                                                                            : ReadNested(i_depth + 1, Position::Member);
                m_document.m_values[first + i] = value;
            }
        }
        // Filled in place (nested reads may have moved the list): a record built aside and copied in whole
        // reloads the fields just written, a stall on every class record.
        Record& record = m_document.m_records[index];
        record.m_eType = i_type;
        record.m_iId = id;
        record.m_iMeta = metaIndex;
        record.m_iFirstValue = first;
        record.m_iValueCount = static_cast<std::uint32_t>(count);
        return RecordValue(index);
    }

    Value ReadNested(int i_depth, Position i_position)
    {
        for (;;)
        {
            const auto type = static_cast<RecordType>(ReadByte());
            if (type == RecordType::BinaryLibrary)
            {
                ReadLibrary();
                continue;
            }
            return ReadRecord(type, i_depth, i_position);
        }
    }

    // Elements gather on the pending stack (nested arrays push and pop above them) and move to the
    // value pool once the array ends, after the values of nested records.
    void ReadElements(Record& io_record, int i_depth)
    {
        std::vector<Value>& pending = m_document.m_pending;
        const std::size_t mark = pending.size();
        // Every element takes at least a byte, so the stream bounds the room taken.
        pending.reserve(mark + std::min<std::size_t>(io_record.m_iLength, Left()));
        std::uint32_t filled = 0;
        while (filled < io_record.m_iLength)
        {
            Value value;
            if (io_record.m_eType == RecordType::BinaryArray && io_record.m_element.m_eBinary == BinaryType::Primitive)
            {
                value = ReadPrimitive(io_record.m_element.m_ePrimitive);
            }
            else
            {
                value = ReadNested(i_depth + 1, Position::Element);
            }
            const std::uint64_t span = value.m_eKind == Value::EKind::NullRun ? value.m_iBits : 1;
            if (span > io_record.m_iLength - filled)
            {
                Fail("null run past the end of the array");
            }
            filled += static_cast<std::uint32_t>(span);
            pending.push_back(value);
        }
        auto& values = m_document.m_values;
        io_record.m_iFirstValue = static_cast<std::uint32_t>(values.size());
        io_record.m_iValueCount = static_cast<std::uint32_t>(pending.size() - mark);
        values.insert(values.end(), pending.begin() + static_cast<std::ptrdiff_t>(mark), pending.end());
        pending.resize(mark);
    }

    Value ReadArray(RecordType i_type, int i_depth)
    {
        Record record;
        record.m_eType = i_type;
        record.m_iId = ReadId();
        const std::uint32_t index = ReserveRecord(record.m_iId);
        if (i_type == RecordType::BinaryArray)
        {
            if (static_cast<BinaryArrayType>(ReadByte()) != BinaryArrayType::Single)
            {
                Fail("unsupported array shape");
            }
            if (ReadInt32() != 1)
            {
                Fail("unsupported array rank");
            }
            record.m_iLength = ReadCount();
            record.m_element = ReadTypeInfo(static_cast<BinaryType>(ReadByte()));
        }
        else
        {
            record.m_iLength = ReadCount();
        }
        Spend(record.m_iLength);
        if (i_type == RecordType::ArraySinglePrimitive)
        {
            record.m_element.m_eBinary = BinaryType::Primitive;
            record.m_element.m_ePrimitive = ReadPrimitiveType();
            const std::size_t width = PrimitiveSize(record.m_element.m_ePrimitive);
            if (width == 0)
            {
                // Char elements have a variable width: keep them as values.
                if (record.m_iLength > Left())
                {
                    Fail("array larger than the stream");
                }
                auto& values = m_document.m_values;
                record.m_iFirstValue = static_cast<std::uint32_t>(values.size());
                for (std::uint32_t i = 0; i < record.m_iLength; ++i)
                {
                    values.push_back(ReadPrimitive(PrimitiveType::Char));
                }
                record.m_iValueCount = record.m_iLength;
            }
            else
            {
                if (record.m_iLength > Left() / width)
                {
                    Fail("array larger than the stream");
                }
                const std::size_t bytes = record.m_iLength * width;
                record.m_sBytes = std::string_view(reinterpret_cast<const char*>(m_bytes.data() + m_iPos), bytes);
                if (record.m_element.m_ePrimitive == PrimitiveType::Boolean)
                {
                    for (std::size_t i = 0; i < bytes; ++i)
                    {
                        if (m_bytes[m_iPos + i] > 1)
                        {
                            Fail("malformed boolean");
                        }
                    }
                }
                m_iPos += bytes;
            }
        }
        else
        {
            ReadElements(record, i_depth);
        }
        return StoreRecord(index, std::move(record));
    }

    Value ReadRecord(RecordType i_type, int i_depth, Position i_position)
    {
        if (i_depth > m_limits.m_iMaxDepth)
        {
            Fail("records nested too deeply");
        }
        Value value;
        switch (i_type)
        {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
            return ReadClass(i_type, i_depth);
        case RecordType::BinaryObjectString:
        {
            Record record;
            record.m_eType = i_type;
            record.m_iId = ReadId();
            const std::uint32_t index = ReserveRecord(record.m_iId);
            record.m_sBytes = ReadString();
            return StoreRecord(index, std::move(record));
        }
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return ReadArray(i_type, i_depth);
        case RecordType::MemberReference:
            if (i_position == Position::TopLevel)
            {
                break;
            }
            value.m_eKind = Value::EKind::Reference;
            value.m_iBits = static_cast<std::uint32_t>(ReadId());
            ++m_iReferences;
            return value;
        case RecordType::ObjectNull:
            if (i_position == Position::TopLevel)
            {
                break;
            }
            return value;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple:
        {
            if (i_position != Position::Element)
            {
                break;
            }
            value.m_eKind = Value::EKind::NullRun;
            value.m_iBits = i_type == RecordType::ObjectNullMultiple256 ? ReadByte() : ReadCount();
            if (value.m_iBits == 0)
            {
                Fail("empty null run");
            }
            return value;
        }
        case RecordType::MemberPrimitiveTyped:
            if (i_position == Position::TopLevel)
            {
                break;
            }
            return ReadPrimitive(ReadPrimitiveType());
        default:
            break;
        }
        Fail("unexpected record kind " + std::to_string(static_cast<int>(i_type)));
    }

    std::span<const std::uint8_t> m_bytes;
    const ReadLimits& m_limits;
    Document& m_document;
    std::size_t m_iPos = 0;
    std::size_t m_iElements = 0;
    // References read, every one of them stored among the values.
    std::size_t m_iReferences = 0;
    std::array<std::pair<std::int32_t, std::uint32_t>, 2> m_recentMetas{};
};

std::optional<Document> Document::Parse(std::span<const std::uint8_t> i_bytes, const ReadLimits& i_limits,
                                        std::string& o_error)
{
    Document document;
    if (!document.Load(i_bytes, i_limits, o_error))
    {
        return std::nullopt;
    }
    return document;
}

bool Document::Load(std::span<const std::uint8_t> i_bytes, const ReadLimits& i_limits, std::string& o_error)
{
    Clear(kKeepAll);
    try
    {
        DocumentParser(i_bytes, i_limits, *this).Run();
        return true;
    }
    catch (const ParseFailure& failure)
    {
        o_error = failure.m_sMessage;
    }
    catch (const std::bad_alloc&)
    {
        o_error = "out of memory";
    }
    Clear(kKeepAll);
    return false;
}

void Document::Clear(std::size_t i_keepBytes)
{
    const std::size_t bytes =
        m_records.capacity() * sizeof(Record) + (m_values.capacity() + m_pending.capacity()) * sizeof(Value) +
        m_metas.capacity() * sizeof(ClassMeta) + m_memberNames.capacity() * sizeof(std::string_view) +
        m_memberTypes.capacity() * sizeof(MemberType) + m_objects.capacity() * sizeof(m_objects.front()) +
        m_objectTable.capacity() * sizeof(std::uint32_t);
    if (bytes > i_keepBytes)
    {
        *this = Document();
        return;
    }
    m_records.clear();
    m_values.clear();
    m_pending.clear();
    m_metas.clear();
    m_memberNames.clear();
    m_memberTypes.clear();
    m_objects.clear();
    m_metaById.clear();
    m_libraries.clear();
    m_objectTable.clear();
    m_iFirstObjectId = 0;
    m_iRoot = 0;
}

std::optional<std::uint32_t> Document::FindSparseObject(std::int32_t i_id) const
{
    const auto it =
        std::lower_bound(m_objects.begin(), m_objects.end(), std::pair<std::int32_t, std::uint32_t>(i_id, 0));
    if (it == m_objects.end() || it->first != i_id)
    {
        return std::nullopt;
    }
    return it->second;
}

std::string_view Document::LibraryName(std::int32_t i_id) const
{
    const auto it = m_libraries.find(i_id);
    return it == m_libraries.end() ? std::string_view() : it->second;
}

} // namespace engine::nrbf
