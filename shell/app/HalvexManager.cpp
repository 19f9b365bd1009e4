/*
 * Provides a fixed user identity, and reward bundles whose fields are bound to XML names.
 * HalvexManager creates the identity on its first Init, while the bundles answer questions about
 * the rewards they were given.
 */
#include "shell/app/HalvexManager.h"

void HalvexManager::Init()
{
    // A second pass would replace the identity and free the object that earlier callers of
    // GetIdentityInfo may still point to.
    if (m_bInitialised)
    {
        return;
    }
    m_identityInfo = std::make_shared<HalvexUserIdentityInfo>(kFixedUserID);
    m_bInitialised = true;
}

const engine::text::EnumTable<ERewardType>& GetEnumTable(ERewardType)
{
    static const engine::text::EnumTable<ERewardType> table{{"Unknown", ERewardType::Unknown},
                                                            {"None", ERewardType::None}};
    return table;
}

bool RewardBundle::IncludesRewardType(ERewardType i_eType) const
{
    if (!m_rewardList)
    {
        return false;
    }
    // Rewards hold their type as text, so the enum is turned into its table name once and compared
    // exactly: ERewardType::None matches "None".
    const std::string name = engine::text::EnumToString(i_eType);
    for (const Brisko::Toolbox::RewardsBase::Reward& reward : *m_rewardList)
    {
        if (reward.m_rewardType == name)
        {
            return true;
        }
    }
    return false;
}

void RewardBundle::DescribeXml(engine::xml::Schema<RewardBundle>& io_schema)
{
    io_schema.Attribute("RewardBundleID", &RewardBundle::m_rewardBundleID)
        .Array("RewardList", "Reward", &RewardBundle::m_rewardList);
}

void RewardBundlesList::DescribeXml(engine::xml::Schema<RewardBundlesList>& io_schema)
{
    io_schema.Root("RewardBundles").Array("RewardBundlesList", "RewardBundle", &RewardBundlesList::m_RewardBundleList);
}
