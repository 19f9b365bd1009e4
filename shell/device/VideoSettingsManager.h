#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Services.h"
#include "engine/render/QualitySettings.h"
#include "shell/analytics/AnalyticsWrapper.h"
#include "shell/device/DeviceCapability.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quellmoor::Features::AutoPerformanceSetup
{

struct VideoSettingsIdConstants
{
    // The player's quality choice: "low", "medium", "high", or "" for automatic.
    static constexpr const char* ms_quality = "VideoSettings/Quality";
};

// Turns the device capabilities, or the quality the player chose, into render settings. The texture
// limit and shadows go to the engine's quality settings, the draw distances reach cameras through
// OnSettingsUpdated, the two scales and fog are for renderers to read. The first SetFromPersistence
// computes and applies; afterwards a changed setting is applied in the next frame. Publishes itself
// when created. Main thread only.
class VideoSettingsManager : public engine::Component
{
    ENGINE_COMPONENT(VideoSettingsManager, "Quellmoor.Features.AutoPerformanceSetup.VideoSettingsManager")

public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;
    static constexpr std::string_view kLogTag = "VideoSettingsManager";

    enum class TextureResolution
    {
        Full = 0,
        Half = 1,
        Quarter = 2,
        Eighth = 3,
    };

    static VideoSettingsManager* Get() { return engine::Published<VideoSettingsManager>(); }

    void Awake() override;
    void Update() override;

    // From the saved choice, else from the published classifier (none: every axis High).
    void SetFromPersistence();
    // Store the choice (adding the element when the file has none), save the file, recompute.
    void ForceToAuto() { ForceTo(""); }
    void ForceToLow() { ForceTo("low"); }
    void ForceToMedium() { ForceTo("medium"); }
    void ForceToHigh() { ForceTo("high"); }

    void Dirty() { m_dirty = true; }
    void Clean() { m_dirty = false; }
    bool CheckDirty() { return std::exchange(m_dirty, false); }

    // "quality" (the saved choice), "screen_dpi" and "screen_height".
    void AddAnalyticsEventData(Analytics::AEvent& io_event) const;

    // Name and value text, in declaration order.
    std::vector<std::pair<std::string, std::string>> GetSettingsData() const;

    engine::Event<> OnSettingsUpdated;

    float ScreenResolution() const { return m_screenResolution; }
    void SetScreenResolution(float i_f) { SetValue(m_screenResolution, i_f); }
    float RTTResolution() const { return m_rttResolution; }
    void SetRTTResolution(float i_f) { SetValue(m_rttResolution, i_f); }
    TextureResolution TextureQuality() const { return m_textureQuality; }
    void SetTextureQuality(TextureResolution i_e) { SetValue(m_textureQuality, i_e); }
    bool FogEnabled() const { return m_fogEnabled; }
    void SetFogEnabled(bool i_b) { SetValue(m_fogEnabled, i_b); }
    engine::ShadowQuality ShadowQuality() const { return m_shadowQuality; }
    void SetShadowQuality(engine::ShadowQuality i_e) { SetValue(m_shadowQuality, i_e); }
    engine::ShadowResolution ShadowResolution() const { return m_shadowResolution; }
    void SetShadowResolution(engine::ShadowResolution i_e) { SetValue(m_shadowResolution, i_e); }
    float ShadowDistance() const { return m_shadowDistance; }
    void SetShadowDistance(float i_f) { SetValue(m_shadowDistance, i_f); }
    float DrawDistanceShortRange() const { return m_drawDistanceShortRange; }
    void SetDrawDistanceShortRange(float i_f) { SetValue(m_drawDistanceShortRange, i_f); }
    float DrawDistanceMidRange() const { return m_drawDistanceMidRange; }
    void SetDrawDistanceMidRange(float i_f) { SetValue(m_drawDistanceMidRange, i_f); }
    float DrawDistanceLongRange() const { return m_drawDistanceLongRange; }
    void SetDrawDistanceLongRange(float i_f) { SetValue(m_drawDistanceLongRange, i_f); }

    DeviceCapability GPUCapability() const { return m_gpuCapability; }
    DeviceCapability CPUCapability() const { return m_cpuCapability; }
    DeviceCapability VRAMCapability() const { return m_vramCapability; }
    DeviceCapability RAMCapability() const { return m_ramCapability; }
    float ScreenDPI() const { return m_screenDPI; }
    int ScreenHeight() const { return m_screenHeight; }
    bool SettingsHaveBeenSet() const { return m_settingsHaveBeenSet; }

    // The saved choice; nullopt without a loaded app save file or element.
    static std::optional<std::string> SavedQuality();

private:
    template <class T>
    void SetValue(T& io_field, T i_value)
    {
        if (io_field != i_value)
        {
            io_field = i_value;
            m_dirty = true;
        }
    }
    void ForceTo(const std::string& i_quality);
    void ApplyQuality(const std::optional<std::string>& i_quality);
    void SetSettingsByCapability(const std::optional<std::string>& i_quality);
    void SettingsUpdated();

    float m_screenResolution = 1.0f;
    float m_rttResolution = 1.0f;
    TextureResolution m_textureQuality = TextureResolution::Full;
    bool m_fogEnabled = true;
    engine::ShadowQuality m_shadowQuality = engine::ShadowQuality::All;
    engine::ShadowResolution m_shadowResolution = engine::ShadowResolution::Medium;
    float m_shadowDistance = 25.0f;
    float m_drawDistanceShortRange = 100.0f;
    float m_drawDistanceMidRange = 200.0f;
    float m_drawDistanceLongRange = 1500.0f;

    DeviceCapability m_gpuCapability = DeviceCapability::Undetermined;
    DeviceCapability m_cpuCapability = DeviceCapability::Undetermined;
    DeviceCapability m_vramCapability = DeviceCapability::Undetermined;
    DeviceCapability m_ramCapability = DeviceCapability::Undetermined;
    float m_screenDPI = 0.0f;
    int m_screenHeight = 0;
    bool m_settingsHaveBeenSet = false;
    bool m_dirty = false;
    engine::ServiceToken m_publication;
};

const engine::text::EnumTable<VideoSettingsManager::TextureResolution>&
    GetEnumTable(VideoSettingsManager::TextureResolution);

} // namespace Quellmoor::Features::AutoPerformanceSetup
