/*
 * Runs one dish on the board: its cover, its gold production and its dragging. Setup must come
 * first, because it creates the record that the other methods read and that ElementManager shares
 * for saving. A tap either uncovers the dish or starts a drag, which subscribes to the touch
 * events; the release then ends in a merge, a swap, a move to a free tile or a return to the old
 * place. Static events tell the other dishes and the manager what changed, and a static reference
 * keeps the drag to one dish at a time.
 */
#include "game/board/ElementScript.h"

#include "engine/log/Console.h"
#include "engine/render/Camera.h"
#include "engine/render/Physics2D.h"
#include "engine/time/Time.h"
#include "game/board/BoardNeighbours.h"
#include "game/board/DishCoverScript.h"
#include "game/board/ElementManager.h"
#include "game/board/TileManager.h"
#include "game/economy/DataManager.h"
#include "game/economy/PlayerProfile.h"

#include <algorithm>

engine::Event<> ElementScript::OnElementRevealed;
engine::Event<ElementScript*> ElementScript::OnElementMystery;
engine::Event<int> ElementScript::OnElementMerged;
engine::Event<BigNumber> ElementScript::OnElementGoldProduced;
engine::Event<> ElementScript::OnElementChanged;
engine::Event<ElementScript*, int> ElementScript::OnElementSameType;
engine::Event<engine::Vector3, bool> ElementScript::OnElementHovering;
// Set when a drag starts, and cleared by EndDrag or by the dragged dish's destruction.
engine::ObjectRef<ElementScript> ElementScript::ms_dragged;

namespace
{
// Dishes at rest use orders 5 to 12 (line + 5), so a dragged dish is drawn above them and an
// opening cover above both.
constexpr int kDragOrder = 50;
constexpr int kUncoverOrder = 100;
constexpr float kRayLength = 100.0f;

// A missing profile counts as not done, which keeps the tutorial's limits in force.
bool FirstPartDone()
{
    const PlayerProfile* profile = PlayerProfile::Instance();
    return profile != nullptr && profile->FTUEFirstCompleted();
}

// An index outside the list gives an empty sprite instead of reading past the end.
engine::SpriteRef SpriteAt(const std::vector<engine::SpriteRef>& i_sprites, int i_index)
{
    return i_index >= 0 && static_cast<std::size_t>(i_index) < i_sprites.size()
               ? i_sprites[static_cast<std::size_t>(i_index)]
               : nullptr;
}
} // namespace

void ElementScript::Awake()
{
    m_sameType =
        OnElementSameType.Subscribe([this](ElementScript* i_dragged, int i_level) { IsSameLevel(i_dragged, i_level); });
    m_prestige = PlayerProfile::OnPrestigeStarted.Subscribe([this] { OnPrestigeStarted(); });
}

void ElementScript::OnDestroy()
{
    m_sameType.Reset();
    m_prestige.Reset();
    m_touchMove.Reset();
    m_touchReleased.Reset();
    // Another dish may be the one being dragged; its reference must stay.
    if (ms_dragged == this)
    {
        ms_dragged.Reset();
    }
}

void ElementScript::Setup(LineRow i_gridPos, int i_level, ElementCoverState i_coverState, ElementCoverType i_coverType,
                          bool i_isMerged)
{
    const ElementManager* manager = ElementManager::Instance();
    // Each call replaces the record, so whoever holds the old one has to be given the new one, as
    // UpgradeElement does for the manager.
    m_internalData = std::make_shared<ElementData>();
    // The level indexes the pictures and the gold table: keep it to the levels there are.
    m_internalData->level = std::clamp(i_level, 0, (manager != nullptr ? manager->LevelCount() : 1) - 1);
    m_internalData->coverType = i_coverType;
    m_internalData->state = i_coverState;
    if (const DataManager* data = DataManager::Instance())
    {
        m_goldProdution = data->GetGoldData(m_internalData->level);
    }

    if (Element)
    {
        m_elementSprite = Element->GetComponent<engine::SpriteRenderer>();
    }
    if (i_coverState == ElementCoverState::Uncovered)
    {
        if (Cover)
        {
            engine::Destroy(Cover);
            Cover.Reset();
        }
    }
    else if (Cover)
    {
        m_coverAnimator = Cover->GetComponent<engine::Animator>();
        m_coverSprite = Cover->GetComponent<engine::SpriteRenderer>();
        if (m_coverSprite)
        {
            if (manager != nullptr)
            {
                m_coverSprite->SetSprite(SpriteAt(manager->CoverSprites, static_cast<int>(i_coverType)));
            }
            m_coverSprite->SetEnabled(true);
        }
        Cover->SetActive(true);
    }
    if (m_elementSprite)
    {
        if (manager != nullptr)
        {
            m_elementSprite->SetSprite(SpriteAt(manager->ElementsSprites, m_internalData->level));
        }
        // The dish's picture stays hidden under a cover until UncoverElement shows it.
        m_elementSprite->SetEnabled(i_coverState == ElementCoverState::Uncovered);
    }
    // Needs the record and both sprite renderers set above, because it also refreshes their
    // sorting order.
    SetGridPosition(i_gridPos);
    ResetPosition();

    if (i_isMerged)
    {
        BoardNeighbours::Get().PlayElementSound(m_internalData->level);
        if (FirstPartDone())
        {
            if (auto* animator = GetComponent<engine::Animator>())
            {
                animator->SetTrigger("merge");
            }
        }
    }
}

// Passing Noof as the cover type keeps the present cover. Level and pictures are rebuilt through
// Setup, while the cell and covered state carry over.
void ElementScript::UpgradeElement(int i_level, ElementCoverType i_coverType)
{
    const ElementCoverType cover = i_coverType == ElementCoverType::Noof ? CoverType() : i_coverType;
    Setup(GridPosition(), i_level, CoverState(), cover, false);
    if (ElementManager* manager = ElementManager::Instance())
    {
        manager->SetElementAtTile(m_internalData, GridPosition());
    }
}

void ElementScript::SetGridPosition(LineRow i_cell)
{
    m_internalData->gridPos = i_cell;
    RefreshOrder();
}

void ElementScript::RefreshOrder()
{
    const int order = m_internalData->gridPos.line + 5;
    if (m_elementSprite && !m_bDragging)
    {
        m_elementSprite->SetSortingOrder(order);
    }
    if (m_coverSprite && IsCovered())
    {
        m_coverSprite->SetSortingOrder(order);
    }
}

void ElementScript::ResetPosition()
{
    if (const TileManager* tiles = TileManager::Instance())
    {
        transform().SetPosition(tiles->GetTilePositionAtIndex(GridPosition()));
    }
}

// Does nothing for an uncovered dish, so the events are raised once per uncovering. The cover
// object stays until its animation reports the end to DishCoverScript.
void ElementScript::UncoverElement()
{
    if (!IsCovered())
    {
        return;
    }
    if (m_coverSprite)
    {
        m_coverSprite->SetSortingOrder(kUncoverOrder);
    }
    if (m_coverAnimator)
    {
        m_coverAnimator->SetTrigger("uncover");
    }
    if (m_elementSprite)
    {
        m_elementSprite->SetEnabled(true);
    }
    // Set before the events, so that their listeners already see the dish as uncovered.
    m_internalData->state = ElementCoverState::Uncovered;
    OnElementRevealed.Raise();
    OnElementChanged.Raise();
}

void ElementScript::Update()
{
    if (IsCovered())
    {
        return;
    }
    IBoardNeighbours& neighbours = BoardNeighbours::Get();
    // Adding 0 holds the timer still during the first tutorial part without losing the time
    // already gathered.
    m_timer += neighbours.TutorialBeforeFirstPartEnd() ? 0.0f : engine::Time::deltaTime();
    if (m_timer < TIME_PER_PRODUCTION)
    {
        return;
    }
    // Starts again from 0 and drops any excess, so a long frame yields one production, not
    // several.
    m_timer = 0.0f;
    ++m_counter;

    BigNumber gold;
    gold.CreateFromNumber(m_goldProdution);
    const PlayerProfile* profile = PlayerProfile::Instance();
    // Keep these factors the same as in ElementManager::GetGoldPerSecond, or its total and the
    // gold produced here drift apart.
    gold.Multiply(profile != nullptr && profile->CoinDoublerActive() ? 4.0f : 2.0f);
    const float bonus = neighbours.PrestigeBonus();
    if (bonus > 0.0f)
    {
        gold.Multiply(bonus);
    }
    OnElementGoldProduced.Raise(gold);

    // Gold is raised on each production, but the sound and the floating text come only once per
    // COUNT_TO_SHOW of them.
    if (m_counter >= COUNT_TO_SHOW)
    {
        m_counter = 0;
        neighbours.PlaySound(IBoardNeighbours::ESound::MoneyFromFood);
        neighbours.ShowGoldText(transform().position(), gold.FormatToUI());
    }
}

// Returns true only when the tap landed on a covered dish. Starting a drag returns false, just as
// a refused tap does.
bool ElementScript::ElementInitialTap()
{
    IBoardNeighbours& neighbours = BoardNeighbours::Get();
    if (neighbours.TutorialAfterFirstPartEnd())
    {
        return false;
    }
    if (IsCovered())
    {
        // A mystery dish stays covered here: the event passes it on to the listeners, and its
        // cover stops making wobble sounds.
        if (CoverType() == ElementCoverType::Mystery)
        {
            OnElementMystery.Raise(this);
            if (Cover)
            {
                if (auto* cover = Cover->GetComponent<DishCoverScript>())
                {
                    cover->SetMute(true);
                }
            }
        }
        else
        {
            UncoverElement();
        }
        return true;
    }
    if (!FirstPartDone())
    {
        const LineRow cell = GridPosition();
        if (cell == LineRow(2, 2) || (cell == LineRow(2, 1) && neighbours.TutorialBeforeMerge()))
        {
            return false;
        }
    }
    // One drag at a time: a drag the touch input lost ends before another starts.
    if (ElementScript* other = Dragged(); other != nullptr && other != this)
    {
        other->CancelDrag();
    }
    // Starting again would store the drag order 50 as the order to go back to.
    if (m_bDragging)
    {
        return false;
    }
    m_bDragging = true;
    ms_dragged = this;
    m_touchMove = neighbours.SubscribeTouchMove([this](engine::Vector2 i_screen) { ElementMove(i_screen); });
    m_touchReleased = neighbours.SubscribeTouchReleased([this](engine::Vector2 i_screen) { ElementDrop(i_screen); });
    if (m_elementSprite)
    {
        m_previousLayerOrder = m_elementSprite->sortingOrder();
        m_elementSprite->SetSortingOrder(kDragOrder);
    }
    // Lets the other dishes mark their tiles if they have the same level; EndDrag takes the marks
    // away.
    OnElementSameType.Raise(this, ElementLevel());
    return false;
}

// Without a main camera the screen coordinates are used as world coordinates.
engine::Vector3 ElementScript::ScreenToWorld(engine::Vector2 i_screen) const
{
    const engine::Camera* camera = engine::Camera::main();
    return camera != nullptr ? camera->ScreenToWorldPoint({i_screen.x, i_screen.y, 0.0f})
                             : engine::Vector3{i_screen.x, i_screen.y, 0.0f};
}

void ElementScript::ElementMove(engine::Vector2 i_screen)
{
    if (!m_bDragging)
    {
        return;
    }
    const engine::Vector3 world = ScreenToWorld(i_screen);
    transform().SetPosition({world.x, world.y, 0.0f});
    OnElementHovering.Raise(transform().position(), false);
}

// Undoes what the tap set up but leaves the dish where it was dragged to; callers decide its
// place. Level -1 equals no dish's level, so the other tiles lose their marks, and the true in the
// hover event signals the end.
void ElementScript::EndDrag()
{
    OnElementSameType.Raise(this, -1);
    OnElementHovering.Raise(transform().position(), true);
    if (m_elementSprite)
    {
        m_elementSprite->SetSortingOrder(m_previousLayerOrder);
    }
    m_touchMove.Reset();
    m_touchReleased.Reset();
    m_bDragging = false;
    if (ms_dragged == this)
    {
        ms_dragged.Reset();
    }
}

void ElementScript::CancelDrag()
{
    if (m_bDragging)
    {
        EndDrag();
        ResetPosition();
    }
}

// Looks for another dish under the release point first and for a tile only if there is none. Equal
// uncovered dishes merge, other pairs swap cells, and a free tile takes the dish; in the remaining
// cases it goes back to its own tile.
void ElementScript::ElementDrop(engine::Vector2 i_screen)
{
    if (!m_bDragging)
    {
        return;
    }
    // Comes first so that no return below leaves a drag open, and because RefreshOrder skips a
    // dragged dish: the new line's sorting order would otherwise not be applied.
    EndDrag();
    ElementManager* manager = ElementManager::Instance();
    TileManager* tiles = TileManager::Instance();
    const engine::Vector3 world = ScreenToWorld(i_screen);
    const engine::Vector2 point{world.x, world.y};

    std::vector<engine::RaycastHit2D> hits =
        engine::Physics2D::RaycastAll(point, {0.0f, 0.0f}, kRayLength, engine::LayerMask::GetMask({"Element"}));
    // The dragged dish lies under the release point itself and would be found as its own target.
    const auto self = std::find_if(hits.begin(), hits.end(),
                                   [this](const engine::RaycastHit2D& i_hit)
                                   { return i_hit.m_collider && &i_hit.m_collider->gameObject() == &gameObject(); });
    if (self != hits.end())
    {
        hits.erase(self);
    }
    // Dishes already merged away this frame are no targets.
    std::erase_if(hits,
                  [](const engine::RaycastHit2D& i_hit)
                  {
                      const ElementScript* dish =
                          i_hit.m_collider ? i_hit.m_collider->GetComponent<ElementScript>() : nullptr;
                      return dish == nullptr || dish->IsDestroyPendingOrDead();
                  });

    if (!hits.empty())
    {
        // A dish of the highest level goes back without even a swap: with 40 levels, 39 + 1
        // reaches the count.
        if (manager == nullptr || ElementLevel() + 1 >= manager->LevelCount())
        {
            ResetPosition();
            return;
        }
        ElementScript* target = hits.front().m_collider->GetComponent<ElementScript>();
        if (!target->IsCovered() && target->ElementLevel() == ElementLevel())
        {
            const int newLevel = ElementLevel() + 1;
            BoardNeighbours::Get().PlaySound(IBoardNeighbours::ESound::MergeFoodGainXP);
            // Two dishes of level 3 become one of level 4 in the target's cell. Both cells are
            // read here, before the two old dishes are destroyed below.
            manager->MergeElement(newLevel, GridPosition(), target->GridPosition());
            if (OnElementMerged.Count() > 0)
            {
                engine::Console::Log("ElementMerged");
            }
            OnElementMerged.Raise(newLevel);
            OnElementChanged.Raise();
            if (FirstPartDone())
            {
                BoardNeighbours::Get().CreateMergeVFX(target->transform().position());
            }
            engine::Destroy(&target->gameObject());
            engine::Destroy(&gameObject());
            return;
        }
        // Both cells are copied before either dish is changed; otherwise the second
        // SetGridPosition would get the cell just assigned.
        const LineRow mine = GridPosition();
        const LineRow theirs = target->GridPosition();
        manager->SwitchElements(mine, theirs);
        SetGridPosition(theirs);
        target->SetGridPosition(mine);
        ResetPosition();
        target->ResetPosition();
    }
    else
    {
        if (!FirstPartDone() || manager == nullptr || tiles == nullptr)
        {
            ResetPosition();
            return;
        }
        const engine::RaycastHit2D tile =
            engine::Physics2D::Raycast(point, {0.0f, 0.0f}, kRayLength, engine::LayerMask::GetMask({"Tile"}));
        // No tile under the point gives (-1, -1), which is off the board and so sends the dish
        // back.
        const LineRow cell = tile ? TileManager::GetTileGridPosition(tile.m_collider->transform()) : LineRow(-1, -1);
        if (!tile || !cell.IsOnBoard() || !manager->IsTileFree(cell.line, cell.row))
        {
            ResetPosition();
            return;
        }
        // Swapping with a free cell moves the dish and frees its old tile. It has to precede
        // SetGridPosition, after which GridPosition no longer names the old cell.
        manager->SwitchElements(GridPosition(), cell);
        SetGridPosition(cell);
        ResetPosition();
    }
    // ElementManager listens to this and marks the grid for saving.
    OnElementChanged.Raise();
}

// Runs in each dish when a drag starts or ends. The dragged dish and covered ones do not react, so
// a covered dish does not give away its level.
void ElementScript::IsSameLevel(ElementScript* i_dragged, int i_level)
{
    if (i_dragged == this || IsCovered())
    {
        return;
    }
    if (const TileManager* tiles = TileManager::Instance())
    {
        if (TileScript* tile = tiles->GetTileScript(GridPosition()))
        {
            tile->ShowSameType(ElementLevel() == i_level);
        }
    }
}

void ElementScript::OnApplicationPause(bool i_bPaused)
{
    if (i_bPaused)
    {
        // The release may never arrive after a pause, so the dish returns to its tile now.
        CancelDrag();
    }
}

void ElementScript::OnPrestigeStarted()
{
    // Ends the touch subscriptions and clears the shared drag reference before the dish goes away.
    CancelDrag();
    // Destruction follows a quarter of a second later; disabling the dish keeps Update from
    // producing gold in between.
    SetEnabled(false);
    engine::Destroy(&gameObject(), 0.25f);
}
