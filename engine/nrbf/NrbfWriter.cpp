/*
 * Builds an NRBF stream in one growing byte vector, each record appended through the small byte,
 * integer and text writers. Begin writes the header and libraries and arranges for the root to get
 * its id; the codecs then write records, and objects put off by Reference follow when Drain runs.
 * Finish only appends the end record, so Drain has to come before it. Ids come from one counter
 * shared by libraries, objects and strings.
 */
#include "engine/nrbf/NrbfWriter.h"

#include <cstring>

namespace engine::nrbf
{

Writer::Writer()
{
    m_bytes.reserve(1024);
}

void Writer::Begin(const LibrarySet& i_libraries)
{
    // The root takes id 1, the libraries the ids after it.
    Byte(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    // Root id, header id, then major and minor format version. The root id is fixed here, before
    // the root record exists, so NextId has to give out 1 for it later.
    Int32(1);
    Int32(-1);
    Int32(1);
    Int32(0);
    // The pending flag is still unset, so the loop draws from the counter. With two libraries they
    // take 2 and 3, the root then gets 1, and the next object gets 4.
    m_iNextId = 2;
    for (std::string_view library : i_libraries.Libraries())
    {
        const std::int32_t id = NextId();
        // Only a view is stored, so the library's text must stay alive while LibraryId may still
        // compare against it.
        m_libraries.emplace_back(library, id);
        Byte(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
        Int32(id);
        Text(library);
    }
    m_bRootPending = true;
}

std::vector<std::uint8_t> Writer::Finish()
{
    Byte(static_cast<std::uint8_t>(RecordType::MessageEnd));
    return std::move(m_bytes);
}

// Low byte first whatever the host's byte order: 258 in width 4 gives 02 01 00 00. The width may
// not exceed 8, the bytes in the value.
void Writer::Little(std::uint64_t i_value, std::size_t i_width)
{
    for (std::size_t i = 0; i < i_width; ++i)
    {
        m_bytes.push_back(static_cast<std::uint8_t>(i_value >> (8 * i)));
    }
}

void Writer::Raw(const void* i_data, std::size_t i_size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(i_data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + i_size);
}

void Writer::Text(std::string_view i_text)
{
    auto length = static_cast<std::uint32_t>(i_text.size());
    // The length prefix holds seven bits a byte, low group first, with the top bit set while more
    // follow. A length of 300 gives AC 02.
    while (length >= 0x80)
    {
        Byte(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    Byte(static_cast<std::uint8_t>(length));
    Raw(i_text.data(), i_text.size());
}

void Writer::Char(char16_t i_value)
{
    const auto code = static_cast<std::uint32_t>(i_value);
    if (code < 0x80)
    {
        Byte(static_cast<std::uint8_t>(code));
    }
    else if (code < 0x800)
    {
        Byte(static_cast<std::uint8_t>(0xC0 | (code >> 6)));
        Byte(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
    }
    else
    {
        // Three-byte UTF-8: 0x20AC becomes E2 82 AC.
        Byte(static_cast<std::uint8_t>(0xE0 | (code >> 12)));
        Byte(static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F)));
        Byte(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
    }
}

std::int32_t Writer::LibraryId(std::string_view i_library) const
{
    for (const auto& [library, id] : m_libraries)
    {
        if (library == i_library)
        {
            return id;
        }
    }
    // Zero can mean "not found" because library ids start at 2.
    return 0;
}

void Writer::TypeInfo(const MemberSpec& i_spec)
{
    switch (i_spec.m_eBinary)
    {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
        Byte(static_cast<std::uint8_t>(i_spec.m_ePrimitive));
        break;
    case BinaryType::SystemClass:
        Text(i_spec.m_sClass);
        break;
    case BinaryType::Class:
    {
        Text(i_spec.m_sClass);
        const std::int32_t library = LibraryId(i_spec.m_sLibrary);
        // An unknown library marks the failure but still writes its zero id, so the record keeps
        // its shape and the caller learns of it from Failed.
        if (library == 0)
        {
            MarkFailed();
        }
        Int32(library);
        break;
    }
    default:
        break;
    }
}

void Writer::Reference(RecordFn i_write, const void* i_object)
{
    // The id is taken now and kept with the entry, so the record written by Drain carries the
    // number this reference names.
    const std::int32_t id = NextId();
    Byte(static_cast<std::uint8_t>(RecordType::MemberReference));
    Int32(id);
    m_deferred.push_back({i_write, i_object, id});
}

void Writer::Drain()
{
    // Index loop: writing a record may defer more.
    for (std::size_t i = 0; i < m_deferred.size(); ++i)
    {
        // A copy, because the callback may push to m_deferred and reallocate it. If A and B wait
        // and A defers C, the order is A, B, C.
        const Deferred next = m_deferred[i];
        next.m_write(*this, next.m_pObject, next.m_iId);
    }
    m_deferred.clear();
}

void Writer::BeginClass(const ClassLayout& i_layout, std::int32_t i_id)
{
    const std::int32_t id = i_id;
    for (const auto& [layout, metaId] : m_classes)
    {
        // Layouts are matched by address, not content, so a codec has to pass the same object each
        // time. If object 1 brought the metadata, object 5 writes just 5 and 1.
        if (layout == &i_layout)
        {
            Byte(static_cast<std::uint8_t>(RecordType::ClassWithId));
            Int32(id);
            Int32(metaId);
            return;
        }
    }
    m_classes.emplace_back(&i_layout, id);
    const bool system = i_layout.m_sLibrary.empty();
    Byte(static_cast<std::uint8_t>(system ? RecordType::SystemClassWithMembersAndTypes
                                          : RecordType::ClassWithMembersAndTypes));
    Int32(id);
    Text(i_layout.m_sName);
    Int32(static_cast<std::int32_t>(i_layout.m_memberNames.size()));
    for (std::string_view name : i_layout.m_memberNames)
    {
        Text(name);
    }
    // All the type bytes come before any of the extra type details, hence two passes over the
    // members.
    for (const MemberSpec& member : i_layout.m_members)
    {
        BinaryTypeOf(member);
    }
    for (const MemberSpec& member : i_layout.m_members)
    {
        TypeInfo(member);
    }
    if (!system)
    {
        const std::int32_t library = LibraryId(i_layout.m_sLibrary);
        if (library == 0)
        {
            MarkFailed();
        }
        Int32(library);
    }
}

void Writer::String(std::string_view i_text)
{
    Byte(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
    Int32(NextId());
    Text(i_text);
}

void Writer::NullRun(std::uint32_t i_count)
{
    if (i_count == 1)
    {
        // One byte, where a counted run would take two.
        Null();
    }
    else if (i_count < 256)
    {
        // The count must fit one byte here, so 255 is the largest run; 256 moves to the four-byte
        // form.
        Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
        Byte(static_cast<std::uint8_t>(i_count));
    }
    else
    {
        Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
        Int32(static_cast<std::int32_t>(i_count));
    }
}

} // namespace engine::nrbf
