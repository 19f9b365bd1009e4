/*
 * Checks the button that drops new dishes onto the board: its countdown, the taps that shorten it,
 * the finger hint, the choice between ordinary and mystery dishes, and the dishes owed for time
 * away. The fixture tests let a ready-made world run for some seconds and press the button; the
 * table tests build a new world for each case, change the spawner's settings and start it again.
 * Outcomes are read from the dishes on the board, the button's widgets and the recorded sounds.
 */
#include "../core/CoreWorld.h"
#include "engine/ui/Widgets.h"
#include "game/board/BoardSize.h"
#include "support/TempDataFolder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{
using ESound = ICoreNeighbours::ESound;

int Count(const test::CoreWorld& i_world, ESound i_sound)
{
    const std::vector<ESound>& sounds = i_world.m_neighbours.m_sounds;
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), i_sound));
}

std::size_t Dishes(const test::CoreWorld& i_world)
{
    return i_world.Elements().GetElementAsArray().size();
}

class TapButtonTest : public ::testing::Test
{
protected:
    TapButtonTest()
    {
        m_tap = TapButton::OnTap.Subscribe([this] { ++m_iTaps; });
    }

    void Press() { m_world.Spawner().GetComponent<engine::Button>()->Press(); }
    // Uses uncovered dishes of one level, so that any two can be merged later to free a cell. The
    // loop ends only because each placement takes the cell it was given.
    void Fill()
    {
        while (m_world.Elements().HasEmptySpace())
        {
            m_world.Place(m_world.Elements().GetEmptySpace().front(), 1, true);
        }
    }

    // The folder comes first so that it exists before the world is built and outlives it. The tap
    // counter likewise outlives the subscription that increments it.
    test::TempDataFolder m_folder;
    test::CoreWorld m_world;
    int m_iTaps = 0;
    engine::Subscription m_tap;
};
} // namespace

TEST_F(TapButtonTest, TheCountdownDropsACoveredLevelFourDishAndATapTakesASecondOff)
{
    EXPECT_TRUE(m_world.Spawner().MysteryMask->activeSelf());
    EXPECT_EQ(m_world.Spawner().DishImage->sprite(), m_world.Elements().CoverSprites[3]);
    // About 0.1 seconds of the ten are left, and the text rounds that up to 1.
    m_world.StepSeconds(9.9f);
    EXPECT_EQ(Dishes(m_world), 0u);
    EXPECT_EQ(m_world.Spawner().TimerText->text(), "1");
    // The mask fills as the countdown runs down (refreshed before the frame's step).
    EXPECT_NEAR(m_world.Spawner().DishButtonMask->height(), 160.0f * (1.0f - m_world.Spawner().Timer() / 10.0f), 0.3f);
    m_world.StepSeconds(0.2f);
    ASSERT_EQ(Dishes(m_world), 1u);
    const ElementScript::ElementData dish = m_world.Elements().GetElementAsArray().front();
    EXPECT_EQ(dish.level, 4);
    EXPECT_EQ(dish.coverType, ElementCoverType::Better3);
    EXPECT_EQ(dish.state, ElementCoverState::Covered);
    EXPECT_EQ(Count(m_world, ESound::NewDishLands), 1);

    // No frame runs between reading the timer and comparing it, so the two seconds come from the
    // two taps alone.
    const float before = m_world.Spawner().Timer();
    Press();
    Press();
    EXPECT_FLOAT_EQ(m_world.Spawner().Timer(), before - 2.0f);
    EXPECT_EQ(m_iTaps, 2);
    EXPECT_EQ(Count(m_world, ESound::TapToSpeedDish), 2);
    EXPECT_EQ(m_world.Spawner().ButtonAnimator->triggerHistory(), (std::vector<std::string>{"tap", "tap"}));
}

TEST_F(TapButtonTest, AHeldCountdownStillCountsTaps)
{
    m_world.m_neighbours.m_bHoldSpawner = true;
    m_world.StepSeconds(20.0f);
    EXPECT_EQ(Dishes(m_world), 0u);
    // Time is held but taps still count: ten taps of one second use up the ten-second countdown.
    // The dish drops in the next frame, not inside the press.
    for (int i = 0; i < 10; ++i)
    {
        Press();
    }
    EXPECT_EQ(Dishes(m_world), 0u);
    m_world.Step();
    EXPECT_EQ(Dishes(m_world), 1u);
}

TEST_F(TapButtonTest, AFullBoardStopsTheCountdownUntilACellIsFree)
{
    Fill();
    // Longer than a whole countdown, yet nothing is added. While the board is full, the timer
    // bubble is hidden and a press does not raise the tap event.
    m_world.StepSeconds(15.0f);
    EXPECT_EQ(Dishes(m_world), 6u);
    EXPECT_TRUE(m_world.Spawner().FullTextGO->activeSelf());
    EXPECT_FALSE(m_world.Spawner().TimerBubble->activeSelf());
    Press();
    EXPECT_EQ(m_iTaps, 0);

    const LineRow first = m_world.Elements().GetElementAsArray()[0].gridPos;
    const LineRow second = m_world.Elements().GetElementAsArray()[1].gridPos;
    // Two equal level-1 dishes merge, leaving five dishes and one free cell.
    m_world.Drag(first, second);
    m_world.Step();
    EXPECT_FALSE(m_world.Spawner().FullTextGO->activeSelf());
    // The countdown begins again from ten seconds: nothing comes after 9.8, and the dish is there
    // after 10.1. The 15 seconds spent full are not credited.
    m_world.StepSeconds(9.8f);
    EXPECT_EQ(Dishes(m_world), 5u);
    m_world.StepSeconds(0.3f);
    EXPECT_EQ(Dishes(m_world), 6u);
}

TEST_F(TapButtonTest, TheFingerHintShowsAfterTheDelayWithoutATap)
{
    m_world.StepSeconds(4.9f);
    EXPECT_FALSE(m_world.Spawner().TapFinger->activeSelf());
    m_world.StepSeconds(0.2f);
    EXPECT_TRUE(m_world.Spawner().TapFinger->activeSelf());
    // A tap hides the hint on the next frame and restarts its five-second wait. Filling the board
    // hides it as well, since there is no room for another dish.
    Press();
    m_world.Step();
    EXPECT_FALSE(m_world.Spawner().TapFinger->activeSelf());
    m_world.StepSeconds(5.1f);
    ASSERT_TRUE(m_world.Spawner().TapFinger->activeSelf());
    Fill();
    m_world.Step();
    EXPECT_FALSE(m_world.Spawner().TapFinger->activeSelf());
}

TEST(TapButton, MysteryDishesComeFromTileLevelThreeWithTheirChance)
{
    struct Case
    {
        int m_iTileLevel;
        int m_iHighest;
        float m_fChance;
        int m_iLowest;
        int m_iHighestSpawned;
    };
    // Below tile level 3 or with no chance: only ordinary dishes (level 4).
    for (const Case& c :
         {Case{2, 20, 100.0f, 4, 4}, Case{3, 20, 0.0f, 4, 4}, Case{3, 9, 100.0f, 5, 6}, Case{3, 15, 100.0f, 5, 11}})
    {
        SCOPED_TRACE(testing::Message() << "tile level " << c.m_iTileLevel << ", highest " << c.m_iHighest
                                        << ", chance " << c.m_fChance);
        test::TempDataFolder folder;
        test::CoreWorld world;
        // Opens the tiles that are still locked, so the board gives kCells dishes to judge the
        // level range by.
        for (int line = 0; line < BoardSize::kLines; ++line)
        {
            for (int row = 0; row < BoardSize::kRows; ++row)
            {
                if (!world.Tiles().IsUnlocked(line, row))
                {
                    world.Tiles().CreateTile(line, row);
                }
            }
        }
        world.Profile().SetTileLevel(c.m_iTileLevel);
        world.Profile().SetElementLevel(c.m_iHighest);
        world.Spawner().MysteryChance = c.m_fChance;
        world.Spawner().StartButton();
        while (world.Elements().HasEmptySpace())
        {
            world.Spawner().SpawnElement(false);
        }
        // Both start values lie outside the dish levels, so the first dish replaces them. The
        // checks below need both ends of the range to turn up among the dishes, not just levels
        // within it.
        int lowest = 100;
        int highest = -1;
        for (const ElementScript::ElementData& dish : world.Elements().GetElementAsArray())
        {
            // Mystery dishes start at level 5 here, so level 4 alone identifies an ordinary one.
            EXPECT_EQ(dish.coverType, dish.level == 4 ? ElementCoverType::Better3 : ElementCoverType::Mystery);
            lowest = std::min(lowest, dish.level);
            highest = std::max(highest, dish.level);
        }
        EXPECT_EQ(lowest, c.m_iLowest);
        EXPECT_EQ(highest, c.m_iHighestSpawned);
        EXPECT_EQ(Count(world, ESound::MysteryDishLands), c.m_iLowest == 4 ? 0 : BoardSize::kCells) << "one per cell";
    }
}

TEST(TapButton, TheTimeAwayDropsOneMutedDishPerIntervalIntoTheFreeCells)
{
    struct Case
    {
        const char* m_sName;
        bool m_bStorePartDone;
        float m_fInterval;
        double m_dAway;
        std::size_t m_dropped;
    };
    // Two of the six cells are taken, so at most four dishes come.
    for (const Case& c : {Case{"ten intervals", true, 10.0f, 100.0, 4}, Case{"two and a half", true, 10.0f, 25.0, 2},
                          Case{"store part to do", false, 10.0f, 100.0, 0}, Case{"no interval", true, 0.0f, 100.0, 0},
                          Case{"negative interval", true, -5.0f, 100.0, 0}, Case{"far ahead", true, 10.0f, 1e11, 4}})
    {
        SCOPED_TRACE(c.m_sName);
        test::TempDataFolder folder;
        test::CoreWorldSettings settings;
        settings.m_bStorePartDone = c.m_bStorePartDone;
        test::CoreWorld world(settings);
        world.Place({2, 1}, 1, true);
        world.Place({2, 2}, 2, true);
        world.Spawner().TapPerDish = c.m_fInterval;
        world.Spawner().StartButton();
        // Forgets the sounds of the setup, so an empty list afterwards shows that the dishes
        // dropped on return were silent.
        world.m_neighbours.m_sounds.clear();

        world.Runner().Pause();
        world.Runner().Resume(c.m_dAway);
        EXPECT_EQ(Dishes(world), 2 + c.m_dropped);
        EXPECT_TRUE(world.m_neighbours.m_sounds.empty());
    }
}

TEST(TapButton, AClockSetBackDropsNothing)
{
    test::TempDataFolder folder;
    test::CoreWorld world;
    world.Runner().Pause();
    // The clock is one hour behind when the game resumes, so the time away is negative and must
    // not turn into intervals.
    world.Runner().deviceClock().AdvanceSeconds(-3600.0);
    world.Runner().Resume();
    EXPECT_EQ(Dishes(world), 0u);
}
