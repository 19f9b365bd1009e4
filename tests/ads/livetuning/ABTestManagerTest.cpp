/*
 * Tests the A/B manager against a scripted service: requests go out to it, answers come back to
 * waiting listeners, and values taken from an answer go into a store that is saved to disk. The
 * service keeps each request until the test calls Answer, so the state between request and answer
 * can be checked. The manager reaches the service through a hook that must be registered before
 * the manager is initialised. The last test runs the whole path across a restart.
 */
#include "ads/livetuning/ABTestManager.h"

#include "ads/livetuning/DefaultABTestManagerSaverAndLoader.h"
#include "engine/io/Files.h"
#include "engine/object/GameObject.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{
using namespace Brisko::Services::ABTesting;
namespace Foundation = Brisko::Services::ServicesFoundation;

// A main-thread adapter that keeps each request until the test answers it.
class ScriptedABService : public IABTestService, public Foundation::ServiceObject
{
public:
    Foundation::ServiceProviderID GetABTestServiceID() override { return Foundation::ServiceProviderID("FakeAB"); }
    void ABTestService_Init(const Foundation::ServiceObjectRef&) override { m_bInitialised = true; }
    bool ABTestService_IsInitialised() override { return m_bInitialised; }
    void ABTestService_RequestInfo(const ABDataRequestPtr& i_request, IABTestServiceListener* i_listener) override
    {
        m_requests.push_back(i_request);
        m_listener = i_listener;
    }
    void ABTestService_Shutdown() override { ++m_iShutdowns; }

    // Answers the latest request through the listener that came with it, so a request must have
    // been made first. Calling it twice sends a second answer to the same request.
    void Answer(const ABParamList& i_params)
    {
        m_listener->OnABTestInfoReceived(std::make_shared<ABDataResponse>(m_requests.back(), i_params));
    }

    bool m_bInitialised = false;
    std::vector<ABDataRequestPtr> m_requests;
    IABTestServiceListener* m_listener = nullptr;
    int m_iShutdowns = 0;
};

// Offers one adapter for whatever service is asked for, without looking at the service ID.
class ABHook : public Foundation::IServiceProviderHook
{
public:
    explicit ABHook(std::shared_ptr<ScriptedABService> i_adapter) : m_adapter(std::move(i_adapter)) {}
    Foundation::ServiceProviderID GetProviderID(const Foundation::BriskoServiceID&) override
    {
        return m_adapter->GetABTestServiceID();
    }
    bool DoesProviderOfferThisService(const Foundation::BriskoServiceID&) override { return true; }
    Foundation::ServiceObjectRef GetProviderAdapterInstance(const Foundation::BriskoServiceID&) override
    {
        return m_adapter;
    }
    Foundation::ServiceObjectRef GetProviderAdapterSettings(const Foundation::BriskoServiceID&) override
    {
        // The adapter stands in as its own settings object; its Init ignores the argument, so no
        // separate type is needed.
        return m_adapter;
    }
    bool IsEditorOnly(const Foundation::BriskoServiceID&) override { return false; }

private:
    std::shared_ptr<ScriptedABService> m_adapter;
};

class RecordingListener : public IABTestServiceListener
{
public:
    std::string GetID() const override { return "Recorder"; }
    void OnABTestInfoReceived(const std::shared_ptr<ABDataResponse>& i_response) override
    {
        m_received.push_back(i_response);
    }
    void OnABTestInfoRequestFailed(const std::shared_ptr<ABDataResponse_Error>& i_error) override
    {
        m_failed.push_back(i_error);
    }
    std::vector<std::shared_ptr<ABDataResponse>> m_received;
    std::vector<std::shared_ptr<ABDataResponse_Error>> m_failed;
};

class ABTestManagerTest : public test::EngineFixture
{
protected:
    test::TempDataFolder m_data;
    test::ConsoleCapture m_console{true};
    // Shared with the hook, so a test can still read its counters after the manager has shut down.
    std::shared_ptr<ScriptedABService> m_adapter = std::make_shared<ScriptedABService>();
    RecordingListener m_listener;

    // Registers the hook but does not call Init, so that a test can check what happens before it.
    ABTestManager& MakeManager()
    {
        auto& manager = engine::GameObject::Create("ABTestManager").AddComponent<ABTestManager>();
        manager.ABTestingServiceProviders.push_back(std::make_shared<ABHook>(m_adapter));
        return manager;
    }

    // The default provider is the ID the scripted service reports; with another name no service is
    // found for the request.
    static ABDataRequestPtr Request(const std::string& i_dataID, const std::string& i_provider = "FakeAB")
    {
        return std::make_shared<ABDataRequest>(i_dataID, Foundation::ServiceProviderID(i_provider));
    }
};

TEST_F(ABTestManagerTest, StartUpRequestsWaitForInitAndGoOutOneAtATime)
{
    // The requests are queued through static calls before a manager exists, and the manager made
    // afterwards has to pick them up.
    ABTestManager::AddInitialABServerAutoRequest(Request("first"));
    ABTestManager::AddInitialABServerAutoRequest(Request("second"));
    ABTestManager& manager = MakeManager();
    StepFrames(3);
    EXPECT_TRUE(m_adapter->m_requests.empty()) << "nothing goes out before Init";

    ASSERT_EQ(ABTestManager::Get(), &manager);
    EXPECT_TRUE(manager.IsInitialised()) << "Get initialises";
    EXPECT_TRUE(m_adapter->m_bInitialised);
    StepFrames(3);
    // After three frames only the first request is out: the second waits until the first is
    // answered.
    ASSERT_EQ(m_adapter->m_requests.size(), 1u);
    EXPECT_TRUE(manager.IsBusy());
    m_adapter->Answer({{"k", std::string("v")}});
    EXPECT_FALSE(manager.HasCompletedInitialAutoRequests());
    StepFrames(3);
    ASSERT_EQ(m_adapter->m_requests.size(), 2u);
    EXPECT_EQ(m_adapter->m_requests[1]->GetRequestedDataID(), "second");
    m_adapter->Answer({});
    EXPECT_TRUE(manager.HasCompletedInitialAutoRequests());
    // Both are done, so further frames must not send either of them again.
    StepFrames(3);
    EXPECT_EQ(m_adapter->m_requests.size(), 2u);
}

TEST_F(ABTestManagerTest, AnswersReachEachWaitingListenerOnceAndNoServiceFailsAtOnce)
{
    ABTestManager& manager = MakeManager();
    manager.Init(nullptr);
    manager.RequestInfoFromABServer(Request("colours"), &m_listener);
    // Same data ID and same listener again: the two calls share one waiting entry, so the first
    // answer is delivered once and not twice.
    manager.RequestInfoFromABServer(Request("colours"), &m_listener);
    m_adapter->Answer({{"a", 1}});
    ASSERT_EQ(m_listener.m_received.size(), 1u);
    m_adapter->Answer({{"a", 1}});
    EXPECT_EQ(m_listener.m_received.size(), 1u) << "the entry went with the first answer";

    // No service has this ID, so the failure comes within the call, with no frame and no answer
    // needed.
    manager.RequestInfoFromABServer(Request("colours", "Unknown"), &m_listener);
    ASSERT_EQ(m_listener.m_failed.size(), 1u);
    EXPECT_EQ(m_listener.m_failed[0]->GetErrorTypeID(), ABDataErrorTypeID::NoABTestServiceInitialised);
    EXPECT_EQ(m_listener.m_failed[0]->GetErrorMessage(), "No AB Testing Service was initialised!");
    EXPECT_EQ(m_listener.m_failed[0]->GetParam("ABDATARESPONSE_ERRORMSG"), "No AB Testing Service was initialised!");
}

TEST_F(ABTestManagerTest, NestedResponsesAreFlattenedInOrder)
{
    const ABParamList nested{{"depth", 2}, {"outer", std::string("inner wins")}, {"", std::string("skipped")}};
    // Entries are taken in order and a later value replaces an earlier one: "outer" starts as
    // "first" and the nested list then sets "inner wins". Empty keys are dropped at both levels,
    // an empty std::any leaves no entry, and the boolean becomes "True".
    const ABDataResponse response(Request("x"), {{"outer", std::string("first")},
                                                 {"flag", true},
                                                 {"nested", nested},
                                                 {"texts", std::map<std::string, std::string>{{"t", "u"}, {"", "no"}}},
                                                 {"none", std::any()}});
    EXPECT_EQ(response.GetParams(), (std::map<std::string, std::string>{
                                        {"outer", "inner wins"}, {"flag", "True"}, {"depth", "2"}, {"t", "u"}}));
    EXPECT_FALSE(response.HasParam("nested"));
    EXPECT_EQ(response.GetParam("missing"), std::nullopt);
}

TEST_F(ABTestManagerTest, ExtractionReadsInvariantlyAndQueriesWithoutAStoreAnswerDefaults)
{
    ABTestManager& manager = MakeManager();
    // Reading before anything is stored gives fixed defaults. A real -1 looks the same as no
    // value, which is why HasInteger exists.
    EXPECT_EQ(manager.GetInteger("i"), -1);
    EXPECT_EQ(manager.GetFloat("f"), -1.0f);
    EXPECT_EQ(manager.GetString("s"), "");
    EXPECT_FALSE(manager.GetBool("b"));
    EXPECT_FALSE(manager.HasInteger("i"));

    // The texts probe the parsing: " 42 " is read as 42 despite the blanks, 99999999999 is past
    // the 32-bit limit of 2147483647 and gives the default 3, and "1,5" is no number with a
    // decimal point, so the default 7 is stored.
    const ABDataResponse response(Request("x"), {{"f", std::string("1.5")},
                                                 {"comma", std::string("1,5")},
                                                 {"i", std::string(" 42 ")},
                                                 {"big", std::string("99999999999")},
                                                 {"s", std::string("text")}});
    manager.ExtractFloat("f", 0.0f, &response);
    manager.ExtractFloat("comma", 7.0f, &response);
    manager.ExtractInt("i", 0, &response);
    manager.ExtractInt("big", 3, &response);
    manager.ExtractString("s", "d", &response);
    // Without a response the default is stored, so the key exists afterwards.
    manager.ExtractString("absent", "d", nullptr);
    EXPECT_NE(manager.GetDataStore(), nullptr) << "a write makes the store";
    EXPECT_EQ(manager.GetFloat("f"), 1.5f);
    EXPECT_EQ(manager.GetFloat("comma"), 7.0f);
    EXPECT_EQ(manager.GetInteger("i"), 42);
    EXPECT_EQ(manager.GetInteger("big"), 3);
    EXPECT_EQ(manager.GetString("s"), "text");
    EXPECT_EQ(manager.GetString("absent"), "d");
    EXPECT_TRUE(manager.IsDirty());

    const struct
    {
        const char* m_text;
        bool m_expected;
    } bools[] = {{"TRUE", true}, {"tRuE", true}, {"1", true}, {"yes", false}, {"0", false}, {" true", false}};
    for (const auto& c : bools)
    {
        const ABDataResponse answer(Request("x"), {{"b", std::string(c.m_text)}});
        // The default is the opposite of the expected value, so falling back to it would be
        // noticed. "yes" gives false although the default is true, so unknown text means false. "
        // true" is not trimmed, unlike the integer above.
        manager.ExtractBool("b", !c.m_expected, &answer);
        EXPECT_EQ(manager.GetBool("b"), c.m_expected) << c.m_text;
    }
}

TEST_F(ABTestManagerTest, StoreIsSavedAtTheMinuteTickAndAtQuitAndSurvivesARestart)
{
    const std::string path = DefaultABTestManagerSaverAndLoader::GetFilePathForABTestManagerDataStore();
    {
        ABTestManager& manager = MakeManager();
        manager.Init(nullptr);
        StepFrames(2);
        const ABDataResponse response(Request("x"), {{"level", std::string("3")}});
        manager.ExtractInt("level", 0, &response);
        // Two frames and 59 s are still short of the minute, so no file exists yet; another 1.5 s
        // passes it, and the save clears the dirty flag.
        m_runner.StepSeconds(59.0f);
        EXPECT_FALSE(engine::Files::Exists(path));
        m_runner.StepSeconds(1.5f);
        EXPECT_TRUE(engine::Files::Exists(path)) << "saved at the tick";
        EXPECT_FALSE(manager.IsDirty());

        // The response has no "name", so the empty default is stored. The check at the end needs
        // this to tell a stored empty string from a missing one.
        manager.ExtractString("name", "", &response);
        manager.ExtractInt("level", 0, &response);
        const ABDataResponse later(Request("x"), {{"level", std::string("4")}});
        manager.ExtractInt("level", 0, &later);
        // Ten seconds after the change the next minute tick is still far off, so the save at quit
        // is the only one that can keep level 4.
        m_runner.StepSeconds(10.0f);
        m_runner.Quit();
        EXPECT_EQ(m_adapter->m_iShutdowns, 1);
    }
    engine::backend::HeadlessRunner restart;
    // Made without a hook, so the values must come from the file with no service present.
    auto& again = engine::GameObject::Create("ABTestManager").AddComponent<ABTestManager>();
    again.Init(nullptr);
    EXPECT_EQ(again.GetInteger("level"), 4) << "the change 10 s before quitting was saved at quit";
    EXPECT_EQ(again.GetString("name"), "");
    // GetString gives an empty string for a missing key as well, so only HasString proves that the
    // entry was saved.
    EXPECT_TRUE(again.HasString("name"));
}
} // namespace
