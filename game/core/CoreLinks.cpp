#include "game/core/CoreLinks.h"

#include "engine/object/Services.h"
#include "game/presentation/InputManager.h"
#include "game/store/StoreManager.h"

#include <utility>

namespace
{
std::function<void(engine::Vector3)> OnBoardPlane(std::function<void(engine::Vector2)> i_handler)
{
    return [handler = std::move(i_handler)](engine::Vector3 i_screen) { handler({i_screen.x, i_screen.y}); };
}
} // namespace

void CoreLinks::Awake()
{
    m_pBoard = &BoardNeighbours::Get();
    m_pProfile = &ProfileNeighbours::Get();
    m_boardPublication = engine::Publish<IBoardNeighbours>(this);
    m_profilePublication = engine::Publish<IProfileNeighbours>(this);
}

void CoreLinks::OnDestroy()
{
    m_boardPublication.Reset();
    m_profilePublication.Reset();
}

engine::Subscription CoreLinks::SubscribeTouchMove(std::function<void(engine::Vector2)> i_handler)
{
    return InputManager::OnTouchMove.Subscribe(OnBoardPlane(std::move(i_handler)));
}

engine::Subscription CoreLinks::SubscribeTouchReleased(std::function<void(engine::Vector2)> i_handler)
{
    return InputManager::OnTouchReleased.Subscribe(OnBoardPlane(std::move(i_handler)));
}

std::string CoreLinks::StoreItemTitle(int i_level)
{
    const StoreManager* store = StoreManager::Instance();
    return store != nullptr ? store->StoreItemTitle(i_level) : std::string();
}
