#pragma once

#include "engine/object/Component.h"
#include "engine/routine/Routine.h"
#include "shell/global/IGlobalSubSystem.h"
#include "shell/safearea/SafeAreaTypes.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Quellmoor::Toolbox::SafeAreaUtils
{
// Works out the safe rectangle (and the danger strips above and below it) from the device safe area, the
// screen and the current configuration; the displayed copies follow the targets at m_lerpSpeed pixels per
// game second, or snap. Configurations are switched by "ChangeSafeArea" messages.
class SafeAreaManager : public engine::Component, public Global::IGlobalSubSystem
{
    ENGINE_COMPONENT(SafeAreaManager, "Quellmoor.Toolbox.SafeAreaUtils.SafeAreaManager")

public:
    using InstantMessageSystem = Brisko::GameFeatures::InstantMessagingSystem::InstantMessageSystem;
    static constexpr const char* ms_filename = "safeareastructure";
    static constexpr float kBannerHeight = 50.0f;

    // The root object's manager for the components that were not given one; unset (no root object) it
    // answers nothing. The root object installs it.
    static inline std::function<SafeAreaManager*()> ms_rootObjectLookup;
    static SafeAreaManager* FromRootObject() { return ms_rootObjectLookup ? ms_rootObjectLookup() : nullptr; }

    // Scene settings.
    void SetLerpSpeed(float i_fPixelsPerSecond) { m_lerpSpeed = i_fPixelsPerSecond; }
    void SetIgnoreNotchWhenNoTopBanner(bool i_bIgnore) { m_ignoreNotchWhenNoTopBanner = i_bIgnore; }

    // The target when raw, the displayed copy otherwise.
    [[nodiscard]] SafeRect GetSafeArea(bool i_bRaw) const
    {
        return i_bRaw ? m_safeAreaBounds : m_lerpingSafeAreaBounds;
    }
    [[nodiscard]] SafeRect GetTopDangerArea(bool i_bRaw) const
    {
        return i_bRaw ? m_topDangerBounds : m_lerpingTopDangerBounds;
    }
    [[nodiscard]] SafeRect GetBottomDangerArea(bool i_bRaw) const
    {
        return i_bRaw ? m_bottomDangerBounds : m_lerpingBottomDangerBounds;
    }
    static SafeRect GetRawPhoneSafeArea();
    static bool FakingiPhoneX() { return false; }

    [[nodiscard]] SafeAreaSafety GetCurrentSafety() const { return m_currentSafety; }
    [[nodiscard]] SafeAreaBanner GetCurrentBanner() const { return m_currentBanner; }
    [[nodiscard]] const SafeAreaConfig* GetCurrentConfig() const { return m_currentConfig; }
    [[nodiscard]] const std::vector<std::string>& GetConfigStack() const { return m_configStack; }

    void ListenToMessages(bool i_bListen);
    bool ReceiveChangeMessage(InstantMessageSystem::Parameters* i_parameters);
    void SetConfig(const std::string& i_configID);
    void SetConfig(const SafeAreaConfig& i_config);
    void UpdateSafeArea();
    void LerpSafeArea();
    void Load();
    void SetupDictionary();

    void PreInit() override {}
    void Init() override {}
    void PostInit() override { Load(); }
    void Tick(float /*i_fTimeDelta*/) override {}
    void PreShutdown() override {}
    void Shutdown() override {}

protected:
    void Awake() override { ListenToMessages(true); }
    void Start() override;
    void Update() override { LerpSafeArea(); }
    void OnDestroy() override { ListenToMessages(false); }

private:
    engine::Routine ScreenResChangeRoutine();
    void SnapDisplayed();
    void UpdateDisplayedDangerStrips();

    float m_lerpSpeed = -1.0f;
    bool m_ignoreNotchWhenNoTopBanner = true;
    std::optional<SafeAreaStructure> m_safeAreaStructure;
    std::map<std::string, SafeAreaConfig> m_safeAreaDictionary;
    SafeRect m_safeAreaBounds;
    SafeRect m_topDangerBounds;
    SafeRect m_bottomDangerBounds;
    SafeRect m_lerpingSafeAreaBounds;
    SafeRect m_lerpingTopDangerBounds;
    SafeRect m_lerpingBottomDangerBounds;
    float m_bannerHeight = kBannerHeight;
    bool m_listening = false;
    std::vector<std::string> m_configStack;
    const SafeAreaConfig* m_currentConfig = nullptr;
    SafeAreaSafety m_currentSafety = SafeAreaSafety::Top;
    SafeAreaBanner m_currentBanner = SafeAreaBanner::None;
};
} // namespace Quellmoor::Toolbox::SafeAreaUtils
