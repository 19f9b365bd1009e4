/*
 * Maps a quality choice, or the classified device, to render settings and hands them on.
 * ApplyQuality turns the choice into four capability values, SetSettingsByCapability derives the
 * settings from them, and SettingsUpdated pushes the texture limit and shadows to the engine and
 * raises the event. A setter called from outside just marks the object dirty; Update applies such
 * changes, but not before the first full computation. SetFromPersistence reads the saved choice,
 * while ForceTo writes it and then applies it directly.
 */
#include "shell/device/VideoSettingsManager.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/device/Screen.h"
#include "engine/text/Format.h"
#include "engine/text/Invariant.h"
#include "shell/device/DeviceCapabilityManagerBase.h"
#include "shell/save/SaveGameSystem.h"

#include <array>

namespace Quellmoor::Features::AutoPerformanceSetup
{
namespace
{
using SaveSystem::SaveGameSystem;

struct Capabilities
{
    DeviceCapability m_gpu;
    DeviceCapability m_cpu;
    DeviceCapability m_vram;
    DeviceCapability m_ram;
};

// Replaces Undetermined by High and leaves the other values as they are, so the code below deals
// with three values.
DeviceCapability Determined(DeviceCapability i_value)
{
    return DeviceCapabilityUtilities::DeterminedDeviceCapabilityToDeviceCapability(
        DeviceCapabilityUtilities::GetDeterminedDeviceCapability(i_value));
}

Capabilities CapabilitiesFor(const std::optional<std::string>& i_quality)
{
    using C = DeviceCapability;
    if (i_quality == "low")
    {
        // RAM is Medium on purpose of the texture score: 2 * 0 + 1 = 1 selects Half, where Low RAM
        // would give 0 and select Quarter.
        return {C::Low, C::Low, C::Low, C::Medium};
    }
    if (i_quality == "medium")
    {
        return {C::Medium, C::Medium, C::Medium, C::Medium};
    }
    if (i_quality == "high")
    {
        return {C::High, C::High, C::High, C::High};
    }
    // Reached for nullopt, for the empty automatic choice and for text other than the three names
    // above.
    const DeviceCapabilityManagerBase* classifier = DeviceCapabilityManagerBase::DeterminedByInstance();
    if (classifier == nullptr)
    {
        return {C::High, C::High, C::High, C::High};
    }
    return {Determined(classifier->GPUCapability()), Determined(classifier->CPUCapability()),
            Determined(classifier->VRAMCapability()), Determined(classifier->RAMCapability())};
}

// Low 0, Medium 1, High 2.
int Rank(DeviceCapability i_value)
{
    // Going through Determined first keeps Undetermined from yielding an index below 0 into the
    // scale table.
    return static_cast<int>(Determined(i_value)) - 1;
}
} // namespace

// The argument only selects the overload; its value is ignored. The table is built on the first
// call and the returned reference stays valid.
const engine::text::EnumTable<VideoSettingsManager::TextureResolution>&
GetEnumTable(VideoSettingsManager::TextureResolution)
{
    using T = VideoSettingsManager::TextureResolution;
    static const engine::text::EnumTable<T> s_table = {
        {"Full", T::Full},
        {"Half", T::Half},
        {"Quarter", T::Quarter},
        {"Eighth", T::Eighth},
    };
    return s_table;
}

void VideoSettingsManager::Awake()
{
    m_screenDPI = engine::Screen::Dpi();
    m_screenHeight = engine::Screen::Height();
    m_publication = engine::Publish<VideoSettingsManager>(this);
}

void VideoSettingsManager::Update()
{
    // CheckDirty clears the flag as it reads it; testing m_settingsHaveBeenSet first leaves the
    // flag alone until settings have been computed once.
    if (m_settingsHaveBeenSet && CheckDirty())
    {
        SettingsUpdated();
    }
}

std::optional<std::string> VideoSettingsManager::SavedQuality()
{
    const SaveGameSystem* system = SaveGameSystem::Get();
    const SaveSystem::SaveGameData* data = system != nullptr ? system->GetSaveData() : nullptr;
    // A missing save system and an unloaded file end the same way, in nullopt, which leads to the
    // automatic path.
    if (data == nullptr)
    {
        return std::nullopt;
    }
    if (!data->SaveElementExists(VideoSettingsIdConstants::ms_quality))
    {
        // Logs the file's missing-element assert.
        (void)data->GetSaveElement<std::string>(VideoSettingsIdConstants::ms_quality);
        return std::nullopt;
    }
    return data->GetSaveElement<std::string>(VideoSettingsIdConstants::ms_quality);
}

void VideoSettingsManager::SetFromPersistence()
{
    ApplyQuality(SavedQuality());
}

void VideoSettingsManager::ApplyQuality(const std::optional<std::string>& i_quality)
{
    // The four values are stored before the settings are derived, because SetSettingsByCapability
    // reads the members and uses its argument only for the log.
    const Capabilities capabilities = CapabilitiesFor(i_quality);
    m_gpuCapability = capabilities.m_gpu;
    m_cpuCapability = capabilities.m_cpu;
    m_vramCapability = capabilities.m_vram;
    m_ramCapability = capabilities.m_ram;
    SetSettingsByCapability(i_quality);
}

void VideoSettingsManager::ForceTo(const std::string& i_quality)
{
    if (SaveGameSystem* system = SaveGameSystem::Get(); system != nullptr && system->GetSaveData() != nullptr)
    {
        system->GetSaveData()->SetOrAddSaveElement(VideoSettingsIdConstants::ms_quality, i_quality);
        system->SaveGame();
    }
    // Without an app save file the choice holds for this run.
    ApplyQuality(i_quality);
}

void VideoSettingsManager::SetSettingsByCapability(const std::optional<std::string>& i_quality)
{
    using C = DeviceCapability;
    const C gpu = m_gpuCapability;
    const C cpu = m_cpuCapability;

    static constexpr std::array<float, 3> kScaleByRank = {0.5f, 0.75f, 1.0f};
    SetScreenResolution(kScaleByRank[static_cast<std::size_t>(Rank(gpu))]);
    SetRTTResolution(kScaleByRank[static_cast<std::size_t>(Rank(gpu))]);

    // VRAM weighs twice as much as RAM, giving 0 to 6. VRAM Medium with RAM Low gives 2 * 1 + 0 =
    // 2, so Half; with RAM Medium it gives 3, so Full. Quarter needs both at Low.
    const int score = 2 * Rank(m_vramCapability) + Rank(m_ramCapability);
    SetTextureQuality(score == 0 ? TextureResolution::Quarter
                                 : (score <= 2 ? TextureResolution::Half : TextureResolution::Full));
    SetFogEnabled(gpu != C::Low);

    // First match: CPU Low, GPU Medium, GPU Low, CPU Medium, else both High.
    const C tier = cpu == C::Low ? C::Low : (gpu == C::Medium ? C::Medium : (gpu == C::Low ? C::Low : cpu));
    // GPU Low with CPU High ends in tier Low: no shadows, mid range 100, short range 50. GPU High
    // with CPU Medium ends in tier Medium: hard shadows, 150 and 75.
    float midRange = 200.0f;
    if (tier == C::Low)
    {
        // Shadow distance and resolution keep their previous values in this branch, and
        // SettingsUpdated still passes them on.
        SetShadowQuality(engine::ShadowQuality::Disable);
        midRange = 100.0f;
    }
    else if (tier == C::Medium)
    {
        SetShadowQuality(engine::ShadowQuality::HardOnly);
        SetShadowDistance(20.0f);
        SetShadowResolution(engine::ShadowResolution::Low);
        midRange = 150.0f;
    }
    else
    {
        SetShadowQuality(engine::ShadowQuality::All);
        SetShadowDistance(25.0f);
        SetShadowResolution(engine::ShadowResolution::Medium);
    }
    SetDrawDistanceShortRange(midRange / 2.0f);
    SetDrawDistanceMidRange(midRange);
    SetDrawDistanceLongRange(1500.0f);

    std::string info;
    // Read back after the setters have run, so the log shows the new values.
    for (const auto& [name, value] : GetSettingsData())
    {
        info += engine::text::Format("{0}: {1}\n", name, value);
    }
    Brisko::Toolbox::Logging::BriskoLogger::LogFmt(
        kLogTag, "Video settings set for quality {0} with GPU: {1}, CPU: {2}, VRAM: {3}, RAM: {4}. Info:\n{5}",
        i_quality.value_or("").empty() ? std::string("Auto") : *i_quality, m_gpuCapability, m_cpuCapability,
        m_vramCapability, m_ramCapability, info);

    // The setters above may have raised the flag; clearing it avoids a second application in the
    // next Update. It is cleared before the event, so a change made by a listener can raise it
    // again.
    m_dirty = false;
    SettingsUpdated();
}

void VideoSettingsManager::SettingsUpdated()
{
    // Relies on the numbering of TextureResolution: Full passes 0, Half 1, Quarter 2.
    engine::QualitySettings::SetMasterTextureLimit(static_cast<int>(m_textureQuality));
    engine::QualitySettings::SetShadows(m_shadowQuality);
    engine::QualitySettings::SetShadowDistance(m_shadowDistance);
    engine::QualitySettings::SetShadowResolution(m_shadowResolution);
    // Raised once the engine settings are in place, but on the first pass before
    // SettingsHaveBeenSet turns true.
    OnSettingsUpdated.Raise();
    m_settingsHaveBeenSet = true;
}

void VideoSettingsManager::AddAnalyticsEventData(Analytics::AEvent& io_event) const
{
    // A missing choice is reported as the empty string, the same as automatic. The screen figures
    // are those taken in Awake.
    io_event.Add("quality", SavedQuality().value_or(""))
        .Add("screen_dpi", m_screenDPI)
        .Add("screen_height", m_screenHeight);
}

std::vector<std::pair<std::string, std::string>> VideoSettingsManager::GetSettingsData() const
{
    using engine::text::EnumToString;
    using engine::text::ToString;
    return {
        {"ScreenResolution", ToString(m_screenResolution)},
        {"RTTResolution", ToString(m_rttResolution)},
        {"TextureQuality", EnumToString(m_textureQuality)},
        {"FogEnabled", ToString(m_fogEnabled)},
        {"ShadowQuality", EnumToString(m_shadowQuality)},
        {"ShadowResolution", EnumToString(m_shadowResolution)},
        {"ShadowDistance", ToString(m_shadowDistance)},
        {"DrawDistanceShortRange", ToString(m_drawDistanceShortRange)},
        {"DrawDistanceMidRange", ToString(m_drawDistanceMidRange)},
        {"DrawDistanceLongRange", ToString(m_drawDistanceLongRange)},
    };
}

} // namespace Quellmoor::Features::AutoPerformanceSetup
