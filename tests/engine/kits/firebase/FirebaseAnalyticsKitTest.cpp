/*
 * Checks the local analytics kit, which writes calls to a file as JSON lines, and the fake one,
 * which leaves instance id requests open until the test answers them. The local tests compare file
 * lines or task results directly after the calls, without stepping a frame. The fake needs no
 * file, only the tasks it hands out.
 */
#include "engine/kits/firebase/FirebaseAnalyticsKit.h"

#include "engine/io/Files.h"
#include "engine/json/Json.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <sstream>

using namespace engine::kits::firebase;

namespace
{
// Reads the file anew on each call, so a test can look again after further writes. A missing file
// gives an empty list.
std::vector<std::string> FileLines()
{
    std::vector<std::string> lines;
    std::istringstream text(engine::Files::ReadAllText(LocalFirebaseAnalyticsKit::FilePath()).value_or(""));
    for (std::string line; std::getline(text, line);)
    {
        lines.push_back(line);
    }
    return lines;
}
} // namespace

TEST(LocalFirebaseAnalyticsKit, AppendsEveryCallAsOneJsonLineInOrder)
{
    test::TempDataFolder folder;
    LocalFirebaseAnalyticsKit kit;
    kit.SetUserProperty("store", "Google");
    kit.LogEvent("level_up", {{"level", std::int64_t{3}}, {"ratio", 0.5}, {"mode", std::string("a\n\"b\"")}});
    kit.SetUserId("ABC");
    kit.SetCrashReportUserId("ABC");
    kit.SetAnalyticsCollectionEnabled(true);

    // Params keep the order in which they were passed (level, ratio, mode) and are not sorted.
    EXPECT_EQ(FileLines(),
              (std::vector<std::string>{
                  R"({"kind":"user_property","name":"store","value":"Google"})",
                  R"({"kind":"event","name":"level_up","params":{"level":3,"ratio":0.5,"mode":"a\n\"b\""}})",
                  R"({"kind":"user_id","id":"ABC"})",
                  R"({"kind":"crash_reporter_user_id","id":"ABC"})",
                  R"({"kind":"collection_enabled","enabled":true})",
              }));

    // A second kit object (a later launch) appends to the same file.
    LocalFirebaseAnalyticsKit later;
    later.LogEvent("x", {});
    // Five lines from the first kit plus this one; a kit that truncated the file on opening would
    // leave one.
    EXPECT_EQ(FileLines().size(), 6u);
    EXPECT_EQ(FileLines().back(), R"({"kind":"event","name":"x","params":{}})");
}

TEST(LocalFirebaseAnalyticsKit, AnswersOneStableInstanceId)
{
    LocalFirebaseAnalyticsKit kit;
    // Result() is read at once, so the local kit must return a task that is already finished.
    const std::optional<std::string> first = kit.GetAnalyticsInstanceIdAsync().Result();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->size(), 32u);
    EXPECT_EQ(kit.GetAnalyticsInstanceIdAsync().Result(), first);
}

TEST(FakeFirebaseAnalyticsKit, KeepsInstanceIdRequestsOpenUntilAnswered)
{
    FakeFirebaseAnalyticsKit kit;
    Task<std::string> first = kit.GetAnalyticsInstanceIdAsync();
    Task<std::string> second = kit.GetAnalyticsInstanceIdAsync();
    EXPECT_EQ(kit.OpenInstanceIdRequests(), 2);
    EXPECT_FALSE(first.IsCompleted());

    // One answer finishes all the open requests, here both tasks, with the same id.
    EXPECT_TRUE(kit.AnswerInstanceId("id-1"));
    EXPECT_EQ(first.Result(), "id-1");
    EXPECT_EQ(second.Result(), "id-1");
    EXPECT_FALSE(kit.CancelInstanceId()) << "nothing left open";

    // From here on a request is answered immediately. It still counts, which makes three requests
    // in total below.
    kit.SetAutomaticInstanceId("auto");
    EXPECT_EQ(kit.GetAnalyticsInstanceIdAsync().Result(), "auto");
    EXPECT_EQ(kit.InstanceIdRequests(), 3);
}
