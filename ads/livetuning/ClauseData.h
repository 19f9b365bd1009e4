#pragma once

#include "core/toolbox/logging/IBriskoLoggerUser.h"
#include "engine/text/EnumTable.h"
#include "engine/time/DateTime.h"

#include <string>
#include <string_view>

namespace engine::xml
{
template <typename T>
class Schema;
}

namespace Brisko::Services::Rules
{
class RuleData;

// Parsed enumerations hold any number the text named, defined or not, so an unknown value
// reaches the evaluator as itself (and answers false there).
enum class EClauseType : int
{
    Invalid = 0,
    Comparison = 1,
    Rule = 2,
    Duration = 3,
    SubscribedTo = 4,
    QuestComplete = 5,
    StringComparison = 6,
    DurationRepeat = 7,
    DurationLatch = 8,
    Bool = 9,
};

enum class EClauseOpType : int
{
    Invalid = 0,
    AND = 1,
    OR = 2,
    NOT = 3,
};

enum class EComparisonType : int
{
    Invalid = 0,
    Equal = 1,
    NotEqual = 2,
    LessThan = 3,
    GreaterThan = 4,
    LessThanEqual = 5,
    GreaterThanEqual = 6,
    MultipleOf = 7,
    Count = 8,
};

// The short spellings of EComparisonType, value for value.
enum class EComparisonType_Synonyms : int
{
    Invalid = 0,
    EQ = 1,
    NE = 2,
    LT = 3,
    GT = 4,
    LTE = 5,
    GTE = 6,
    MultipleOf = 7,
    Count = 8,
};

enum class EValueType : int
{
    Invalid = 0,
    Const = 1,
    Stat = 2,
    PopupShownCount = 4,
    HoursSincePopupShown = 5,
};

// Name tables: exact-case names, or a number taken as the value itself.
const engine::text::EnumTable<EClauseType>& GetEnumTable(EClauseType);
const engine::text::EnumTable<EClauseOpType>& GetEnumTable(EClauseOpType);
const engine::text::EnumTable<EComparisonType>& GetEnumTable(EComparisonType);
const engine::text::EnumTable<EComparisonType_Synonyms>& GetEnumTable(EComparisonType_Synonyms);
const engine::text::EnumTable<EValueType>& GetEnumTable(EValueType);

// One clause of a rule, read from the "Clause" element. The text fields are the XML
// attributes; the parsed form is filled once, at load or on first evaluation, and kept.
// Values are read from the tracking logs of the published rule manager.
class ClauseData : public Brisko::Toolbox::Logging::IBriskoLoggerUser
{
public:
    static constexpr int kUnparsedValueType = -1;

    ClauseData() = default;
    ~ClauseData() override = default;
    ClauseData(const ClauseData&) = default;
    ClauseData& operator=(const ClauseData&) = default;
    ClauseData(ClauseData&&) = default;
    ClauseData& operator=(ClauseData&&) = default;

    // Evaluates the clause (parsing it first when needed); i_depth is the depth of the rule
    // check that holds it. Answers false once the current rule check's budget is spent.
    bool IsClauseTrue(unsigned i_depth);

    void ParseData();
    void CheckParse();
    void SetParentRule(const RuleData* i_rule) { m_parentRule = i_rule; }
    const RuleData* GetParentRule() const { return m_parentRule; }

    virtual int GetValue(int i_valueType, const std::string& i_text) const;
    std::string GetStringValue(int i_valueType, const std::string& i_text) const;

    bool IsParsed() const { return m_bParsed; }
    EClauseType GetClauseType() const { return m_eClauseType; }
    EClauseOpType GetOpType() const { return m_eOpType; }
    int GetLeftType() const { return m_leftValueType; }
    int GetRightType() const { return m_rightValueType; }
    EComparisonType GetComparisonType() const { return m_eComparisonType; }
    const std::string& GetLeftValue() const { return m_sLeftValue; }
    const std::string& GetRightValue() const { return m_sRightValue; }
    engine::TimeSpan GetDurationSpan() const { return m_durationSpan; }
    engine::TimeSpan GetDurationResetSpan() const { return m_durationResetSpan; }

    static void DescribeXml(engine::xml::Schema<ClauseData>& io_schema);

    // XML attributes.
    std::string m_sClauseType;
    std::string m_sOp = "AND";
    std::string m_sLeftType = "Const";
    std::string m_sLeftValue;
    std::string m_sCompareType;
    std::string m_sRightType = "Const";
    std::string m_sRightValue;
    std::string m_sExp;

private:
    bool CompareIntegers() const;
    bool CompareStrings() const;
    bool IsDurationTrue() const;

    bool m_bParsed = false;
    EClauseType m_eClauseType = EClauseType::Invalid;
    EClauseOpType m_eOpType = EClauseOpType::Invalid;
    int m_leftValueType = kUnparsedValueType;
    int m_rightValueType = kUnparsedValueType;
    EComparisonType m_eComparisonType = EComparisonType::Invalid;
    engine::TimeSpan m_durationSpan = engine::TimeSpan::MinValue();
    engine::TimeSpan m_durationResetSpan = engine::TimeSpan::MinValue();
    const RuleData* m_parentRule = nullptr;
};
} // namespace Brisko::Services::Rules
