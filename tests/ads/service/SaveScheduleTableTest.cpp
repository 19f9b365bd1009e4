/*
 * Runs the advert manager's saved history through the shared save-schedule check, once for each
 * table row. The fixture starts the engine and initialises a manager on a root object. The test
 * then wraps the manager, the runner and the history file in a probe of small functions, and the
 * check works through these alone. The row carries the expected schedule, the probe the means to
 * provoke and observe it.
 */
#include "ads/app/QuellmoorAdManager.h"
#include "ads/service/DefaultAdManagerSaverAndLoader.h"
#include "core/services/ServiceInitSettings.h"
#include "engine/io/Files.h"
#include "engine/object/GameObject.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/SaveScheduleCheck.h"
#include "support/TempDataFolder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace
{
using Brisko::Services::Ads::DefaultAdManagerSaverAndLoader;
using Brisko::Toolbox::DeviceStorage::ESaveClock;
using Brisko::Toolbox::DeviceStorage::SaveSchedule;
using Quellmoor::Services::Ads::QuellmoorAdManager;

// The advert history: written in the frame after a change, neither on pause nor at quit.
const test::SaveScheduleRow kRows[] = {
    {"advert history", ESaveClock::RealTime, 0.0f, false, false},
};

class AdSaveScheduleTable : public test::EngineFixture, public ::testing::WithParamInterface<test::SaveScheduleRow>
{
protected:
    void SetUp() override
    {
        m_manager = &engine::GameObject::Create("Root").AddComponent<QuellmoorAdManager>();
        Step();
        m_manager->Init(Brisko::Services::ServicesFoundation::ServiceInitSettings::NewFromEngineResourcesDir(),
                        std::make_shared<Quellmoor::Services::Ads::QuellmoorAdRuleManagerWrapper>(), false, true);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the schedule is not
        // checked against a manager that did not start.
        ASSERT_TRUE(m_manager->IsInitialised());
    }

    test::TempDataFolder m_data;
    test::ConsoleCapture m_console{true};
    // Borrowed: the component belongs to the Root object, so the fixture must not delete it.
    QuellmoorAdManager* m_manager = nullptr;
};

// The advert manager's saved history: next frame, pause, quit and the retry of a failed write on its
// clock with the back-off. A file where the history's folder belongs makes its writes fail.
TEST_P(AdSaveScheduleTable, SavesOnItsScheduleAndRetriesAFailedWrite)
{
    const std::string file = DefaultAdManagerSaverAndLoader::GetFilePathForAdManagerSaveData();
    const std::string folder = std::filesystem::path(file).parent_path().string();
    // Designated initialisers have to follow the order in which SaveOwnerProbe declares its
    // members.
    test::SaveOwnerProbe probe{
        .m_step = [this] { Step(); },
        .m_bSaved = [file] { return engine::Files::Exists(file); },
        .m_forget = [file] { std::filesystem::remove(file); },
        .m_change = [this] { m_manager->SetDirty(); },
        .m_blockWrites = test::FolderBlocker(folder),
        .m_schedule = [this]() -> const SaveSchedule& { return m_manager->GetSaveSchedule(); },
        .m_pause = [this] { m_runner.Pause(); },
        .m_resume = [this] { m_runner.Resume(); },
        .m_quit = [this] { m_runner.Quit(); },
    };
    test::SaveScheduleCheck(GetParam(), probe).All();
}

INSTANTIATE_TEST_SUITE_P(Owners, AdSaveScheduleTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<test::SaveScheduleRow>& i_info)
                         {
                             // GoogleTest allows no spaces in a parameter's name, so "advert
                             // history" becomes "adverthistory".
                             std::string name = i_info.param.m_owner;
                             std::erase(name, ' ');
                             return name;
                         });
} // namespace
