/*
 * Saves achievement collections with the game's own saver and lets a separate peer program load
 * and print them, so that a mistake shared by our writer and reader cannot go unnoticed. Each test
 * fills a collection, saves it under the user name in the save context, passes the file's path to
 * the peer and compares the first line it prints.
 */
#include "platform/achievements/DefaultNativeAchievementsManagerSaverAndLoader.h"
#include "support/MonoPeer.h"
#include "support/TempDataFolder.h"
#include "tests/platform/achievements/AchievementsTestSupport.h"

#include <gtest/gtest.h>
#include <string>

// The online achievements file against a real .NET runtime: Mono's BinaryFormatter reads the
// collection we write, over the types of fixtures/peer/PlatformPeer.cs.
namespace
{
using namespace achievementstest;
using Ach::DefaultNativeAchievementsManagerSaverAndLoader;

class AchievementCollectionMono : public test::MonoPeerTest<AchievementCollectionMono>
{
public:
    static constexpr const char* kPeerName = "platform-achievements-peer";
    static constexpr const char* kPeerSource = SKILLET_TEST_FIXTURES "/peer/PlatformPeer.cs";

protected:
    // Must run before a save, because an achievement whose class is not registered cannot be
    // written.
    AchievementCollectionMono() { Ach::AchievementClassRegistry::Register<CountingAchievement>(); }

    test::TempDataFolder m_folder;
};

TEST_F(AchievementCollectionMono, RuntimeReadsTheCollectionWeWrite)
{
    Ach::AchievementCollection collection("Player");
    collection.AddAchievement(Counting(kMerge, 10, 4));
    collection.AddAchievement(Counting(kSpawn, 3, 3));
    // Inserted as 2 and then 1, against the order of the entries, so the expected "dirty [2,1]"
    // shows that the order of insertion survives.
    collection.InsertDirtyFlags({kSpawn, kMerge});

    DefaultNativeAchievementsManagerSaverAndLoader saver;
    const Brisko::Toolbox::SaverAndLoaderWrapper::SaveContext context{{"OnlineUserName", std::string("Player")}};
    ASSERT_TRUE(saver.SaveObject("NativeAchievementsManager", "AchievementCollection", collection, &context));

    const test::CommandResult run =
        Peer("dump-achievements " + *DefaultNativeAchievementsManagerSaverAndLoader::FilePathForPlayer("Player"));
    ASSERT_EQ(run.m_iStatus, 0) << run.m_sOutput;
    // Only the first line counts; without a line break, find returns npos and substr takes the
    // whole output.
    EXPECT_EQ(run.m_sOutput.substr(0, run.m_sOutput.find('\n')),
              "collection Player [1=CountingAchievement:event1:4/10:InProgress:1,"
              "2=CountingAchievement:event2:3/3:Unlocked:2] dirty [2,1] lookup True");
}

TEST_F(AchievementCollectionMono, RuntimeReadsAnEmptyCollection)
{
    DefaultNativeAchievementsManagerSaverAndLoader saver;
    const Brisko::Toolbox::SaverAndLoaderWrapper::SaveContext context{{"OnlineUserName", std::string("")}};
    ASSERT_TRUE(saver.SaveObject("NativeAchievementsManager", "AchievementCollection",
                                 Ach::AchievementCollection("UNKNOWN_USER"), &context));
    // The path is spelled out instead of taken from FilePathForPlayer, which also fixes the folder
    // layout on disk.
    const test::CommandResult run =
        Peer("dump-achievements " + (m_folder / "Achievements/UnknownUser/AchievementsCol.ser"));
    ASSERT_EQ(run.m_iStatus, 0) << run.m_sOutput;
    EXPECT_EQ(run.m_sOutput.substr(0, run.m_sOutput.find('\n')), "collection UNKNOWN_USER [] dirty [] lookup False");
}
} // namespace
