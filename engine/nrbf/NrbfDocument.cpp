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

// Lambdas of the record reader that must be inlined for its state to stay in registers.
#define SKILLET_NRBF_INLINE __attribute__((always_inline))

// Encoded width by primitive code; 0 for Char and the unsupported codes.
constexpr std::array<std::uint8_t, 256> kPrimitiveWidth = []
{
    std::array<std::uint8_t, 256> widths{};
    for (std::size_t code = 0; code < widths.size(); ++code)
    {
        widths[code] = static_cast<std::uint8_t>(PrimitiveSize(static_cast<PrimitiveType>(code)));
    }
    return widths;
}();

// The low bytes of a little-endian load that a value of each width takes.
constexpr std::array<std::uint64_t, 9> kWidthMask{0, 0xFF, 0xFFFF, 0, 0xFFFFFFFF, 0, 0, 0, ~std::uint64_t{0}};

constexpr std::uint64_t LittleEndian(std::uint64_t i_bits)
{
    if constexpr (std::endian::native == std::endian::little)
    {
        return i_bits;
    }
    else
    {
        return __builtin_bswap64(i_bits);
    }
}
} // namespace

// The stream's parser; every read is bounds-checked and any violation throws ParseFailure, which
// Parse turns into a result (nothing escapes this file).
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
        ReadRecords();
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
                // No optional here: one passed through memory stalls the load of every reference.
                const std::uint32_t record = m_document.ObjectRecord(static_cast<std::int32_t>(value->m_iBits));
                if (record == Document::kNoObject)
                {
                    Fail("reference to an unknown object");
                }
                value->m_eKind = Value::EKind::Record;
                value->m_iBits = record;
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

    // How far an open record's members were read in place.
    enum class InPlace
    {
        Done,
        Stopped,
        Opened,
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
        std::uint32_t index = 0;
        if (m_document.m_metaById.empty())
        {
            // Ids still rising: the list is sorted.
            const auto& ids = m_document.m_metaIds;
            const auto it = std::lower_bound(ids.begin(), ids.end(), std::pair<std::int32_t, std::uint32_t>(i_id, 0));
            if (it == ids.end() || it->first != i_id)
            {
                Fail("class metadata not found");
            }
            index = it->second;
        }
        else
        {
            const auto it = m_document.m_metaById.find(i_id);
            if (it == m_document.m_metaById.end())
            {
                Fail("class metadata not found");
            }
            index = it->second;
        }
        m_recentMetas[1] = m_recentMetas[0];
        m_recentMetas[0] = {i_id, index};
        return index;
    }

    // Notes the class description a record id defines; a later one of the same id replaces it.
    void NoteMeta(std::int32_t i_id, std::uint32_t i_index)
    {
        auto& ids = m_document.m_metaIds;
        auto& byId = m_document.m_metaById;
        if (byId.empty() && (ids.empty() || i_id > ids.back().first))
        {
            ids.emplace_back(i_id, i_index);
            return;
        }
        // Out of order: hashed from here on.
        for (const auto& [id, index] : ids)
        {
            byId[id] = index;
        }
        ids.clear();
        byId[i_id] = i_index;
    }

    void RequireLibrary(std::int32_t i_id) const
    {
        if (m_document.m_libraries.count(i_id) == 0)
        {
            Fail("unknown library id");
        }
    }

    // Indexes the object ids for lookup and refuses duplicates and ids shared with libraries.
    void IndexObjects()
    {
        Document& document = m_document;
        const Record* const records = document.m_records.data();
        const std::uint32_t count = document.m_iRecordCount;
        // Ids close together (the writer's rise in stream order) index a table straight from the records;
        // one outside the first and last record's ids sends them all to the sorted list instead.
        if (count != 0)
        {
            const std::int32_t first = records[0].m_iId;
            const std::int64_t span = static_cast<std::int64_t>(records[count - 1].m_iId) - first + 1;
            if (span > 0 && span <= 2 * static_cast<std::int64_t>(count))
            {
                auto& table = document.m_objectTable;
                table.assign(static_cast<std::size_t>(span), Document::kNoObject);
                std::uint32_t record = 0;
                for (; record < count; ++record)
                {
                    const auto at =
                        static_cast<std::uint64_t>(static_cast<std::int64_t>(records[record].m_iId) - first);
                    if (at >= static_cast<std::uint64_t>(span))
                    {
                        break;
                    }
                    if (table[at] != Document::kNoObject)
                    {
                        Fail("duplicate object id");
                    }
                    table[at] = record;
                }
                if (record == count)
                {
                    document.m_iFirstObjectId = first;
                    for (const auto& library : document.m_libraries)
                    {
                        if (document.FindObject(library.first))
                        {
                            Fail("duplicate object id");
                        }
                    }
                    return;
                }
                table.clear();
            }
        }
        auto& objects = document.m_objects;
        objects.resize(count);
        for (std::uint32_t record = 0; record < count; ++record)
        {
            objects[record] = {records[record].m_iId, record};
        }
        std::sort(objects.begin(), objects.end());
        for (std::size_t i = 1; i < objects.size(); ++i)
        {
            if (objects[i].first == objects[i - 1].first)
            {
                Fail("duplicate object id");
            }
        }
        // Libraries are few; objects may be many.
        for (const auto& library : document.m_libraries)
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
            document.m_iFirstObjectId = objects.front().first;
            document.m_objectTable.assign(static_cast<std::size_t>(span), Document::kNoObject);
            for (const auto& [id, record] : objects)
            {
                document.m_objectTable[static_cast<std::size_t>(id - document.m_iFirstObjectId)] = record;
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
        bool fixedWidth = true;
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
            fixedWidth = fixedWidth && type.m_eBinary == BinaryType::Primitive && PrimitiveSize(type.m_ePrimitive) != 0;
            meta.m_iFixedWidth += static_cast<std::uint32_t>(PrimitiveSize(type.m_ePrimitive));
        }
        if (!fixedWidth)
        {
            meta.m_iFixedWidth = 0;
        }
        if (i_type == RecordType::ClassWithMembersAndTypes)
        {
            meta.m_iLibrary = ReadInt32();
            RequireLibrary(meta.m_iLibrary);
        }
        const auto index = static_cast<std::uint32_t>(m_document.m_metas.size());
        m_document.m_metas.push_back(meta);
        NoteMeta(i_id, index);
        return index;
    }

    // Grows a list the record reader writes through a pointer of its own; answers the new data.
    template <class T>
    [[gnu::noinline]] static T* Grow(std::vector<T>& io_list, std::size_t i_used, std::size_t i_more)
    {
        io_list.resize(std::max(io_list.size() * 2, i_used + i_more));
        return io_list.data();
    }

    // A list written during ReadRecords: its vector is sized to the room, the count stays local.
    template <class T>
    struct Slots
    {
        explicit Slots(std::vector<T>& io_list, std::size_t i_expected = 0) : m_list(io_list)
        {
            if (m_list.size() < i_expected)
            {
                m_list.resize(i_expected);
            }
            m_pData = m_list.data();
            m_iRoom = m_list.size();
        }
        // Room for i_more entries past the count.
        void Need(std::size_t i_more) SKILLET_NRBF_INLINE
        {
            if (i_more > m_iRoom - m_iCount)
            {
                m_pData = Grow(m_list, m_iCount, i_more);
                m_iRoom = m_list.size();
            }
        }
        void Push(const T& i_item) SKILLET_NRBF_INLINE
        {
            Need(1);
            m_pData[m_iCount++] = i_item;
        }
        std::vector<T>& m_list;
        T* m_pData = nullptr;
        std::size_t m_iCount = 0;
        std::size_t m_iRoom = 0;
    };

    static void PutRecord(Record& o_record, RecordType i_type, std::int32_t i_id)
    {
        o_record = Record();
        o_record.m_eType = i_type;
        o_record.m_iId = i_id;
    }

    [[noreturn]] static void FailKind(RecordType i_type)
    {
        Fail("unexpected record kind " + std::to_string(static_cast<int>(i_type)));
    }

    // Reads the records up to the message end. Nested records are read with a stack of open records
    // rather than by recursion, and the position, the budget and the lists' ends are kept in locals:
    // the lists' byte-wide stores would otherwise have every one of them reloaded after each value.
    // The helpers that read names and descriptions work on m_iPos and m_iElements, synchronised
    // around each call.
    void ReadRecords()
    {
        Document& document = m_document;
        const std::uint8_t* const data = m_bytes.data();
        const std::uint8_t* const end = data + m_bytes.size();
        const int maxDepth = m_limits.m_iMaxDepth;
        const std::size_t maxElements = m_limits.m_iMaxElements;
        const std::uint8_t* p = data + m_iPos;
        // The budget left.
        std::size_t budget = maxElements - m_iElements;
        std::size_t references = m_iReferences;
        // Rough sizes for a typical stream, to spare regrowth; never more than the budget allows, and
        // a large stream's lists grow as it is read.
        const auto expect = [&](std::size_t i_perItem) {
            return std::min({m_bytes.size() / i_perItem, maxElements, std::size_t{4096}});
        };
        Slots<Record> records(document.m_records, expect(16));
        Slots<Value> values(document.m_values, expect(8));
        Slots<Value> pending(document.m_pending);
        Slots<Document::OpenRecord> open(document.m_open);

        const auto save = [&]() SKILLET_NRBF_INLINE
        {
            m_iPos = static_cast<std::size_t>(p - data);
            m_iElements = maxElements - budget;
        };
        const auto load = [&]() SKILLET_NRBF_INLINE
        {
            p = data + m_iPos;
            budget = maxElements - m_iElements;
        };
        const auto need = [&](std::size_t i_count) SKILLET_NRBF_INLINE
        {
            if (i_count > static_cast<std::size_t>(end - p))
            {
                Fail("truncated stream");
            }
        };
        const auto readByte = [&]() SKILLET_NRBF_INLINE
        {
            need(1);
            return *p++;
        };
        const auto readInt32 = [&]() SKILLET_NRBF_INLINE
        {
            need(4);
            const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(LoadLittle(p, 4)));
            p += 4;
            return value;
        };
        const auto readId = [&]() SKILLET_NRBF_INLINE
        {
            const std::int32_t id = readInt32();
            if (id == 0)
            {
                Fail("object id 0");
            }
            return id;
        };
        const auto readCount = [&]() SKILLET_NRBF_INLINE
        {
            const std::int32_t count = readInt32();
            if (count < 0)
            {
                Fail("negative count");
            }
            return static_cast<std::uint32_t>(count);
        };
        const auto spend = [&](std::size_t i_count) SKILLET_NRBF_INLINE
        {
            if (i_count > budget)
            {
                Fail("too many elements");
            }
            budget -= i_count;
        };
        const auto readPrimitive = [&](PrimitiveType i_type) SKILLET_NRBF_INLINE
        {
            Value value;
            value.m_eKind = Value::EKind::Primitive;
            value.m_ePrimitive = i_type;
            const std::size_t width = kPrimitiveWidth[static_cast<std::uint8_t>(i_type)];
            if (width == 0)
            {
                // Char, of variable width.
                save();
                value.m_iBits = ReadChar();
                load();
                return value;
            }
            if (end - p >= 8)
            {
                // One unaligned load, the bytes past the value masked off.
                std::memcpy(&value.m_iBits, p, 8);
                value.m_iBits = LittleEndian(value.m_iBits) & kWidthMask[width];
            }
            else
            {
                need(width);
                value.m_iBits = LoadLittle(p, width);
            }
            p += width;
            if (i_type == PrimitiveType::Boolean && value.m_iBits > 1)
            {
                Fail("malformed boolean");
            }
            return value;
        };
        // Takes the next record slot before the record's nested records are read, so records (and,
        // for our own streams, their ids) stand in stream order, and spends the record (with the member
        // slots of a class whose description is already known). The caller fills the slot.
        const auto reserveRecord = [&](std::size_t i_elements = 1) SKILLET_NRBF_INLINE
        {
            spend(i_elements);
            records.Need(1);
            return static_cast<std::uint32_t>(records.m_iCount++);
        };
        // The next open record's slot, its fields written in place: an entry built aside and copied
        // in whole would be loaded wide right after its narrow stores, a stall on every push.
        const auto openRecord = [&]() SKILLET_NRBF_INLINE -> Document::OpenRecord&
        {
            open.Need(1);
            return open.m_pData[open.m_iCount++];
        };
        // The type of a nested record, past the library records before it.
        const auto readNestedType = [&]() SKILLET_NRBF_INLINE
        {
            for (;;)
            {
                const auto type = static_cast<RecordType>(readByte());
                if (type != RecordType::BinaryLibrary)
                {
                    return type;
                }
                save();
                ReadLibrary();
                load();
            }
        };

        // The rest of a class record once its id, slot and description are known and its members are
        // spent: its member slots, then its members read whole when all are primitive (true), or the
        // record left open for them (false).
        const auto readClassBody = [&](RecordType i_type, std::int32_t i_id, std::uint32_t i_index,
                                       std::uint32_t i_meta, int i_depth, Value& o_value) SKILLET_NRBF_INLINE
        {
            const ClassMeta& meta = document.m_metas[i_meta];
            const std::uint32_t count = meta.m_iMemberCount;
            // Slots for the members first; nested records append their values after them.
            values.Need(count);
            const auto first = static_cast<std::uint32_t>(values.m_iCount);
            values.m_iCount += count;
            Record& record = records.m_pData[i_index];
            // A class record's element type and bytes are not read: only its own fields are set.
            record.m_eType = i_type;
            record.m_iId = i_id;
            record.m_iMeta = i_meta;
            record.m_iFirstValue = first;
            record.m_iValueCount = count;
            record.m_iLength = 0;
            if (meta.m_bAllPrimitive)
            {
                const MemberType* types = document.m_memberTypes.data() + meta.m_iFirstMember;
                if (meta.m_iFixedWidth != 0 && static_cast<std::size_t>(end - p) >= meta.m_iFixedWidth + 8)
                {
                    // Every member is in the stream, and a load of 8 bytes at each stays in it.
                    const std::uint8_t* at = p;
                    for (std::uint32_t i = 0; i < count; ++i)
                    {
                        Value& member = values.m_pData[first + i];
                        const PrimitiveType primitive = types[i].m_ePrimitive;
                        const std::size_t width = kPrimitiveWidth[static_cast<std::uint8_t>(primitive)];
                        std::uint64_t bits = 0;
                        std::memcpy(&bits, at, 8);
                        bits = LittleEndian(bits) & kWidthMask[width];
                        at += width;
                        if (primitive == PrimitiveType::Boolean && bits > 1)
                        {
                            Fail("malformed boolean");
                        }
                        member.m_eKind = Value::EKind::Primitive;
                        member.m_ePrimitive = primitive;
                        member.m_iBits = bits;
                    }
                    p += meta.m_iFixedWidth;
                }
                else
                {
                    for (std::uint32_t i = 0; i < count; ++i)
                    {
                        values.m_pData[first + i] = readPrimitive(types[i].m_ePrimitive);
                    }
                }
                o_value = RecordValue(i_index);
                return true;
            }
            Document::OpenRecord& opened = openRecord();
            opened.m_iRecord = i_index;
            opened.m_iFirst = first;
            opened.m_iDone = 0;
            opened.m_iCount = count;
            opened.m_iTypes = meta.m_iFirstMember;
            opened.m_iDepth = i_depth;
            opened.m_bArray = false;
            return false;
        };
        // A MemberReference in member or element position at i_depth, read without the general dispatch
        // when no check would refuse it; anything else answers false and is left to the general path.
        const auto readReference = [&](int i_depth, Value& o_value) SKILLET_NRBF_INLINE
        {
            if (end - p < 5 || *p != static_cast<std::uint8_t>(RecordType::MemberReference) || i_depth > maxDepth)
            {
                return false;
            }
            const auto id = static_cast<std::uint32_t>(LoadLittle(p + 1, 4));
            if (id == 0)
            {
                return false;
            }
            p += 5;
            o_value.m_eKind = Value::EKind::Reference;
            o_value.m_ePrimitive = PrimitiveType::None;
            o_value.m_iBits = id;
            ++references;
            return true;
        };
        // A ClassWithId record of one of the two classes met last, read without the general dispatch; with
        // i_wholeOnly, only one whose members are all primitives of fixed width. The checks that come
        // before the budget's are made first: a record that one of them would refuse answers false and is
        // left to the general path, which gives its error. The record and its members are then spent at
        // once, which fails exactly where the general path's two spends would.
        const auto readRepeatedClass = [&](int i_depth, Value& o_value, bool& o_complete, bool i_wholeOnly)
                                           SKILLET_NRBF_INLINE
        {
            if (end - p < 9 || *p != static_cast<std::uint8_t>(RecordType::ClassWithId) || i_depth > maxDepth)
            {
                return false;
            }
            const auto id = static_cast<std::int32_t>(static_cast<std::uint32_t>(LoadLittle(p + 1, 4)));
            const auto metaId = static_cast<std::int32_t>(static_cast<std::uint32_t>(LoadLittle(p + 5, 4)));
            std::uint32_t metaIndex = 0;
            if (metaId == m_recentMetas[0].first && metaId != 0)
            {
                metaIndex = m_recentMetas[0].second;
            }
            else if (metaId == m_recentMetas[1].first && metaId != 0)
            {
                metaIndex = m_recentMetas[1].second;
            }
            else
            {
                return false;
            }
            const ClassMeta& meta = document.m_metas[metaIndex];
            if (id == 0 || (i_wholeOnly && (!meta.m_bAllPrimitive || meta.m_iFixedWidth == 0)))
            {
                return false;
            }
            p += 9;
            const std::uint32_t index = reserveRecord(std::size_t{1} + meta.m_iMemberCount);
            o_complete = readClassBody(RecordType::ClassWithId, id, index, metaIndex, i_depth, o_value);
            return true;
        };
        // Reads an open class record's members in place from where it stands: primitives, references
        // and whole records, and with i_mayOpen a nested record with members of its own, which is opened
        // (and read first). Stops at anything else, which the general path reads.
        const auto readMembersInPlace = [&](Document::OpenRecord& io_record, bool i_mayOpen) SKILLET_NRBF_INLINE
        {
            const MemberType* types = document.m_memberTypes.data() + io_record.m_iTypes;
            Value member;
            while (io_record.m_iDone < io_record.m_iCount)
            {
                if (types[io_record.m_iDone].m_eBinary == BinaryType::Primitive)
                {
                    values.m_pData[io_record.m_iFirst + io_record.m_iDone] =
                        readPrimitive(types[io_record.m_iDone].m_ePrimitive);
                    ++io_record.m_iDone;
                    continue;
                }
                bool whole = true;
                if (readRepeatedClass(io_record.m_iDepth + 1, member, whole, !i_mayOpen))
                {
                    if (!whole)
                    {
                        return InPlace::Opened;
                    }
                }
                else if (!readReference(io_record.m_iDepth + 1, member))
                {
                    return InPlace::Stopped;
                }
                values.m_pData[io_record.m_iFirst + io_record.m_iDone++] = member;
            }
            return InPlace::Done;
        };

        for (;;)
        {
            {
                // Top-level records of one class follow each other where a stream's arrays hold references.
                Value value;
                bool complete = true;
                if (readRepeatedClass(0, value, complete, true))
                {
                    continue;
                }
            }
            RecordType type = static_cast<RecordType>(readByte());
            if (type == RecordType::MessageEnd)
            {
                break;
            }
            if (type == RecordType::BinaryLibrary)
            {
                save();
                ReadLibrary();
                load();
                continue;
            }
            int depth = 0;
            Position position = Position::TopLevel;
            Value value;
            // One top-level record and everything nested in it.
            for (bool tree = true; tree;)
            {
                // The start of a record: either it is complete, or it stays open for what follows it.
                if (depth > maxDepth)
                {
                    Fail("records nested too deeply");
                }
                bool complete = true;
                value = Value();
                switch (type)
                {
                case RecordType::ClassWithId:
                case RecordType::SystemClassWithMembersAndTypes:
                case RecordType::ClassWithMembersAndTypes:
                {
                    const std::int32_t id = readId();
                    const std::uint32_t index = reserveRecord();
                    std::uint32_t metaIndex = 0;
                    if (type == RecordType::ClassWithId)
                    {
                        metaIndex = FindMeta(readInt32());
                    }
                    else
                    {
                        save();
                        metaIndex = ReadMeta(type, id);
                        load();
                    }
                    spend(document.m_metas[metaIndex].m_iMemberCount);
                    complete = readClassBody(type, id, index, metaIndex, depth, value);
                    break;
                }
                case RecordType::BinaryObjectString:
                {
                    const std::int32_t id = readId();
                    const std::uint32_t index = reserveRecord();
                    save();
                    const std::string_view text = ReadString();
                    load();
                    Record& record = records.m_pData[index];
                    PutRecord(record, type, id);
                    record.m_sBytes = text;
                    value = RecordValue(index);
                    break;
                }
                case RecordType::BinaryArray:
                case RecordType::ArraySinglePrimitive:
                case RecordType::ArraySingleObject:
                case RecordType::ArraySingleString:
                {
                    const std::int32_t id = readId();
                    const std::uint32_t index = reserveRecord();
                    std::uint32_t length = 0;
                    MemberType element;
                    if (type == RecordType::BinaryArray)
                    {
                        if (static_cast<BinaryArrayType>(readByte()) != BinaryArrayType::Single)
                        {
                            Fail("unsupported array shape");
                        }
                        if (readInt32() != 1)
                        {
                            Fail("unsupported array rank");
                        }
                        length = readCount();
                        const auto binary = static_cast<BinaryType>(readByte());
                        save();
                        element = ReadTypeInfo(binary);
                        load();
                    }
                    else
                    {
                        length = readCount();
                    }
                    spend(length);
                    Record& record = records.m_pData[index];
                    PutRecord(record, type, id);
                    record.m_iLength = length;
                    record.m_element = element;
                    if (type == RecordType::ArraySinglePrimitive)
                    {
                        save();
                        record.m_element.m_eBinary = BinaryType::Primitive;
                        record.m_element.m_ePrimitive = ReadPrimitiveType();
                        load();
                        const std::size_t width = PrimitiveSize(record.m_element.m_ePrimitive);
                        if (width == 0)
                        {
                            // Char elements have a variable width: keep them as values.
                            if (length > static_cast<std::size_t>(end - p))
                            {
                                Fail("array larger than the stream");
                            }
                            values.Need(length);
                            record.m_iFirstValue = static_cast<std::uint32_t>(values.m_iCount);
                            for (std::uint32_t i = 0; i < length; ++i)
                            {
                                values.m_pData[values.m_iCount++] = readPrimitive(PrimitiveType::Char);
                            }
                            record.m_iValueCount = length;
                        }
                        else
                        {
                            if (length > static_cast<std::size_t>(end - p) / width)
                            {
                                Fail("array larger than the stream");
                            }
                            const std::size_t bytes = length * width;
                            record.m_sBytes = std::string_view(reinterpret_cast<const char*>(p), bytes);
                            if (record.m_element.m_ePrimitive == PrimitiveType::Boolean)
                            {
                                for (std::size_t i = 0; i < bytes; ++i)
                                {
                                    if (p[i] > 1)
                                    {
                                        Fail("malformed boolean");
                                    }
                                }
                            }
                            p += bytes;
                        }
                        value = RecordValue(index);
                    }
                    else
                    {
                        // Elements gather on the pending stack (nested arrays push and pop above them)
                        // and move to the values once the array ends, after the values of nested records.
                        Document::OpenRecord& opened = openRecord();
                        opened.m_iRecord = index;
                        opened.m_iFirst = static_cast<std::uint32_t>(pending.m_iCount);
                        opened.m_iDone = 0;
                        opened.m_iCount = length;
                        opened.m_iDepth = depth;
                        opened.m_bArray = true;
                        opened.m_bPrimitiveElements =
                            type == RecordType::BinaryArray && element.m_eBinary == BinaryType::Primitive;
                        opened.m_eElement = element.m_ePrimitive;
                        complete = false;
                    }
                    break;
                }
                case RecordType::MemberReference:
                    if (position == Position::TopLevel)
                    {
                        FailKind(type);
                    }
                    value.m_eKind = Value::EKind::Reference;
                    value.m_iBits = static_cast<std::uint32_t>(readId());
                    ++references;
                    break;
                case RecordType::ObjectNull:
                    if (position == Position::TopLevel)
                    {
                        FailKind(type);
                    }
                    break;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple:
                    if (position != Position::Element)
                    {
                        FailKind(type);
                    }
                    value.m_eKind = Value::EKind::NullRun;
                    value.m_iBits = type == RecordType::ObjectNullMultiple256 ? readByte() : readCount();
                    if (value.m_iBits == 0)
                    {
                        Fail("empty null run");
                    }
                    break;
                case RecordType::MemberPrimitiveTyped:
                {
                    if (position == Position::TopLevel)
                    {
                        FailKind(type);
                    }
                    save();
                    const PrimitiveType primitive = ReadPrimitiveType();
                    load();
                    value = readPrimitive(primitive);
                    break;
                }
                default:
                    FailKind(type);
                }

                // Hands complete values to the open record around them, reads what follows in place
                // while it is primitive, and stops at the next nested record or the tree's end.
                for (;;)
                {
                    if (complete)
                    {
                        if (open.m_iCount == 0)
                        {
                            tree = false;
                            break;
                        }
                        Document::OpenRecord& parent = open.m_pData[open.m_iCount - 1];
                        if (parent.m_bArray)
                        {
                            const std::uint64_t span = value.m_eKind == Value::EKind::NullRun ? value.m_iBits : 1;
                            if (span > parent.m_iCount - parent.m_iDone)
                            {
                                Fail("null run past the end of the array");
                            }
                            parent.m_iDone += static_cast<std::uint32_t>(span);
                            pending.Push(value);
                        }
                        else
                        {
                            values.m_pData[parent.m_iFirst + parent.m_iDone++] = value;
                        }
                    }
                    // Room for one more open record first: one opened below leaves this entry in place.
                    open.Need(1);
                    Document::OpenRecord& top = open.m_pData[open.m_iCount - 1];
                    if (top.m_bArray)
                    {
                        bool opened = false;
                        while (top.m_iDone < top.m_iCount)
                        {
                            // Primitives, references and whole records go straight onto the pending stack.
                            if (top.m_bPrimitiveElements)
                            {
                                value = readPrimitive(top.m_eElement);
                            }
                            else
                            {
                                bool whole = true;
                                if (readRepeatedClass(top.m_iDepth + 1, value, whole, false))
                                {
                                    if (!whole)
                                    {
                                        // Opened: its members in place too when they allow it.
                                        Document::OpenRecord& element = open.m_pData[open.m_iCount - 1];
                                        if (readMembersInPlace(element, false) != InPlace::Done)
                                        {
                                            opened = true;
                                            break;
                                        }
                                        value = RecordValue(element.m_iRecord);
                                        --open.m_iCount;
                                    }
                                }
                                else if (!readReference(top.m_iDepth + 1, value))
                                {
                                    break;
                                }
                            }
                            ++top.m_iDone;
                            pending.Push(value);
                        }
                        if (opened)
                        {
                            complete = false;
                            continue;
                        }
                        if (top.m_iDone < top.m_iCount)
                        {
                            type = readNestedType();
                            depth = top.m_iDepth + 1;
                            position = Position::Element;
                            break;
                        }
                        const std::size_t count = pending.m_iCount - top.m_iFirst;
                        values.Need(count);
                        Record& record = records.m_pData[top.m_iRecord];
                        record.m_iFirstValue = static_cast<std::uint32_t>(values.m_iCount);
                        record.m_iValueCount = static_cast<std::uint32_t>(count);
                        std::copy(pending.m_pData + top.m_iFirst, pending.m_pData + pending.m_iCount,
                                  values.m_pData + values.m_iCount);
                        values.m_iCount += count;
                        pending.m_iCount = top.m_iFirst;
                    }
                    else
                    {
                        const InPlace state = readMembersInPlace(top, true);
                        if (state == InPlace::Opened)
                        {
                            complete = false;
                            continue;
                        }
                        if (state == InPlace::Stopped)
                        {
                            type = readNestedType();
                            depth = top.m_iDepth + 1;
                            position = Position::Member;
                            break;
                        }
                    }
                    value = RecordValue(top.m_iRecord);
                    --open.m_iCount;
                    complete = true;
                }
            }
            if (value.m_eKind != Value::EKind::Record || records.m_pData[value.m_iBits].m_iId == 0)
            {
                Fail("unexpected record at top level");
            }
        }
        m_iPos = static_cast<std::size_t>(p - data);
        m_iElements = maxElements - budget;
        m_iReferences = references;
        document.m_iRecordCount = static_cast<std::uint32_t>(records.m_iCount);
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
        m_objectTable.capacity() * sizeof(std::uint32_t) + m_open.capacity() * sizeof(OpenRecord) +
        m_metaIds.capacity() * sizeof(m_metaIds.front());
    if (bytes > i_keepBytes)
    {
        *this = Document();
        return;
    }
    // The record, value and scratch lists keep their entries as room for the next parse.
    m_iRecordCount = 0;
    m_metas.clear();
    m_memberNames.clear();
    m_memberTypes.clear();
    m_objects.clear();
    m_metaIds.clear();
    m_metaById.clear();
    m_libraries.clear();
    m_objectTable.clear();
    m_iFirstObjectId = 0;
    m_iRoot = 0;
}

std::uint32_t Document::FindSparseObject(std::int32_t i_id) const
{
    const auto it =
        std::lower_bound(m_objects.begin(), m_objects.end(), std::pair<std::int32_t, std::uint32_t>(i_id, 0));
    return it == m_objects.end() || it->first != i_id ? kNoObject : it->second;
}

std::string_view Document::LibraryName(std::int32_t i_id) const
{
    const auto it = m_libraries.find(i_id);
    return it == m_libraries.end() ? std::string_view() : it->second;
}

} // namespace engine::nrbf
