#pragma once

#include "ads/livetuning/ClauseData.h"

#include <string>
#include <vector>

namespace engine::xml
{
template <typename T>
class Schema;
}

namespace Brisko::Services::Rules
{
// A named rule: its clauses folded left to right, each by its own Op, starting from true.
// Each clause points back at the rule that holds it; copies and moves re-point them.
class RuleData
{
public:
    RuleData() = default;
    RuleData(const RuleData& i_other);
    RuleData& operator=(const RuleData& i_other);
    RuleData(RuleData&& i_other) noexcept;
    RuleData& operator=(RuleData&& i_other) noexcept;
    ~RuleData() = default;

    // False without clauses. Every clause is evaluated, even once the outcome is fixed.
    bool CheckRule(unsigned i_depth);
    // Whether a clause of the rule measures time since the rule first held.
    bool IsRuleTimeLimited() const;
    // Makes this rule the parent of its clauses and parses those not yet parsed.
    void PostLoadFixup();

    static void DescribeXml(engine::xml::Schema<RuleData>& io_schema);

    std::string m_ruleName;
    std::vector<ClauseData> m_clauseList;

private:
    void AdoptClauses(const RuleData* i_previousOwner);
};
} // namespace Brisko::Services::Rules
