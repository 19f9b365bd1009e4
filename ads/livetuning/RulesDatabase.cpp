/*
 * Tells the XML binding how a rules document fills m_ruleList, one RuleData for each "Rule"
 * element.
 */
#include "ads/livetuning/RulesDatabase.h"

#include "engine/xml/XmlBinding.h"

namespace Brisko::Services::Rules
{
void RulesDatabase::DescribeXml(engine::xml::Schema<RulesDatabase>& io_schema)
{
    io_schema.Root("RulesDatabase").Array("Rules", "Rule", &RulesDatabase::m_ruleList);
}
} // namespace Brisko::Services::Rules
