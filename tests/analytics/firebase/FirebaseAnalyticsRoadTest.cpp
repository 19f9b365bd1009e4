// The whole road headless: catalogue events and session properties sent at start-up reach the local
// analytics kit's JSON-lines file after the kit's asynchronous readiness; remote configuration blocks
// an event by name.
#include "analytics/catalogue/AnalyticsConstants.h"
#include "analytics/catalogue/AnalyticsEventData.h"
#include "analytics/catalogue/AnalyticsParameterData.h"
#include "analytics/catalogue/QuellmoorAnalyticsManager.h"
#include "analytics/catalogue/QuellmoorOnTheFlyAnalyticsParameterValueGetter.h"
#include "analytics/firebase/FirebaseAnalyticsServiceHook.h"
#include "analytics/service/SessionManager.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/json/Json.h"
#include "tests/analytics/firebase/FirebaseKitsFixture.h"

#include <sstream>

using namespace Quellmoor::Services::Analytics;
using namespace Quellmoor::Services::Analytics::AnalyticsWrap2;
using Brisko::ServiceProviders::TavrikAdaptersFirebaseAnalytics::FirebaseAnalyticsServiceHook;
using Brisko::ServiceProviders::TavrikAdaptersFirebaseAnalytics::FirebaseBase;
using engine::kits::firebase::DependencyStatus;
using engine::kits::firebase::LocalFirebaseAnalyticsKit;

namespace
{
// A resource that does not load gives an empty text instead of a null access.
std::string Resource(const char* i_name)
{
    const auto asset = engine::Resources::Load(i_name);
    return asset ? asset->Text() : std::string();
}

// Builds the chain from catalogue event to local kit on one root object: event and parameter data,
// the analytics manager, and the hook that supplies the adapter. Tests read the result back from
// the file the kit writes.
class FirebaseAnalyticsRoadTest : public test::FirebaseKitsFixture
{
protected:
    FirebaseAnalyticsRoadTest()
    {
        // The user id is held statically, outside any adapter, so it is cleared before and after
        // each test to keep one test's id out of the next.
        FirebaseBase::ResetUserIDForTests();
        // The local kit: everything goes to the JSON-lines file of the temp data folder.
        engine::kits::firebase::FirebaseAnalyticsKit::Set(nullptr);
        engine::kits::firebase::CrashReporterKit::Set(nullptr);

        auto& hook = m_root.AddComponent<FirebaseAnalyticsServiceHook>();
        m_pManager = &m_root.AddComponent<QuellmoorAnalyticsManager>();
        // The hook has to be in the list before the first Step, after which the test expects the
        // manager to be initialised.
        m_pManager->m_analyticsServiceProviders.push_back(&hook);
        m_pSessions = &m_root.AddComponent<Quellmoor::Features::SessionManagement::SessionManager>();
        m_pParameters = &m_root.AddComponent<AnalyticsParameterData>();
        m_pEvents = &m_root.AddComponent<AnalyticsEventData>();
        // Both structures are set here so that the Load calls in the test find them.
        m_pParameters->SetParametersStructureXML(Resource(AnalyticsParameterData::kDefaultResourceName));
        m_pEvents->SetEventStructureXML(Resource(AnalyticsEventData::kDefaultResourceName));
        AddManager();
        // The name given here is the prefix of the remote key the test sets,
        // "skillet_FIREBASE_ANALYTICS_1_blacklist".
        AddProvider("skillet");
    }
    ~FirebaseAnalyticsRoadTest() override { FirebaseBase::ResetUserIDForTests(); }

    // (kind, name) of every line of the file, in order; ids and values in m_values.
    std::vector<std::string> FileEntries()
    {
        std::vector<std::string> entries;
        // Refilled on each call, so index i here and entry i of the returned list describe the
        // same line.
        m_lines.clear();
        // A file that does not exist reads as empty text and gives no entries, which is what the
        // check before readiness relies on.
        std::istringstream text(engine::Files::ReadAllText(LocalFirebaseAnalyticsKit::FilePath()).value_or(""));
        for (std::string line; std::getline(text, line);)
        {
            const std::optional<nlohmann::json> parsed = engine::json::Parse(line);
            EXPECT_TRUE(parsed.has_value()) << line;
            // EXPECT does not stop the function, so a line that fails to parse is skipped before
            // it is dereferenced.
            if (!parsed)
            {
                continue;
            }
            m_lines.push_back(*parsed);
            // Kind and name are joined by a blank, so a line without a name ends in one, as in
            // "user_id ".
            entries.push_back(engine::json::GetString(*parsed, "kind", "?") + " " +
                              engine::json::GetString(*parsed, "name", ""));
        }
        return entries;
    }

    QuellmoorAnalyticsManager* m_pManager = nullptr;
    Quellmoor::Features::SessionManagement::SessionManager* m_pSessions = nullptr;
    AnalyticsParameterData* m_pParameters = nullptr;
    AnalyticsEventData* m_pEvents = nullptr;
    std::vector<nlohmann::json> m_lines;
};
} // namespace

TEST_F(FirebaseAnalyticsRoadTest, StartUpEventsReachTheKitAfterReadinessAndBlockedOnesDoNot)
{
    // Set before the first frame, so the value is in place whenever the remote fetch runs.
    m_remote->SetRemoteValue("skillet_FIREBASE_ANALYTICS_1_blacklist", R"(["level_up"])");
    Step();
    ASSERT_TRUE(m_pManager->IsInitialised());
    m_pParameters->Load(std::make_shared<QuellmoorOnTheFlyAnalyticsParameterValueGetter>());
    m_pEvents->Load();
    ASSERT_TRUE(m_pEvents->SendEvent(AnalyticsConstants::kEventId_ClientDevice));
    m_pSessions->OnGameSessionStarted();

    // The manager hands its batches over while the kit is still being checked.
    m_runner.StepSeconds(5.0f);
    // The manager's queue is empty and so is the file: the events have left the manager and are
    // waiting in the adapter.
    EXPECT_EQ(m_pManager->GetQueuedEventCount(), 0);
    EXPECT_TRUE(FileEntries().empty());

    m_core->AnswerDependencyCheck(DependencyStatus::Available);
    // Gives the remote fetch frames to complete, since the early events are held until the
    // blacklist is known.
    StepFrames(5);
    // The level is set by hand because the live getter has no answer for it.
    m_pParameters->SetIntegerParameter(AnalyticsConstants::kMeasureId_LEVEL, 7);
    // A blocked event still reports success. Its absence shows in the file, where fps_home follows
    // session_start directly.
    ASSERT_TRUE(m_pEvents->SendEvent(AnalyticsConstants::kEventId_LevelUp));
    ASSERT_TRUE(m_pEvents->SendEvent(AnalyticsConstants::kEventId_FPSHome));
    m_runner.StepSeconds(5.0f);

    const std::string userID = engine::Prefs::GetString("TAVRIK_ANALYTICSMANAGER_ANALYTICS_USER_ID");
    ASSERT_FALSE(userID.empty());
    // The whole list is compared, so order counts: kit setup first, then the properties that
    // waited, then the events in the order they were sent.
    EXPECT_EQ(FileEntries(), (std::vector<std::string>{
                                 "collection_enabled ",
                                 "user_property store",
                                 "user_id ",
                                 "crash_reporter_user_id ",
                                 "user_property build_number",
                                 "user_property remote_data_version",
                                 "user_property firstSessionEpoch_ms",
                                 "user_property timeSinceFirstSession_ms",
                                 "user_property currentGameVersion",
                                 "event client_device", // the early events wait for the remote blacklist
                                 "event session_start",
                                 "event fps_home",
                             }));
    // A fresh install: the adapter takes the id the analytics service stored.
    EXPECT_EQ(engine::json::GetString(m_lines[2], "id", ""), userID);
    EXPECT_EQ(engine::json::GetString(m_lines[3], "id", ""), userID);
    EXPECT_EQ(engine::json::GetString(m_lines[1], "value", ""), "Google");
    // Entry 10 is session_start, counting from collection_enabled at 0.
    const nlohmann::json* params = engine::json::Find(m_lines[10], "params");
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(engine::json::GetString(*params, "session_state", ""), "started");
}
