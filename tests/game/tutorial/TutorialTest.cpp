/*
 * Drives the tutorial from its first message to its own removal with simulated touches on a
 * CoreWorld, and checks panels, board, analytics and saved profile on the way. Follow performs the
 * input that the current step asks for, and PlayUntil repeats it until a wanted step is reached,
 * so a test can begin in the middle of the script. The step is read from the FTUEManager
 * singleton, which turns null when the tutorial ends, so code that may run past that point looks
 * the instance up again. Worlds built over the same data folder share saved progress, which the
 * restart test relies on and the others avoid with a folder of their own.
 */
#include "../core/CoreWorld.h"
#include "engine/ui/Widgets.h"
#include "game/board/ElementScript.h"
#include "game/economy/SaveManager.h"
#include "game/popups/UnlockPopupController.h"
#include "game/presentation/UiLayout.h"
#include "game/store/StoreAssetScript.h"
#include "game/tutorial/FTUEManager.h"
#include "support/ConsoleCapture.h"
#include "support/TempDataFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using FTUEState = FTUEManager::FTUEState;
using test::CoreWorld;

// The script drags the dish on kSecond onto kFirst, so after the merge kFirst holds a dish of
// level 1 and kSecond is free.
constexpr LineRow kFirst{2, 2};
constexpr LineRow kSecond{2, 1};
// Turns seconds into a number of frames: the default of 3 seconds in Until becomes a limit of 180.
constexpr int kFramesPerSecond = 60;

// Neither tutorial part is done. The restart test passes these same settings to a later world and
// still finds the first part complete, so progress saved in the folder takes precedence over them.
test::CoreWorldSettings NewPlayer()
{
    test::CoreWorldSettings settings;
    settings.m_bFirstPartDone = false;
    settings.m_bStorePartDone = false;
    return settings;
}

// Dereferences the singleton without a check, so it may be called only while the tutorial exists.
// InStep and Follow test for null and also work after its end.
FTUEManager& Tutorial()
{
    return *FTUEManager::Instance();
}

// Returns whether the predicate came true within the limit. Short limits are part of what a test
// checks: 0.1 seconds allows just 6 frames, so the step has to change almost at once and not after
// some delay.
bool Until(CoreWorld& io_world, const std::function<bool()>& i_predicate, float i_fSeconds = 3.0f)
{
    return io_world.Runner().StepUntil(i_predicate, static_cast<int>(i_fSeconds * kFramesPerSecond));
}

// Answers false once the tutorial is gone, so it can be polled across the tutorial's end.
bool InStep(FTUEState i_state)
{
    const FTUEManager* tutorial = FTUEManager::Instance();
    return tutorial != nullptr && tutorial->State() == i_state;
}

// Level 0 is a real dish, the lowest one; a cell without a dish answers ElementManager::kFree
// instead.
int LevelAt(const CoreWorld& i_world, LineRow i_cell)
{
    return i_world.Elements().GetElementTypeAtTile(i_cell);
}

// False means either an uncovered dish or no dish at all, so a caller that must tell the two apart
// also asks LevelAt.
bool IsCovered(const CoreWorld& i_world, LineRow i_cell)
{
    const ElementScript* dish = i_world.Elements().GetElementScriptAt(i_cell);
    return dish != nullptr && dish->IsCovered();
}

engine::GameObject& SpawnerButton(const CoreWorld& i_world)
{
    return i_world.Spawner().gameObject();
}

// Reached through the tutorial, so this too needs a living instance.
engine::GameObject& StoreOpener()
{
    return *Tutorial().StoreButton;
}

// A free tile away from the tutorial's cells.
LineRow FreeCell(const CoreWorld& i_world)
{
    // kSecond becomes free once the dishes have merged, so the list of empty cells alone is not
    // enough to keep away from the script's cells.
    for (const LineRow cell : i_world.Elements().GetEmptySpace())
    {
        if (!(cell == kFirst) && !(cell == kSecond))
        {
            return cell;
        }
    }
    // ADD_FAILURE marks the test as failed but lets it run on with a default cell, because the
    // fatal assertions of GoogleTest cannot be used in a function that returns a value.
    ADD_FAILURE() << "no free tile";
    return {};
}

BigNumber Gold(std::string_view i_amount)
{
    BigNumber gold;
    gold.CreateFromString(i_amount);
    return gold;
}

// The steps reported, as (name, step).
std::vector<std::pair<std::string, std::string>> Steps(const CoreWorld& i_world)
{
    std::vector<std::pair<std::string, std::string>> steps;
    // The two lists run in parallel: entry i of m_events is the name and entry i of m_sent holds
    // the values sent with it, hence the loop by index.
    for (std::size_t i = 0; i < i_world.m_analytics.m_events.size(); ++i)
    {
        if (i_world.m_analytics.m_events[i] == "EventId_FtueStep")
        {
            const auto& values = i_world.m_analytics.m_sent[i];
            steps.emplace_back(values.at("MeasureId_FTUE_NAME"), values.at("MeasureId_FTUE_STEP"));
        }
    }
    return steps;
}

// Does what the step's finger asks, once; false when the step asks nothing of the player.
bool Follow(CoreWorld& io_world)
{
    // Looked up on each call, because the input given by an earlier call may have ended the
    // tutorial.
    const FTUEManager* tutorial = FTUEManager::Instance();
    if (tutorial == nullptr)
    {
        return false;
    }
    switch (tutorial->State())
    {
    case FTUEState::Welcome:
        return io_world.TapUi(*tutorial->FTUENextButton);
    case FTUEState::FirstTap:
    case FTUEState::SecondTap:
    {
        const LineRow cell = tutorial->State() == FTUEState::FirstTap ? kFirst : kSecond;
        // The first step lasts about a second after its tap while PlayUntil calls ten times a
        // second, so without this guard the uncovered dish would be tapped again and again.
        if (IsCovered(io_world, cell))
        {
            io_world.Tap(cell);
        }
        return true;
    }
    case FTUEState::Merge:
        // This step needs two inputs, the drag and then the close of the popup that the merge
        // opens. An open popup is therefore dealt with before any drag is considered.
        if (auto* unlock = engine::FindObjectOfType<UnlockPopupController>(); unlock->Group->activeSelf())
        {
            return io_world.TapClose("NewFoodPopup");
        }
        // Level 0 and uncovered means that the second dish is ready and not yet merged. After the
        // merge the cell holds kFree, so the drag is not repeated while the popup is awaited.
        if (LevelAt(io_world, kSecond) == 0 && !IsCovered(io_world, kSecond))
        {
            io_world.Drag(kSecond, kFirst);
        }
        return true;
    case FTUEState::DishTap:
        return io_world.TapUi(SpawnerButton(io_world));
    case FTUEState::CompleteFirstPart:
        // Enough gold to start the store part, provided that the board has a free cell.
        io_world.Profile().AddGold(Gold("3000"));
        return true;
    case FTUEState::StoreOpen:
        return io_world.TapUi(StoreOpener());
    case FTUEState::StorePurchase:
        // The same call finds the only item of a one-item store, so the 1 stands for the item's
        // level and not for its place in the list.
        return io_world.Store().GetStoreAsset(1)->BuyButton->Press();
    default:
        io_world.Step();
        return true;
    }
}

// Follows the fingers until the tutorial is in the state (or gone, for Noof).
bool PlayUntil(CoreWorld& io_world, FTUEState i_state, float i_fSeconds = 30.0f)
{
    // A finished tutorial leaves no instance behind whose state could be compared, so Noof is
    // recognised by the null pointer.
    const auto reached = [i_state]
    { return i_state == FTUEState::Noof ? FTUEManager::Instance() == nullptr : InStep(i_state); };
    // One turn waits a tenth of a second, so 30 seconds allow 300 turns. The goal is tested before
    // each turn, which means that a step already reached receives no further input and is handed
    // to the test untouched.
    for (int turns = 0; turns < static_cast<int>(i_fSeconds * 10.0f) && !reached(); ++turns)
    {
        // The result is ignored: a button that cannot be tapped yet is simply tried again in the
        // next turn.
        Follow(io_world);
        io_world.StepSeconds(0.1f);
    }
    return reached();
}

// Counts lines, not matches, so a line that contains the text twice still adds one.
int Warnings(const test::ConsoleCapture& i_console, std::string_view i_text)
{
    int count = 0;
    for (const std::string& line : i_console.Lines(engine::ELogType::Warning))
    {
        count += line.find(i_text) != std::string::npos ? 1 : 0;
    }
    return count;
}

class TutorialTest : public ::testing::Test
{
protected:
    // Declared before the world on purpose. Members are built in order and destroyed in reverse,
    // so the folder exists before the world starts and until it has shut down.
    test::TempDataFolder m_folder;
    std::unique_ptr<CoreWorld> m_world = std::make_unique<CoreWorld>(NewPlayer());
};
} // namespace

// Gives each touch by hand instead of using PlayUntil, so that panels, fingers and cells can be
// checked on both sides of it.
TEST_F(TutorialTest, ANewPlayerIsLedThroughTheFirstPartByTouchesAndItIsSaved)
{
    CoreWorld& world = *m_world;
    FTUEManager& tutorial = Tutorial();
    EXPECT_FALSE(tutorial.TopGroup->activeSelf());
    EXPECT_FALSE(tutorial.BottomGroup->activeSelf());
    EXPECT_EQ(world.m_analytics.m_events.front(), "EventId_CoreStarted");
    const auto progression =
        std::find(world.m_analytics.m_events.begin(), world.m_analytics.m_events.end(), "EventId_PlayerProgression");
    // Fatal, because the position found is used as an index into m_sent right after, and end()
    // would lie past the last entry.
    ASSERT_NE(progression, world.m_analytics.m_events.end());
    const auto& progressionValues =
        world.m_analytics.m_sent[static_cast<std::size_t>(progression - world.m_analytics.m_events.begin())];
    EXPECT_EQ(progressionValues.at("MeasureId_PROGRESS_STEP_ORDER"), "1");

    ASSERT_TRUE(InStep(FTUEState::Welcome));
    EXPECT_EQ(tutorial.FTUEPanelText->text(), "Welcome Chef!\nLet's start making some food!");
    ASSERT_TRUE(world.TapUi(*tutorial.FTUENextButton));
    EXPECT_FALSE(tutorial.FTUENextButton->activeSelf());

    ASSERT_TRUE(Until(world, [] { return InStep(FTUEState::FirstTap); }));
    EXPECT_EQ(tutorial.FTUEPanelText->text(), "Tap to serve your dishes!");
    // The dish is already on the board when the step begins, at level 0 but covered; the tap only
    // uncovers it.
    EXPECT_EQ(LevelAt(world, kFirst), 0);
    EXPECT_TRUE(IsCovered(world, kFirst));
    EXPECT_TRUE(tutorial.FocusPanel[0]->activeSelf());
    EXPECT_TRUE(tutorial.FTUEFinger->activeSelf());
    world.Tap(kFirst);
    EXPECT_FALSE(IsCovered(world, kFirst));
    EXPECT_FALSE(tutorial.FTUEFinger->activeSelf());

    // The second dish comes a second after the first is uncovered.
    world.StepSeconds(0.9f);
    // Together with the next wait this brackets the delay: no change at 0.9 seconds after the tap,
    // and a change at the latest 12 frames later, at 1.1 seconds.
    EXPECT_TRUE(InStep(FTUEState::FirstTap));
    ASSERT_TRUE(Until(
        world, [] { return InStep(FTUEState::SecondTap); }, 0.2f));
    EXPECT_EQ(tutorial.FTUEPanelText->text(), "Now serve another one.");
    EXPECT_FALSE(tutorial.FocusPanel[0]->activeSelf());
    EXPECT_TRUE(IsCovered(world, kSecond));
    world.Tap(kSecond);

    ASSERT_TRUE(Until(world, [] { return InStep(FTUEState::Merge); }));
    EXPECT_EQ(tutorial.FTUEPanelText->text(), "Identical foods can be merged.");
    world.Drag(kSecond, kFirst);
    EXPECT_EQ(LevelAt(world, kFirst), 1);
    EXPECT_EQ(LevelAt(world, kSecond), ElementManager::kFree);
    EXPECT_FALSE(tutorial.FTUEPanel->activeSelf());
    // Only the close of the new-food popup that the merge brought up shows the spawner step.
    world.StepSeconds(2.0f);
    EXPECT_TRUE(InStep(FTUEState::Merge));
    ASSERT_TRUE(world.TapClose("NewFoodPopup"));

    ASSERT_TRUE(Until(world, [] { return InStep(FTUEState::DishTap); }));
    EXPECT_TRUE(tutorial.BottomGroup->activeSelf());
    EXPECT_FALSE(tutorial.StoreButton->activeSelf());
    EXPECT_EQ(tutorial.FTUEPanelText->text(), "Tap to speed up your dishes!");
    // The number of taps that one dish takes is left open. The loop stops at the first new dish,
    // so the count must be exactly one higher, and its limit of 20 turns a spawner that yields
    // nothing into a failure instead of an endless loop.
    const std::size_t before = world.Elements().GetElementAsArray().size();
    for (int taps = 0; taps < 20 && world.Elements().GetElementAsArray().size() == before; ++taps)
    {
        ASSERT_TRUE(world.TapUi(SpawnerButton(world)));
    }
    EXPECT_EQ(world.Elements().GetElementAsArray().size(), before + 1);

    ASSERT_TRUE(Until(
        world, [] { return InStep(FTUEState::CompleteFirstPart); }, 0.3f));
    EXPECT_TRUE(world.Profile().FTUEFirstCompleted());
    EXPECT_TRUE(tutorial.TopGroup->activeSelf());
    EXPECT_FALSE(tutorial.FTUEPanel->activeSelf());
    // Five steps that take an input are followed by an entry for the part as a whole, numbered on
    // in the same sequence.
    EXPECT_EQ(Steps(world), (std::vector<std::pair<std::string, std::string>>{{"Welcome", "1"},
                                                                              {"FirstTap", "2"},
                                                                              {"SecondTap", "3"},
                                                                              {"Merge", "4"},
                                                                              {"DishTap", "5"},
                                                                              {"InitialFTUE", "6"}}));
    // The step-6 upload follows the new-food popup's.
    EXPECT_EQ(world.m_neighbours.m_iUploads, 2);

    // Leaves time for the profile to be written. The world is still running when the file is read,
    // so this proves a save during play and not one made at shutdown.
    world.StepSeconds(5.0f);
    const auto saved =
        SaveManager::LoadData<PlayerProfile::ProfileData>(SaveManager::FilePath(SaveManager::PROFILE_BIN));
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->ftueFirstCompleted);
    // The two parts are stored as separate flags, which is what lets a restart resume between
    // them.
    EXPECT_FALSE(saved->ftueStoreCompleted);
}

// Lets PlayUntil handle the first part and then checks the second one by hand, from the gold
// through the purchase to the removal.
TEST_F(TutorialTest, WithThreeThousandGoldTheStorePartRunsAndTheTutorialRemovesItself)
{
    CoreWorld& world = *m_world;
    ASSERT_TRUE(PlayUntil(world, FTUEState::CompleteFirstPart));
    // This reference dangles once the purchase has ended the tutorial, so the checks after that
    // point go through world only.
    FTUEManager& tutorial = Tutorial();

    // A full board does not start the store part; the next gold with a free cell does.
    std::vector<LineRow> filled;
    // Fills cell after cell and remembers them in order, so that the last two can be emptied again
    // below.
    while (world.Elements().HasEmptySpace())
    {
        filled.push_back(world.Elements().GetEmptySpace().front());
        world.Place(filled.back(), 0, false);
    }
    world.Profile().AddGold(Gold("3000"));
    world.StepSeconds(0.5f);
    EXPECT_TRUE(InStep(FTUEState::CompleteFirstPart));
    // Two cells freed: one for the purchase, one to move a dish to at the end.
    for (int i = 0; i < 2; ++i)
    {
        // Emptying a cell by hand takes three calls: the object, the level and the pointer must go
        // together, or the board would still refer to a destroyed dish. The script has to be
        // fetched first, while the cell still leads to it.
        engine::Destroy(world.Elements().GetElementScriptAt(filled.back())->gameObject());
        world.Elements().SetElementTypeAtTile(ElementManager::kFree, filled.back());
        world.Elements().SetElementAtTile(nullptr, filled.back());
        filled.pop_back();
    }
    // A single coin is enough, since the 3000 are already in the wallet; adding gold is what makes
    // the tutorial test its conditions again.
    world.Profile().AddGold(Gold("1"));

    ASSERT_TRUE(Until(
        world, [] { return InStep(FTUEState::StoreOpen); }, 0.1f));
    EXPECT_TRUE(tutorial.StoreButton->activeSelf());
    EXPECT_EQ(tutorial.FTUEPanelText->text(), "Open the Store to purchase food.");
    ASSERT_TRUE(world.TapUi(StoreOpener()));
    ASSERT_TRUE(Until(
        world, [] { return InStep(FTUEState::StorePurchase); }, 0.1f));
    // The list stays locked during this step, and the buy below turns scrolling back on.
    EXPECT_FALSE(world.Store().ScrollArea->vertical());
    EXPECT_EQ(tutorial.FTUEPopupPanelText->text(), "Use your coins to purchase specific foods.");
    // The popup finger points at the second item's buy button.
    EXPECT_EQ(tutorial.FTUEPopupFinger->parent(),
              &world.Store().StoreContent->GetChild(1)->GetComponentInChildren<engine::Button>()->gameObject());

    // Taken just before the buy, so that uploads from the first part do not enter the comparison.
    const int uploads = world.m_neighbours.m_iUploads;
    ASSERT_TRUE(world.Store().GetStoreAsset(1)->BuyButton->Press());
    // No frame passes between the press and these checks, so the tutorial has to react within
    // Press() itself.
    EXPECT_TRUE(world.Store().ScrollArea->vertical());
    EXPECT_FALSE(tutorial.FTUEPopupPanel->activeSelf());
    // The purchase goes on as usual; the store closes by itself in the next step.
    EXPECT_EQ(world.Store().Purchases().at(1), 1u);
    ASSERT_TRUE(Until(
        world, [] { return FTUEManager::Instance() == nullptr; }, 0.1f));
    EXPECT_FALSE(world.Store().Group->activeSelf());
    EXPECT_TRUE(world.Profile().FTUEStoreCompleted());
    const auto steps = Steps(world);
    // Six entries come from the first part and three from the store part. The check is fatal
    // because begin() + 6 below needs at least six.
    ASSERT_EQ(steps.size(), 9u);
    EXPECT_EQ(
        std::vector(steps.begin() + 6, steps.end()),
        (std::vector<std::pair<std::string, std::string>>{{"StoreOpen", "7"}, {"Purchase", "8"}, {"StoreFTUE", "9"}}));
    // The store's close and the step-9 upload.
    EXPECT_EQ(world.m_neighbours.m_iUploads, uploads + 2);

    // Nothing is held any more.
    const LineRow free = FreeCell(world);
    // The merged dish of level 1 still lies on kFirst. StoreOpen and StorePurchase refuse this
    // kind of drag, so its arrival on the free cell shows that the hold ended with the tutorial.
    world.Drag(kFirst, free);
    EXPECT_EQ(LevelAt(world, free), 1);
}

// Runs three worlds over one folder: the first completes the opening part, the second resumes
// there and plays to the end, and the third starts with both parts done.
TEST_F(TutorialTest, ARestartAfterTheFirstPartResumesWaitingForTheGold)
{
    ASSERT_TRUE(PlayUntil(*m_world, FTUEState::CompleteFirstPart));
    // The old world has to go first. Assigning the new one directly would construct it while the
    // old one still lives, and both would share the singleton and the folder.
    m_world.reset();

    m_world = std::make_unique<CoreWorld>(NewPlayer());
    CoreWorld& world = *m_world;
    ASSERT_TRUE(InStep(FTUEState::CompleteFirstPart));
    EXPECT_TRUE(Tutorial().TopGroup->activeSelf());
    EXPECT_TRUE(Tutorial().BottomGroup->activeSelf());
    // The merged dish is back as well, so the board was restored along with the tutorial's
    // progress.
    EXPECT_EQ(LevelAt(world, kFirst), 1);
    // "InitialFTUE" is not sent again.
    EXPECT_TRUE(Steps(world).empty());
    world.Profile().AddGold(Gold("3000"));
    ASSERT_TRUE(Until(
        world, [] { return InStep(FTUEState::StoreOpen); }, 0.1f));

    // Both parts done: the tutorial removes itself a frame after the start.
    ASSERT_TRUE(PlayUntil(world, FTUEState::Noof));
    // The reference named world dies here, which is why the checks below use *m_world.
    m_world.reset();
    m_world = std::make_unique<CoreWorld>(NewPlayer());
    EXPECT_EQ(FTUEManager::Instance(), nullptr);
    EXPECT_TRUE(Steps(*m_world).empty());
}

// Works through a table of steps, each with an input it must not accept. The entries share one
// world and PlayUntil can only move forward, so they have to stay in the order of the tutorial,
// and a refused input must leave the game playable for the next entry.
TEST_F(TutorialTest, EachStepRefusesWhatItDoesNotAsk)
{
    CoreWorld& world = *m_world;
    // tapRefused compares this count before and after a tap. It is declared before the
    // subscription and so outlives the handler that refers to it.
    int taps = 0;
    const engine::Subscription tapped = TapButton::OnTap.Subscribe([&taps] { ++taps; });
    struct Refusal
    {
        FTUEState m_step;
        const char* m_sWhat;
        // Tries the input; answers whether it was refused.
        std::function<bool()> m_try;
    };
    // A move shows up as a changed level at either end. In the merge step both cells hold 0, and
    // an accepted drag would leave a 1 on the target and a free cell behind.
    const auto dragRefused = [&world](LineRow i_from, LineRow i_to)
    {
        const int from = LevelAt(world, i_from);
        const int to = LevelAt(world, i_to);
        world.Drag(i_from, i_to);
        world.Step();
        return LevelAt(world, i_from) == from && LevelAt(world, i_to) == to;
    };
    // One check serves both buttons: a spawner tap that got through would raise the count, and a
    // store tap would show the store's group.
    const auto tapRefused = [&world, &taps](engine::GameObject& io_button)
    {
        const int before = taps;
        world.TapUi(io_button);
        return taps == before && !world.Store().Group->activeSelf();
    };
    // The exact float comparison is intended, since a timer that stands still keeps its very
    // value. The wallet is compared too, so income during the two seconds would also be noticed.
    const auto standsStill = [&world]
    {
        const float timer = world.Spawner().Timer();
        const std::string wallet = world.Profile().Wallet().FormatToString();
        world.StepSeconds(2.0f);
        return world.Spawner().Timer() == timer && world.Profile().Wallet().FormatToString() == wallet;
    };
    // The lambdas capture by reference and run later in the loop, so free cells and buttons are
    // looked up when the step is reached and not while the table is built.
    const std::vector<Refusal> refusals{
        {FTUEState::Welcome, "the hidden spawner", [&] { return tapRefused(SpawnerButton(world)); }},
        {FTUEState::Welcome, "the hidden store button", [&] { return tapRefused(StoreOpener()); }},
        {FTUEState::SecondTap, "picking up the first dish", [&] { return dragRefused(kFirst, FreeCell(world)); }},
        {FTUEState::SecondTap, "production and the countdown", [&] { return standsStill(); }},
        {FTUEState::Merge, "picking up the first dish", [&] { return dragRefused(kFirst, kSecond); }},
        {FTUEState::Merge, "a drop on a free tile", [&] { return dragRefused(kSecond, FreeCell(world)); }},
        {FTUEState::DishTap, "the hidden store button", [&] { return tapRefused(StoreOpener()); }},
        {FTUEState::DishTap, "the countdown by itself",
         [&]
         {
             // Compares the timer alone, unlike standsStill, so this entry says nothing about
             // income during the step.
             const float timer = world.Spawner().Timer();
             world.StepSeconds(2.0f);
             return world.Spawner().Timer() == timer;
         }},
        {FTUEState::StoreOpen, "moving a dish", [&] { return dragRefused(kFirst, FreeCell(world)); }},
        {FTUEState::StoreOpen, "the countdown by itself",
         [&]
         {
             const float timer = world.Spawner().Timer();
             world.StepSeconds(2.0f);
             return world.Spawner().Timer() == timer;
         }},
        {FTUEState::StorePurchase, "the store's close button",
         [&]
         {
             // Pressed through the component instead of a touch, so the refusal cannot come merely
             // from something that covers the button.
             world.Store().Group->FindChild("CloseButton")->GetComponent<engine::Button>()->Press();
             world.Step();
             return world.Store().Group->activeSelf();
         }},
        {FTUEState::StorePurchase, "a dish biography",
         [&]
         {
             world.Store().GetStoreAsset(1)->BioButtonPressed();
             return world.m_neighbours.m_bios.empty();
         }},
        {FTUEState::StorePurchase, "moving a dish", [&] { return dragRefused(kFirst, FreeCell(world)); }},
    };
    for (const Refusal& refusal : refusals)
    {
        SCOPED_TRACE(refusal.m_sWhat);
        // Consecutive entries for the same step find it already reached, and PlayUntil then sends
        // no input between them. A missed step is fatal, as the later entries build on it.
        ASSERT_TRUE(PlayUntil(world, refusal.m_step)) << static_cast<int>(refusal.m_step);
        // Without this check the refused drag could be due to the cover and would prove nothing
        // about the step.
        if (refusal.m_step == FTUEState::SecondTap)
        {
            // The first dish is uncovered and cannot be picked up yet.
            ASSERT_FALSE(IsCovered(world, kFirst));
        }
        EXPECT_TRUE(refusal.m_try()) << static_cast<int>(refusal.m_step);
    }
}

// Destroys the tutorial in two steps that hold different subscriptions of their own, then raises
// the events to show that no handler is left.
TEST(Tutorial, ATutorialDestroyedMidStepLeavesNoHandlerBehind)
{
    for (const FTUEState step : {FTUEState::Merge, FTUEState::StorePurchase})
    {
        SCOPED_TRACE(static_cast<int>(step));
        // A fresh folder for each turn, or the second world would resume from the progress of the
        // first.
        test::TempDataFolder folder;
        CoreWorld world(NewPlayer());
        ASSERT_TRUE(PlayUntil(world, step));
        // Other objects may listen to the same events, so the counts are compared with those from
        // before the destruction and not with zero.
        const std::size_t merged = ElementScript::OnElementMerged.Count();
        const std::size_t unlockClosed = UnlockPopupController::OnUnlockPopupClose.Count();
        const std::size_t buys = StoreAssetScript::OnBuyPressed.Count();
        // The frame after this call lets the destruction take place before the instance and the
        // counts are read.
        engine::Destroy(Tutorial().gameObject());
        world.Step();
        ASSERT_EQ(FTUEManager::Instance(), nullptr);
        // The step's own subscriptions went with it: merge and popup close, or the buy.
        if (step == FTUEState::Merge)
        {
            // Exactly one less: the tutorial's handler is gone and those of other listeners
            // remain.
            EXPECT_EQ(ElementScript::OnElementMerged.Count(), merged - 1);
            EXPECT_EQ(UnlockPopupController::OnUnlockPopupClose.Count(), unlockClosed - 1);
        }
        else
        {
            EXPECT_EQ(StoreAssetScript::OnBuyPressed.Count(), buys - 1);
        }
        // Raised afterwards, the events reach nothing of it (AddressSanitizer would see a freed handler).
        ElementScript::OnElementRevealed.Raise();
        // Events of other steps are raised too, which reaches subscriptions that the counts above
        // do not cover.
        ElementScript::OnElementMerged.Raise(1);
        UnlockPopupController::OnUnlockPopupClose.Raise();
        ElementManager::OnElementCreated.Raise();
        TapButton::OnTap.Raise();
        PlayerProfile::OnGoldAdded.Raise();
        StoreManager::OnStoreOpen.Raise();
        StoreAssetScript::OnBuyPressed.Raise(1);
        GameManager::OnGameInitialised.Raise();
        world.Step();
        EXPECT_EQ(FTUEManager::Instance(), nullptr);
    }
}

// Takes away one thing the tutorial relies on, first a board cell and then the second store item,
// each in a world with its own folder.
TEST(Tutorial, MissingPiecesAreWarnedOnceAndTheStepWaitsWithoutItsFinger)
{
    {
        // The first cell taken before the step: no dish can be placed there.
        test::TempDataFolder folder;
        // Created before the world, so warnings given while it starts are captured as well.
        test::ConsoleCapture console(true);
        CoreWorld world(NewPlayer());
        // Level 3 differs from the tutorial's level 0, so the check below can tell that this dish
        // was left in place and not replaced.
        world.Place(kFirst, 3, true);
        ASSERT_TRUE(world.TapUi(*Tutorial().FTUENextButton));
        ASSERT_TRUE(Until(world, [] { return InStep(FTUEState::FirstTap); }));
        EXPECT_EQ(Warnings(console, "no tutorial dish could be placed on (2, 2)"), 1);
        EXPECT_FALSE(Tutorial().FTUEFinger->activeSelf());
        EXPECT_EQ(LevelAt(world, kFirst), 3);
        // Twice the pause that normally separates the first two steps, so a step that moved on by
        // its timer would be noticed.
        world.StepSeconds(2.0f);
        EXPECT_TRUE(InStep(FTUEState::FirstTap));
    }

    // A store with a single item: the purchase step shows no finger and still takes the buy.
    test::TempDataFolder folder;
    test::ConsoleCapture console(true);
    test::CoreWorldSettings settings = NewPlayer();
    // The single item has level 1, so GetStoreAsset(1) finds it while the list has no second child
    // for the finger. Its price of 320 is covered by the 3000 gold that Follow adds.
    settings.m_storeTable =
        R"({"store":[{"level":1,"title":"Toast","description":"Toast.","multiplier":1.15,"price":"320"}]})";
    CoreWorld world(settings);
    ASSERT_TRUE(PlayUntil(world, FTUEState::StorePurchase));
    EXPECT_EQ(Warnings(console, "the store's second item holds no buy button"), 1);
    EXPECT_FALSE(Tutorial().FTUEPopupFinger->activeSelf());
    ASSERT_TRUE(world.Store().GetStoreAsset(1)->BuyButton->Press());
    EXPECT_TRUE(PlayUntil(world, FTUEState::Noof));
}
