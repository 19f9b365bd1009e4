// The app's road headless on a fresh data folder: splash, terms, main scenes, and a restart.
#include "analytics/catalogue/QuellmoorAnalyticsManager.h"
#include "engine/backend/HeadlessRunner.h"
#include "engine/io/Files.h"
#include "engine/json/Json.h"
#include "engine/kits/firebase/FirebaseAnalyticsKit.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/board/ElementManager.h"
#include "game/core/GameManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/sim/SimplePlayer.h"
#include "shell/app/AppRunner.h"
#include "shell/app/AppScenes.h"
#include "shell/app/GlobalManager.h"
#include "shell/app/NetworkSettings.h"
#include "shell/performance/PerformanceManager.h"
#include "support/ConsoleCapture.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <sstream>

namespace
{
// The upper limit for a wait: 1800 frames, or thirty seconds at sixty frames a second.
constexpr int kRoadFrames = 60 * 30;

std::vector<std::string> OpenScenes()
{
    return AppRunner::Report().m_openScenes;
}

bool CoreStarted()
{
    // The null check comes first because this is polled from the splash scene on, before a game
    // manager need exist.
    return GameManager::Instance() != nullptr && GameManager::Instance()->IsInitialised();
}

// The kit's events as "name" or "name:session_state", in order.
std::vector<std::string> KitEvents()
{
    std::vector<std::string> events;
    // A file that cannot be read counts as empty text, so the result is an empty list and the
    // order check fails with a readable message.
    std::istringstream lines(
        engine::Files::ReadAllText(engine::kits::firebase::LocalFirebaseAnalyticsKit::FilePath()).value_or(""));
    for (std::string line; std::getline(lines, line);)
    {
        // Each line is parsed on its own, so a line that is not JSON, or is of another kind, is
        // skipped without losing the rest.
        const std::optional<nlohmann::json> parsed = engine::json::Parse(line);
        if (!parsed || engine::json::GetString(*parsed, "kind", "") != "event")
        {
            continue;
        }
        std::string entry = engine::json::GetString(*parsed, "name", "");
        if (const nlohmann::json* params = engine::json::Find(*parsed, "params"); params != nullptr)
        {
            const std::string state = engine::json::GetString(*params, "session_state", "");
            // The name "session_start" with state "started" becomes "session_start:started";
            // without a state the bare name is kept.
            entry += state.empty() ? "" : ":" + state;
        }
        events.push_back(entry);
    }
    return events;
}

// Whether the wanted entries appear in this order (others may lie between).
bool InOrder(const std::vector<std::string>& i_all, const std::vector<std::string>& i_wanted)
{
    // Index of the wanted entry still being looked for. With a, x, b against a, b it goes 0, 1, 1,
    // 2 and the answer is true. Nothing wanted is true as well.
    std::size_t next = 0;
    for (const std::string& entry : i_all)
    {
        if (next < i_wanted.size() && entry == i_wanted[next])
        {
            ++next;
        }
    }
    return next == i_wanted.size();
}

// What a restart has to bring back: the element type of every tile, and the wallet as text.
struct BoardState
{
    std::vector<int> m_cells;
    std::string m_sWallet;
    bool operator==(const BoardState&) const = default;
};

BoardState Board()
{
    BoardState state;
    // The managers are dereferenced unchecked, so call this only once CoreStarted has returned
    // true.
    const ElementManager& elements = *ElementManager::Instance();
    for (int line = 0; line < ElementManager::MAX_PER_LINE; ++line)
    {
        for (int row = 0; row < ElementManager::MAX_PER_ROW; ++row)
        {
            state.m_cells.push_back(elements.GetElementTypeAtTile(LineRow(line, row)));
        }
    }
    state.m_sWallet = PlayerProfile::Instance()->Wallet().FormatToString();
    return state;
}

class AppRoadTest : public ::testing::Test
{
protected:
    test::TempDataFolder m_folder;
    test::ConsoleCapture m_console{true};
    // The override is static and outlasts the fixture, so the destructor has to clear it for later
    // tests.
    AppRoadTest() { NetworkEndpoints::SetOverride(NetworkEndpoints::Unreachable()); }
    ~AppRoadTest() override { NetworkEndpoints::SetOverride(std::nullopt); }
};

TEST_F(AppRoadTest, AFreshFolderPassesTheTermsAndARestartGoesStraightToTheRestoredBoard)
{
    // Declared outside the inner block because it must outlive the first runner, which is
    // destroyed at the end of that block before the second one starts. The data folder stays the
    // same for both runs.
    BoardState played;
    {
        engine::backend::HeadlessRunner runner;
        AppScenes::Register();
        ASSERT_TRUE(runner.OpenScene("SplashScene"));
        ASSERT_TRUE(runner.StepUntil([] { return AppScenes::TermsAcceptButton() != nullptr; }, kRoadFrames));
        EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"TOSScene"}));
        EXPECT_NE(Quellmoor::Global::GlobalManager::Instance(), nullptr) << "the root object is kept";
        // The app's analytics manager is the live one; no generic one was made before it.
        ASSERT_NE(Quellmoor::Services::Analytics::QuellmoorAnalyticsManager::Get(), nullptr);
        EXPECT_EQ(Brisko::Services::Analytics::AnalyticsManager::FindExisting(),
                  Quellmoor::Services::Analytics::QuellmoorAnalyticsManager::Get());
        EXPECT_EQ(engine::GameObject::Find("Singleton AnalyticsManager"), nullptr);
        EXPECT_FALSE(PlayerProfile::Instance()->GDPRConsent());

        // The tap goes to the button's place on the screen, so the accept button must be reachable
        // by real input and not merely exist.
        runner.Tap(*engine::RectTransformUtility::ScreenCentre(
            *AppScenes::TermsAcceptButton()->GetComponent<engine::RectTransform>()));
        // Ten frames are enough here, against the 1800 allowed for reaching the terms.
        ASSERT_TRUE(runner.StepUntil(CoreStarted, 10));
        EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"CoreMaster", "MetaMaster"}));
        EXPECT_TRUE(PlayerProfile::Instance()->GDPRConsent());
        EXPECT_NE(Quellmoor::Features::PerformanceMonitoring::PerformanceManager::Get(), nullptr)
            << "the frame-rate test is placed";

        // The tutorial's first part, played as its fingers ask, leaves dishes and a little gold to restore.
        SimplePlayer player(runner, engine::backend::HeadlessRunner::kDefaultFrame);
        // At most 200 turns of 30 frames, 6000 in all, so a stuck tutorial ends in the failed
        // assertion below and not in an endless loop.
        for (int turn = 0; turn < 200 && !PlayerProfile::Instance()->FTUEFirstCompleted(); ++turn)
        {
            player.Play(30); // half a second
        }
        ASSERT_TRUE(PlayerProfile::Instance()->FTUEFirstCompleted());
        runner.StepSeconds(5.0f);
        // No frame is stepped between this snapshot and Quit, so it is the state the second run
        // must show.
        played = Board();
        runner.Quit();
    }
    EXPECT_TRUE(InOrder(KitEvents(), {"client_device", "session_start:started", "tos_shown", "tos_responded"}))
        << ::testing::PrintToString(KitEvents());
    // At least one tile must hold an element of type 0 or higher; otherwise the later comparison
    // could pass with two bare boards.
    EXPECT_NE(std::count_if(played.m_cells.begin(), played.m_cells.end(), [](int i_cell) { return i_cell >= 0; }), 0);

    engine::backend::HeadlessRunner runner;
    std::vector<std::string> loaded;
    // Subscribed before the first scene is opened, so that SplashScene is in the list. The
    // subscription is declared after the vector and is therefore destroyed before it.
    const engine::Subscription loads = engine::SceneManager::sceneLoaded().Subscribe(
        [&loaded](engine::Scene i_scene, engine::LoadSceneMode) { loaded.push_back(i_scene.name()); });
    AppScenes::Register();
    ASSERT_TRUE(runner.OpenScene("SplashScene"));
    ASSERT_TRUE(runner.StepUntil(CoreStarted, kRoadFrames));
    // TOSScene is missing from this list because the consent given in the first run was kept.
    EXPECT_EQ(loaded, (std::vector<std::string>{"SplashScene", "CoreMaster", "MetaMaster"}));
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"CoreMaster", "MetaMaster"}));
    // Cells and wallet are compared apart, so a failure tells which of them was not restored.
    EXPECT_EQ(Board().m_cells, played.m_cells);
    EXPECT_EQ(Board().m_sWallet, played.m_sWallet);
    runner.Quit();
}
} // namespace
