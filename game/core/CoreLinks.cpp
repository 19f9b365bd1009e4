/*
 * Carries requests from the board, the core loop and the profile to the scene's singletons, and
 * passes sounds, effects, biographies and uploads on to the neighbours that were registered
 * earlier. Awake remembers those neighbours and then publishes this object in their place;
 * OnDestroy withdraws it. Singletons are looked up at the time of the call, so an absent one skips
 * its own part while the forwarding still happens. Touch events and store titles come from the
 * scene alone.
 */
#include "game/core/CoreLinks.h"

#include "analytics/catalogue/QuellmoorAnalyticsManager.h"
#include "engine/object/Services.h"
#include "game/economy/PlayerProfile.h"
#include "game/popups/PrestigeManager.h"
#include "game/popups/UnlockPopupController.h"
#include "game/presentation/ExperienceFXController.h"
#include "game/presentation/GoldFarmCreator.h"
#include "game/presentation/InputManager.h"
#include "game/presentation/SoundFactory.h"
#include "game/presentation/WorldToCanvas.h"
#include "game/store/StoreManager.h"

#include <utility>

namespace
{
using MiscType = SoundFactory::MiscType;

// Adapts a two-dimensional handler to the input events, which carry a Vector3: (540, 960, 5)
// reaches the handler as (540, 960). The handler is moved into the returned function, so it lives
// as long as the subscription holding it.
std::function<void(engine::Vector3)> OnBoardPlane(std::function<void(engine::Vector2)> i_handler)
{
    return [handler = std::move(i_handler)](engine::Vector3 i_screen) { handler({i_screen.x, i_screen.y}); };
}

void PlayMisc(MiscType i_type)
{
    if (SoundFactory* sounds = SoundFactory::Instance())
    {
        sounds->PlayMiscSound(i_type);
    }
}

// The switch has no default; a value without a case leaves it and becomes Noof.
MiscType MiscOf(IBoardNeighbours::ESound i_sound)
{
    switch (i_sound)
    {
    case IBoardNeighbours::ESound::MoneyFromFood:
        return MiscType::MoneyFromFood;
    case IBoardNeighbours::ESound::MergeFoodGainXP:
        return MiscType::MergeFoodGainXP;
    case IBoardNeighbours::ESound::DishWobble:
        return MiscType::DishWobble;
    case IBoardNeighbours::ESound::UncoverDish:
        return MiscType::UncoverDish;
    }
    return MiscType::Noof;
}

MiscType MiscOf(ICoreNeighbours::ESound i_sound)
{
    switch (i_sound)
    {
    case ICoreNeighbours::ESound::TapToSpeedDish:
        return MiscType::TapToSpeedDish;
    case ICoreNeighbours::ESound::MysteryDishLands:
        return MiscType::MysteryDishLands;
    case ICoreNeighbours::ESound::NewDishLands:
        return MiscType::NewDishLands;
    case ICoreNeighbours::ESound::StorePurchase:
        return MiscType::StorePurchase;
    }
    return MiscType::Noof;
}

// The board position as a position on the HUD canvas; the world position itself without a converter.
engine::Vector2 CanvasPosition(engine::Vector3 i_world)
{
    const WorldToCanvas* converter = WorldToCanvas::Instance();
    return converter != nullptr ? converter->WorldToCanvasPosition(i_world) : i_world.XY();
}
} // namespace

void CoreLinks::Awake()
{
    // The earlier neighbours must be read before the Publish calls. ICoreNeighbours is registered
    // as LastWins, so a Get after publishing would answer with this object, and PlaySound would
    // then forward to itself without end.
    m_pBoard = &BoardNeighbours::Get();
    m_pCore = &CoreNeighbours::Get();
    m_pProfile = &ProfileNeighbours::Get();
    m_boardPublication = engine::Publish<IBoardNeighbours>(this);
    m_corePublication = engine::Publish<ICoreNeighbours>(this);
    m_profilePublication = engine::Publish<IProfileNeighbours>(this);
    // The handler captures nothing and looks the profile up when the advert's event arrives, so it
    // does not depend on the profile existing at Awake.
    m_prestige = PrestigeManager::OnPrestige.Subscribe(
        []
        {
            if (PlayerProfile* profile = PlayerProfile::Instance())
            {
                profile->PrestigePlayer();
            }
        });
}

float CoreLinks::PrestigeBonus()
{
    const PrestigeManager* prestige = PrestigeManager::Instance();
    return prestige != nullptr ? prestige->PrestigeBonus() : m_pBoard->PrestigeBonus();
}

void CoreLinks::OnDestroy()
{
    m_boardPublication.Reset();
    m_corePublication.Reset();
    m_profilePublication.Reset();
    m_prestige.Reset();
}

void CoreLinks::PlaySound(IBoardNeighbours::ESound i_sound)
{
    PlayMisc(MiscOf(i_sound));
    m_pBoard->PlaySound(i_sound);
}

void CoreLinks::PlaySound(ICoreNeighbours::ESound i_sound)
{
    PlayMisc(MiscOf(i_sound));
    m_pCore->PlaySound(i_sound);
}

// One override serves both the board's and the core loop's interface, so it has to forward to both
// earlier neighbours.
void CoreLinks::PlayElementSound(int i_level)
{
    if (SoundFactory* sounds = SoundFactory::Instance())
    {
        sounds->PlayElementSound(i_level);
    }
    m_pBoard->PlayElementSound(i_level);
    m_pCore->PlayElementSound(i_level);
}

void CoreLinks::PlayLevelUpSound()
{
    PlayMisc(MiscType::LevelUp);
    m_pProfile->PlayLevelUpSound();
}

void CoreLinks::CreateMergeVFX(engine::Vector3 i_world)
{
    if (VFXManager* effects = VFXManager::Instance())
    {
        // Only the scene's effect uses canvas coordinates; the forwarded call keeps the world
        // position.
        const engine::Vector2 position = CanvasPosition(i_world);
        effects->CreateMergeVFX(position.x, position.y);
    }
    m_pBoard->CreateMergeVFX(i_world);
}

void CoreLinks::ShowGoldText(engine::Vector3 i_world, const std::string& i_text)
{
    if (GoldFarmCreator* creator = GoldFarmCreator::Instance())
    {
        const engine::Vector2 position = CanvasPosition(i_world);
        // CreateSingle can return null; the text is then skipped but the earlier neighbours are
        // still told.
        if (GoldProdController* text = creator->CreateSingle(position.x, position.y))
        {
            text->Setup(i_text);
        }
    }
    m_pBoard->ShowGoldText(i_world, i_text);
}

void CoreLinks::ShowDishBio(int i_level)
{
    if (BioPopupController* bio = BioPopupController::Instance())
    {
        // The level is set before the popup is shown, so it opens on the right dish.
        bio->Setup(i_level);
        bio->Show(true);
    }
    m_pCore->ShowDishBio(i_level);
}

void CoreLinks::UploadAnalytics()
{
    if (auto* analytics = Quellmoor::Services::Analytics::QuellmoorAnalyticsManager::Get())
    {
        analytics->Upload();
    }
    m_pCore->UploadAnalytics();
}

engine::Subscription CoreLinks::SubscribeTouchMove(std::function<void(engine::Vector2)> i_handler)
{
    // The caller owns the returned subscription and must keep it for as long as it wants the
    // events.
    return InputManager::OnTouchMove.Subscribe(OnBoardPlane(std::move(i_handler)));
}

engine::Subscription CoreLinks::SubscribeTouchReleased(std::function<void(engine::Vector2)> i_handler)
{
    return InputManager::OnTouchReleased.Subscribe(OnBoardPlane(std::move(i_handler)));
}

std::string CoreLinks::StoreItemTitle(int i_level)
{
    const StoreManager* store = StoreManager::Instance();
    // Without a store manager the title is empty; the earlier neighbours are not asked.
    return store != nullptr ? store->StoreItemTitle(i_level) : std::string();
}
