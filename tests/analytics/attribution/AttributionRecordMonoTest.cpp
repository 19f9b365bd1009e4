/*
 * Proves that the attribution record can be exchanged with .NET in both directions. In one test
 * our saver writes the file and the peer program prints what it read as a line of text. In the
 * other the peer writes a file, which is put where our saver looks and loaded from there. Both go
 * through the saver's real path inside a temporary data folder.
 */
#include "analytics/attribution/AppAttributionManagerSaveData.h"
#include "analytics/attribution/DefaultAppAttributionManagerSaverAndLoader.h"
#include "engine/io/Files.h"
#include "support/MonoPeer.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

// The attribution record against a real .NET runtime: Mono's BinaryFormatter reads the file we write
// and we read the file it writes, over the type of fixtures/peer/AttributionPeer.cs.
namespace
{
using Brisko::Services::AppAttribution::BasicAppAttributionManagerSaveData;
using Brisko::Services::AppAttribution::DefaultAppAttributionManagerSaverAndLoader;

// The class passes itself to its base as the template argument, so the base can reach the
// constants below; they have to stay public for that.
class AttributionRecordMono : public test::MonoPeerTest<AttributionRecordMono>
{
public:
    static constexpr const char* kPeerName = "attribution-peer";
    // SKILLET_SOURCE_DIR must be a string literal, because it is joined to the next one at compile
    // time.
    static constexpr const char* kPeerSource =
        SKILLET_SOURCE_DIR "/tests/analytics/attribution/fixtures/peer/AttributionPeer.cs";

protected:
    static std::string Path()
    {
        return DefaultAppAttributionManagerSaverAndLoader::GetFilePathForAppAttributionManagerSaveData();
    }

    std::string Dump() const
    {
        const test::CommandResult run = Peer("dump " + Path());
        EXPECT_EQ(run.m_iStatus, 0) << run.m_sOutput;
        // Keeps the first line only. Without a newline find gives npos, and substr then returns
        // the whole output.
        return run.m_sOutput.substr(0, run.m_sOutput.find('\n'));
    }

    BasicAppAttributionManagerSaveData LoadFromRuntime(const char* i_kind) const
    {
        const test::CommandResult run =
            Peer(std::string("write ") + i_kind + " " + (PeerFolder() / "runtime.bin").string());
        // The checks here are non-fatal because GoogleTest's ASSERT macros need a function
        // returning void, and this one returns the record.
        EXPECT_EQ(run.m_iStatus, 0) << run.m_sOutput;
        const auto bytes = engine::Files::ReadAllBytes((PeerFolder() / "runtime.bin").string());
        EXPECT_TRUE(bytes.has_value());
        EXPECT_TRUE(engine::Files::CreateDirectories(engine::Files::DirectoryName(Path())));
        // Overwrites what an earlier call left, so one test can load "full" and then "fresh"
        // through the same path.
        EXPECT_TRUE(engine::Files::WriteAllBytes(Path(), *bytes));
        DefaultAppAttributionManagerSaverAndLoader saver;
        bool bSuccess = false;
        auto record = saver.LoadObject<BasicAppAttributionManagerSaveData>(
            "AppAttributionManager", DefaultAppAttributionManagerSaverAndLoader::kObjectID, nullptr, bSuccess);
        EXPECT_TRUE(bSuccess);
        return record;
    }

    test::TempDataFolder m_folder;
};
} // namespace

TEST_F(AttributionRecordMono, RuntimeReadsTheRecordsWeWrite)
{
    DefaultAppAttributionManagerSaverAndLoader saver;
    BasicAppAttributionManagerSaveData record;
    ASSERT_TRUE(
        saver.SaveObject("AppAttributionManager", DefaultAppAttributionManagerSaverAndLoader::kObjectID, record));
    // The line holds ticks, kind, the reported flag and the milestones. An untouched record has
    // null there, not an empty list.
    EXPECT_EQ(Dump(), "record 0 Unspecified False null");

    record.SetFirstLaunchTimestamp(
        *engine::DateTime::FromComponents(2031, 3, 2, 8, 15, 0, 0, engine::DateTimeKind::Utc));
    record.SetHasReportedAppAttribution(true);
    // Day7 is added before Day1 although the dump shows [Day1,Day7], so the expected text does not
    // depend on the order of adding.
    record.SetMilestoneAsReported("Day7");
    record.SetMilestoneAsReported("Day1");
    ASSERT_TRUE(
        saver.SaveObject("AppAttributionManager", DefaultAppAttributionManagerSaverAndLoader::kObjectID, record));
    EXPECT_EQ(Dump(), "record " + std::to_string(record.m_firstLaunchTimestampUTC.Ticks()) + " Utc True [Day1,Day7]");
}

TEST_F(AttributionRecordMono, WeReadTheRecordsTheRuntimeWrites)
{
    const BasicAppAttributionManagerSaveData full = LoadFromRuntime("full");
    bool bSuccess = false;
    const engine::DateTime when = full.GetFirstLaunchTimestamp(bSuccess);
    EXPECT_TRUE(bSuccess);
    EXPECT_EQ(when, *engine::DateTime::FromComponents(2031, 3, 2, 8, 15, 0, 0, engine::DateTimeKind::Utc));
    // Checked apart from the value, so that a lost UTC mark is noticed in its own right.
    EXPECT_EQ(when.Kind(), engine::DateTimeKind::Utc);
    EXPECT_TRUE(full.HasReportedAppAttribution());
    EXPECT_TRUE(full.HasReportedMilestone("Day1") && full.HasReportedMilestone("Day7"));

    const BasicAppAttributionManagerSaveData fresh = LoadFromRuntime("fresh");
    EXPECT_FALSE(fresh.HasRecordedFirstLaunchTimestamp());
    // The runtime's null must come back as an absent set, not as an empty one.
    EXPECT_FALSE(fresh.m_reportedMilestones.has_value());
}
