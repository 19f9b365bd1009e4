#pragma once

#include "engine/nrbf/NrbfDocument.h"
#include "engine/nrbf/NrbfLayout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::nrbf
{

// Typed reading over a parsed document. The codecs ask it to resolve values, open class records
// of the class they expect and look members up; the first failure is kept as the error and every
// later step answers false. Depth, reference cycles and the number of materialised values are
// bounded, so shared references cannot blow a small stream up.
class Reader
{
public:
    Reader(const Document& i_document, const ReadLimits& i_limits);

    const Document& Doc() const { return m_document; }

    bool Fail(std::string_view i_message);
    bool Failed() const { return !m_sError.empty(); }
    // Forgets a failure that an optional read recovered from.
    void ClearError() { m_sError.clear(); }
    const std::string& Error() const { return m_sError; }

    // Counts materialised values against the budget.
    bool Spend(std::size_t i_count);

    // The record a value stands for; nothing for a null value. Fails on other kinds.
    bool Resolve(const Value& i_value, std::optional<std::uint32_t>& o_record);
    // Resolves a non-null value to a record of the given kind.
    const Record* ResolveKind(const Value& i_value, RecordType i_kind, std::string_view i_what);

    bool Enter(std::uint32_t i_record);
    void Leave(std::uint32_t i_record);

    // Does the class record carry this class name and library? Both must be static strings (a
    // layout's, a stored class's): matches are remembered by address.
    bool IsClass(const Record& i_record, std::string_view i_name, std::string_view i_library);

private:
    std::vector<std::pair<const char*, const char*>> m_matched;
    const Document& m_document;
    ReadLimits m_limits;
    std::string m_sError;
    std::vector<std::uint8_t> m_active;
    std::size_t m_iBudget = 0;
    int m_iDepth = 0;
};

// One opened class record: members are looked up by name and each may be taken once.
class ClassView
{
public:
    // Resolves the value, checks the class (static name and library strings), enters it; check
    // Ok() afterwards.
    ClassView(Reader& io_reader, const Value& i_value, std::string_view i_name, std::string_view i_library);
    ~ClassView();
    ClassView(const ClassView&) = delete;
    ClassView& operator=(const ClassView&) = delete;

    bool Ok() const { return m_pRecord != nullptr && !m_reader.Failed(); }
    bool IsNull() const { return m_bNull; }
    Reader& GetReader() { return m_reader; }
    std::size_t MemberCount() const;

    // The member's value when present and declared with a compatible type; nothing otherwise
    // (a present member of the wrong type fails the read unless i_optional).
    const Value* Find(std::string_view i_name, const MemberSpec& i_spec, bool i_optional = false);
    // All members taken?
    bool Finish();

private:
    Reader& m_reader;
    const Record* m_pRecord = nullptr;
    std::uint32_t m_iRecord = 0;
    // Members taken: a bit mask for the first 64, a list beyond.
    std::uint64_t m_iUsedMask = 0;
    std::vector<bool> m_usedBeyond;
    std::size_t m_iUsed = 0;
    std::size_t m_iCursor = 0;
    bool m_bNull = false;
};

bool IsCompatible(const MemberSpec& i_spec, const MemberType& i_type);

} // namespace engine::nrbf
