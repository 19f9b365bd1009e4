/*
 * Defines what the safe area manager and the senders of its messages share: the rectangle type,
 * the modes, the configuration records and the message parameters. A sender names a switch type
 * and a configuration id, and the manager resolves that id to a record whose mode names it parses.
 */
#pragma once

#include "core/toolbox/messaging/InstantMessageSystem.h"
#include "engine/device/Screen.h"
#include "engine/text/EnumTable.h"
#include "engine/xml/XmlBinding.h"

#include <string>
#include <vector>

namespace Quellmoor::Toolbox::SafeAreaUtils
{
// Screen rectangles in pixels, origin bottom-left, y upward.
using SafeRect = engine::Screen::Rect;

// Which device insets shrink the area before the banner is taken off: none of them, the top one
// alone, or those on all sides.
enum class SafeAreaSafety
{
    None = 0,
    Top = 1,
    All = 2,
};
const engine::text::EnumTable<SafeAreaSafety>& GetEnumTable(SafeAreaSafety);

// The screen edge at which the banner's height is cut from the safe rectangle.
enum class SafeAreaBanner
{
    None = 0,
    Top = 1,
    Bottom = 2,
};
const engine::text::EnumTable<SafeAreaBanner>& GetEnumTable(SafeAreaBanner);

// Push remembers the current id before switching and Pop returns to the latest one, or to
// "Default" when the stack is empty. ScreenResChange keeps the configuration and only recomputes
// the area.
enum class SafeAreaConfigSwitchType
{
    Set = 0,
    Push = 1,
    Pop = 2,
    Reset = 3,
    ScreenResChange = 4,
};
const engine::text::EnumTable<SafeAreaConfigSwitchType>& GetEnumTable(SafeAreaConfigSwitchType);

// One named configuration; the banner and safety are enumeration names, read case-insensitively.
struct SafeAreaConfig
{
    std::string m_configID;
    std::string m_bannerType = "None";
    std::string m_safetyType = "Top";

    static void DescribeXml(engine::xml::Schema<SafeAreaConfig>& io_s);
};

struct SafeAreaStructure
{
    std::vector<SafeAreaConfig> m_configs;

    static void DescribeXml(engine::xml::Schema<SafeAreaStructure>& io_s);
};

struct SafeAreaMessageConstants
{
    static constexpr const char* ms_changeSafeArea = "ChangeSafeArea";
};

// The parameters of "ChangeSafeArea".
class SafeAreaMessageParams : public Brisko::GameFeatures::InstantMessagingSystem::InstantMessageSystem::Parameters
{
public:
    SafeAreaMessageParams() = default;
    SafeAreaMessageParams(SafeAreaConfigSwitchType i_eSwitchType, std::string i_configID)
        : SwitchType(i_eSwitchType), ConfigID(std::move(i_configID))
    {
    }

    SafeAreaConfigSwitchType SwitchType = SafeAreaConfigSwitchType::Set;
    // Pop and ScreenResChange select nothing by this id; the other types look it up.
    std::string ConfigID;
};
} // namespace Quellmoor::Toolbox::SafeAreaUtils
