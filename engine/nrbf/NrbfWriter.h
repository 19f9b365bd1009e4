#pragma once

#include "engine/nrbf/NrbfLayout.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::nrbf
{

// Low-level stream writer: records, ids, library records and class metadata reuse. The typed
// codecs drive it; it never fails, misuse by a codec is reported through Failed().
class Writer
{
public:
    Writer();

    // Header and library records; the root record must be written next.
    void Begin(const LibrarySet& i_libraries);
    // MessageEnd; answers the finished stream.
    std::vector<std::uint8_t> Finish();

    void Byte(std::uint8_t i_value) { m_bytes.push_back(i_value); }
    void Little(std::uint64_t i_value, std::size_t i_width);
    void Int32(std::int32_t i_value) { Little(static_cast<std::uint32_t>(i_value), 4); }
    void Text(std::string_view i_text);
    void Char(char16_t i_value);
    void Raw(const void* i_data, std::size_t i_size);

    // The first id after Begin goes to the root record.
    std::int32_t NextId()
    {
        if (m_bRootPending)
        {
            m_bRootPending = false;
            return 1;
        }
        return m_iNextId++;
    }

    // Starts a class record: full metadata the first time a layout is written, ClassWithId after.
    void BeginClass(const ClassLayout& i_layout, std::int32_t i_id);

    // Writes a MemberReference now and the referenced record later, at the top level, as the
    // runtime does for objects of reference types. The object must outlive Drain.
    using RecordFn = void (*)(Writer&, const void*, std::int32_t);
    void Reference(RecordFn i_write, const void* i_object);
    // Writes the deferred records, oldest first, including those they defer in turn.
    void Drain();
    // Keeps a value computed while writing alive until the stream is finished.
    void Keep(std::shared_ptr<const void> i_value) { m_kept.push_back(std::move(i_value)); }
    void String(std::string_view i_text);
    void Null() { Byte(static_cast<std::uint8_t>(RecordType::ObjectNull)); }
    void NullRun(std::uint32_t i_count);
    void TypeInfo(const MemberSpec& i_spec);
    void BinaryTypeOf(const MemberSpec& i_spec) { Byte(static_cast<std::uint8_t>(i_spec.m_eBinary)); }
    std::int32_t LibraryId(std::string_view i_library) const;

    void MarkFailed() { m_bFailed = true; }
    bool Failed() const { return m_bFailed; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::vector<std::pair<std::string_view, std::int32_t>> m_libraries;
    std::vector<std::pair<const ClassLayout*, std::int32_t>> m_classes;
    struct Deferred
    {
        RecordFn m_write;
        const void* m_pObject;
        std::int32_t m_iId;
    };
    std::vector<Deferred> m_deferred;
    std::vector<std::shared_ptr<const void>> m_kept;
    std::int32_t m_iNextId = 1;
    bool m_bFailed = false;
    bool m_bRootPending = false;
};

} // namespace engine::nrbf
