#pragma once

#include "engine/nrbf/NrbfDocument.h"
#include "engine/nrbf/NrbfLayout.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::nrbf
{

// A member declaration last found by this name and accepted for this spec (both static).
struct MemberBinding
{
    const char* m_pName = nullptr;
    std::size_t m_iNameSize = 0;
    const MemberSpec* m_pSpec = nullptr;
};

// A reader's bookkeeping: records entered, class and member names matched.
struct ReaderState
{
    std::vector<std::uint8_t> m_active;
    // Per member declaration of the document.
    std::vector<MemberBinding> m_bindings;
    // Per class description, the addresses of the class and library names last matched to it.
    std::vector<std::pair<const char*, const char*>> m_matched;
};

// Typed reading over a parsed document. The codecs ask it to resolve values, open class records
// of the class they expect and look members up; the first failure is kept as the error and every
// later step answers false. Depth, reference cycles and the number of materialised values are
// bounded, so shared references cannot blow a small stream up.
class Reader
{
public:
    Reader(const Document& i_document, const ReadLimits& i_limits);
    // Borrows io_state's storage for the read and gives it back at the end.
    Reader(const Document& i_document, const ReadLimits& i_limits, ReaderState& io_state);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    const Document& Doc() const { return m_document; }

    bool Fail(std::string_view i_message);
    bool Failed() const { return !m_sError.empty(); }
    // Forgets a failure that an optional read recovered from.
    void ClearError() { m_sError.clear(); }
    const std::string& Error() const { return m_sError; }

    // Counts materialised values against the budget.
    bool Spend(std::size_t i_count)
    {
        if (i_count > m_iBudget)
        {
            return Fail("too many values");
        }
        m_iBudget -= i_count;
        return true;
    }

    // The record a value stands for; nothing for a null value. Fails on other kinds.
    bool Resolve(const Value& i_value, std::optional<std::uint32_t>& o_record)
    {
        if (i_value.m_eKind == Value::EKind::Record)
        {
            o_record = static_cast<std::uint32_t>(i_value.m_iBits);
            return true;
        }
        return ResolveOther(i_value, o_record);
    }
    // Resolves a non-null value to a record of the given kind.
    const Record* ResolveKind(const Value& i_value, RecordType i_kind, std::string_view i_what);

    bool Enter(std::uint32_t i_record)
    {
        if (m_iDepth >= m_limits.m_iMaxDepth)
        {
            return Fail("objects nested too deeply");
        }
        if (m_state.m_active[i_record] != 0)
        {
            return Fail("reference cycle");
        }
        m_state.m_active[i_record] = 1;
        ++m_iDepth;
        return true;
    }
    void Leave(std::uint32_t i_record)
    {
        m_state.m_active[i_record] = 0;
        --m_iDepth;
    }

    // Does the class record carry this class name and library? Both must be static strings (a
    // layout's, a stored class's): matches are remembered by address.
    bool IsClass(const Record& i_record, std::string_view i_name, std::string_view i_library)
    {
        // Repeated records share a meta; the expected names are static strings, so a meta that once
        // matched a name (by its address) matches it again without comparing the long texts.
        const auto& matched = m_state.m_matched;
        if (i_record.m_iMeta < matched.size() && matched[i_record.m_iMeta].first == i_name.data() &&
            matched[i_record.m_iMeta].second == i_library.data() && IsClassRecord(i_record.m_eType))
        {
            return true;
        }
        return MatchClass(i_record, i_name, i_library);
    }

    // The binding of member declaration i_slot of the document.
    MemberBinding& Binding(std::size_t i_slot) { return m_state.m_bindings[i_slot]; }

private:
    static bool IsClassRecord(RecordType i_type)
    {
        return i_type == RecordType::ClassWithId || i_type == RecordType::ClassWithMembersAndTypes ||
               i_type == RecordType::SystemClassWithMembersAndTypes;
    }
    bool ResolveOther(const Value& i_value, std::optional<std::uint32_t>& o_record);
    bool MatchClass(const Record& i_record, std::string_view i_name, std::string_view i_library);

    const Document& m_document;
    ReadLimits m_limits;
    std::string m_sError;
    ReaderState m_state;
    ReaderState* m_pLent = nullptr;
    std::size_t m_iBudget = 0;
    int m_iDepth = 0;
};

// One opened class record: members are looked up by name and each may be taken once.
class ClassView
{
public:
    // Resolves the value, checks the class (static name and library strings), enters it; check
    // Ok() afterwards.
    ClassView(Reader& io_reader, const Value& i_value, std::string_view i_name, std::string_view i_library)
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
            FailClass(i_name);
            return;
        }
        if (!m_reader.Enter(*index))
        {
            return;
        }
        m_pRecord = &record;
        m_pMeta = &m_reader.Doc().Meta(record);
        m_iRecord = *index;
        if (!m_reader.Spend(record.m_iValueCount))
        {
            m_reader.Leave(m_iRecord);
            m_pRecord = nullptr;
            return;
        }
        if (record.m_iValueCount > 64)
        {
            m_usedBeyond = std::make_unique<std::uint64_t[]>((record.m_iValueCount - 64 + 63) / 64);
        }
        if (m_pMeta->m_iMemberCount != 0)
        {
            m_pBindings = &m_reader.Binding(m_pMeta->m_iFirstMember);
            m_pValues = &m_reader.Doc().GetValue(record.m_iFirstValue);
            m_iFastCount = std::min<std::size_t>(m_pMeta->m_iMemberCount, 64);
        }
    }
    ~ClassView()
    {
        if (m_pRecord != nullptr)
        {
            m_reader.Leave(m_iRecord);
        }
    }
    ClassView(const ClassView&) = delete;
    ClassView& operator=(const ClassView&) = delete;

    bool Ok() const { return m_pRecord != nullptr && !m_reader.Failed(); }
    bool IsNull() const { return m_bNull; }
    Reader& GetReader() { return m_reader; }
    std::size_t MemberCount() const { return m_pRecord == nullptr ? 0 : m_pRecord->m_iValueCount; }

    // The member's value when present and declared with a compatible type; nothing otherwise
    // (a present member of the wrong type fails the read unless i_optional). The name and the
    // spec must be static (a literal, a layout's): a match is remembered by their addresses.
    const Value* Find(std::string_view i_name, const MemberSpec& i_spec, bool i_optional = false)
    {
        // Members usually come in the described order, and records of one class repeat: the next
        // member, matched before by the same name and spec, is taken without comparing texts.
        if (m_iCursor < m_iFastCount && (m_iUsedMask >> m_iCursor & 1u) == 0 && !m_reader.Failed())
        {
            const MemberBinding& binding = m_pBindings[m_iCursor];
            if (binding.m_pName == i_name.data() && binding.m_iNameSize == i_name.size() && binding.m_pSpec == &i_spec)
            {
                m_iUsedMask |= std::uint64_t{1} << m_iCursor;
                ++m_iUsed;
                return m_pValues + m_iCursor++;
            }
        }
        return FindByName(i_name, i_spec, i_optional);
    }
    // All members taken?
    bool Finish()
    {
        if (!Ok())
        {
            return false;
        }
        return m_iUsed == m_pRecord->m_iValueCount || FailMembersLeft();
    }

private:
    void FailClass(std::string_view i_name);
    bool FailMembersLeft();
    const Value* FindByName(std::string_view i_name, const MemberSpec& i_spec, bool i_optional);

    Reader& m_reader;
    const Record* m_pRecord = nullptr;
    const ClassMeta* m_pMeta = nullptr;
    // The class's member bindings and the record's values, for the look-up in member order.
    const MemberBinding* m_pBindings = nullptr;
    const Value* m_pValues = nullptr;
    std::size_t m_iFastCount = 0;
    std::uint32_t m_iRecord = 0;
    // Members taken: a bit mask for the first 64, bit masks taken only for a class with more.
    std::uint64_t m_iUsedMask = 0;
    std::unique_ptr<std::uint64_t[]> m_usedBeyond;
    std::size_t m_iUsed = 0;
    std::size_t m_iCursor = 0;
    bool m_bNull = false;
};

bool IsCompatible(const MemberSpec& i_spec, const MemberType& i_type);

// The storage of one read (the document and the reader's bookkeeping), reused by the reads of one
// thread so that a read takes no memory once the thread has read a stream of its size; a read
// started while another is under way on the same thread gets storage of its own.
class ReadArena
{
public:
    ReadArena();
    ~ReadArena();
    ReadArena(const ReadArena&) = delete;
    ReadArena& operator=(const ReadArena&) = delete;

    Document& GetDocument() { return m_pStorage->m_document; }
    ReaderState& GetReaderState() { return m_pStorage->m_reader; }

private:
    struct Storage
    {
        Document m_document;
        ReaderState m_reader;
        bool m_bBusy = false;
    };
    static Storage& ThreadStorage();

    std::unique_ptr<Storage> m_own;
    Storage* m_pStorage = nullptr;
};

} // namespace engine::nrbf
