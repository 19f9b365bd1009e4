/*
 * Drives the stored session record through launches at chosen times and versions, then through its
 * files. Init compares the clock and the application version with what the record holds and
 * adjusts counters and marks; the launch itself is counted afterwards, so a counter that Init
 * resets to 0 reads 1 in the checks. The later tests save the record and the measure set store
 * through the saver, which maps a class and an object id to a file, and load them back.
 */
#include "analytics/service/AnalyticsData.h"

#include "analytics/service/DefaultAnalyticsManagerSaverAndLoader.h"
#include "analytics/service/MeasureSets.h"
#include "engine/device/Application.h"
#include "engine/io/Files.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{
using Brisko::Services::Analytics::AnalyticsMeasureSets::MeasureSetStore;
using Brisko::Services::Analytics::AnalyticsStorage::AnalyticsData;
using Brisko::Services::Analytics::AnalyticsStorage::DefaultAnalyticsManagerSaverAndLoader;

class AnalyticsDataTest : public test::EngineFixture
{
protected:
    // SetVersion changes application-wide state, so without the reset the last version used here
    // would reach the next test.
    void TearDown() override { engine::Application::ResetToDefaults(); }

    engine::DateTime Start() const { return engine::FakeDeviceClock::DefaultStart(); }

    // One launch as the manager runs it: the bookkeeping at that moment, then the launch counted.
    void LaunchAt(AnalyticsData& io_record, engine::DateTime i_now, const char* i_version = "1.0.0")
    {
        // Clock and version are set before Init, which reads both; the increments follow it
        // because Init may reset the same counters.
        m_runner.deviceClock().SetUtcNow(i_now);
        engine::Application::SetVersion(i_version);
        io_record.Init();
        io_record.sessionCount += 1;
        io_record.sessionsToday += 1;
        io_record.sessionsSinceUpdate += 1;
        if (io_record.playerReactivated)
        {
            io_record.sessionCountSinceRactivation += 1;
        }
    }

    AnalyticsData FirstLaunch()
    {
        // The clock goes back to the start before the record is constructed, so a call made inside
        // a loop over cases begins from the same moment.
        m_runner.deviceClock().SetUtcNow(Start());
        AnalyticsData record;
        LaunchAt(record, Start());
        return record;
    }
};

TEST_F(AnalyticsDataTest, FirstLaunch)
{
    const AnalyticsData record = FirstLaunch();
    EXPECT_EQ(record.sessionCount, 1);
    EXPECT_EQ(record.sessionsToday, 1);
    EXPECT_EQ(record.sessionsSinceUpdate, 1);
    EXPECT_EQ(record.consecutiveDaysPlaying, 1);
    EXPECT_EQ(record.userType, u'n');
    EXPECT_EQ(record.firstVersion, "1.0.0");
    EXPECT_EQ(record.lastGameVersionAsStr, "1.0.0");
    EXPECT_EQ(record.lastSessionTime, 0.0);
    EXPECT_FALSE(record.playerReactivated);
}

TEST_F(AnalyticsDataTest, SecondLaunchTheSameDayKeepsTheDayMark)
{
    AnalyticsData record = FirstLaunch();
    const double firstStart = record.timeSessionStart;
    LaunchAt(record, Start().AddHours(2));
    EXPECT_EQ(record.sessionsToday, 2);
    EXPECT_EQ(record.lastSessionTime, firstStart);
    EXPECT_NEAR(record.timeSinceLastSession, 7200.0, 0.01);
    EXPECT_EQ(record.consecutiveDaysPlaying, 2);
}

TEST_F(AnalyticsDataTest, DayMarkMovesAfterTwentyFourHours)
{
    AnalyticsData record = FirstLaunch();
    // 30 hours lie beyond the 24-hour limit, so the day mark moves to this launch and
    // sessionsToday starts again: 0 from Init, then 1 from the count.
    LaunchAt(record, Start().AddHours(30));
    EXPECT_EQ(record.sessionsToday, 1);
    // The expected mark is built by way of double seconds since the Unix epoch, so rounding in
    // that conversion is included in the exact comparison.
    EXPECT_EQ(record.lastDayPlayed,
              engine::TimeSpan::FromSeconds(
                  static_cast<double>((Start().AddHours(30) - engine::DateTime::UnixEpoch()).Ticks()) /
                  engine::TimeSpan::TicksPerSecond));
    EXPECT_EQ(record.consecutiveDaysPlaying, 2);
    LaunchAt(record, Start().AddHours(30).AddDays(3));
    EXPECT_EQ(record.consecutiveDaysPlaying, 0);
}

TEST_F(AnalyticsDataTest, AbsenceOfEightDaysReactivatesThenUserTypeAges)
{
    AnalyticsData record = FirstLaunch();
    LaunchAt(record, Start().AddDays(11)); // day mark moves to day 11
    LaunchAt(record, Start().AddDays(20)); // 9 days after the day mark, 20 after the first launch
    EXPECT_TRUE(record.playerReactivated);
    // Init leaves this at -1 on the launch that reactivates, and the increment in LaunchAt brings
    // it to 0. The day count has no such increment in LaunchAt, so it still reads -1 and reaches 0
    // when the day mark next moves.
    EXPECT_EQ(record.sessionCountSinceRactivation, 0);
    EXPECT_EQ(record.daysPlayedSinceReactivation, -1);
    EXPECT_EQ(record.userType, u'r');

    LaunchAt(record, Start().AddDays(27)); // a day-mark move counts a day played since reactivating
    EXPECT_EQ(record.daysPlayedSinceReactivation, 0);
    EXPECT_EQ(record.userType, u'r');
    LaunchAt(record, Start().AddDays(29)); // the day mark moves a day before the next launch
    LaunchAt(record, Start().AddDays(30)); // 30 days after the first, 10 after the reactivation
    EXPECT_EQ(record.userType, u'x');
}

TEST_F(AnalyticsDataTest, UpdateCheckComparesVersionsPartByPart)
{
    struct Case
    {
        const char* m_sStored;
        const char* m_sNow;
        int m_iSessionsSinceUpdate;
        const char* m_sLastVersion;
    };
    // The stored counter is 2, so 1 means an update was seen (reset to 0, then counted) and 3
    // means none was. Parts compare as numbers, which puts 1.10.0 after 1.2.0. A missing third
    // part ranks below 0: 1.2 to 1.2.0 is an update, the reverse is not. Stored text that is no
    // version counts as no update and stays as it is.
    const std::vector<Case> cases{
        {"1.1.9", "1.2.0", 1, "1.2.0"},   {"1.2.0", "1.2", 3, "1.2.0"},     {"1.2", "1.2.0", 1, "1.2.0"},
        {"1.2.0", "1.10.0", 1, "1.10.0"}, {"garbage", "2.0", 3, "garbage"},
    };
    for (const Case& c : cases)
    {
        AnalyticsData record = FirstLaunch();
        record.sessionsSinceUpdate = 2;
        record.lastGameVersionAsStr = c.m_sStored;
        LaunchAt(record, Start().AddHours(1), c.m_sNow);
        EXPECT_EQ(record.sessionsSinceUpdate, c.m_iSessionsSinceUpdate) << c.m_sStored << " -> " << c.m_sNow;
        EXPECT_EQ(record.lastGameVersionAsStr, c.m_sLastVersion) << c.m_sStored << " -> " << c.m_sNow;
    }
}

TEST_F(AnalyticsDataTest, ClockSetBackIsNoDayChange)
{
    AnalyticsData record = FirstLaunch();
    // The gap since the day mark is now minus three days, which stays under both the 24-hour and
    // the reactivation limit, so this counts as a second session of the same day.
    LaunchAt(record, Start().AddDays(-3));
    EXPECT_EQ(record.sessionsToday, 2);
    EXPECT_EQ(record.consecutiveDaysPlaying, 2);
    EXPECT_FALSE(record.playerReactivated);
}

TEST_F(AnalyticsDataTest, RecordsRoundTripThroughTheirFiles)
{
    test::TempDataFolder folder;
    test::ConsoleCapture capture(true);
    DefaultAnalyticsManagerSaverAndLoader saver;
    AnalyticsData record = FirstLaunch();
    record.totalGameTime = 321;
    record.GetAnalyticEventMetadata().RecordTriggered();
    ASSERT_TRUE(AnalyticsData::SaveAnalyticsData(record, &saver));
    ASSERT_TRUE(engine::Files::Exists(folder / "Analytics/analyticsData.dat"));

    bool bSuccess = false;
    const AnalyticsData read = saver.LoadObject<AnalyticsData>("AnalyticsData", "AnalyticsData", nullptr, bSuccess);
    ASSERT_TRUE(bSuccess);
    EXPECT_EQ(read.totalGameTime, 321);
    EXPECT_EQ(read.firstDayPlayed, record.firstDayPlayed);
    EXPECT_EQ(read.userType, u'n');
    EXPECT_EQ(read.firstVersion, "1.0.0");
    EXPECT_EQ(read.eventMetaData.GetNumTriggeredLifetime(), 1);
    EXPECT_EQ(read.eventMetaData.GetLastTriggeredUnixTimestamp(), record.eventMetaData.GetLastTriggeredUnixTimestamp());

    MeasureSetStore store;
    store.MakeSureInternalsInit();
    // One set is removed and the other left without loaded data, so the file has to carry a
    // missing object as well as missing texts.
    store.m_gameAgnosticMS.reset();
    store.m_universalMS->m_gameVersion = "0.9";
    ASSERT_TRUE(saver.SaveObject("AnalyticsManager", "MeasureSetStore", store));
    ASSERT_TRUE(engine::Files::Exists(folder / "MeasureSetStorage/MeasureSetStore/MeasureSetStore.ser"));
    MeasureSetStore readStore =
        saver.LoadObject<MeasureSetStore>("AnalyticsManager", "MeasureSetStore", nullptr, bSuccess);
    ASSERT_TRUE(bSuccess);
    ASSERT_TRUE(readStore.m_universalMS.has_value());
    EXPECT_FALSE(readStore.m_gameAgnosticMS.has_value());
    EXPECT_FALSE(readStore.m_universalMS->m_platform.has_value()) << "null text stays null";
    // MakeSureInternalsInit creates the set that is missing and leaves the one that was read.
    // LoadData then finds 0.9 already present and keeps it, although the application version set
    // by FirstLaunch is 1.0.0.
    readStore.MakeSureInternalsInit();
    readStore.GetUniversalMS()->LoadData();
    EXPECT_EQ(readStore.m_universalMS->m_gameVersion, "0.9") << "the first install's version is kept";
    EXPECT_TRUE(readStore.m_gameAgnosticMS.has_value());
}

TEST_F(AnalyticsDataTest, SaverServesOnlyItsIdsAndMissingFilesLoadAsFailureQuietly)
{
    test::TempDataFolder folder;
    test::ConsoleCapture capture(true);
    DefaultAnalyticsManagerSaverAndLoader saver;
    const AnalyticsData record;
    EXPECT_FALSE(saver.SaveObject("AnalyticsData", "Other", record));
    // Starts as true so that the false below must come from the load.
    bool bSuccess = true;
    saver.LoadObject<AnalyticsData>("AnalyticsData", "AnalyticsData", nullptr, bSuccess);
    EXPECT_FALSE(bSuccess);
    EXPECT_EQ(capture.Count(engine::ELogType::Error), 0u);

    // A record file read as the store is another class: a failure, not a crash.
    ASSERT_TRUE(saver.SaveObject("AnalyticsData", "AnalyticsData", record));
    // The store was never saved in this test, so its folder has to be made before the record's
    // bytes can be written there.
    ASSERT_TRUE(engine::Files::CreateDirectories(folder / "MeasureSetStorage/MeasureSetStore"));
    const auto bytes = engine::Files::ReadAllBytes(folder / "Analytics/analyticsData.dat");
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(engine::Files::WriteAllBytes(folder / "MeasureSetStorage/MeasureSetStore/MeasureSetStore.ser", *bytes));
    saver.LoadObject<MeasureSetStore>("AnalyticsManager", "MeasureSetStore", nullptr, bSuccess);
    EXPECT_FALSE(bSuccess);
}
} // namespace
