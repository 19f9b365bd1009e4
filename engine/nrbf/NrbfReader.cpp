/*
 * Gives typed access to parsed records under limits. A Reader resolves values to records and
 * matches classes, a ClassView opens one record through it and hands out members, and a ReadArena
 * lends the document and the reader's vectors. Much of this is the slow path behind the inline
 * look-ups: it compares names and types once, then stores addresses so that later records of the
 * same class skip the comparison. An arena must outlive the Reader that borrows its state, because
 * that Reader's destructor swaps the vectors back.
 */
#include "engine/nrbf/NrbfReader.h"

namespace engine::nrbf
{

Reader::Reader(const Document& i_document, const ReadLimits& i_limits)
    : m_document(i_document), m_limits(i_limits), m_iBudget(i_limits.m_iMaxElements)
{
    m_state.m_active.assign(i_document.RecordCount(), 0);
    m_state.m_bindings.assign(i_document.MemberSlotCount(), MemberBinding{});
}

Reader::Reader(const Document& i_document, const ReadLimits& i_limits, ReaderState& io_state)
    : m_document(i_document), m_limits(i_limits), m_pLent(&io_state), m_iBudget(i_limits.m_iMaxElements)
{
    // The lent vectors bring their capacity along, but their content belongs to an earlier
    // document, so all three are reset; a stale match could accept a class index of the wrong
    // stream.
    std::swap(m_state, io_state);
    m_state.m_active.assign(i_document.RecordCount(), 0);
    m_state.m_bindings.assign(i_document.MemberSlotCount(), MemberBinding{});
    m_state.m_matched.clear();
}

Reader::~Reader()
{
    if (m_pLent != nullptr)
    {
        std::swap(m_state, *m_pLent);
    }
}

bool Reader::Fail(std::string_view i_message)
{
    // The first message stays, since callers backing out of it may fail again; the false result
    // lets them return Fail directly.
    if (!m_bFailed)
    {
        m_sError = i_message.empty() ? "read failed" : std::string(i_message);
        m_bFailed = true;
    }
    return false;
}

bool Reader::ResolveOther(const Value& i_value, std::optional<std::uint32_t>& o_record)
{
    o_record.reset();
    switch (i_value.m_eKind)
    {
    case Value::EKind::Null:
        return true;
    case Value::EKind::Record:
        o_record = static_cast<std::uint32_t>(i_value.m_iBits);
        return true;
    case Value::EKind::Reference:
        // Going through 32 unsigned bits restores negative ids: 0xFFFFFFFF becomes -1.
        o_record = m_document.FindObject(static_cast<std::int32_t>(static_cast<std::uint32_t>(i_value.m_iBits)));
        return o_record ? true : Fail("unresolved reference");
    default:
        return Fail("unexpected value kind");
    }
}

const Record* Reader::ResolveKind(const Value& i_value, RecordType i_kind, std::string_view i_what)
{
    std::optional<std::uint32_t> index;
    if (!Resolve(i_value, index))
    {
        return nullptr;
    }
    if (!index)
    {
        Fail(std::string("null ") + std::string(i_what));
        return nullptr;
    }
    const Record& record = m_document.GetRecord(*index);
    if (record.m_eType != i_kind)
    {
        Fail(std::string("expected ") + std::string(i_what));
        return nullptr;
    }
    return &record;
}

bool Reader::MatchClass(const Record& i_record, std::string_view i_name, std::string_view i_library)
{
    // Other record kinds leave m_iMeta unspecified, so this must come before Meta.
    if (!IsClassRecord(i_record.m_eType))
    {
        return false;
    }
    const ClassMeta& meta = m_document.Meta(i_record);
    if (meta.m_sName != i_name || m_document.LibraryName(meta.m_iLibrary) != i_library)
    {
        return false;
    }
    if (i_record.m_iMeta >= m_state.m_matched.size())
    {
        m_state.m_matched.resize(i_record.m_iMeta + 1);
    }
    // The pointer into m_bindings stays valid because that vector is sized in the constructor and
    // not resized afterwards.
    m_state.m_matched[i_record.m_iMeta] = {i_name.data(), i_library.data(),
                                           m_state.m_bindings.data() + meta.m_iFirstMember,
                                           std::min<std::uint32_t>(meta.m_iMemberCount, 64)};
    // The resize above may have moved the elements, so the cached pointer and count are refreshed.
    m_pMatched = m_state.m_matched.data();
    m_iMatchedCount = m_state.m_matched.size();
    return true;
}

bool IsCompatible(const MemberSpec& i_spec, const MemberType& i_type)
{
    const auto isClass = [](BinaryType i_binary)
    { return i_binary == BinaryType::Class || i_binary == BinaryType::SystemClass; };
    if (isClass(i_spec.m_eBinary))
    {
        // Class names are left to the opening of the record, which compares name and library.
        return isClass(i_type.m_eBinary);
    }
    if (i_spec.m_eBinary != i_type.m_eBinary)
    {
        return false;
    }
    return (i_spec.m_eBinary != BinaryType::Primitive && i_spec.m_eBinary != BinaryType::PrimitiveArray) ||
           i_spec.m_ePrimitive == i_type.m_ePrimitive;
}

void ClassView::Open(const Value& i_value, std::string_view i_name, std::string_view i_library)
{
    // The constructor leaves its fields unset on the way here. m_pRecord stays null until the
    // checks have passed, as the destructor leaves the record whenever it is set.
    m_pRecord = nullptr;
    m_pBindings = nullptr;
    m_pValues = nullptr;
    m_iRecord = 0;
    m_iOrderedCount = 0;
    m_iCursor = 0;
    m_iUsed = 0;
    m_iUsedMask = 0;
    m_bNull = false;
    std::optional<std::uint32_t> index;
    if (!m_reader.Resolve(i_value, index))
    {
        return;
    }
    if (!index)
    {
        m_bNull = true;
        m_reader.Fail("null object");
        return;
    }
    const Record& record = m_reader.Doc().GetRecord(*index);
    if (!m_reader.IsClass(record, i_name, i_library))
    {
        m_reader.Fail("unexpected class, expected " + std::string(i_name));
        return;
    }
    if (!m_reader.Enter(*index))
    {
        return;
    }
    if (!m_reader.Spend(record.m_iValueCount))
    {
        // m_pRecord is still null, so the destructor will not undo the Enter.
        m_reader.Leave(*index);
        return;
    }
    m_pRecord = &record;
    m_iRecord = *index;
    if (record.m_iValueCount > 64)
    {
        // One zeroed word per 64 members past the first 64, rounded up: 129 members give (65 + 63)
        // / 64 = 2 words.
        m_usedBeyond = std::make_unique<std::uint64_t[]>((record.m_iValueCount - 64 + 63) / 64);
    }
    const ClassMeta& meta = m_reader.Doc().Meta(record);
    if (meta.m_iMemberCount != 0)
    {
        m_pBindings = &m_reader.Binding(meta.m_iFirstMember);
        m_pValues = &m_reader.Doc().GetValue(record.m_iFirstValue);
        m_iOrderedCount = std::min<std::uint32_t>(meta.m_iMemberCount, 64);
    }
}

const Value* ClassView::FindByName(std::string_view i_name, const MemberSpec& i_spec, const void* i_key,
                                   bool i_optional)
{
    if (!Ok())
    {
        return nullptr;
    }
    const Document& document = m_reader.Doc();
    const ClassMeta& meta = document.Meta(*m_pRecord);
    const std::size_t count = meta.m_iMemberCount;
    const std::size_t cursor = m_iCursor;
    // The inline path only moves the cursor, so the mask is rebuilt here: a cursor of 3 gives
    // binary 111. A cursor of 64 is split off because shifting a 64-bit value by 64 is undefined.
    if (m_iOrderedCount != 0)
    {
        // Taken in order so far: exactly the members before the cursor (at most 64).
        m_iUsedMask = cursor >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << cursor) - 1;
        m_iUsed = cursor;
    }
    // Members usually come in the described order: try the next one first.
    std::size_t index = count;
    if (cursor < count && document.MemberName(meta, cursor) == i_name)
    {
        index = cursor;
    }
    else
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            if (document.MemberName(meta, i) == i_name)
            {
                index = i;
                break;
            }
        }
    }
    const auto beyond = [this](std::size_t i_index) -> std::uint64_t& { return m_usedBeyond[(i_index - 64) / 64]; };
    const auto bit = [](std::size_t i_index) { return std::uint64_t{1} << (i_index % 64); };
    // m_usedBeyond is null for classes of up to 64 members, so it is read only for an index found
    // past 63; index 70 is bit 6 of word 0.
    const bool used =
        index < 64 ? (m_iUsedMask >> index & 1u) != 0 : (index < count && (beyond(index) & bit(index)) != 0);
    if (index == count || used)
    {
        if (!i_optional)
        {
            m_reader.Fail("member " + std::string(i_name) + " missing");
        }
        return nullptr;
    }
    // Marked before the type check, so an optional member of another type still counts as taken
    // and Finish does not report it.
    if (index < 64)
    {
        m_iUsedMask |= std::uint64_t{1} << index;
    }
    else
    {
        beyond(index) |= bit(index);
    }
    ++m_iUsed;
    m_iCursor = index + 1;
    if (index != cursor || index >= m_iOrderedCount)
    {
        // Out of order: from now on the masks tell what is taken.
        m_iOrderedCount = 0;
    }
    if (!IsCompatible(i_spec, document.GetMemberType(meta, index)))
    {
        if (!i_optional)
        {
            m_reader.Fail("member " + std::string(i_name) + " has another type");
        }
        return nullptr;
    }
    // Bound only once name and type have passed, since the inline look-up then skips both checks
    // for this declaration.
    m_reader.Binding(meta.m_iFirstMember + index) = {i_name.data(), i_name.size(), i_key};
    return &document.GetValue(m_pRecord->m_iFirstValue + static_cast<std::uint32_t>(index));
}

bool ClassView::FailMembersLeft()
{
    return m_reader.Fail("unexpected members in " + std::string(m_reader.Doc().Meta(*m_pRecord).m_sName));
}

ReadArena::ReadArena()
{
    Storage& shared = ThreadStorage();
    // A read nested in another on this thread would overwrite the outer one's document.
    if (shared.m_bBusy)
    {
        m_own = std::make_unique<Storage>();
        m_pStorage = m_own.get();
        return;
    }
    shared.m_bBusy = true;
    m_pStorage = &shared;
}

ReadArena::~ReadArena()
{
    // The busy flag was set by another arena, so it is not cleared here.
    if (m_own)
    {
        return;
    }
    // What a large stream took is given back; a game-sized one's is kept.
    constexpr std::size_t kKeepBytes = 256 * 1024;
    m_pStorage->m_document.Clear(kKeepBytes);
    ReaderState& state = m_pStorage->m_reader;
    if (state.m_active.capacity() + state.m_bindings.capacity() * sizeof(MemberBinding) > kKeepBytes)
    {
        state = ReaderState();
    }
    m_pStorage->m_bBusy = false;
}

ReadArena::Storage& ReadArena::ThreadStorage()
{
    thread_local Storage s_storage;
    return s_storage;
}

} // namespace engine::nrbf
