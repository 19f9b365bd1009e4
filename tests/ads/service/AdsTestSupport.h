/*
 * Puts a scripted provider behind the advert manager so that tests decide how each load and show
 * ends. The hook hands out one shared adapter, which notes the ids, requests and consents it is
 * given and stores each result callback until the test answers it. Placement ids and the request
 * reference are passed on to the common base-code object, so those paths run the production code.
 * The clock and the resources scope settle what time source and which folder the code under test
 * reads.
 */
#pragma once

#include "ads/service/AdManager.h"
#include "ads/service/CommonAdServiceBaseCode.h"
#include "core/services/ServiceInitSettings.h"
#include "core/services/ServiceObjectRef.h"
#include "core/time/TimeProviders.h"
#include "engine/io/Resources.h"
#include "engine/time/DeviceClock.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Shared pieces of the advert tests: a scripted adapter, a hook made in code, a settable clock and
// the fixture resources folder.
namespace adstest
{
namespace Ads = Brisko::Services::Ads;
namespace Model = Brisko::Services::Ads::AdsModelLayer;
namespace Foundation = Brisko::Services::ServicesFoundation;

inline std::string FixtureResources()
{
    // The macro is wrapped in std::string first because two C strings cannot be joined with +.
    return std::string(SKILLET_TEST_FIXTURES) + "/ads";
}

// Points the resources folder at the advert fixtures while alive.
struct FixtureResourcesScope
{
    FixtureResourcesScope() { engine::Resources::SetFolder(FixtureResources()); }
    // Sets a fixed value and does not bring back the folder in force before, so scopes must not be
    // nested: when an inner one ends, the outer one's folder is lost as well.
    ~FixtureResourcesScope() { engine::Resources::SetFolder(""); }
};

inline std::shared_ptr<Foundation::IServiceInitSettings> ResourcesSettings()
{
    return Foundation::ServiceInitSettings::NewFromEngineResourcesDir();
}

// A network clock that tests switch off; it reads the engine's (stepped) device clock.
class TestClock : public Brisko::Toolbox::TimeUtils::IReliableTimeProvider
{
public:
    std::string GetID() const override { return "TestClock"; }
    int GetIntID() const override { return 99; }
    bool IsValid() const override { return m_bValid; }
    engine::DateTime GetUTCNow() const override { return engine::DeviceClock::UtcNow(); }
    // Clearing this changes only the answer of IsValid(). GetUTCNow() goes on giving device time,
    // so code that skips the validity check does not notice the switch-off.
    bool m_bValid = true;
};

// A main-thread adapter scripted by the test; it records loads and shows and keeps the
// manager's result callback so that the test can answer it.
class FakeAdService : public Model::IAdService, public Foundation::ServiceObject
{
public:
    // The id is reported as the provider ID, in the metadata and in each AdResult, so two fakes
    // used together need different ids to be told apart.
    explicit FakeAdService(std::string i_id = "GoogleAdMob") : m_id(std::move(i_id)) {}

    Foundation::ServiceProviderID GetAdServiceID() override { return Foundation::ServiceProviderID(m_id); }
    std::shared_ptr<Foundation::IServiceMetaData> GetAdServiceMetaData() override
    {
        return std::make_shared<Foundation::BasicServiceMetaData>(GetAdServiceID(), "Fake", "", "9.9");
    }
    // Each call is counted, repeated ones too, and m_bInitialised is assigned afresh. With
    // m_bInitialiseOnInit cleared, a second call therefore turns an initialised adapter back into
    // an uninitialised one; set the flag before the manager initialises its adapters.
    void AdService_Init(const Foundation::ServiceObjectRef&) override
    {
        ++m_iInitCount;
        m_base.Init();
        m_bInitialised = m_bInitialiseOnInit;
    }
    bool AdService_ShouldThisServiceBeInitialisedOnBoot() override { return true; }
    bool AdService_IsInitialised() override { return m_bInitialised; }
    void AdService_SetAdPlacementIDs(Model::EAdType i_eType, const std::vector<std::string>* i_ids) override
    {
        m_base.SetAdPlacementIDs(i_eType, i_ids);
    }
    const Model::AdPlacementIDsByAdType* AdService_GetAllAdPlacementIDs() override
    {
        // Points at the storage behind m_base, not at a copy, so the result must not be kept
        // longer than this adapter.
        return &m_base.GetAllAdPlacementIDs();
    }
    bool AdService_HasAdPlacementID(Model::EAdType i_eType, const std::string& i_id) override
    {
        return m_base.HasAdPlacementID(i_eType, i_id);
    }
    bool AdService_IsAdTypeSupported(Model::EAdType i_eType) override { return i_eType == Model::EAdType::Reward; }
    bool AdService_IsBannerAdAvailable(const std::string&) override { return false; }
    // Availability is whatever the test has put into m_loaded. A load request does not add to it,
    // so the test inserts the id itself to play a finished load.
    bool AdService_IsRewardVideoAvailable(const std::string& i_id) override { return m_loaded.contains(i_id); }
    bool AdService_IsInterstitialAvailable(const std::string&) override { return false; }
    bool AdService_IsOfferwallAvailable(const std::string&) override { return false; }
    bool AdService_IsAdAvailable(Model::EAdType i_eType, const std::string& i_id) override
    {
        return i_eType == Model::EAdType::Reward && AdService_IsRewardVideoAvailable(i_id);
    }
    void AdService_LoadBanner(const std::string&) override {}
    void AdService_LoadInterstitial(const std::string&) override {}
    // Kept as a list so that order and repeats show: two loads of one id give two entries.
    void AdService_LoadRewardVideo(const std::string& i_id) override { m_loads.push_back(i_id); }
    void AdService_LoadOfferwall(const std::string&) override {}
    void AdService_ShowBanner(const Model::AdRequestPtr&, bool) override {}
    bool AdService_ShowInterstitial(const Model::AdRequestPtr&, Model::OnAdReturnedCallback) override { return false; }
    // Request and callback are stored even when m_bAcceptShows is false and the show is refused.
    // Both lists thus grow in step, and Return() depends on that to pair them by index.
    bool AdService_ShowRewardVideo(const Model::AdRequestPtr& i_request,
                                   Model::OnAdReturnedCallback i_callback) override
    {
        m_shows.push_back(i_request);
        m_callbacks.push_back(std::move(i_callback));
        return m_bAcceptShows;
    }
    bool AdService_ShowOfferwall(const Model::AdRequestPtr&, Model::IOfferwallListener*) override { return false; }
    void AdService_SetAdRequestReference(const Model::AdRequestPtr& i_request) override
    {
        m_base.SetAdRequestReference(i_request);
    }
    void AdService_SetBannerPosition(Model::EBannerPosition) override {}
    bool AdService_IsBannerShowing() override { return false; }
    void AdService_SetOfferwallResultHandler(Model::IOfferwallListener*) override {}
    void AdService_GiveGDPRConsent(bool i_bConsent) override { m_consents.push_back(i_bConsent); }
    void AdService_SetAdvertiserTrackingConsent(bool) override {}

    // Answers the latest show through the callback the manager gave for it.
    void Return(Model::EAdResultOutcome i_eOutcome) { Return(m_shows.size() - 1, i_eOutcome); }
    // Answers the show of that index (in show order).
    void Return(std::size_t i_show, Model::EAdResultOutcome i_eOutcome)
    {
        // After two shows, the overload without an index picks 1. With no show at all its size() -
        // 1 wraps round to the largest size_t, and at() throws std::out_of_range instead of
        // reading past the list. The callback stays stored, so one show can be answered twice to
        // test a repeated result.
        m_callbacks.at(i_show)(
            std::make_shared<Model::AdResult>(m_shows.at(i_show), i_eOutcome, m_id, "", "", "", false, false));
    }

    std::string m_id;
    bool m_bInitialiseOnInit = true;
    bool m_bInitialised = false;
    bool m_bAcceptShows = true;
    int m_iInitCount = 0;
    std::set<std::string> m_loaded;
    std::vector<std::string> m_loads;
    std::vector<Model::AdRequestPtr> m_shows;
    std::vector<bool> m_consents;
    std::vector<Model::OnAdReturnedCallback> m_callbacks;
    Model::CommonAdServiceBaseCode m_base;
};

// A hook made in code for one adapter.
class CodeHook : public Foundation::IServiceProviderHook
{
public:
    explicit CodeHook(std::shared_ptr<Foundation::ServiceObject> i_adapter, bool i_bEditorOnly = false)
        : m_adapter(std::move(i_adapter)), m_bEditorOnly(i_bEditorOnly)
    {
    }
    // IServiceProviderHook asks for an id, but the adapter is held as a ServiceObject, so
    // dynamic_cast crosses over to its other base, IAdService. A null adapter or one that is no
    // advert service gives the id "Invalid".
    Foundation::ServiceProviderID GetProviderID(const Foundation::BriskoServiceID&) override
    {
        auto* service = dynamic_cast<Model::IAdService*>(m_adapter.get());
        return service != nullptr ? service->GetAdServiceID() : Foundation::ServiceProviderID("Invalid");
    }
    bool DoesProviderOfferThisService(const Foundation::BriskoServiceID&) override { return true; }
    Foundation::ServiceObjectRef GetProviderAdapterInstance(const Foundation::BriskoServiceID&) override
    {
        return m_adapter;
    }
    // The adapter doubles as its own settings. FakeAdService ignores the settings passed to its
    // init, so no separate object is needed.
    Foundation::ServiceObjectRef GetProviderAdapterSettings(const Foundation::BriskoServiceID&) override
    {
        return m_adapter;
    }
    bool IsEditorOnly(const Foundation::BriskoServiceID&) override { return m_bEditorOnly; }

private:
    std::shared_ptr<Foundation::ServiceObject> m_adapter;
    bool m_bEditorOnly;
};
} // namespace adstest
