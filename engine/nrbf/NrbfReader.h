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

template <class T>
const MemberSpec& SpecOf();

// Stands for SpecOf<T>() where a member is matched by address: known without initialising the
// type descriptor, which the look-up by name does before it binds a member to this key. Never
// written; not a constant, so that no merging of equal constants can give two types one key.
template <class T>
inline char s_specKey = 0;

// A member declaration last found by this name and accepted for a type descriptor: the
// descriptor's address or its type's s_specKey (all static).
struct MemberBinding
{
    const char* m_pName = nullptr;
    std::size_t m_iNameSize = 0;
    const void* m_pKey = nullptr;

    bool Binds(std::string_view i_name, const void* i_key) const
    {
        return m_pName == i_name.data() && m_iNameSize == i_name.size() && m_pKey == i_key;
    }
};

// A class description matched to a class name and library (their addresses, both static), with
// what opening one of its records needs.
struct MatchedClass
{
    const char* m_pName = nullptr;
    const char* m_pLibrary = nullptr;
    // The bindings of the class's member declarations.
    MemberBinding* m_pBindings = nullptr;
    // The member count, at most 64: the members a view may take in declared order.
    std::uint32_t m_iOrderedCount = 0;
};

// A reader's bookkeeping: records entered, class and member names matched.
struct ReaderState
{
    std::vector<std::uint8_t> m_active;
    // Per member declaration of the document.
    std::vector<MemberBinding> m_bindings;
    // Per class description, the class it was last matched to.
    std::vector<MatchedClass> m_matched;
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
    bool Failed() const { return m_bFailed; }
    // Forgets a failure that an optional read recovered from.
    void ClearError()
    {
        m_sError.clear();
        m_bFailed = false;
    }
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
        return Matched(i_record, i_name.data(), i_library.data()) != nullptr || MatchClass(i_record, i_name, i_library);
    }

    // Opens a class record already matched to these names when no check would fail: enters it,
    // spends its members and answers its class. Otherwise answers nothing and changes nothing, and
    // the caller goes through the checks one by one.
    [[gnu::always_inline]] const MatchedClass* EnterMatched(std::uint32_t i_index, const Record& i_record,
                                                            const char* i_name, const char* i_library)
    {
        const MatchedClass* matched = Matched(i_record, i_name, i_library);
        if (matched == nullptr || m_iDepth >= m_limits.m_iMaxDepth || m_state.m_active[i_index] != 0 ||
            i_record.m_iValueCount > m_iBudget || i_record.m_iValueCount > 64)
        {
            return nullptr;
        }
        m_state.m_active[i_index] = 1;
        ++m_iDepth;
        m_iBudget -= i_record.m_iValueCount;
        return matched;
    }

    // The binding of member declaration i_slot of the document.
    MemberBinding& Binding(std::size_t i_slot) { return m_state.m_bindings[i_slot]; }

private:
    static bool IsClassRecord(RecordType i_type)
    {
        return i_type == RecordType::ClassWithId || i_type == RecordType::ClassWithMembersAndTypes ||
               i_type == RecordType::SystemClassWithMembersAndTypes;
    }
    const MatchedClass* Matched(const Record& i_record, const char* i_name, const char* i_library) const
    {
        if (i_record.m_iMeta < m_iMatchedCount && m_pMatched[i_record.m_iMeta].m_pName == i_name &&
            m_pMatched[i_record.m_iMeta].m_pLibrary == i_library && IsClassRecord(i_record.m_eType))
        {
            return &m_pMatched[i_record.m_iMeta];
        }
        return nullptr;
    }
    bool ResolveOther(const Value& i_value, std::optional<std::uint32_t>& o_record);
    bool MatchClass(const Record& i_record, std::string_view i_name, std::string_view i_library);

    const Document& m_document;
    ReadLimits m_limits;
    std::string m_sError;
    bool m_bFailed = false;
    ReaderState m_state;
    // m_state.m_matched's elements, kept beside the state for the look-up of every record.
    const MatchedClass* m_pMatched = nullptr;
    std::size_t m_iMatchedCount = 0;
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
    [[gnu::always_inline]] ClassView(Reader& io_reader, const Value& i_value, std::string_view i_name,
                                     std::string_view i_library)
        : m_reader(io_reader)
    {
        // A record of a class matched before, with room in the depth and the budget, opens here.
        if (i_value.m_eKind == Value::EKind::Record)
        {
            const auto index = static_cast<std::uint32_t>(i_value.m_iBits);
            const Record& record = io_reader.Doc().GetRecord(index);
            if (const MatchedClass* matched = io_reader.EnterMatched(index, record, i_name.data(), i_library.data()))
            {
                m_pRecord = &record;
                m_iRecord = index;
                m_iOrderedCount = matched->m_iOrderedCount;
                m_iCursor = 0;
                if (m_iOrderedCount != 0)
                {
                    m_pBindings = matched->m_pBindings;
                    m_pValues = &io_reader.Doc().GetValue(record.m_iFirstValue);
                }
                else
                {
                    m_iUsed = 0;
                    m_iUsedMask = 0;
                }
                return;
            }
        }
        Open(i_value, i_name, i_library);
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
    bool IsNull() const { return m_pRecord == nullptr && m_bNull; }
    Reader& GetReader() { return m_reader; }
    std::size_t MemberCount() const { return m_pRecord == nullptr ? 0 : m_pRecord->m_iValueCount; }

    // The member's value when present and declared with a compatible type; nothing otherwise
    // (a present member of the wrong type fails the read unless i_optional). The name and the
    // spec must be static (a literal, a layout's): a match is remembered by their addresses.
    [[gnu::always_inline]] const Value* Find(std::string_view i_name, const MemberSpec& i_spec, bool i_optional = false)
    {
        return FindKeyed(
            i_name, &i_spec, [&]() -> const MemberSpec& { return i_spec; }, i_optional);
    }
    // Find with SpecOf<T>(), matched by its type's key.
    template <class T>
    [[gnu::always_inline]] const Value* Find(std::string_view i_name, bool i_optional = false)
    {
        return FindKeyed(i_name, &s_specKey<T>, &SpecOf<T>, i_optional);
    }
    // All members taken?
    [[gnu::always_inline]] bool Finish()
    {
        if (!Ok())
        {
            return false;
        }
        const std::size_t taken = m_iOrderedCount != 0 ? m_iCursor : m_iUsed;
        return taken == m_pRecord->m_iValueCount || FailMembersLeft();
    }

private:
    // Members usually come in the described order, and records of one class repeat: the next member,
    // bound before to the same name and key, is taken without comparing texts. i_spec answers the type
    // descriptor that i_key stands for, asked only by the look-up by name.
    template <class SpecGetter>
    [[gnu::always_inline]] const Value* FindKeyed(std::string_view i_name, const void* i_key, SpecGetter&& i_spec,
                                                  bool i_optional)
    {
        if (m_iCursor < m_iOrderedCount && !m_reader.Failed() && m_pBindings[m_iCursor].Binds(i_name, i_key))
        {
            const Value* value = m_pValues + m_iCursor++;
            if (value == nullptr)
            {
                __builtin_unreachable();
            }
            return value;
        }
        return FindByName(i_name, i_spec(), i_key, i_optional);
    }
    void Open(const Value& i_value, std::string_view i_name, std::string_view i_library);
    bool FailMembersLeft();
    // Binds the member found to i_key, which stands for i_spec.
    const Value* FindByName(std::string_view i_name, const MemberSpec& i_spec, const void* i_key, bool i_optional);

    // Each path of the constructor sets the fields it needs (Open sets them all), so that opening a
    // matched record writes only those its members' look-up reads.
    Reader& m_reader;
    // Nothing until the record is entered.
    const Record* m_pRecord;
    // The class's member bindings and the record's values, for the look-up in member order; set
    // while m_iOrderedCount is not 0.
    const MemberBinding* m_pBindings;
    const Value* m_pValues;
    std::uint32_t m_iRecord;
    // While not 0, the members taken are exactly those before the cursor (at most this many, in
    // declared order) and the masks and m_iUsed are not kept; 0 once a member is taken out of
    // order (or the class has none), from when the masks and m_iUsed count.
    std::size_t m_iOrderedCount;
    std::size_t m_iCursor;
    std::size_t m_iUsed;
    // Members taken: a bit mask for the first 64, bit masks taken only for a class with more.
    std::uint64_t m_iUsedMask;
    std::unique_ptr<std::uint64_t[]> m_usedBeyond;
    // Set by Open: the value was null (m_pRecord is nothing then).
    bool m_bNull;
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
