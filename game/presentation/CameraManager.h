#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Services.h"
#include "engine/routine/Routine.h"

// Fits the orthographic main camera to the unlocked tiles: at once when the tiles are built or rebuilt
// after a prestige, with a half-second glide after a tile unlock. A new refit replaces the running one.
// Create it after the tile manager, so that the tile manager's handlers of the level-up popup's close
// and of the prestige's end run first.
class CameraManager : public engine::Component
{
    ENGINE_COMPONENT(CameraManager, "CameraManager")

public:
    static constexpr float kSpeed = 2.0f;

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    static CameraManager* Instance() { return engine::Published<CameraManager>(); }

    void InitCamera();
    void DelayCameraUpdate(int i_line, int i_row);
    void UnlockCameraUpdate() { m_blockCameraUpdate = false; }
    void PrestigeEnded();
    bool IsCameraUpdateBlocked() const { return m_blockCameraUpdate; }

    // Set on the scene: added to the target's y once the first tutorial part is complete.
    float CameraOffset = 0.0f;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StartRefit(bool i_bForce);
    engine::Routine Refit(bool i_bForce);

    engine::ServiceToken m_publication;

    bool m_blockCameraUpdate = false;
    engine::RoutineHandle m_refit;
    engine::Subscription m_tileInitialised;
    engine::Subscription m_tileCreated;
    engine::Subscription m_popupClosed;
    engine::Subscription m_prestigeEnded;
};
