#pragma once

#include "engine/text/EnumTable.h"
#include "engine/xml/XmlBinding.h"

#include <optional>
#include <string>

namespace Brisko::Toolbox::RewardsBase
{
// A reward read from XML configuration: kind by name, identifier and amount.
class Reward
{
public:
    std::string m_rewardType;
    std::string m_id;
    int m_amount = 0;

    [[nodiscard]] const std::string& GetRewardTypeAsString() const { return m_rewardType; }
    [[nodiscard]] int GetAmount() const { return m_amount; }

    // The type text as a value name of E, exact letter case; else the failure value.
    template <typename E>
    [[nodiscard]] E TryGetRewardTypeAsEnum(E i_failureValue) const
    {
        const std::optional<E> parsed = engine::text::EnumParse<E>(m_rewardType, false);
        return parsed ? *parsed : i_failureValue;
    }

    static void DescribeXml(engine::xml::Schema<Reward>& io_schema)
    {
        io_schema.Attribute("Type", &Reward::m_rewardType)
            .Attribute("ID", &Reward::m_id)
            .Attribute("Amount", &Reward::m_amount);
    }
};
} // namespace Brisko::Toolbox::RewardsBase
