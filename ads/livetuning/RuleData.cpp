/*
 * Folds a rule's clauses into one answer and keeps each clause's parent pointer correct when the
 * rule is copied or moved. PostLoadFixup sets those pointers and parses the clauses after loading;
 * the copy and move operations then hand them on through AdoptClauses.
 */
#include "ads/livetuning/RuleData.h"

#include "ads/livetuning/RuleManager.h"
#include "engine/xml/XmlBinding.h"

namespace Brisko::Services::Rules
{
RuleData::RuleData(const RuleData& i_other) : m_ruleName(i_other.m_ruleName), m_clauseList(i_other.m_clauseList)
{
    AdoptClauses(&i_other);
}

RuleData& RuleData::operator=(const RuleData& i_other)
{
    if (this != &i_other)
    {
        m_ruleName = i_other.m_ruleName;
        m_clauseList = i_other.m_clauseList;
        AdoptClauses(&i_other);
    }
    return *this;
}

RuleData::RuleData(RuleData&& i_other) noexcept
    : m_ruleName(std::move(i_other.m_ruleName)), m_clauseList(std::move(i_other.m_clauseList))
{
    AdoptClauses(&i_other);
}

RuleData& RuleData::operator=(RuleData&& i_other) noexcept
{
    if (this != &i_other)
    {
        m_ruleName = std::move(i_other.m_ruleName);
        m_clauseList = std::move(i_other.m_clauseList);
        AdoptClauses(&i_other);
    }
    return *this;
}

void RuleData::AdoptClauses(const RuleData* i_previousOwner)
{
    for (ClauseData& clause : m_clauseList)
    {
        // Copied or moved clauses still name the previous rule as parent. A clause whose parent
        // was never set keeps null until PostLoadFixup.
        if (clause.GetParentRule() == i_previousOwner)
        {
            clause.SetParentRule(this);
        }
    }
}

bool RuleData::CheckRule(unsigned i_depth)
{
    if (m_clauseList.empty())
    {
        return false;
    }
    // Clauses false (AND), true (OR), false (NOT) go true, false, true, true. An OR on the first
    // clause always leaves true, as the fold starts there.
    bool bResult = true;
    for (ClauseData& clause : m_clauseList)
    {
        // Evaluated before the op is read, since evaluation parses a clause that is not yet
        // parsed, and until then its op is Invalid.
        const bool bClause = clause.IsClauseTrue(i_depth);
        switch (clause.GetOpType())
        {
        case EClauseOpType::AND:
            bResult = bResult && bClause;
            break;
        case EClauseOpType::OR:
            bResult = bResult || bClause;
            break;
        case EClauseOpType::NOT:
            bResult = bResult && !bClause;
            break;
        default:
            // An op that is not one of the three counts as AND.
            RuleManager::Log("WARNING: Invalid clause op type: '" + clause.m_sOp + "'");
            bResult = bResult && bClause;
            break;
        }
    }
    return bResult;
}

bool RuleData::IsRuleTimeLimited() const
{
    for (const ClauseData& clause : m_clauseList)
    {
        // The type is Invalid until the clause is parsed, so an unparsed duration clause is not
        // counted here.
        const EClauseType eType = clause.GetClauseType();
        if (eType == EClauseType::Duration || eType == EClauseType::DurationRepeat ||
            eType == EClauseType::DurationLatch)
        {
            return true;
        }
    }
    return false;
}

void RuleData::PostLoadFixup()
{
    for (ClauseData& clause : m_clauseList)
    {
        clause.SetParentRule(this);
        clause.CheckParse();
    }
}

void RuleData::DescribeXml(engine::xml::Schema<RuleData>& io_schema)
{
    io_schema.Attribute("Name", &RuleData::m_ruleName).Array("Clauses", "Clause", &RuleData::m_clauseList);
}
} // namespace Brisko::Services::Rules
