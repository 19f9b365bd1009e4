#include "engine/nrbf/NrbfReader.h"

namespace engine::nrbf
{

Reader::Reader(const Document& i_document, const ReadLimits& i_limits)
    : m_document(i_document), m_limits(i_limits), m_active(i_document.RecordCount(), 0),
      m_iBudget(i_limits.m_iMaxElements)
{
}

bool Reader::Fail(std::string_view i_message)
{
    if (m_sError.empty())
    {
        m_sError = i_message.empty() ? "read failed" : std::string(i_message);
    }
    return false;
}

bool Reader::Spend(std::size_t i_count)
{
    if (i_count > m_iBudget)
    {
        return Fail("too many values");
    }
    m_iBudget -= i_count;
    return true;
}

bool Reader::Resolve(const Value& i_value, std::optional<std::uint32_t>& o_record)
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

bool Reader::Enter(std::uint32_t i_record)
{
    if (m_iDepth >= m_limits.m_iMaxDepth)
    {
        return Fail("objects nested too deeply");
    }
    if (m_active[i_record] != 0)
    {
        return Fail("reference cycle");
    }
    m_active[i_record] = 1;
    ++m_iDepth;
    return true;
}

void Reader::Leave(std::uint32_t i_record)
{
    m_active[i_record] = 0;
    --m_iDepth;
}

bool Reader::IsClass(const Record& i_record, std::string_view i_name, std::string_view i_library)
{
    if (i_record.m_eType != RecordType::ClassWithId && i_record.m_eType != RecordType::ClassWithMembersAndTypes &&
        i_record.m_eType != RecordType::SystemClassWithMembersAndTypes)
    {
        return false;
    }
    // Repeated records share a meta; the expected names are static strings, so a meta that once
    // matched a name (by its address) matches it again without comparing the long texts.
    if (i_record.m_iMeta < m_matched.size() && m_matched[i_record.m_iMeta].first == i_name.data() &&
        m_matched[i_record.m_iMeta].second == i_library.data())
    {
        return true;
    }
    const ClassMeta& meta = m_document.Meta(i_record);
    if (meta.m_sName != i_name || m_document.LibraryName(meta.m_iLibrary) != i_library)
    {
        return false;
    }
    if (i_record.m_iMeta >= m_matched.size())
    {
        m_matched.resize(i_record.m_iMeta + 1, {nullptr, nullptr});
    }
    m_matched[i_record.m_iMeta] = {i_name.data(), i_library.data()};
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

ClassView::ClassView(Reader& io_reader, const Value& i_value, std::string_view i_name, std::string_view i_library)
    : m_reader(io_reader)
{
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
    m_pRecord = &record;
    m_iRecord = *index;
    if (record.m_iValueCount > 64)
    {
        m_usedBeyond.assign(record.m_iValueCount - 64, false);
    }
    if (!m_reader.Spend(record.m_iValueCount))
    {
        m_reader.Leave(m_iRecord);
        m_pRecord = nullptr;
    }
}

ClassView::~ClassView()
{
    if (m_pRecord != nullptr)
    {
        m_reader.Leave(m_iRecord);
    }
}

std::size_t ClassView::MemberCount() const
{
    return m_pRecord == nullptr ? 0 : m_pRecord->m_iValueCount;
}

const Value* ClassView::Find(std::string_view i_name, const MemberSpec& i_spec, bool i_optional)
{
    if (!Ok())
    {
        return nullptr;
    }
    const ClassMeta& meta = m_reader.Doc().Meta(*m_pRecord);
    const std::size_t count = meta.m_memberNames.size();
    // Members usually come in the described order: try the next one first.
    std::size_t index = count;
    if (m_iCursor < count && meta.m_memberNames[m_iCursor] == i_name)
    {
        index = m_iCursor;
    }
    else
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            if (meta.m_memberNames[i] == i_name)
            {
                index = i;
                break;
            }
        }
    }
    const bool used = index < 64 ? (m_iUsedMask >> index & 1u) != 0 : (index < count && m_usedBeyond[index - 64]);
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
        m_usedBeyond[index - 64] = true;
    }
    ++m_iUsed;
    m_iCursor = index + 1;
    if (!IsCompatible(i_spec, meta.m_memberTypes[index]))
    {
        if (!i_optional)
        {
            m_reader.Fail("member " + std::string(i_name) + " has another type");
        }
        return nullptr;
    }
    return &m_reader.Doc().GetValue(m_pRecord->m_iFirstValue + static_cast<std::uint32_t>(index));
}

bool ClassView::Finish()
{
    if (!Ok())
    {
        return false;
    }
    if (m_iUsed != m_pRecord->m_iValueCount)
    {
        return m_reader.Fail("unexpected members in " + std::string(m_reader.Doc().Meta(*m_pRecord).m_sName));
    }
    return true;
}

} // namespace engine::nrbf
