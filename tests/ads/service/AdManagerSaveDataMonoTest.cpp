/*
 * Checks that the advert save file can be exchanged with a .NET program in both directions. One
 * test saves with the C++ code, strips the scrambling and lets the peer print the content. The
 * other lets the peer write a plain file, scrambles it, puts it at the save path and loads it.
 * Both use the same Apply call with the same key, as applying it a second time undoes the first.
 */
#include "ads/service/AdManagerSaveData.h"
#include "ads/service/DefaultAdManagerSaverAndLoader.h"
#include "core/storage/EzEncDec.h"
#include "core/storage/ScramblingKeys.h"
#include "engine/io/Files.h"
#include "tests/support/MonoPeer.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

// The advert save file against a real .NET runtime, over the types of fixtures/ads/peer/AdsPeer.cs.
// The peer sees the plain stream: the test removes or adds the scrambling itself.
namespace
{
using namespace Brisko::Services::Ads::AdsModelLayer;
using Brisko::Services::Ads::DefaultAdManagerSaverAndLoader;
using Brisko::Toolbox::Serialization::EzEncDec;
using Brisko::Toolbox::Serialization::ScramblingKeys;

class AdSaveFileMono : public test::MonoPeerTest<AdSaveFileMono>
{
public:
    static constexpr const char* kPeerName = "ads-peer";
    static constexpr const char* kPeerSource = SKILLET_TEST_FIXTURES "/ads/peer/AdsPeer.cs";

protected:
    // Runs one peer command on a file and returns the first line of its output without the line
    // break, or the whole output if there is none. A failing exit status is reported with the
    // peer's text.
    static std::string Run(const std::string& i_verb, const std::string& i_path)
    {
        const test::CommandResult run = Peer(i_verb + " " + i_path);
        EXPECT_EQ(run.m_iStatus, 0) << run.m_sOutput;
        return run.m_sOutput.substr(0, run.m_sOutput.find('\n'));
    }

    std::string PlainPath() const { return m_folder / "plain.bin"; }

    test::TempDataFolder m_folder;
    DefaultAdManagerSaverAndLoader m_saver;
};

TEST_F(AdSaveFileMono, RuntimeReadsTheFileWeWrite)
{
    AdManagerSaveData data;
    // The true argument creates the record if it is missing, which a new save object needs.
    data.GetAdInfoSaveData("WatchAdToPrestige", true)
        ->OnAdWatched(*engine::DateTime::FromComponents(2024, 1, 2, 3, 4, 5, 0, engine::DateTimeKind::Utc));
    ASSERT_TRUE(m_saver.SaveObject("AdManager", "AdManagerSaveData", data));

    auto bytes = engine::Files::ReadAllBytes(DefaultAdManagerSaverAndLoader::GetFilePathForAdManagerSaveData());
    ASSERT_TRUE(bytes);
    EzEncDec::Apply(*bytes, ScramblingKeys::AdvertSaveKey());
    ASSERT_TRUE(engine::Files::WriteAllBytes(PlainPath(), *bytes));
    // The long number is the watch time in .NET ticks, units of 100 nanoseconds since the start of
    // year 1: 638397614450000000 is 2024-01-02 03:04:05.
    EXPECT_EQ(Run("dump", PlainPath()), "ads WatchAdToPrestige=WatchAdToPrestige/638397614450000000/1 0 0");
}

TEST_F(AdSaveFileMono, WeReadTheFileTheRuntimeWrites)
{
    Run("write", PlainPath());
    auto bytes = engine::Files::ReadAllBytes(PlainPath());
    ASSERT_TRUE(bytes);
    EzEncDec::Apply(*bytes, ScramblingKeys::AdvertSaveKey());
    const std::string path = DefaultAdManagerSaverAndLoader::GetFilePathForAdManagerSaveData();
    // Nothing has been saved in this test yet, so the target folder may not exist and has to be
    // made before writing.
    ASSERT_TRUE(engine::Files::CreateDirectories(engine::Files::DirectoryName(path)));
    ASSERT_TRUE(engine::Files::WriteAllBytes(path, *bytes));

    bool bOk = false;
    AdManagerSaveData data = m_saver.LoadObject<AdManagerSaveData>("AdManager", "AdManagerSaveData", nullptr, bOk);
    // Loading reports success through the flag, so it is checked before the returned data is
    // relied on.
    ASSERT_TRUE(bOk);
    // Without the create argument a missing record gives null, so this really tests what the file
    // held.
    const AdInfoSaveData* record = data.GetAdInfoSaveData("WatchAdToPrestige");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetNumShownThisSession(), 4);
    EXPECT_EQ(record->GetLastShownTimestampUTC(),
              *engine::DateTime::FromComponents(2023, 5, 6, 7, 8, 9, 0, engine::DateTimeKind::Utc));
    // Size and list are asserted before they are indexed, so a mismatch ends the test instead of
    // reading past the end.
    ASSERT_EQ(data.GetAllQueuedOfferwallRewards().size(), 1u);
    ASSERT_TRUE(data.GetAllQueuedOfferwallRewards()[0].m_rewardList);
    EXPECT_EQ((*data.GetAllQueuedOfferwallRewards()[0].m_rewardList)[0].m_amount, 50);
    EXPECT_EQ(data.GetTotalOfferwallCreditsReceived(), 50);
}
} // namespace
