/*
 * Turns the device safe area and the current safety and banner modes into a target rectangle, then
 * moves a displayed copy toward it. ReceiveChangeMessage picks a configuration by id, SetConfig
 * parses its modes, and UpdateSafeArea recomputes the target with its two strips. LerpSafeArea
 * closes the gap from Update, while Start and a resolution change skip the motion by copying the
 * targets outright. Load has to fill the dictionary before an id can select anything.
 */
#include "shell/safearea/SafeAreaManager.h"

#include "core/assets/AssetLoadingUtil.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "core/toolbox/utils/EnumUtils.h"
#include "engine/time/Time.h"

#include <cmath>

namespace Quellmoor::Toolbox::SafeAreaUtils
{
using Brisko::Toolbox::Logging::BriskoLogger;

namespace
{
constexpr std::string_view kTag = "SafeAreaManager";

float ScreenWidth()
{
    return static_cast<float>(engine::Screen::Width());
}

float ScreenHeight()
{
    return static_cast<float>(engine::Screen::Height());
}

// Moves i_from toward i_to by at most i_fStep along the straight line.
void MoveToward(float& io_x, float& io_y, float i_toX, float i_toY, float i_fStep)
{
    const float dx = i_toX - io_x;
    const float dy = i_toY - io_y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Landing exactly on the target avoids overshooting it and dividing by a zero distance.
    // Otherwise the step is split along the direction: from (0, 0) to (30, 40) the distance is 50,
    // so a step of 10 moves by (6, 8).
    if (distance <= i_fStep || distance == 0.0f)
    {
        io_x = i_toX;
        io_y = i_toY;
        return;
    }
    io_x += dx / distance * i_fStep;
    io_y += dy / distance * i_fStep;
}

SafeRect TopStripAbove(const SafeRect& i_r)
{
    // With y upward, the strip starts at the rectangle's upper edge and takes what is left of the
    // screen: y 0 and height 1900 on a 2000 pixel screen give a strip at 1900, 100 high.
    return {0.0f, i_r.m_fY + i_r.m_fHeight, ScreenWidth(), ScreenHeight() - i_r.m_fY - i_r.m_fHeight};
}

SafeRect BottomStripBelow(const SafeRect& i_r)
{
    return {0.0f, 0.0f, ScreenWidth(), i_r.m_fY};
}
} // namespace

SafeRect SafeAreaManager::GetRawPhoneSafeArea()
{
    return engine::Screen::SafeArea();
}

void SafeAreaManager::Start()
{
    UpdateSafeArea();
    SnapDisplayed();
}

void SafeAreaManager::ListenToMessages(bool i_bListen)
{
    // A repeated call with the same state does nothing, so the listener is added once at most and
    // removed only after it was added.
    if (i_bListen == m_listening)
    {
        return;
    }
    m_listening = i_bListen;
    InstantMessageSystem::AddRemoveListener(
        i_bListen, SafeAreaMessageConstants::ms_changeSafeArea,
        InstantMessageSystem::InstantMessageListener::Bind<&SafeAreaManager::ReceiveChangeMessage>(this));
}

bool SafeAreaManager::ReceiveChangeMessage(InstantMessageSystem::Parameters* i_parameters)
{
    // The cast yields null for a null pointer as well as for a foreign type, so both end in the
    // assert.
    auto* params = dynamic_cast<SafeAreaMessageParams*>(i_parameters);
    if (params == nullptr)
    {
        BriskoLogger::Assert(false, kTag, "SafeArea manager message of wrong type received");
        return true;
    }
    BriskoLogger::LogFmt(kTag, "Safe area change {0} {1}", params->SwitchType, params->ConfigID);
    switch (params->SwitchType)
    {
    case SafeAreaConfigSwitchType::Set:
        SetConfig(params->ConfigID);
        break;
    case SafeAreaConfigSwitchType::Push:
        // The stack holds ids rather than pointers, so it survives a rebuild of the dictionary.
        // With no current configuration there is nothing to remember and only the switch happens.
        if (m_currentConfig != nullptr)
        {
            m_configStack.push_back(m_currentConfig->m_configID);
        }
        SetConfig(params->ConfigID);
        break;
    case SafeAreaConfigSwitchType::Pop:
        if (!m_configStack.empty())
        {
            // The id is copied first, because pop_back destroys the string that back() refers to.
            const std::string top = m_configStack.back();
            m_configStack.pop_back();
            SetConfig(top);
        }
        else
        {
            SetConfig(std::string("Default"));
        }
        break;
    case SafeAreaConfigSwitchType::Reset:
        // Reset forgets the pushed ids, whereas Set leaves them for a later Pop.
        m_configStack.clear();
        SetConfig(params->ConfigID);
        break;
    case SafeAreaConfigSwitchType::ScreenResChange:
        StartCoroutine(ScreenResChangeRoutine());
        break;
    }
    return true;
}

void SafeAreaManager::SetConfig(const std::string& i_configID)
{
    const auto it = m_safeAreaDictionary.find(i_configID);
    if (it == m_safeAreaDictionary.end())
    {
        BriskoLogger::AssertFmt(false, kTag, "Safe area config {0} not found: ", i_configID);
        return;
    }
    SetConfig(it->second);
}

void SafeAreaManager::SetConfig(const SafeAreaConfig& i_config)
{
    // Configurations are compared by address, and the address is kept. The argument must therefore
    // outlive its time as the current one, as dictionary entries do until SetupDictionary clears
    // them.
    if (m_currentConfig == &i_config)
    {
        return;
    }
    m_currentConfig = &i_config;
    using Brisko::Toolbox::Utils::EnumUtils;
    m_currentSafety = EnumUtils::ParseEnum<SafeAreaSafety>(i_config.m_safetyType);
    m_currentBanner = EnumUtils::ParseEnum<SafeAreaBanner>(i_config.m_bannerType);
    UpdateSafeArea();
}

void SafeAreaManager::UpdateSafeArea()
{
    const SafeRect device = GetRawPhoneSafeArea();
    const float width = ScreenWidth();
    const float height = ScreenHeight();
    // With the setting on, the notch counts only while a banner sits at the top.
    const bool ignoreNotch = m_ignoreNotchWhenNoTopBanner && m_currentBanner != SafeAreaBanner::Top;
    SafeRect r{0.0f, 0.0f, width, height};
    switch (m_currentSafety)
    {
    case SafeAreaSafety::Top:
        if (!ignoreNotch)
        {
            // Runs from the screen bottom to the device area's upper edge, ignoring the bottom and
            // side insets: a device y of 60 and height of 1800 give a height of 1860.
            r = {0.0f, 0.0f, width, device.m_fY + device.m_fHeight};
        }
        break;
    case SafeAreaSafety::All:
        // Ignoring the notch stretches the area to the screen top but keeps the other insets: with
        // a device y of 60 on a 2000 pixel screen the height is 1940.
        r = ignoreNotch ? SafeRect{device.m_fX, device.m_fY, device.m_fWidth, height - device.m_fY} : device;
        break;
    case SafeAreaSafety::None:
        break;
    }
    switch (m_currentBanner)
    {
    case SafeAreaBanner::Top:
        r.m_fHeight -= m_bannerHeight;
        break;
    case SafeAreaBanner::Bottom:
        // Raising y by the amount taken from the height keeps the upper edge in place: y 0 and
        // height 1860 become y 50 and height 1810 for a 50 pixel banner. A top banner needs only
        // the smaller height, since the origin is at the bottom.
        r.m_fHeight -= m_bannerHeight;
        r.m_fY += m_bannerHeight;
        break;
    case SafeAreaBanner::None:
        break;
    }
    m_safeAreaBounds = r;
    m_topDangerBounds = TopStripAbove(r);
    m_bottomDangerBounds = BottomStripBelow(r);
}

void SafeAreaManager::LerpSafeArea()
{
    if (m_lerpingSafeAreaBounds == m_safeAreaBounds)
    {
        return;
    }
    // A speed of zero or less, including the default of -1, means no animation.
    if (m_lerpSpeed <= 0.0f)
    {
        m_lerpingSafeAreaBounds = m_safeAreaBounds;
    }
    else
    {
        // Speed times frame time gives pixels: 600 per second over 0.02 seconds is 12. The minimum
        // and maximum corners each move by at most that much, so position and size change
        // together.
        const float step = m_lerpSpeed * engine::Time::deltaTime();
        SafeRect& shown = m_lerpingSafeAreaBounds;
        float minX = shown.m_fX;
        float minY = shown.m_fY;
        float maxX = shown.m_fX + shown.m_fWidth;
        float maxY = shown.m_fY + shown.m_fHeight;
        const SafeRect& target = m_safeAreaBounds;
        MoveToward(minX, minY, target.m_fX, target.m_fY, step);
        MoveToward(maxX, maxY, target.m_fX + target.m_fWidth, target.m_fY + target.m_fHeight, step);
        shown = {minX, minY, maxX - minX, maxY - minY};
    }
    // Deriving the strips from the displayed rectangle, rather than moving them separately, keeps
    // them touching its edges all the way.
    UpdateDisplayedDangerStrips();
}

void SafeAreaManager::UpdateDisplayedDangerStrips()
{
    m_lerpingTopDangerBounds = TopStripAbove(m_lerpingSafeAreaBounds);
    m_lerpingBottomDangerBounds = BottomStripBelow(m_lerpingSafeAreaBounds);
}

void SafeAreaManager::SnapDisplayed()
{
    m_lerpingSafeAreaBounds = m_safeAreaBounds;
    m_lerpingTopDangerBounds = m_topDangerBounds;
    m_lerpingBottomDangerBounds = m_bottomDangerBounds;
}

engine::Routine SafeAreaManager::ScreenResChangeRoutine()
{
    // Resuming a frame later makes the recomputation read the screen size and device area as they
    // are then.
    co_await engine::NextFrame();
    UpdateSafeArea();
    SnapDisplayed();
}

void SafeAreaManager::Load()
{
    m_safeAreaStructure =
        Brisko::Toolbox::AssetUtils::AssetLoadingUtil::LoadDataFromXMLResources<SafeAreaStructure>(ms_filename);
    // Execution goes on after a failed load; SetupDictionary then leaves the dictionary empty and
    // lookups by id find nothing.
    BriskoLogger::AssertFmt(m_safeAreaStructure.has_value(), kTag, "Failed to load safe area data {0}", ms_filename);
    SetupDictionary();
}

void SafeAreaManager::SetupDictionary()
{
    // The current configuration points into the dictionary: keep it by id across the rebuild.
    const std::optional<std::string> currentID =
        m_currentConfig != nullptr ? std::optional<std::string>(m_currentConfig->m_configID) : std::nullopt;
    // Cleared before the dictionary is, since the entry it points to is about to be destroyed.
    m_currentConfig = nullptr;
    m_safeAreaDictionary.clear();
    if (m_safeAreaStructure)
    {
        for (const SafeAreaConfig& config : m_safeAreaStructure->m_configs)
        {
            // When two entries share an id, the later one replaces the earlier.
            m_safeAreaDictionary.insert_or_assign(config.m_configID, config);
        }
    }
    if (currentID)
    {
        const auto it = m_safeAreaDictionary.find(*currentID);
        m_currentConfig = it != m_safeAreaDictionary.end() ? &it->second : nullptr;
    }
}
} // namespace Quellmoor::Toolbox::SafeAreaUtils
