/*
 * Writes the A/B store with the real saver, has a Mono program read the file back and print it,
 * and compares the printed text. This shows that the format holds for a .NET reader and not just
 * for our own loader, which is checked at the end. Each dump needs a finished save, since the peer
 * sees only the file.
 */
#include "ads/livetuning/ABTestManagerDataStore.h"
#include "ads/livetuning/DefaultABTestManagerSaverAndLoader.h"
#include "support/MonoPeer.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

// The A/B data file against a real .NET runtime: Mono's BinaryFormatter reads the store we write,
// over the types of fixtures/ads/peer/ABTestingPeer.cs.
namespace
{
using Brisko::Services::ABTesting::ABTestManagerDataStore;
using Brisko::Services::ABTesting::DefaultABTestManagerSaverAndLoader;

class ABTestManagerDataStoreMono : public test::MonoPeerTest<ABTestManagerDataStoreMono>
{
public:
    static constexpr const char* kPeerName = "abtesting-peer";
    // The macro is a string literal joined to the path at compile time, so the source is found
    // from any working directory.
    static constexpr const char* kPeerSource = SKILLET_SOURCE_DIR "/tests/ads/fixtures/ads/peer/ABTestingPeer.cs";

protected:
    // Each call saves the store again before it dumps, so the text belongs to the store passed in.
    std::string SaveAndDump(const ABTestManagerDataStore& i_store) const
    {
        DefaultABTestManagerSaverAndLoader saver;
        EXPECT_TRUE(saver.SaveObject("ABTestManager", DefaultABTestManagerSaverAndLoader::kObjectID, i_store));
        const test::CommandResult run =
            Peer("dump " + DefaultABTestManagerSaverAndLoader::GetFilePathForABTestManagerDataStore());
        EXPECT_EQ(run.m_iStatus, 0) << run.m_sOutput;
        // Keeps the first line only. Without a line break find gives npos, and substr then returns
        // the whole output.
        return run.m_sOutput.substr(0, run.m_sOutput.find('\n'));
    }

    test::TempDataFolder m_folder;
};
} // namespace

TEST_F(ABTestManagerDataStoreMono, RuntimeReadsTheStoreWeWrite)
{
    ABTestManagerDataStore store;
    EXPECT_EQ(SaveAndDump(store), "store {} {} {} {}");

    auto& params = store.Get();
    params.SetIntegerParameter("zeta", 3);
    params.SetIntegerParameter("alpha", -1);
    params.SetStringParameter("name", std::string("blue"));
    params.SetStringParameter("none", std::nullopt);
    params.SetBooleanParameter("on", true);
    params.SetFloatParameter("ratio", 1.5f);
    // Entries come out in the order they were set, zeta before alpha, so the order survives the
    // file. A null string is printed as null and keeps its key.
    EXPECT_EQ(SaveAndDump(store), "store {zeta=3,alpha=-1} {name=blue,none=null} {on=True} {ratio=1.5}");

    DefaultABTestManagerSaverAndLoader saver;
    bool bSuccess = false;
    const auto back = saver.LoadObject<ABTestManagerDataStore>(
        "ABTestManager", DefaultABTestManagerSaverAndLoader::kObjectID, nullptr, bSuccess);
    ASSERT_TRUE(bSuccess);
    EXPECT_EQ(back.Get().GetIntegerParameter("zeta"), 3);
    EXPECT_EQ(back.Get().GetStringParameter("none"), std::nullopt);
    EXPECT_EQ(back.Get().GetFloatParameter("ratio"), 1.5f);
}
