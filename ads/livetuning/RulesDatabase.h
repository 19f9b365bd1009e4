#pragma once

#include "ads/livetuning/RuleData.h"

#include <vector>

namespace Brisko::Services::Rules
{
// The rules item "Rules": a "RulesDatabase" root holding "Rules" of "Rule".
class RulesDatabase
{
public:
    static void DescribeXml(engine::xml::Schema<RulesDatabase>& io_schema);

    std::vector<RuleData> m_ruleList;
};
} // namespace Brisko::Services::Rules
