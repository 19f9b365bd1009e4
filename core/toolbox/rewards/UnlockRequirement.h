#pragma once

#include "engine/xml/XmlBinding.h"

#include <string>
#include <vector>

namespace Brisko::Toolbox::RewardsBase
{
// A condition for unlocking something, read from XML configuration.
class UnlockRequirement
{
public:
    std::string m_type;
    int m_amountNeeded = 0;
    std::string m_otherInfo;

    static void DescribeXml(engine::xml::Schema<UnlockRequirement>& io_schema)
    {
        io_schema.Attribute("Type", &UnlockRequirement::m_type)
            .Attribute("AmountNeeded", &UnlockRequirement::m_amountNeeded)
            .Attribute("OtherInfo", &UnlockRequirement::m_otherInfo);
    }
};

// The checker the advert service asks whether unlock requirements are met.
class UnlockRequirementUtil
{
public:
    virtual ~UnlockRequirementUtil() = default;
    [[nodiscard]] virtual bool AreUnlockRequirementsSatisfied(const std::vector<UnlockRequirement>& i_requirements) = 0;
    [[nodiscard]] virtual bool IsUnlockRequirementSatisfied(const UnlockRequirement& i_requirement) = 0;
};

// The default checker: nothing is ever satisfied.
class DummyUnlockRequirementUtils : public UnlockRequirementUtil
{
public:
    [[nodiscard]] bool AreUnlockRequirementsSatisfied(const std::vector<UnlockRequirement>&) override { return false; }
    [[nodiscard]] bool IsUnlockRequirementSatisfied(const UnlockRequirement&) override { return false; }
};
} // namespace Brisko::Toolbox::RewardsBase
