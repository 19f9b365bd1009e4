/*
 * Checks that the terms manager asks for acceptance when the version in the terms file is newer
 * than the one the player accepted, and that an acceptance survives a restart. Launch builds the
 * save system before the manager, as the manager reads the saved record. A restart is played by a
 * new headless runner over the same folders. The last test goes through the popup scene instead,
 * following its buttons to the manager, the opened addresses and the analytics events.
 */
#include "shell/tos/TOSManager.h"

#include "../TempResourcesFolder.h"
#include "analytics/service/AnalyticsManager.h"
#include "engine/device/Application.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "shell/analytics/AnalyticsWrapper.h"
#include "shell/save/SaveGameSystem.h"
#include "shell/tos/UITOSPopup.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
using Quellmoor::Analytics::AnalyticsWrapper;
using Quellmoor::Features::SaveSystem::SaveGameSystem;
using Quellmoor::Features::TOS::TOSManager;
using Quellmoor::Features::TOS::TOSManagerData;
using Quellmoor::Features::TOS::UITOSPopup;

std::string TermsFile(int i_version)
{
    return "<TOSStructure><TOSVersion>" + std::to_string(i_version) + "</TOSVersion></TOSStructure>";
}

// Takes the place of the analytics service and keeps only the event names, in sending order, so a
// test can compare the whole sequence.
class EventNames : public Brisko::Services::Analytics::AnalyticsManager
{
    ENGINE_COMPONENT(EventNames, "Test.EventNames")

public:
    void SendEvent(std::shared_ptr<Brisko::Services::Analytics::AnalyticEvent> i_event) override
    {
        m_names.push_back(i_event->GetName());
    }
    std::vector<std::string> m_names;
};

class TOSManagerTest : public test::EngineFixture
{
protected:
    TOSManagerTest()
    {
        // Written in the constructor so that both files are there before a test launches the
        // manager; a test may then replace or remove them.
        m_resources.Write("TOSData.bytes", TermsFile(1));
        m_resources.Write("AnalyticsEventStructure.xml",
                          R"(<AnalyticsEventStructure><EventData><Event Name="terms_shown"/><Event Name="terms_viewed"/>
                             <Event Name="terms_responded"/></EventData></AnalyticsEventStructure>)");
    }
    ~TOSManagerTest() override
    {
        // The catalogue and the opened addresses are reached through static calls, not held by the
        // fixture, so they are cleared here lest they show up in the next test.
        AnalyticsWrapper::ClearCatalogue();
        engine::Application::ClearOpenedUrls();
    }

    // The app as it starts: its save system loaded, then the terms manager.
    static TOSManager& Launch(bool i_bWithSaveFile = true)
    {
        if (i_bWithSaveFile)
        {
            // The save system must be initialised before the manager, or the manager would find no
            // record to read an earlier acceptance from.
            engine::GameObject::Create("Save").AddComponent<SaveGameSystem>().Init();
        }
        auto& manager = engine::GameObject::Create("TOS").AddComponent<TOSManager>();
        EXPECT_TRUE(manager.Init());
        return manager;
    }

    // Fixture members outlive the runners made inside a test body, so the files in both folders
    // carry over from one run to the next.
    test::TempDataFolder m_folder;
    shell_test::TempResourcesFolder m_resources;
    test::ConsoleCapture m_console{true};
};

TEST_F(TOSManagerTest, AcceptanceIsSavedSoOnlyANewVersionAsksAgainAfterARestart)
{
    {
        // Leaving the block destroys this runner, which stands for closing the app; the next block
        // starts with new objects and has only the files to go by.
        engine::backend::HeadlessRunner run;
        TOSManager& manager = Launch();
        EXPECT_TRUE(manager.IsInitialised());
        EXPECT_EQ(manager.GetTOSVersion(), 1u);
        EXPECT_TRUE(manager.DoWeRequireTOSAcceptance()) << "a new player has accepted version 0";
        manager.OnUserAcceptedTOS();
        EXPECT_FALSE(manager.DoWeRequireTOSAcceptance());
        run.Step();
        const auto* record = SaveGameSystem::Get()->GetSaveData();
        ASSERT_TRUE(record->SaveElementExists("TOS/TOSManagerData"));
        EXPECT_EQ(record->GetSaveElement<TOSManagerData>("TOS/TOSManagerData").VersionNumber(), 1u);
        EXPECT_FALSE(record->IsDirty()) << "written to disk at once";
    }
    {
        engine::backend::HeadlessRunner restart;
        EXPECT_FALSE(Launch().DoWeRequireTOSAcceptance());
    }
    // The accepted version is still 1, so raising the file to 2 makes the manager ask again.
    m_resources.Write("TOSData.bytes", TermsFile(2));
    {
        engine::backend::HeadlessRunner newTerms;
        TOSManager& manager = Launch();
        EXPECT_TRUE(manager.DoWeRequireTOSAcceptance());
        manager.OnUserAcceptedTOS();
        // Pauses with no step after the acceptance, so the pause itself has to get it saved.
        newTerms.Pause();
    }
    engine::backend::HeadlessRunner again;
    EXPECT_FALSE(Launch().DoWeRequireTOSAcceptance()) << "an acceptance just before pausing is kept";
}

TEST_F(TOSManagerTest, AMissingOrIncompleteTermsFileCountsAsVersionOne)
{
    m_resources.Remove("TOSData.bytes");
    // Each launch makes a new manager that reads the file again: no file gives 1, a file without a
    // version gives 1, and the last one gives 3, so the fallback does not stick.
    EXPECT_EQ(Launch().GetTOSVersion(), 1u);
    m_resources.Write("TOSData.bytes", "<TOSStructure/>");
    EXPECT_EQ(Launch().GetTOSVersion(), 1u);
    m_resources.Write("TOSData.bytes", TermsFile(3));
    EXPECT_EQ(Launch().GetTOSVersion(), 3u);
}

TEST_F(TOSManagerTest, WithoutAnAppSaveFileTheAcceptanceIsKeptInMemoryUntilOneIsThere)
{
    TOSManager& manager = Launch(false);
    EXPECT_TRUE(manager.DoWeRequireTOSAcceptance());
    manager.OnUserAcceptedTOS();
    Step();
    // Saving reports failure because there is no record to write to, while loading reports success
    // and leaves the version in memory alone.
    EXPECT_FALSE(manager.SaveTOSData());
    EXPECT_TRUE(manager.LoadTOSData());
    EXPECT_FALSE(manager.DoWeRequireTOSAcceptance()) << "a reload without a record keeps the acceptance";

    auto& save = engine::GameObject::Create("Save").AddComponent<SaveGameSystem>();
    save.Init();
    // Nobody calls SaveTOSData again: the manager writes the pending acceptance by itself once a
    // save system is there.
    Step();
    EXPECT_TRUE(save.GetSaveData()->SaveElementExists("TOS/TOSManagerData"));
}

TEST_F(TOSManagerTest, ThePopupSceneSendsItsEventsAndAcceptsTheTerms)
{
    auto& analytics = engine::GameObject::Create("Analytics");
    auto& names = analytics.AddComponent<EventNames>();
    // The object is inactive while the wrapper is added, so that m_analyticsMang is assigned
    // before the wrapper becomes active.
    analytics.SetActive(false);
    analytics.AddComponent<AnalyticsWrapper>().m_analyticsMang = &names;
    analytics.SetActive(true);
    TOSManager& manager = Launch();
    UITOSPopup::RegisterScene();

    UITOSPopup::ShowPopup();
    // The scene is not there as soon as ShowPopup returns; the frames give it time to load, and
    // those after the accept button give it time to unload.
    StepFrames(3);
    ASSERT_TRUE(engine::SceneManager::GetSceneByName("TOS").isLoaded());
    auto popups = engine::FindObjectsOfType<UITOSPopup>();
    ASSERT_EQ(popups.size(), 1u);
    UITOSPopup& popup = *popups[0];
    EXPECT_TRUE(popup.m_animator->IsTriggerSet("OpenInstant"));

    popup.m_privacyUrl = "http://example.com/privacy";
    popup.OnPrivacyButtonClicked();
    popup.m_privacyUrl = "";
    popup.OnPrivacyButtonClicked();
    EXPECT_TRUE(engine::Application::OpenedUrls().empty()) << "only https addresses are opened";
    popup.m_privacyUrl = "https://example.com/privacy";
    popup.OnPrivacyButtonClicked();
    EXPECT_EQ(engine::Application::OpenedUrls(), std::vector<std::string>{"https://example.com/privacy"});

    popup.OnAcceptButtonClicked();
    EXPECT_FALSE(manager.DoWeRequireTOSAcceptance());
    StepFrames(3);
    EXPECT_FALSE(engine::SceneManager::GetSceneByName("TOS").isLoaded());
    // Three clicks on the privacy button give three terms_viewed events although one address was
    // opened: the event is sent even when the address is refused.
    EXPECT_EQ(names.m_names, (std::vector<std::string>{"terms_shown", "terms_viewed", "terms_viewed", "terms_viewed",
                                                       "terms_responded"}));
}

} // namespace
