#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/render/Camera.h"
#include "shell/device/VideoSettingsManager.h"

#include <optional>

namespace Quellmoor::Features::AutoPerformanceSetup
{

// Gives its camera the video settings' draw distances: the mid range on every layer, the short range
// on one layer and the long range on another (the long range wins when they are the same). Follows
// the video settings manager published when it is created; without one it does nothing.
class CameraCullDistance : public engine::Component
{
    ENGINE_COMPONENT(CameraCullDistance, "Quellmoor.Features.AutoPerformanceSetup.CameraCullDistance")

public:
    engine::ObjectRef<engine::Camera> m_camera;
    int m_shortRangeLayer = 14;
    int m_longRangeLayer = 13;

    void Awake() override;
    void OnVideoSettingsManagerSettingsUpdated();

private:
    engine::ObjectRef<VideoSettingsManager> m_manager;
    std::optional<engine::Subscription> m_subscription;
};

} // namespace Quellmoor::Features::AutoPerformanceSetup
