/*
 * Adapts the general advert manager to this app: Init tries to make the scene's hooked provider
 * primary, and Update waits for that provider and the network before loading the app's adverts
 * once. Both rely on m_primaryAdProviderID, which stays empty until Init finds a hook. Awake and
 * OnDestroy bracket the registration through which analytics asks for the primary provider's
 * metadata.
 */
#include "ads/app/QuellmoorAdManager.h"

#include "ads/livetuning/RuleManager.h"
#include "analytics/catalogue/IPrimaryAdProviderMetaDataSource.h"
#include "core/toolbox/utils/TextUtils.h"
#include "engine/net/Reachability.h"

namespace Quellmoor::Services::Ads
{
using Brisko::Services::ServicesFoundation::BriskoServiceIDConstants;
using Brisko::Services::ServicesFoundation::IServiceMetaData;
using Brisko::Services::ServicesFoundation::ServiceProviderIDConstants;

// The unnamed argument only picks the overload by enum type; its value is not read. The table is
// built at the first call and shared after that.
const engine::text::EnumTable<EAdID>& GetEnumTable(EAdID)
{
    static const engine::text::EnumTable<EAdID> s_table{
        {"Invalid", EAdID::Invalid},
        {"WatchAdToDoubleCoinProduction", EAdID::WatchAdToDoubleCoinProduction},
        {"WatchAdToPrestige", EAdID::WatchAdToPrestige},
        {"WatchAdToUpgradeMysteryBox", EAdID::WatchAdToUpgradeMysteryBox},
        {"WatchAdToDoubleOfflineEarnings", EAdID::WatchAdToDoubleOfflineEarnings},
        {"WatchAdToOpenStore", EAdID::WatchAdToOpenStore},
        {"CoreSceneBanner", EAdID::CoreSceneBanner},
        {"Noof", EAdID::Noof},
    };
    return s_table;
}

bool QuellmoorAdRuleManagerWrapper::CheckRule(const std::string& i_ruleID)
{
    if (Brisko::Toolbox::Utils::IsNullOrWhiteSpace(i_ruleID))
    {
        return true;
    }
    return Brisko::Services::Rules::RuleManager::Get().CheckRule(i_ruleID, 0);
}

// Forwards the analytics question to the manager; registered for the manager's lifetime.
class QuellmoorAdManager::PrimaryAdProviderSource : public Analytics::IPrimaryAdProviderMetaDataSource
{
public:
    explicit PrimaryAdProviderSource(QuellmoorAdManager& i_manager) : m_manager(i_manager) {}

    [[nodiscard]] std::shared_ptr<const IServiceMetaData> GetServiceMetaDataForPrimaryProvider() override
    {
        return m_manager.GetServiceMetaDataForPrimaryProvider();
    }

private:
    QuellmoorAdManager& m_manager;
};

// Defined here, where PrimaryAdProviderSource is complete, because the unique_ptr that owns it
// needs the full type to delete it.
QuellmoorAdManager::QuellmoorAdManager() = default;

QuellmoorAdManager::~QuellmoorAdManager() = default;

QuellmoorAdManager* QuellmoorAdManager::Get()
{
    return dynamic_cast<QuellmoorAdManager*>(AdManager::Get());
}

void QuellmoorAdManager::Awake()
{
    AdManager::Awake();
    m_primaryAdProviderSource = std::make_unique<PrimaryAdProviderSource>(*this);
    m_primaryAdProviderRegistration =
        Analytics::IPrimaryAdProviderMetaDataSource::Register(m_primaryAdProviderSource.get());
}

void QuellmoorAdManager::OnDestroy()
{
    // Ends the registration before the source and the manager it refers to are destroyed.
    m_primaryAdProviderRegistration.Reset();
}

void QuellmoorAdManager::Init(std::shared_ptr<Brisko::Services::ServicesFoundation::IServiceInitSettings> i_settings,
                              std::shared_ptr<Brisko::Services::Ads::AdsRules::IRuleSystem> i_ruleSystem,
                              bool i_bIsReload, bool i_bSkipPlacementLoading)
{
    AdManager::Init(std::move(i_settings), std::move(i_ruleSystem), i_bIsReload, i_bSkipPlacementLoading);
    auto* hook = PrimaryAdProviderHook.Get();
    if (hook == nullptr)
    {
        return;
    }
    // Read before m_primaryAdProviderID changes, so that a failed switch can go back to the
    // provider that was primary until now.
    const std::shared_ptr<IServiceMetaData> previous = GetServiceMetaDataForPrimaryProvider();
    m_primaryAdProviderID = hook->GetProviderID(BriskoServiceIDConstants::ADS);
    if (SelectPrimaryProvider(*m_primaryAdProviderID))
    {
        return;
    }
    // The hooked provider could not be made primary: the hook is dropped, and the id falls back to
    // the previous provider's, or to INVALID if there was none. INVALID is still a value, so the
    // optional is not empty afterwards.
    PrimaryAdProviderHook = nullptr;
    m_primaryAdProviderID = ServiceProviderIDConstants::INVALID;
    if (previous)
    {
        m_primaryAdProviderID = previous->GetServiceProviderID();
    }
}

void QuellmoorAdManager::GiveGDPRConsent(bool i_bConsent)
{
    AdManager::GiveGDPRConsent(i_bConsent);
}

void QuellmoorAdManager::Update()
{
    AdManager::Update();
    // Tested on each Update until all the conditions hold together, so starting offline only
    // delays the load; the flag then prevents a repeat. The id must be known to exist before it is
    // dereferenced.
    if (IsInitialised() && !m_bHasDoneInitialAutoLoad && m_primaryAdProviderID &&
        IsThisAdServiceInitialised(*m_primaryAdProviderID) &&
        engine::net::Reachability::InternetReachability() != engine::net::ENetworkReachability::NotReachable)
    {
        TriggerReloadOfAllAdPlacements();
        m_bHasDoneInitialAutoLoad = true;
    }
}

std::vector<EAdID> QuellmoorAdManager::GetAllAdIDsUsedByThisProgram()
{
    // Invalid and Noof are left out. A new advert id has to be added here to take part in the
    // automatic load.
    return {EAdID::WatchAdToDoubleCoinProduction,  EAdID::WatchAdToPrestige,  EAdID::WatchAdToUpgradeMysteryBox,
            EAdID::WatchAdToDoubleOfflineEarnings, EAdID::WatchAdToOpenStore, EAdID::CoreSceneBanner};
}

void QuellmoorAdManager::TriggerReloadOfAllAdPlacements()
{
    for (EAdID id : GetAllAdIDsUsedByThisProgram())
    {
        LoadAd(id);
    }
}

std::shared_ptr<Brisko::Services::Ads::AdsModelLayer::IAdManagerSaveData>
QuellmoorAdManager::CreateBlankManagerSaveData()
{
    return std::make_shared<Brisko::Services::Ads::AdsModelLayer::AdManagerSaveData>();
}

std::shared_ptr<Brisko::Toolbox::RewardsBase::UnlockRequirementUtil> QuellmoorAdManager::CreateUnlockRequirementUtils()
{
    return std::make_shared<QuellmoorUnlockRequirementUtils>();
}
} // namespace Quellmoor::Services::Ads
