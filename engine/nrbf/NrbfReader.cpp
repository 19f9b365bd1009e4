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
    if (m_sError.empty())
    {
        m_sError = i_message.empty() ? "read failed" : std::string(i_message);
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
        m_state.m_matched.resize(i_record.m_iMeta + 1, {nullptr, nullptr});
    }
    m_state.m_matched[i_record.m_iMeta] = {i_name.data(), i_library.data()};
    return true;
}

bool IsCompatible(const MemberSpec& i_spec, const MemberType& i_type)
{
    const auto isClass = [](BinaryType i_binary)
    { return i_binary == BinaryType::Class || i_binary == BinaryType::SystemClass; };
    if (isClass(i_spec.m_eBinary))
    {
        return isClass(i_type.m_eBinary);
    }
    if (i_spec.m_eBinary != i_type.m_eBinary)
    {
        return false;
    }
    return (i_spec.m_eBinary != BinaryType::Primitive && i_spec.m_eBinary != BinaryType::PrimitiveArray) ||
           i_spec.m_ePrimitive == i_type.m_ePrimitive;
}

void ClassView::FailClass(std::string_view i_name)
{
    m_reader.Fail("unexpected class, expected " + std::string(i_name));
}

const Value* ClassView::FindByName(std::string_view i_name, const MemberSpec& i_spec, bool i_optional)
{
    if (!Ok())
    {
        return nullptr;
    }
    const ClassMeta& meta = *m_pMeta;
    const std::size_t count = meta.m_iMemberCount;
    // Members usually come in the described order: try the next one first.
    std::size_t index = count;
    const Document& document = m_reader.Doc();
    if (m_iCursor < count && document.MemberName(meta, m_iCursor) == i_name)
    {
        index = m_iCursor;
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
    if (!IsCompatible(i_spec, document.GetMemberType(meta, index)))
    {
        if (!i_optional)
        {
            m_reader.Fail("member " + std::string(i_name) + " has another type");
        }
        return nullptr;
    }
    m_reader.Binding(meta.m_iFirstMember + index) = {i_name.data(), i_name.size(), &i_spec};
    return &m_reader.Doc().GetValue(m_pRecord->m_iFirstValue + static_cast<std::uint32_t>(index));
}

bool ClassView::FailMembersLeft()
{
    return m_reader.Fail("unexpected members in " + std::string(m_pMeta->m_sName));
}

ReadArena::ReadArena()
{
    Storage& shared = ThreadStorage();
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
