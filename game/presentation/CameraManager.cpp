/*
 * Turns tile, popup and prestige events into one refit coroutine that moves the main camera to the
 * grid's bounds and middle. A tile unlock sets a block flag, so its refit waits frame by frame
 * until the level-up popup closes; a prestige clears the flag and jumps. Handlers subscribe in
 * Awake and are released in OnDestroy.
 */
#include "game/presentation/CameraManager.h"

#include "engine/object/Vector.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/board/TileManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/popups/LevelUpPopupController.h"

#include <algorithm>

void CameraManager::Awake()
{
    m_publication = engine::Publish<CameraManager>(this);
    m_tileInitialised = TileManager::OnTileInitialised.Subscribe([this] { InitCamera(); });
    m_tileCreated =
        TileManager::OnTileCreated.Subscribe([this](int i_line, int i_row) { DelayCameraUpdate(i_line, i_row); });
    m_popupClosed = LevelUpPopupController::OnLevelUpPopupClose.Subscribe([this] { UnlockCameraUpdate(); });
    m_prestigeEnded = PlayerProfile::OnPrestigeEnded.Subscribe([this] { PrestigeEnded(); });
}

void CameraManager::OnDestroy()
{
    m_tileInitialised.Reset();
    m_tileCreated.Reset();
    m_popupClosed.Reset();
    m_prestigeEnded.Reset();
    m_publication.Reset();
}

void CameraManager::InitCamera()
{
    StartRefit(true);
}

// Tiles created before the tile manager is initialised are ignored here; OnTileInitialised fits
// the camera to them in one go.
void CameraManager::DelayCameraUpdate(int, int)
{
    const TileManager* tiles = TileManager::Instance();
    if (tiles == nullptr || !tiles->isInit())
    {
        return;
    }
    m_blockCameraUpdate = true;
    StartRefit(false);
}

void CameraManager::PrestigeEnded()
{
    // Cleared before the refit starts, else the forced refit would wait for a popup's close that
    // may not come.
    m_blockCameraUpdate = false;
    StartRefit(true);
}

void CameraManager::StartRefit(bool i_bForce)
{
    // Parallel refits would each blend from their own start; the latest request holds.
    StopCoroutine(m_refit);
    m_refit = StartCoroutine(Refit(i_bForce));
}

engine::Routine CameraManager::Refit(bool i_bForce)
{
    while (m_blockCameraUpdate)
    {
        co_await engine::WaitForEndOfFrame();
    }
    const TileManager* tiles = TileManager::Instance();
    engine::Camera* camera = engine::Camera::main();
    if (tiles == nullptr || camera == nullptr)
    {
        co_return;
    }
    int minLine = -1;
    int maxLine = -1;
    int minRow = -1;
    int maxRow = -1;
    tiles->GetGridBounds(minLine, maxLine, minRow, maxRow);
    const float targetSize = static_cast<float>(std::max(maxRow - minRow + 2, maxLine - minLine + 2));
    const float startSize = camera->orthographicSize();
    const engine::Vector3 startPosition = camera->transform().position();
    engine::Vector3 targetPosition = tiles->GetGridMiddle();
    const PlayerProfile* profile = PlayerProfile::Instance();
    if (profile != nullptr && profile->FTUEFirstCompleted())
    {
        targetPosition.y += CameraOffset;
    }
    // The camera keeps its own depth; x and y follow the grid.
    targetPosition.z = startPosition.z;

    // Starting at 1 makes the first step land on the target; starting at 0 blends over several
    // frames.
    float progress = i_bForce ? 1.0f : 0.0f;
    while (true)
    {
        progress += engine::Time::deltaTime() * kSpeed;
        // The camera may be gone after a frame.
        camera = engine::Camera::main();
        if (camera == nullptr)
        {
            co_return;
        }
        // Progress may overshoot, say to 1.03, so the blend is clamped to end exactly on the
        // target.
        const float t = std::min(progress, 1.0f);
        camera->SetOrthographicSize(startSize + (targetSize - startSize) * t);
        camera->transform().SetPosition(engine::Vector3::Lerp(startPosition, targetPosition, t));
        co_await engine::WaitForEndOfFrame();
        if (progress > 1.0f)
        {
            break;
        }
    }
}
