/*
 * Checks how the analytics and attribution managers write their save records, with one table row
 * for each manager. A row pairs the expected schedule with callbacks that name the file, make a
 * change and fetch the live schedule. The fixture builds both managers on one root object, and the
 * test joins row and fixture into a probe that SaveScheduleCheck drives. SetUp has to run before a
 * callback that takes Owners, because it fills the pointers those callbacks dereference.
 */
#include "analytics/attribution/AppAttributionManager.h"
#include "analytics/attribution/DefaultAppAttributionManagerSaverAndLoader.h"
#include "analytics/service/AnalyticsManager.h"
#include "analytics/service/DefaultAnalyticsManagerSaverAndLoader.h"
#include "engine/io/Files.h"
#include "engine/object/GameObject.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SaveScheduleCheck.h"
#include "tests/support/TempDataFolder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace
{
using Brisko::Services::Analytics::AnalyticsManager;
using Brisko::Services::Analytics::AnalyticsStorage::DefaultAnalyticsManagerSaverAndLoader;
using Brisko::Services::AppAttribution::AppAttributionManager;
using Brisko::Services::AppAttribution::DefaultAppAttributionManagerSaverAndLoader;
using Brisko::Toolbox::DeviceStorage::ESaveClock;
using Brisko::Toolbox::DeviceStorage::SaveSchedule;

struct Owners
{
    AnalyticsManager* m_analytics;
    AppAttributionManager* m_attribution;
};

// The callbacks receive Owners instead of capturing a manager, because the table is static and
// exists before any fixture does.
struct ServiceSaveRow
{
    test::SaveScheduleRow m_row;
    // Called in the test body, when the fixture's temporary data folder already exists, not while
    // the static table is built.
    std::function<std::string()> m_file;
    std::function<void(Owners&)> m_change;
    std::function<const SaveSchedule&(Owners&)> m_schedule;
};

// GoogleTest finds this overload through argument-dependent lookup and uses it to print the row in
// failure messages.
std::ostream& operator<<(std::ostream& o_stream, const ServiceSaveRow& i_row)
{
    return o_stream << i_row.m_row;
}

const ServiceSaveRow kRows[] = {
    {{"analytics", ESaveClock::UnscaledTime, AnalyticsManager::SAVE_TIMER_DEFAULT_TICK_IN_SECONDS, true, true},
     &DefaultAnalyticsManagerSaverAndLoader::AnalyticsDataPath,
     // Written every interval whether or not anything changed.
     [](Owners&) {},
     [](Owners& i_owners) -> const SaveSchedule& { return i_owners.m_analytics->GetSaveSchedule(); }},
    {{"attribution", ESaveClock::UnscaledTime, 0.0f, true, true},
     &DefaultAppAttributionManagerSaverAndLoader::GetFilePathForAppAttributionManagerSaveData,
     [](Owners& io_owners) { io_owners.m_attribution->MarkMilestoneAsReported("Day1"); },
     [](Owners& i_owners) -> const SaveSchedule& { return i_owners.m_attribution->GetSaveSchedule(); }},
};

class ServiceSaveScheduleTable : public test::EngineFixture, public ::testing::WithParamInterface<ServiceSaveRow>
{
protected:
    // Both saver flags are set before the first frame, in which the analytics manager initialises;
    // the attribution manager gets an explicit Init afterwards. A failed assertion here keeps the
    // test body from running.
    void SetUp() override
    {
        engine::GameObject& root = engine::GameObject::Create("Root");
        m_owners.m_analytics = &root.AddComponent<AnalyticsManager>();
        m_owners.m_analytics->m_bUseDefaultSaverAndLoader = true;
        m_owners.m_attribution = &root.AddComponent<AppAttributionManager>();
        m_owners.m_attribution->m_bUseDefaultSaverAndLoader = true;
        Step();
        m_owners.m_attribution->Init(nullptr, false);
        ASSERT_TRUE(m_owners.m_analytics->IsInitialised());
    }

    test::TempDataFolder m_folder;
    test::ConsoleCapture m_console{true};
    Owners m_owners{};
};

// Each service's saved record: its interval (or next frame), pause, quit and the retry of a failed
// write on its clock with the back-off. A file where the record's folder belongs makes its writes fail.
TEST_P(ServiceSaveScheduleTable, SavesOnItsScheduleAndRetriesAFailedWrite)
{
    const ServiceSaveRow& row = GetParam();
    const std::string file = row.m_file();
    const std::string folder = std::filesystem::path(file).parent_path().string();
    // File and folder are captured by value, the row by reference, which holds because the
    // parameter outlives the test body. Removing an absent file is no error, so m_forget may run
    // before anything was saved.
    test::SaveOwnerProbe probe{
        .m_step = [this] { Step(); },
        .m_bSaved = [file] { return engine::Files::Exists(file); },
        .m_forget = [file] { std::filesystem::remove(file); },
        .m_change = [this, &row] { row.m_change(m_owners); },
        .m_blockWrites = test::FolderBlocker(folder),
        .m_schedule = [this, &row]() -> const SaveSchedule& { return row.m_schedule(m_owners); },
        .m_pause = [this] { m_runner.Pause(); },
        .m_resume = [this] { m_runner.Resume(); },
        .m_quit = [this] { m_runner.Quit(); },
    };
    test::SaveScheduleCheck(row.m_row, probe).All();
}

// The owner text becomes the test name's suffix, such as "/analytics", so it must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Owners, ServiceSaveScheduleTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<ServiceSaveRow>& i_info)
                         { return std::string(i_info.param.m_row.m_owner); });
} // namespace
