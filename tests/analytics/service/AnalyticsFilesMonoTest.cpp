/*
 * Exchanges the record file and the store file with a helper program run under Mono, once in each
 * direction. In the first test the saver writes and the helper prints what it read as one line of
 * text; in the second the helper writes and the saver loads. This checks the file format against
 * an independent implementation, which a round trip through our own code could not do.
 */
#include "analytics/service/AnalyticsData.h"
#include "analytics/service/DefaultAnalyticsManagerSaverAndLoader.h"
#include "analytics/service/MeasureSets.h"
#include "engine/io/Files.h"
#include "tests/support/MonoPeer.h"
#include "tests/support/TempDataFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

// The two analytics files against a real .NET runtime: Mono's BinaryFormatter reads what we write and we
// read what it writes, over the types of fixtures/peer/AnalyticsPeer.cs.
namespace
{
namespace fs = std::filesystem;
using Brisko::Services::Analytics::AnalyticsMeasureSets::MeasureSetStore;
using Brisko::Services::Analytics::AnalyticsStorage::AnalyticsData;
using Brisko::Services::Analytics::AnalyticsStorage::DefaultAnalyticsManagerSaverAndLoader;

// Passes itself to the base template, which takes the peer's name and source from the static
// constants below; they are public so that the base can reach them.
class AnalyticsFilesMono : public test::MonoPeerTest<AnalyticsFilesMono>
{
public:
    static constexpr const char* kPeerName = "analytics-peer";
    static constexpr const char* kPeerSource = SKILLET_TEST_FIXTURES "/peer/AnalyticsPeer.cs";

protected:
    static std::string Run(const std::string& i_verb, const std::string& i_path)
    {
        const test::CommandResult run = Peer(i_verb + " " + i_path);
        // EXPECT is used because a gtest ASSERT cannot return from a function that has a result.
        // The peer's full output goes into the failure message, while callers get its first line,
        // or the whole text when there is no line break.
        EXPECT_EQ(run.m_iStatus, 0) << run.m_sOutput;
        return run.m_sOutput.substr(0, run.m_sOutput.find('\n'));
    }

    // A new temporary data folder for every test, declared first so that it exists before the
    // saver and outlives it.
    test::TempDataFolder m_folder;
    DefaultAnalyticsManagerSaverAndLoader m_saver;
};

TEST_F(AnalyticsFilesMono, RuntimeReadsBothFilesWeWrite)
{
    AnalyticsData record;
    record.sessionCount = 5;
    record.sessionsToday = 2;
    record.firstDayPlayed = engine::TimeSpan(123456789);
    record.firstVersion = "1.0.0";
    record.userType = u'n';
    record.totalGameTime = 77;
    record.GetAnalyticEventMetadata().SetCounts(3, 4);
    ASSERT_TRUE(m_saver.SaveObject("AnalyticsData", "AnalyticsData", record));
    // The line holds ticks for the time span, null for a text that was not set, and 4 from
    // SetCounts(3, 4), the second of the two counts.
    EXPECT_EQ(Run("dump-data", DefaultAnalyticsManagerSaverAndLoader::AnalyticsDataPath()),
              "data 5 2 123456789 1.0.0 null n 77 False AnalyticEventMetaData_MeasureSet 4 False -1");

    MeasureSetStore store;
    store.MakeSureInternalsInit();
    store.m_universalMS->m_gameVersion = "1.2.3";
    ASSERT_TRUE(m_saver.SaveObject("AnalyticsManager", "MeasureSetStore", store));
    EXPECT_EQ(Run("dump-store", DefaultAnalyticsManagerSaverAndLoader::MeasureSetStorePath()),
              "store Universal 1.2.3 null -1 GameAgnostic_MeasureSet 0 null");
}

TEST_F(AnalyticsFilesMono, WeReadBothFilesTheRuntimeWrites)
{
    // The saver has not written here yet, so the target folder must exist before the peer creates
    // the file.
    ASSERT_TRUE(engine::Files::CreateDirectories(
        engine::Files::DirectoryName(DefaultAnalyticsManagerSaverAndLoader::AnalyticsDataPath())));
    Run("write-data", DefaultAnalyticsManagerSaverAndLoader::AnalyticsDataPath());
    bool bSuccess = false;
    const AnalyticsData record = m_saver.LoadObject<AnalyticsData>("AnalyticsData", "AnalyticsData", nullptr, bSuccess);
    ASSERT_TRUE(bSuccess);
    EXPECT_EQ(record.sessionCount, 41);
    EXPECT_EQ(record.firstDayPlayed, engine::TimeSpan::FromDays(20000));
    EXPECT_EQ(record.firstVersion, "0.9.0");
    EXPECT_EQ(record.userType, u'r');
    EXPECT_TRUE(record.playerReactivated);
    EXPECT_EQ(record.totalGameTime, 7200);
    EXPECT_EQ(record.eventMetaData.GetNumTriggeredLifetime(), 99);
    EXPECT_EQ(record.eventMetaData.GetMeasureSetName(), "AnalyticEventMetaData_MeasureSet");

    ASSERT_TRUE(engine::Files::CreateDirectories(
        engine::Files::DirectoryName(DefaultAnalyticsManagerSaverAndLoader::MeasureSetStorePath())));
    Run("write-store", DefaultAnalyticsManagerSaverAndLoader::MeasureSetStorePath());
    const MeasureSetStore store =
        m_saver.LoadObject<MeasureSetStore>("AnalyticsManager", "MeasureSetStore", nullptr, bSuccess);
    ASSERT_TRUE(bSuccess);
    ASSERT_TRUE(store.m_universalMS.has_value());
    // A null reference in the runtime's file arrives as an empty optional.
    EXPECT_FALSE(store.m_gameAgnosticMS.has_value());
    EXPECT_EQ(store.m_universalMS->m_gameVersion, "0.9.0");
    EXPECT_EQ(store.m_universalMS->m_deviceID, "ABCDEF");
    EXPECT_TRUE(store.m_universalMS->HasLoadedLocalFileData());
}
} // namespace
