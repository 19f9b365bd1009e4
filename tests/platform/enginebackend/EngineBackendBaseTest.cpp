/*
 * Runs EngineBackendBase, the adapter that passes analytics on to the engine, against a fake
 * custom event kit. The hook supplies the adapter and its settings. Some tests talk to the adapter
 * directly; others start the whole analytics manager and follow a catalogue event through it until
 * it arrives at the kit. Frames advance when the runner is stepped, so a test steps it before
 * reading the recorded calls.
 */
#include "analytics/catalogue/AnalyticsConstants.h"
#include "analytics/catalogue/AnalyticsEventData.h"
#include "analytics/catalogue/AnalyticsParameterData.h"
#include "analytics/catalogue/QuellmoorAnalyticsManager.h"
#include "analytics/catalogue/QuellmoorOnTheFlyAnalyticsParameterValueGetter.h"
#include "analytics/service/SessionManager.h"
#include "core/services/ServiceIdentifiers.h"
#include "engine/backend/HeadlessRunner.h"
#include "engine/io/Resources.h"
#include "engine/kits/customevents/CustomEventKit.h"
#include "engine/object/GameObject.h"
#include "platform/enginebackend/EngineBackendBaseServiceHook.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Quellmoor::Services::Analytics;
using namespace Quellmoor::Services::Analytics::AnalyticsWrap2;
using Brisko::ServiceProviders::TavrikAdaptersEngine::EngineBackendBase;
using Brisko::ServiceProviders::TavrikAdaptersEngine::EngineBackendBaseConfigSettings;
using Brisko::ServiceProviders::TavrikAdaptersEngine::EngineBackendBaseServiceHook;
using Brisko::Services::ServicesFoundation::BriskoServiceIDConstants;
namespace customevents = engine::kits::customevents;

namespace
{
// A missing asset gives an empty string instead of a null dereference.
std::string Resource(const char* i_name)
{
    const auto asset = engine::Resources::Load(i_name);
    return asset ? asset->Text() : std::string();
}

class EngineBackendBaseTest : public ::testing::Test
{
protected:
    // Member initialisers run before this body, so the runner already exists when the first object
    // is created. The hook sits on the same object that later gets the analytics components.
    EngineBackendBaseTest()
    {
        m_kit = customevents::InstallFakeCustomEventKit();
        m_root = &engine::GameObject::Create("GlobalManager");
        m_hook = &m_root->AddComponent<EngineBackendBaseServiceHook>();
    }
    ~EngineBackendBaseTest() override
    {
        // The runner goes first, so anything that still runs during its teardown finds the fake
        // kit in place. The kit is set globally and would otherwise outlive the test.
        m_runner.reset();
        customevents::CustomEventKit::Set(nullptr);
    }

    // The analytics manager with the engine hook and the shipped catalogues, started.
    void LaunchAnalytics()
    {
        m_pManager = &m_root->AddComponent<QuellmoorAnalyticsManager>();
        // The provider list and both catalogue texts are filled in before the first frame. The
        // catalogues are loaded after it, parameters before events.
        m_pManager->m_analyticsServiceProviders.push_back(m_hook);
        m_pManager->m_bUseDefaultSaverAndLoader = true;
        m_root->AddComponent<Quellmoor::Features::SessionManagement::SessionManager>();
        m_pParameters = &m_root->AddComponent<AnalyticsParameterData>();
        m_pEvents = &m_root->AddComponent<AnalyticsEventData>();
        m_pParameters->SetParametersStructureXML(Resource(AnalyticsParameterData::kDefaultResourceName));
        m_pEvents->SetEventStructureXML(Resource(AnalyticsEventData::kDefaultResourceName));
        m_runner->Step();
        m_pParameters->Load(std::make_shared<QuellmoorOnTheFlyAnalyticsParameterValueGetter>());
        m_pEvents->Load();
    }

    // Dereferences without a check, which relies on the hook offering ANALYTICS; for a service it
    // does not offer, As gives null.
    EngineBackendBase& Adapter()
    {
        return *m_hook->GetProviderAdapterInstance(BriskoServiceIDConstants::ANALYTICS).As<EngineBackendBase>();
    }

    // Declaration order matters: the folder is constructed before the runner and destroyed after
    // it.
    test::TempDataFolder m_folder;
    std::unique_ptr<engine::backend::HeadlessRunner> m_runner =
        std::make_unique<engine::backend::HeadlessRunner>(engine::backend::HeadlessSettings{});
    std::shared_ptr<customevents::FakeCustomEventKit> m_kit;
    engine::GameObject* m_root = nullptr;
    EngineBackendBaseServiceHook* m_hook = nullptr;
    QuellmoorAnalyticsManager* m_pManager = nullptr;
    AnalyticsParameterData* m_pParameters = nullptr;
    AnalyticsEventData* m_pEvents = nullptr;
};
} // namespace

TEST_F(EngineBackendBaseTest, HookHandsOutOneAdapterOnItsOwnObject)
{
    EXPECT_EQ(m_hook->GetProviderID(BriskoServiceIDConstants::ADS).GetIDValue(), "Engine");
    EXPECT_TRUE(m_hook->DoesProviderOfferThisService(BriskoServiceIDConstants::ANALYTICS));
    EXPECT_TRUE(m_hook->DoesProviderOfferThisService(BriskoServiceIDConstants::ADS));
    EXPECT_TRUE(m_hook->DoesProviderOfferThisService(BriskoServiceIDConstants::NATIVE_SOCIAL_GAMING_PLATFORM));
    EXPECT_FALSE(m_hook->DoesProviderOfferThisService(BriskoServiceIDConstants::CLOUD_SAVING));
    EXPECT_FALSE(m_hook->IsEditorOnly(BriskoServiceIDConstants::ANALYTICS));
    // A service that is not offered gets null for both the adapter and its settings.
    EXPECT_EQ(m_hook->GetProviderAdapterInstance(BriskoServiceIDConstants::CLOUD_SAVING).As<EngineBackendBase>(),
              nullptr);
    EXPECT_EQ(m_hook->GetProviderAdapterSettings(BriskoServiceIDConstants::CLOUD_SAVING).IsNull(), true);
    EngineBackendBase* adapter = &Adapter();
    // The three offered services share one component, so what one of them initialises affects the
    // others too.
    EXPECT_EQ(m_hook->GetProviderAdapterInstance(BriskoServiceIDConstants::ADS).As<EngineBackendBase>(), adapter);
    EXPECT_EQ(m_hook->GetProviderAdapterInstance(BriskoServiceIDConstants::NATIVE_SOCIAL_GAMING_PLATFORM)
                  .As<EngineBackendBase>(),
              adapter);
    EXPECT_EQ(m_root->GetComponent<EngineBackendBase>(), adapter);
    EXPECT_EQ(&Adapter(), adapter);
    EXPECT_EQ(
        m_hook->GetProviderAdapterSettings(BriskoServiceIDConstants::ANALYTICS).As<EngineBackendBaseConfigSettings>(),
        m_hook->Settings.get());
}

TEST_F(EngineBackendBaseTest, InitOnceKeepsTheFirstSettingsAndAnswersTheUserID)
{
    EngineBackendBase& adapter = Adapter();
    EXPECT_EQ(adapter.Analytics_GetUserID(), "") << "none before Init";
    // A null reference still makes a complete Init: the adapter counts as initialised without
    // settings, and the second call, which brings real ones, changes nothing.
    adapter.Analytics_Init(nullptr);
    adapter.Analytics_Init(m_hook->GetProviderAdapterSettings(BriskoServiceIDConstants::ANALYTICS));
    EXPECT_TRUE(adapter.Analytics_IsInitialised());
    EXPECT_EQ(adapter.Settings(), nullptr) << "the first Init decides the settings";
    // After Init the answer is a fixed text, so a non-empty user id does not mean that a real one
    // was found.
    EXPECT_EQ(adapter.Analytics_GetUserID(), "Unretrievable for EngineAnalytics.");
}

TEST_F(EngineBackendBaseTest, CatalogueEventReachesTheEngineAsACustomEvent)
{
    LaunchAnalytics();
    ASSERT_TRUE(m_pParameters->SetIntegerParameter(AnalyticsConstants::kMeasureId_LEVEL, 7));
    ASSERT_TRUE(m_pEvents->SendEvent(AnalyticsConstants::kEventId_LevelUp));
    m_runner->Step();

    const auto calls = m_kit->Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].m_sName, "level_up");
    const customevents::EventData& data = calls[0].m_data;
    EXPECT_EQ(data.at("level"), customevents::EventValue(std::int64_t{7}));
    // The test never sets these two parameters, yet they are sent with defaults, an empty string
    // and 0, rather than left out.
    EXPECT_EQ(data.at("level_name"), customevents::EventValue(std::string()));
    EXPECT_EQ(data.at("prestige_count"), customevents::EventValue(std::int64_t{0}));
}

TEST_F(EngineBackendBaseTest, RejectedEventIsSentAgainWithAnEmptyDictionary)
{
    LaunchAnalytics();
    // The kit refuses the event with WriteFailed, and the adapter sends it once more under the
    // same name but without data. The kit therefore records two calls, the second with an empty
    // dictionary.
    m_kit->ScriptResult(customevents::ECustomEventResult::WriteFailed);
    ASSERT_TRUE(m_pEvents->SendEvent(AnalyticsConstants::kEventId_LevelUp));
    m_runner->Step();

    const auto calls = m_kit->Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].m_sName, "level_up");
    EXPECT_TRUE(calls[1].m_data.empty());
}
