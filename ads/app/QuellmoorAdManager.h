#pragma once

#include "ads/app/EAdID.h"
#include "ads/service/AdManager.h"
#include "core/services/ServiceProviderHook.h"

#include <memory>
#include <optional>
#include <vector>

namespace Quellmoor::Services::Ads
{
// The app's unlock checker: every requirement is met.
class QuellmoorUnlockRequirementUtils : public Brisko::Toolbox::RewardsBase::UnlockRequirementUtil
{
public:
    [[nodiscard]] bool
    AreUnlockRequirementsSatisfied(const std::vector<Brisko::Toolbox::RewardsBase::UnlockRequirement>&) override
    {
        return true;
    }
    [[nodiscard]] bool IsUnlockRequirementSatisfied(const Brisko::Toolbox::RewardsBase::UnlockRequirement&) override
    {
        return true;
    }
};

// The app's rule system for the advert service: a blank rule passes, any other is asked of
// the rule manager.
class QuellmoorAdRuleManagerWrapper : public Brisko::Services::Ads::AdsRules::IRuleSystem
{
public:
    [[nodiscard]] bool CheckRule(const std::string& i_ruleID) override;
};

// The app's advert manager: configuration and saved history on, every requirement met, the
// scene's primary hook made primary, and all six advert ids loaded once as soon as the primary
// adapter is initialised and the network is reachable. It also answers the analytics live
// values' question for the primary provider's metadata.
class QuellmoorAdManager : public Brisko::Services::Ads::AdManager
{
    ENGINE_COMPONENT(QuellmoorAdManager, "Quellmoor.Services.Ads.QuellmoorAdManager")

public:
    // Set on the scene.
    Brisko::Services::ServicesFoundation::ServiceProviderHookRef PrimaryAdProviderHook;

    QuellmoorAdManager();
    ~QuellmoorAdManager() override;

    // The published advert manager as the app's, or null.
    static QuellmoorAdManager* Get();

    void Init(std::shared_ptr<Brisko::Services::ServicesFoundation::IServiceInitSettings> i_settings,
              std::shared_ptr<Brisko::Services::Ads::AdsRules::IRuleSystem> i_ruleSystem, bool i_bIsReload,
              bool i_bSkipPlacementLoading) override;
    void GiveGDPRConsent(bool i_bConsent) override;

    void TriggerReloadOfAllAdPlacements();
    static std::vector<EAdID> GetAllAdIDsUsedByThisProgram();

    [[nodiscard]] const std::optional<ServiceProviderID>& GetPrimaryAdProviderID() const
    {
        return m_primaryAdProviderID;
    }
    [[nodiscard]] bool HasDoneInitialAutoLoad() const { return m_bHasDoneInitialAutoLoad; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    [[nodiscard]] bool UsesAdEngagementStructure() override { return true; }
    [[nodiscard]] bool UsesManagerSaveData() override { return true; }
    std::shared_ptr<Brisko::Services::Ads::AdsModelLayer::IAdManagerSaveData> CreateBlankManagerSaveData() override;
    std::shared_ptr<Brisko::Toolbox::RewardsBase::UnlockRequirementUtil> CreateUnlockRequirementUtils() override;

private:
    class PrimaryAdProviderSource;

    std::optional<ServiceProviderID> m_primaryAdProviderID;
    bool m_bHasDoneInitialAutoLoad = false;
    std::unique_ptr<PrimaryAdProviderSource> m_primaryAdProviderSource;
    // Declared after the source, so that it ends first.
    engine::ServiceToken m_primaryAdProviderRegistration;
};
} // namespace Quellmoor::Services::Ads
