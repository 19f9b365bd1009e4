#pragma once

#include "ads/livetuning/RuleData.h"

#include <optional>
#include <vector>

namespace Brisko::Services::Rules
{
// The rules item "Rules": a "RulesDatabase" root holding "Rules" of "Rule".
class RulesDatabase
{
public:
    static void DescribeXml(engine::xml::Schema<RulesDatabase>& io_schema);

    // Absent when the document has no "Rules" element: such a document holds no rules to use.
    std::optional<std::vector<RuleData>> m_ruleList;
};
} // namespace Brisko::Services::Rules
