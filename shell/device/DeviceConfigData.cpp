/*
 * Records the screen's size and density, then reads the device configuration by name from an asset
 * bundle. The screen values are stored and logged but do not influence which configuration is
 * loaded.
 */
#include "shell/device/DeviceConfigData.h"

#include "core/assets/AssetLoadingUtil.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/device/Screen.h"
#include "engine/text/Invariant.h"

namespace Quellmoor::Features::DeviceConfigInformation
{

void DeviceConfigData::Load()
{
    using Brisko::Toolbox::AssetUtils::AssetLoadingUtil;
    using Brisko::Toolbox::Logging::BriskoLogger;

    m_originalScreenWidth = engine::Screen::Width();
    m_originalScreenHeight = engine::Screen::Height();
    m_originalScreenDpi = engine::Screen::Dpi();
    BriskoLogger::LogFmt(kLogTag, "Using device config {0} based on screen height {1}", BASE_DEVICECONFIG_FILENAME,
                         m_originalScreenHeight);

    // The lower-case name, "basedeviceconfigstructure", is tried first; the mixed-case spelling is
    // the fallback.
    const std::string lowerName = engine::text::ToLowerAscii(BASE_DEVICECONFIG_FILENAME);
    m_deviceConfig = AssetLoadingUtil::LoadDataFromXMLAssetBundle<DeviceConfigStructure>(lowerName);
    if (!m_deviceConfig)
    {
        BriskoLogger::AssertFmt(false, kLogTag, "Failed to load device config data {0}", lowerName);
        // This attempt may also find nothing; m_deviceConfig is then empty and GetConfig returns
        // null.
        m_deviceConfig =
            AssetLoadingUtil::LoadDataFromXMLAssetBundle<DeviceConfigStructure>(BASE_DEVICECONFIG_FILENAME);
    }
}

} // namespace Quellmoor::Features::DeviceConfigInformation
