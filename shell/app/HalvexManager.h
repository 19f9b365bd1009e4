#pragma once

#include "core/toolbox/rewards/Reward.h"
#include "engine/object/Component.h"
#include "engine/text/EnumTable.h"
#include "engine/xml/XmlBinding.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class HalvexUserIdentityInfo
{
public:
    explicit HalvexUserIdentityInfo(std::string i_id) : m_halvexUserID(std::move(i_id)) {}
    const std::string& GetHalvexUserID() const { return m_halvexUserID; }

private:
    std::string m_halvexUserID;
};

// Stand-in of the backend identity service on the root object: a fixed user id once it starts.
class HalvexManager : public engine::Component
{
    ENGINE_COMPONENT(HalvexManager, "Quellmoor.Services.Halvex.HalvexManager")

public:
    static constexpr const char* kFixedUserID = "OGRZC-IOYDAJ-YZPQ-GT";

    // Once; later calls keep the first identity.
    void Init();
    bool IsInitialised() const { return m_bInitialised; }
    const HalvexUserIdentityInfo* GetIdentityInfo() const { return m_identityInfo.get(); }

protected:
    void Start() override { Init(); }

private:
    std::shared_ptr<HalvexUserIdentityInfo> m_identityInfo;
    bool m_bInitialised = false;
};

enum class ERewardType : int
{
    Unknown = -1,
    None = 0,
};
const engine::text::EnumTable<ERewardType>& GetEnumTable(ERewardType);

class RewardBundle
{
public:
    std::string m_rewardBundleID;
    std::optional<std::vector<Brisko::Toolbox::RewardsBase::Reward>> m_rewardList =
        std::vector<Brisko::Toolbox::RewardsBase::Reward>{};

    const std::optional<std::vector<Brisko::Toolbox::RewardsBase::Reward>>& GetRewardList() const
    {
        return m_rewardList;
    }
    // More than one reward.
    bool IsBundle() const { return m_rewardList && m_rewardList->size() > 1; }
    // A list without rewards; a missing list is neither empty nor a bundle.
    bool IsEmpty() const { return m_rewardList && m_rewardList->empty(); }
    bool IncludesRewardType(ERewardType i_eType) const;

    static void DescribeXml(engine::xml::Schema<RewardBundle>& io_schema);
};

class RewardBundlesList
{
public:
    std::vector<RewardBundle> m_RewardBundleList;

    static void DescribeXml(engine::xml::Schema<RewardBundlesList>& io_schema);
};

// Holds nothing and does nothing.
class RewardManager : public engine::Component
{
    ENGINE_COMPONENT(RewardManager, "Quellmoor.Features.Rewards.RewardManager")
};
