/*
 * Decides whether one clause of a rule holds. The XML attributes arrive as text, and the first
 * evaluation turns them into enums and time spans once. IsClauseTrue then draws on RuleManager's
 * evaluation allowance and branches by clause type: comparisons fetch operands from constants,
 * stats or the popup log, rule clauses go back into RuleManager, and duration clauses consult the
 * rule log. Evaluation can have a side effect, since a repeating duration clause may erase its
 * parent rule's history.
 */
#include "ads/livetuning/ClauseData.h"

#include "ads/livetuning/PopupLog.h"
#include "ads/livetuning/RuleData.h"
#include "ads/livetuning/RuleLog.h"
#include "ads/livetuning/RuleManager.h"
#include "ads/livetuning/StatManager.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/text/Invariant.h"
#include "engine/xml/XmlBinding.h"

#include <optional>
#include <vector>

namespace Brisko::Services::Rules
{
namespace
{
using Brisko::Toolbox::Logging::BriskoLogger;

// Value types are held as plain ints. GetValue and GetStringValue check them here first, so that a
// number outside the table is logged rather than quietly falling into their default case.
bool IsDefinedValueType(int i_valueType)
{
    return GetEnumTable(EValueType{}).IsDefined(static_cast<EValueType>(i_valueType));
}

// Splits at every single space; consecutive spaces give empty pieces.
std::vector<std::string> SplitAtSpaces(const std::string& i_text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t space = i_text.find(' ', start);
        if (space == std::string::npos)
        {
            // The rest is added even when empty, so there is at least one piece: "" gives one
            // empty piece and "a " gives "a" and "".
            pieces.push_back(i_text.substr(start));
            return pieces;
        }
        pieces.push_back(i_text.substr(start, space - start));
        start = space + 1;
    }
}

// These types share m_durationSpan and are all answered by IsDurationTrue.
bool IsDurationType(EClauseType i_eType)
{
    return i_eType == EClauseType::Duration || i_eType == EClauseType::DurationRepeat ||
           i_eType == EClauseType::DurationLatch;
}
} // namespace

// The parameter only selects the overload, and its value is ignored. The table is built on first
// use and lives until the program ends, so callers may keep the reference.
const engine::text::EnumTable<EClauseType>& GetEnumTable(EClauseType)
{
    static const engine::text::EnumTable<EClauseType> s_table{
        {"Invalid", EClauseType::Invalid},
        {"Comparison", EClauseType::Comparison},
        {"Rule", EClauseType::Rule},
        {"Duration", EClauseType::Duration},
        {"SubscribedTo", EClauseType::SubscribedTo},
        {"QuestComplete", EClauseType::QuestComplete},
        {"StringComparison", EClauseType::StringComparison},
        {"DurationRepeat", EClauseType::DurationRepeat},
        {"DurationLatch", EClauseType::DurationLatch},
        {"Bool", EClauseType::Bool},
    };
    return s_table;
}

const engine::text::EnumTable<EClauseOpType>& GetEnumTable(EClauseOpType)
{
    static const engine::text::EnumTable<EClauseOpType> s_table{
        {"Invalid", EClauseOpType::Invalid},
        {"AND", EClauseOpType::AND},
        {"OR", EClauseOpType::OR},
        {"NOT", EClauseOpType::NOT},
    };
    return s_table;
}

const engine::text::EnumTable<EComparisonType>& GetEnumTable(EComparisonType)
{
    static const engine::text::EnumTable<EComparisonType> s_table{
        {"Invalid", EComparisonType::Invalid},
        {"Equal", EComparisonType::Equal},
        {"NotEqual", EComparisonType::NotEqual},
        {"LessThan", EComparisonType::LessThan},
        {"GreaterThan", EComparisonType::GreaterThan},
        {"LessThanEqual", EComparisonType::LessThanEqual},
        {"GreaterThanEqual", EComparisonType::GreaterThanEqual},
        {"MultipleOf", EComparisonType::MultipleOf},
        {"Count", EComparisonType::Count},
    };
    return s_table;
}

// ParseData casts a match from this table straight to EComparisonType, so each synonym must have
// the same numeric value as its counterpart there.
const engine::text::EnumTable<EComparisonType_Synonyms>& GetEnumTable(EComparisonType_Synonyms)
{
    static const engine::text::EnumTable<EComparisonType_Synonyms> s_table{
        {"Invalid", EComparisonType_Synonyms::Invalid}, {"EQ", EComparisonType_Synonyms::EQ},
        {"NE", EComparisonType_Synonyms::NE},           {"LT", EComparisonType_Synonyms::LT},
        {"GT", EComparisonType_Synonyms::GT},           {"LTE", EComparisonType_Synonyms::LTE},
        {"GTE", EComparisonType_Synonyms::GTE},         {"MultipleOf", EComparisonType_Synonyms::MultipleOf},
        {"Count", EComparisonType_Synonyms::Count},
    };
    return s_table;
}

// Also backs IsDefinedValueType: a new value type missing from this table is rejected by GetValue
// and GetStringValue even if they have a case for it.
const engine::text::EnumTable<EValueType>& GetEnumTable(EValueType)
{
    static const engine::text::EnumTable<EValueType> s_table{
        {"Invalid", EValueType::Invalid},
        {"Const", EValueType::Const},
        {"Stat", EValueType::Stat},
        {"PopupShownCount", EValueType::PopupShownCount},
        {"HoursSincePopupShown", EValueType::HoursSincePopupShown},
    };
    return s_table;
}

// Binds text fields only. Turning them into enums and spans is left to ParseData, which picks a
// fallback for text it can't read.
void ClauseData::DescribeXml(engine::xml::Schema<ClauseData>& io_schema)
{
    io_schema.Attribute("Type", &ClauseData::m_sClauseType)
        .Attribute("Op", &ClauseData::m_sOp)
        .Attribute("LeftType", &ClauseData::m_sLeftType)
        .Attribute("LeftValue", &ClauseData::m_sLeftValue)
        .Attribute("Compare", &ClauseData::m_sCompareType)
        .Attribute("RightType", &ClauseData::m_sRightType)
        .Attribute("RightValue", &ClauseData::m_sRightValue)
        .Attribute("Exp", &ClauseData::m_sExp);
}

// Once m_bParsed is set, later edits to the text fields no longer reach the parsed ones.
void ClauseData::CheckParse()
{
    if (!m_bParsed)
    {
        ParseData();
    }
}

void ClauseData::ParseData()
{
    // Exp is a shorthand that counts only while LeftValue is empty. "coins GTE 100" gives left
    // "coins", compare "GTE" and right "100", replacing any Compare and RightValue attributes. The
    // value types still come from LeftType and RightType, so "coins" is looked up as a stat only
    // with LeftType "Stat".
    if (!m_sExp.empty() && m_sLeftValue.empty())
    {
        const std::vector<std::string> pieces = SplitAtSpaces(m_sExp);
        // With any other number of pieces the fields stay as they were. A double space is enough
        // to cause that: "coins  GTE 100" splits into four.
        if (pieces.size() == 3)
        {
            m_sLeftValue = pieces[0];
            m_sCompareType = pieces[1];
            m_sRightValue = pieces[2];
        }
        else if (pieces.size() == 1)
        {
            m_sLeftValue = pieces[0];
        }
    }

    // Unreadable text falls back without a message here. An Invalid clause type is reported later
    // by IsClauseTrue, whereas a missing Op quietly becomes AND and a missing value type becomes
    // Const.
    m_eClauseType = GetEnumTable(EClauseType{}).Parse(m_sClauseType).value_or(EClauseType::Invalid);
    m_eOpType = GetEnumTable(EClauseOpType{}).Parse(m_sOp).value_or(EClauseOpType::AND);
    const engine::text::EnumTable<EValueType>& valueTypes = GetEnumTable(EValueType{});
    m_leftValueType = static_cast<int>(valueTypes.Parse(m_sLeftType).value_or(EValueType::Const));
    m_rightValueType = static_cast<int>(valueTypes.Parse(m_sRightType).value_or(EValueType::Const));
    // Short names are tried first, then the long ones such as "LessThan". Names found in both
    // tables, such as "MultipleOf", are settled by the synonym table.
    if (const std::optional<EComparisonType_Synonyms> synonym =
            GetEnumTable(EComparisonType_Synonyms{}).Parse(m_sCompareType))
    {
        m_eComparisonType = static_cast<EComparisonType>(*synonym);
    }
    else
    {
        m_eComparisonType = GetEnumTable(EComparisonType{}).Parse(m_sCompareType).value_or(EComparisonType::Invalid);
    }

    if (IsDurationType(m_eClauseType))
    {
        if (const std::optional<engine::TimeSpan> duration = engine::TimeSpan::Parse(m_sLeftValue))
        {
            m_durationSpan = *duration;
        }
        else
        {
            RuleManager::Log("WARNING failed to parse timespan for duration clause from '" + m_sLeftValue + "'");
            // No real elapsed time is as small as MinValue, so a Duration or DurationLatch clause
            // with unreadable text is false once its rule has been true.
            m_durationSpan = engine::TimeSpan::MinValue();
        }
    }
    if (m_eClauseType == EClauseType::DurationRepeat)
    {
        if (!m_sRightValue.empty())
        {
            if (const std::optional<engine::TimeSpan> reset = engine::TimeSpan::Parse(m_sRightValue))
            {
                m_durationResetSpan = *reset;
            }
            else
            {
                RuleManager::Log("WARNING failed to parse timespan for duration reset clause from '" + m_sRightValue +
                                 "'");
                m_durationResetSpan = engine::TimeSpan::MaxValue();
            }
        }
        // Catches a parsed negative such as "-01:00:00", and also a negative value already in the
        // field when RightValue is empty.
        if (m_durationResetSpan < engine::TimeSpan::Zero())
        {
            RuleManager::Log("WARNING Didn't get a valid reset timespan clause from '" + m_sRightValue + "'");
            m_durationResetSpan = engine::TimeSpan::MaxValue();
        }
    }
    // Set even after a failed parse, so the warnings above appear once per clause and not at each
    // evaluation.
    m_bParsed = true;
}

// Returns the clause's own truth; m_eOpType is not applied here.
bool ClauseData::IsClauseTrue(unsigned i_depth)
{
    CheckParse();
    // A refused evaluation looks the same to the caller as a false clause. Parsing comes before
    // this check, so it happens even when the evaluation is refused.
    if (!RuleManager::ConsumeEvaluation())
    {
        return false;
    }
    switch (m_eClauseType)
    {
    case EClauseType::Comparison:
        return CompareIntegers();
    case EClauseType::Rule:
        // LeftValue names the other rule. Passing the depth plus one keeps count of the nesting as
        // rules refer to further rules.
        return RuleManager::Get().CheckRule(m_sLeftValue, i_depth + 1);
    case EClauseType::Duration:
    case EClauseType::DurationRepeat:
    case EClauseType::DurationLatch:
        return IsDurationTrue();
    case EClauseType::SubscribedTo:
    case EClauseType::QuestComplete:
        return false;
    case EClauseType::StringComparison:
        return CompareStrings();
    case EClauseType::Bool:
        // Any nonzero value counts as true, negatives included. A Const must be a number: "1" is
        // true, but the word "true" doesn't read as an integer and gives 0.
        return GetValue(m_leftValueType, m_sLeftValue) != 0;
    default:
        RuleManager::Log("WARNING: Invalid clause type: '" + m_sClauseType + "'");
        return false;
    }
}

bool ClauseData::CompareIntegers() const
{
    const int a = GetValue(m_leftValueType, m_sLeftValue);
    const int b = GetValue(m_rightValueType, m_sRightValue);
    switch (m_eComparisonType)
    {
    case EComparisonType::Equal:
        return a == b;
    case EComparisonType::NotEqual:
        return a != b;
    case EComparisonType::LessThan:
        return a < b;
    case EComparisonType::GreaterThan:
        return a > b;
    case EComparisonType::LessThanEqual:
        return a <= b;
    case EComparisonType::GreaterThanEqual:
        return a >= b;
    case EComparisonType::MultipleOf:
        // Nothing is a multiple of 0; every value is a multiple of -1 (and INT_MIN % -1 traps).
        if (b == 0)
        {
            return false;
        }
        // Zero is a multiple of any nonzero b, and signs don't matter: 0 % 5 and -10 % 5 are both
        // 0, while 7 % 5 is 2.
        return b == -1 || a % b == 0;
    default:
        RuleManager::Log("WARNING: Invalid clause compare type: '" + m_sCompareType + "'");
        return false;
    }
}

// Compares exact text, so "5" and "05" differ here. Only equality and inequality are supported; an
// ordering such as LessThan is logged and gives false.
bool ClauseData::CompareStrings() const
{
    const std::string a = GetStringValue(m_leftValueType, m_sLeftValue);
    const std::string b = GetStringValue(m_rightValueType, m_sRightValue);
    switch (m_eComparisonType)
    {
    case EComparisonType::Equal:
        return a == b;
    case EComparisonType::NotEqual:
        return a != b;
    default:
        RuleManager::Log("WARNING: Invalid clause string compare type: '" + m_sCompareType + "'");
        return false;
    }
}

// Measures time from the moment the parent rule was first true. With DurationRepeat, a span of 1
// hour and a reset of 23 hours, the clause is true through hour 1, false until hour 24, then true
// again with the history cleared. Although const, the method can change the shared rule log.
bool ClauseData::IsDurationTrue() const
{
    RuleLog* ruleLog = RuleManager::Get().GetRuleLog();
    if (ruleLog == nullptr)
    {
        return false;
    }
    if (m_parentRule == nullptr || !ruleLog->WasRuleEverTrue(m_parentRule->m_ruleName))
    {
        // Before the parent rule has ever been true there is no window to measure. Duration and
        // DurationRepeat hold, so they don't block the rule's first success; DurationLatch stays
        // false until that success is recorded.
        return m_eClauseType != EClauseType::DurationLatch;
    }
    const engine::TimeSpan elapsed = ruleLog->TimeSinceRuleWasFirstTrue(m_parentRule->m_ruleName);
    // The limit is inclusive: exactly 1 hour is still within a 1 hour span.
    const bool bWithin = elapsed <= m_durationSpan;
    if (m_eClauseType != EClauseType::DurationRepeat || bWithin)
    {
        return bWithin;
    }
    // TimeSpan addition saturates, so a maximal reset span never reopens the window.
    if (elapsed >= m_durationSpan + m_durationResetSpan)
    {
        // Without the removal, elapsed would go on growing from the old first success and each
        // later check would pass here, leaving the window open for good.
        ruleLog->RemoveRuleHistory(m_parentRule->m_ruleName);
        return true;
    }
    return false;
}

// The value type decides how i_text is read: as a number, a stat name or the name of a popup. A
// missing stat manager or popup log gives 0, which a comparison can't tell from a real 0.
int ClauseData::GetValue(int i_valueType, const std::string& i_text) const
{
    if (!IsDefinedValueType(i_valueType))
    {
        BriskoLogger::LogError(this, "Attempting to GetValue using an unsupported value type. " +
                                         std::to_string(i_valueType));
        return 0;
    }
    RuleManager& manager = RuleManager::Get();
    switch (static_cast<EValueType>(i_valueType))
    {
    case EValueType::Const:
        return engine::text::ParseIntOr(i_text, 0);
    case EValueType::Stat:
    {
        StatManager* statManager = manager.GetStatManager();
        return statManager != nullptr ? statManager->GetIntStat(i_text) : 0;
    }
    case EValueType::PopupShownCount:
    {
        const PopupLog* popupLog = manager.GetPopupLog();
        return popupLog != nullptr ? popupLog->NumberOfTimesShown(i_text) : 0;
    }
    case EValueType::HoursSincePopupShown:
    {
        const PopupLog* popupLog = manager.GetPopupLog();
        // Without a log the answer is 0 hours, the same as a popup shown just now and the opposite
        // of one never shown.
        if (popupLog == nullptr)
        {
            return 0;
        }
        // Whole hours toward zero; the maximum span (never shown) gives 256204778.
        return static_cast<int>(popupLog->TimeSinceLastShown(i_text).Ticks() / engine::TimeSpan::TicksPerHour);
    }
    // Reached by Invalid, which is in the enum table and so passes the check above without a
    // message.
    default:
        return 0;
    }
}

std::string ClauseData::GetStringValue(int i_valueType, const std::string& i_text) const
{
    if (!IsDefinedValueType(i_valueType))
    {
        BriskoLogger::LogError(this, "Attempting to GetStringValue using an unsupported value type. " +
                                         std::to_string(i_valueType));
        return {};
    }
    switch (static_cast<EValueType>(i_valueType))
    {
    case EValueType::Const:
        return i_text;
    case EValueType::Stat:
    {
        StatManager* statManager = RuleManager::Get().GetStatManager();
        return statManager != nullptr ? statManager->GetStringStat(i_text) : std::string();
    }
    // Popup counts and hours have no text form here, so two such operands are both empty and
    // compare as equal.
    default:
        return {};
    }
}
} // namespace Brisko::Services::Rules
