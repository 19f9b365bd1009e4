/*
 * Follows analytics events from the parameter store to the calls recorded by the adapter. A test
 * stores values, asks for an event and moves the runner on, since a sent event waits in a queue
 * until a frame, a pause or a quit delivers it. What reached the adapter is then compared by name,
 * typed value and order. The application version and the reachability are global engine state, so
 * the fixture sets them up before launch and resets them after the world has closed.
 */
#include "analytics/catalogue/AnalyticsConstants.h"
#include "engine/device/Application.h"
#include "engine/net/Reachability.h"
#include "tests/analytics/support/AnalyticsWorld.h"
#include "tests/support/ConsoleCapture.h"

#include <gtest/gtest.h>
#include <variant>

// The app's analytics road end to end: catalogue events with parameters set through the parameter store,
// frames stepped, and what the adapter received.
namespace
{
using Brisko::Services::Analytics::AnalyticsDictionary;
using Brisko::Services::Analytics::AnalyticsValue;
using Quellmoor::Services::Analytics::AnalyticsConstants;
using test::AnalyticsWorld;

// The type must match exactly, with no conversion between number types. A missing or differently
// typed value is recorded as a failure and T{} is returned so that the test can go on; an expected
// 0 or false therefore cannot pass by accident, as the failure already stands.
template <class T>
T ValueOf(const AnalyticsDictionary& i_params, std::string_view i_key)
{
    const AnalyticsValue* value = i_params.Find(i_key);
    if (value == nullptr || !std::holds_alternative<T>(*value))
    {
        ADD_FAILURE() << "no " << i_key << " of the expected type";
        return T{};
    }
    return std::get<T>(*value);
}

class AnalyticsBehaviour : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before Launch(), because the build number goes out as a user property and
        // the tests expect this version there.
        engine::Application::SetVersion("1.4.2");
        m_world.Launch();
    }
    void TearDown() override
    {
        // The world closes while the version and reachability are still those of the test;
        // resetting them first would let the closing events see other values.
        m_world.QuitAndClose();
        engine::Application::ResetToDefaults();
        engine::net::Reachability::Reset();
    }

    // Declared before the world, so it is built earlier and destroyed later and also captures what
    // the world prints while being made and torn down.
    test::ConsoleCapture m_capture{true};
    AnalyticsWorld m_world;
};

TEST_F(AnalyticsBehaviour, CatalogueEventCarriesTypedValuesCapturedAtSend)
{
    auto& parameters = m_world.Parameters();
    EXPECT_TRUE(parameters.SetIntegerParameter(AnalyticsConstants::kMeasureId_LEVEL, 7));
    parameters.SetStringParameter(AnalyticsConstants::kMeasureId_LEVEL_NAME, "Level 7");
    parameters.SetStringParameter(AnalyticsConstants::kMeasureId_EARN_RATE, "12.5K");
    parameters.SetIntegerParameter(AnalyticsConstants::kMeasureId_PRESTIGE_COUNT, 2);
    // The parameter's type is fixed by the catalogue, so the text is refused and the stored 7 must
    // stay.
    EXPECT_FALSE(parameters.SetStringParameter(AnalyticsConstants::kMeasureId_LEVEL, "eight"))
        << "no text slot for an integer parameter";
    ASSERT_TRUE(m_world.Events().SendEvent(AnalyticsConstants::kEventId_LevelUp));
    parameters.SetIntegerParameter(AnalyticsConstants::kMeasureId_LEVEL, 8); // belongs to later events
    // An unknown id is refused and must queue nothing; the count of one sent event below confirms
    // it.
    EXPECT_FALSE(m_world.Events().SendEvent("EventId_Unknown"));

    EXPECT_TRUE(m_world.Adapter().SentEventNames().empty()) << "queued until the next frame";
    m_world.Runner().Step();

    const auto sent = m_world.Adapter().Calls("SendEvent");
    // Fatal on purpose: the lines below index sent[0].
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_sName, "level_up");
    const AnalyticsDictionary& params = sent[0].m_params;
    // 7 and not 8: the values were taken when SendEvent was called, not when the frame delivered
    // the event.
    EXPECT_EQ(ValueOf<std::int32_t>(params, "level"), 7);
    EXPECT_EQ(ValueOf<std::string>(params, "level_name"), "Level 7");
    EXPECT_EQ(ValueOf<std::string>(params, "earn_rate"), "12.5K");
    EXPECT_EQ(ValueOf<std::int32_t>(params, "prestige_count"), 2);
    EXPECT_EQ(ValueOf<std::string>(params, "gold_earned"), "") << "an unset text slot is sent empty";
    // Only four values were set, yet seven entries go out, so the event's own parameter list
    // decides what is sent and unset entries are not dropped.
    EXPECT_EQ(params.Size(), 7u);
}

TEST_F(AnalyticsBehaviour, LiveValuesWinOverStoredOnesAndFollowTheDevice)
{
    auto& parameters = m_world.Parameters();
    // The stored version and the stored online flag are decoys that contradict the device. The
    // event must carry 1.4.2 from SetUp and false from the unreachable network instead.
    parameters.SetStringParameter(AnalyticsConstants::kMeasureId_CLIENT_VERSION, "0.0.1");
    parameters.SetBooleanParameter(AnalyticsConstants::kMeasureId_ONLINE, true);
    engine::net::Reachability::SetInternetReachability(engine::net::ENetworkReachability::NotReachable);
    m_world.Events().SendEvent(AnalyticsConstants::kEventId_ClientDevice);
    m_world.Runner().Step();

    const auto sent = m_world.Adapter().Calls("SendEvent");
    ASSERT_EQ(sent.size(), 1u);
    const AnalyticsDictionary& params = sent[0].m_params;
    EXPECT_EQ(ValueOf<std::string>(params, "client_version"), "1.4.2");
    EXPECT_EQ(ValueOf<std::string>(params, "client_build_number"), "1.4.2");
    EXPECT_FALSE(ValueOf<bool>(params, "online"));
    EXPECT_EQ(ValueOf<std::int32_t>(params, "server_data_version_number"), 0);
    EXPECT_EQ(ValueOf<std::string>(params, "operating_system"), "android");
    EXPECT_EQ(ValueOf<std::string>(params, "ad_provider"), "") << "no advert service yet: the stored text";
}

TEST_F(AnalyticsBehaviour, SessionEventsInOrderAcrossStartPauseResumeAndQuit)
{
    auto& sessions = m_world.Sessions();
    sessions.MarkSessionStart();
    m_world.Runner().Step();
    m_world.Runner().Pause();
    // Delivered with the pause's upload, not left for a frame that may never come.
    EXPECT_EQ(m_world.Adapter().SentEventNames(), (std::vector<std::string>{"session_start", "game_suspended"}));
    // MarkSessionStart is called once in this test; the second session_start, with the state
    // "restarted", comes from the resume alone.
    m_world.Runner().Resume(30.0);
    m_world.Runner().Step();
    m_world.Runner().Quit();

    // Each adapter call becomes one string, so a single comparison covers kind, detail and order.
    // An event gives its name plus its session state if it has one, such as
    // "session_start:started"; another call gives its operation plus its name, such as
    // "SetUserProperty:build_number". Init is left out.
    std::vector<std::string> transcript;
    for (const auto& call : m_world.Adapter().m_calls)
    {
        if (call.m_sOperation == "SendEvent")
        {
            // Find gives null for events without this parameter, such as game_suspended, and then
            // the bare name is written.
            const AnalyticsValue* state = call.m_params.Find("session_state");
            transcript.push_back(call.m_sName +
                                 (state != nullptr ? ":" + std::get<std::string>(*state) : std::string()));
        }
        else if (call.m_sOperation != "Init")
        {
            transcript.push_back(call.m_sOperation + (call.m_sName.empty() ? "" : ":" + call.m_sName));
        }
    }
    // User properties go out at once; events with the next batch.
    const std::vector<std::string> expected{"SetUserProperty:build_number",
                                            "SetUserProperty:remote_data_version",
                                            "session_start:started",
                                            "game_suspended",
                                            "Upload",
                                            "session_start:restarted",
                                            "Upload",
                                            "game_ended",
                                            "Upload",
                                            "Shutdown"};
    // The uploads follow the pause, the resumed session's start and the end of the game. None
    // stands between the first session_start and game_suspended, so the frame that delivers an
    // event does not by itself upload. Shutdown must stay last, or the final upload would come too
    // late.
    EXPECT_EQ(transcript, expected);
    EXPECT_EQ(m_world.Adapter().Calls("SetUserProperty")[0].m_sValue, "1.4.2");
    EXPECT_EQ(m_world.Adapter().Calls("SetUserProperty")[1].m_sValue, "1");
}

TEST_F(AnalyticsBehaviour, PauseBeforeTheSessionStartsSendsNothingButQuitStillEnds)
{
    // No session has been marked as started, so unlike in the test above neither the pause nor the
    // resume has anything to report.
    m_world.Runner().Pause();
    m_world.Runner().Resume(1.0);
    m_world.Runner().Step();
    // Has to be checked before Quit, which adds game_ended even without a session.
    EXPECT_TRUE(m_world.Adapter().SentEventNames().empty());
    m_world.Runner().Quit();
    EXPECT_EQ(m_world.Adapter().SentEventNames(), std::vector<std::string>{"game_ended"});
}

// A plain TEST, because the measure sets are switched on when the world is constructed and the
// fixture builds its world with the defaults. It must therefore capture the console, launch and
// close the world itself.
TEST(AnalyticsBehaviourMeasureSets, IncludedSetsPrecedeTheCatalogueParameters)
{
    test::ConsoleCapture capture(true);
    AnalyticsWorld world({.m_bUseFiles = true, .m_bIncludeMeasureSets = true, .m_bLoadCatalogues = true});
    world.Launch();
    world.Parameters().SetIntegerParameter(AnalyticsConstants::kMeasureId_AVERAGE_FPS, 58);
    world.Events().SendEvent(AnalyticsConstants::kEventId_FPSHome);
    world.Runner().Step();

    const auto sent = world.Adapter().Calls("SendEvent");
    ASSERT_EQ(sent.size(), 1u);
    // Keys are gathered in iteration order because that order is under test: twelve keys from the
    // measure sets come first, then the three parameters of the event itself.
    std::vector<std::string> keys;
    for (const auto& entry : sent[0].m_params)
    {
        keys.push_back(entry.first);
    }
    const std::vector<std::string> expected{"d", "e", "e_cnt",       "c",           "v",
                                            "p", "x", "s",           "b",           "g",
                                            "r", "l", "average_fps", "device_type", "hardware_version"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(ValueOf<std::int32_t>(sent[0].m_params, "e_cnt"), 1);
    EXPECT_EQ(ValueOf<std::int32_t>(sent[0].m_params, "average_fps"), 58);
    world.QuitAndClose();
}
} // namespace
