/*
 * Pushes the manager's three draw distances into the camera's per-layer cull distances, once on
 * waking and again whenever the manager reports updated settings.
 */
#include "shell/device/CameraCullDistance.h"

namespace Quellmoor::Features::AutoPerformanceSetup
{

void CameraCullDistance::Awake()
{
    m_manager = VideoSettingsManager::Get();
    if (!m_manager)
    {
        return;
    }
    m_subscription = m_manager->OnSettingsUpdated.Subscribe([this] { OnVideoSettingsManagerSettingsUpdated(); });
    // Called directly so the camera gets the current distances without waiting for the next
    // update.
    OnVideoSettingsManagerSettingsUpdated();
}

void CameraCullDistance::OnVideoSettingsManagerSettingsUpdated()
{
    const VideoSettingsManager* manager = m_manager.Get();
    engine::Camera* camera = m_camera.Get();
    if (manager == nullptr || camera == nullptr)
    {
        return;
    }
    engine::Camera::LayerDistances distances;
    // Every layer starts at the mid range; the two overrides below then replace single entries.
    distances.fill(manager->DrawDistanceMidRange());
    const auto setLayer = [&distances](int i_layer, float i_fDistance)
    {
        // A layer number outside the array is skipped, so -1, for example, leaves no layer with
        // that override.
        if (i_layer >= 0 && i_layer < engine::Camera::kLayerCount)
        {
            distances[static_cast<std::size_t>(i_layer)] = i_fDistance;
        }
    };
    setLayer(m_shortRangeLayer, manager->DrawDistanceShortRange());
    setLayer(m_longRangeLayer, manager->DrawDistanceLongRange());
    camera->SetLayerCullDistances(distances);
}

} // namespace Quellmoor::Features::AutoPerformanceSetup
