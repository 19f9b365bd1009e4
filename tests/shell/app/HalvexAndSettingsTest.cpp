/*
 * Checks three small parts of the app without booting it: the identity component, the questions a
 * reward bundle answers about its list, and the order in which sources supply the network
 * endpoints. The first test steps the engine because the component is only ready after a frame,
 * the second parses XML text, and the last two load endpoints again after each change of source.
 * Those endpoint tests touch process-wide state, so their fixture's destructor clears the
 * variables and the override.
 */
#include "engine/io/Files.h"
#include "engine/object/GameObject.h"
#include "engine/xml/XmlBinding.h"
#include "shell/app/HalvexManager.h"
#include "shell/app/NetworkSettings.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
class HalvexTest : public test::EngineFixture
{
};

TEST_F(HalvexTest, StartGivesTheFixedIdOnceAndKeepsIt)
{
    auto& halvex = engine::GameObject::Create("Root").AddComponent<HalvexManager>();
    EXPECT_FALSE(halvex.IsInitialised());
    Step();
    ASSERT_TRUE(halvex.IsInitialised());
    const HalvexUserIdentityInfo* identity = halvex.GetIdentityInfo();
    EXPECT_EQ(identity->GetHalvexUserID(), "OGRZC-IOYDAJ-YZPQ-GT");
    halvex.Init();
    // Compares addresses, not texts: a repeated Init must leave the same object in place, so a
    // pointer fetched earlier stays good.
    EXPECT_EQ(halvex.GetIdentityInfo(), identity);
}

TEST(RewardBundleTest, BundleEmptyAndTypeQuestionsFollowTheList)
{
    const std::optional<RewardBundlesList> list = engine::xml::FromXml<RewardBundlesList>(
        R"(<RewardBundles><RewardBundlesList>
             <RewardBundle RewardBundleID="none"><RewardList /></RewardBundle>
             <RewardBundle RewardBundleID="one"><RewardList><Reward Type="None" ID="a" Amount="1" /></RewardList></RewardBundle>
             <RewardBundle RewardBundleID="two"><RewardList><Reward Type="Gold" ID="a" Amount="1" /><Reward Type="-1" ID="b" Amount="2" /></RewardList></RewardBundle>
           </RewardBundlesList></RewardBundles>)");
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->m_RewardBundleList.size(), 3u);
    const RewardBundle& none = list->m_RewardBundleList[0];
    const RewardBundle& one = list->m_RewardBundleList[1];
    const RewardBundle& two = list->m_RewardBundleList[2];
    // The answers depend on the count of rewards: 0 is empty, 1 is neither empty nor a bundle, 2
    // is a bundle.
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_FALSE(none.IsBundle());
    EXPECT_FALSE(one.IsEmpty());
    EXPECT_FALSE(one.IsBundle());
    // A reward of type None still counts as a reward, so this list is not empty.
    EXPECT_TRUE(one.IncludesRewardType(ERewardType::None));
    EXPECT_FALSE(one.IncludesRewardType(ERewardType::Unknown));
    EXPECT_TRUE(two.IsBundle());
    EXPECT_FALSE(two.IncludesRewardType(ERewardType::Unknown)) << "Unknown is written by name";

    RewardBundle missing;
    // An absent list is not the same as an empty one: both questions answer false, so a false
    // IsEmpty does not prove there is a list to read.
    missing.m_rewardList.reset();
    EXPECT_FALSE(missing.IsEmpty());
    EXPECT_FALSE(missing.IsBundle());
}

class NetworkSettingsTest : public ::testing::Test
{
protected:
    test::TempDataFolder m_folder;
    test::ConsoleCapture m_console{true};
    // Also runs when a failed ASSERT leaves the test early, so no variable or override reaches a
    // later test in the same process.
    ~NetworkSettingsTest() override
    {
        ::unsetenv(NetworkEndpoints::kHostVariable);
        ::unsetenv(NetworkEndpoints::kPortVariable);
        ::unsetenv(NetworkEndpoints::kUrlVariable);
        NetworkEndpoints::SetOverride(std::nullopt);
    }
};

TEST_F(NetworkSettingsTest, TheEnvironmentWinsOverTheFileWhichWinsOverTheDefaults)
{
    const NetworkEndpoints defaults = NetworkEndpoints::Load();
    EXPECT_EQ(defaults.m_sNTPHost, "pool.ntp.org");
    EXPECT_EQ(defaults.m_NTPPort, 123);
    EXPECT_EQ(defaults.m_sHTTPSDateURL, "https://www.google.com/");

    ASSERT_TRUE(engine::Files::WriteAllText(
        m_folder / NetworkEndpoints::kSettingsFileName,
        R"({"NTPHost":"127.0.0.1","NTPPort":10123,"HTTPSDateURL":"https://127.0.0.1:8443/"})"));
    // Load is called anew after the write and sees the file, so an earlier result is not reused.
    const NetworkEndpoints file = NetworkEndpoints::Load();
    EXPECT_EQ(file.m_sNTPHost, "127.0.0.1");
    EXPECT_EQ(file.m_NTPPort, 10123);
    EXPECT_EQ(file.m_sHTTPSDateURL, "https://127.0.0.1:8443/");

    ::setenv(NetworkEndpoints::kHostVariable, "localhost", 1);
    ::setenv(NetworkEndpoints::kPortVariable, "not a port", 1);
    // Sources are merged field by field: the host comes from the environment, while the unreadable
    // port falls back to the file's 10123 and not to the default 123.
    const NetworkEndpoints environment = NetworkEndpoints::Load();
    EXPECT_EQ(environment.m_sNTPHost, "localhost");
    EXPECT_EQ(environment.m_NTPPort, 10123) << "a bad port is ignored";
    EXPECT_TRUE(m_console.Contains("SKILLET_NTP_PORT is not a port number"));

    NetworkEndpoints pinned;
    pinned.m_sNTPHost = "127.0.0.2";
    // The host variable still says localhost here, so this shows the override beating the
    // environment too.
    NetworkEndpoints::SetOverride(pinned);
    EXPECT_EQ(NetworkEndpoints::Load().m_sNTPHost, "127.0.0.2");
}

TEST_F(NetworkSettingsTest, AFileThatIsNoObjectKeepsTheDefaults)
{
    // The text is valid JSON, but its root is an array.
    ASSERT_TRUE(engine::Files::WriteAllText(m_folder / NetworkEndpoints::kSettingsFileName, "[1, 2]"));
    EXPECT_EQ(NetworkEndpoints::Load().m_sNTPHost, "pool.ntp.org");
    EXPECT_TRUE(m_console.Contains("does not read as a JSON object"));
}
} // namespace
