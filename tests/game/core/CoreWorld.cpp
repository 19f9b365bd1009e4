/*
 * Brings the core scene up without a window, turns board cells and buttons into touches, and quits
 * the app at the end. Construction follows a fixed order: services and profile, then the scene,
 * then frames until the game and the tutorial are ready. Touches go in through the runner, whereas
 * Place and Grid work directly on the element manager. A start that fails is reported as a failed
 * expectation and does not stop the constructor.
 */
#include "CoreWorld.h"

#include "engine/object/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorial/FTUEManager.h"

#include <gtest/gtest.h>

namespace test
{
CoreWorld::CoreWorld(CoreWorldSettings i_settings) : m_runner(i_settings.m_runner)
{
    // The tokens are members declared after the fakes and the runner, so they are destroyed first,
    // while the published objects still exist.
    m_analyticsPublication = engine::Publish<IGameAnalytics>(&m_analytics);
    m_neighboursPublication = engine::Publish<ICoreNeighbours>(&m_neighbours);
    CoreScene::Register();
    CoreScene::PlaceProfileServices();
    // A later world on the same data folder may find the flag already set; a false setting leaves
    // it as it is and does not clear it.
    if (!Profile().FTUEFirstCompleted() && i_settings.m_bFirstPartDone)
    {
        Profile().SetFTUEFirstCompleted(true);
    }
    if (!Profile().FTUEStoreCompleted() && i_settings.m_bStorePartDone)
    {
        Profile().SetFTUEStoreCompleted(true);
    }
    EXPECT_TRUE(m_runner.OpenScene(CoreScene::kName));
    if (i_settings.m_storeTable)
    {
        // The store manager exists only once the scene is open, and the table is swapped before
        // the wait below runs any frames.
        Store().StoreDataFile = *i_settings.m_storeTable;
    }
    EXPECT_TRUE(m_runner.StepUntil(
        [] { return GameManager::Instance() != nullptr && GameManager::Instance()->IsInitialised(); }, 5));
    // A frame later the tutorial has entered its first step, or removed itself when both parts are done.
    EXPECT_TRUE(m_runner.StepUntil(
        []
        {
            const FTUEManager* tutorial = FTUEManager::Instance();
            return tutorial == nullptr || tutorial->State() != FTUEManager::FTUEState::Noof;
        },
        3));
}

void CoreWorld::Quit()
{
    if (!m_bQuit)
    {
        // Set first, so the destructor's call after an explicit Quit does nothing.
        m_bQuit = true;
        m_runner.Quit();
    }
}

CoreWorld::~CoreWorld()
{
    Quit();
}

engine::Vector2 CoreWorld::ScreenOf(LineRow i_cell) const
{
    const engine::Vector3 screen = Camera().WorldToScreenPoint(Tiles().GetTilePositionAtIndex(i_cell));
    return {screen.x, screen.y};
}

void CoreWorld::Tap(LineRow i_cell)
{
    m_runner.Tap(ScreenOf(i_cell));
}

bool CoreWorld::TapUi(const engine::GameObject& i_button)
{
    const auto* rect = i_button.GetComponent<engine::RectTransform>();
    const std::optional<engine::Vector2> screen =
        rect != nullptr ? engine::RectTransformUtility::ScreenCentre(*rect) : std::nullopt;
    if (!screen)
    {
        return false;
    }
    m_runner.Tap(*screen);
    return true;
}

bool CoreWorld::TapClose(std::string_view i_popup)
{
    const engine::GameObject* popup = engine::GameObject::Find(i_popup);
    const engine::GameObject* button = popup != nullptr ? popup->FindChild("Group/CloseButton") : nullptr;
    return button != nullptr && TapUi(*button);
}

void CoreWorld::Drag(LineRow i_from, LineRow i_to)
{
    m_runner.TouchBegin(ScreenOf(i_from));
    // Each phase gets a frame of its own, so press, move and release reach the game one after
    // another. The release carries no point and happens where the move ended.
    m_runner.Step();
    m_runner.TouchMove(ScreenOf(i_to));
    m_runner.Step();
    m_runner.TouchEnd();
    m_runner.Step();
}

ElementScript* CoreWorld::Place(LineRow i_cell, int i_level, bool i_uncovered)
{
    Elements().CreateNewElement(ElementCoverType::Better3, i_level, i_cell);
    // Read back from the manager, so the answer is null when no dish stands on the cell.
    ElementScript* dish = Elements().GetElementScriptAt(i_cell);
    if (i_uncovered && dish != nullptr)
    {
        dish->UncoverElement();
    }
    return dish;
}

std::vector<int> CoreWorld::Grid() const
{
    std::vector<int> grid;
    for (int line = 0; line < ElementManager::MAX_PER_LINE; ++line)
    {
        for (int row = 0; row < ElementManager::MAX_PER_ROW; ++row)
        {
            // Cell {line, row} lands at index line * MAX_PER_ROW + row.
            grid.push_back(Elements().GetElementTypeAtTile({line, row}));
        }
    }
    return grid;
}
} // namespace test
