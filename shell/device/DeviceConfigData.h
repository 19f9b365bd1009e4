#pragma once

#include "engine/object/Component.h"
#include "engine/xml/XmlBinding.h"

#include <optional>
#include <string_view>

namespace Quellmoor::Features::DeviceConfigInformation
{

// Render scales for one graphics setting. The declared defaults are for writing only: an element
// missing on reading leaves its field at 0.
struct DeviceGraphicSettings
{
    static constexpr float kDeclaredScreenResolutionScale = 1.0f;
    static constexpr float kDeclaredRTClamp = -1.0f;
    static constexpr float kDeclaredViewportScale = 1.0f;

    float m_screenResolutionScale = 0.0f;
    float m_RTClamp = 0.0f;
    float m_viewportScale = 0.0f;

    static void DescribeXml(engine::xml::Schema<DeviceGraphicSettings>& io_s)
    {
        io_s.Element("ScreenResScale", &DeviceGraphicSettings::m_screenResolutionScale)
            .Element("RTClamp", &DeviceGraphicSettings::m_RTClamp)
            .Element("ViewportScale", &DeviceGraphicSettings::m_viewportScale);
    }
};

struct DeviceConfigStructure
{
    DeviceGraphicSettings m_graphicsLowQuality;
    DeviceGraphicSettings m_graphicsHighQuality;

    static void DescribeXml(engine::xml::Schema<DeviceConfigStructure>& io_s)
    {
        io_s.Root("DeviceConfigStructure")
            .Element("GraphicsLowQuality", &DeviceConfigStructure::m_graphicsLowQuality)
            .Element("GraphicsHighQuality", &DeviceConfigStructure::m_graphicsHighQuality);
    }
};

// Notes the screen at load time and loads the render-scale configuration from the downloaded "xml"
// bundle (nothing when no such bundle is known).
class DeviceConfigData : public engine::Component
{
    ENGINE_COMPONENT(DeviceConfigData, "Quellmoor.Features.DeviceConfigInformation.DeviceConfigData")

public:
    static constexpr std::string_view kLogTag = "DeviceConfigData";
    static constexpr std::string_view BASE_DEVICECONFIG_FILENAME = "BaseDeviceConfigStructure";
    static constexpr std::string_view BASE_ANDROID_DEVICECONFIG_FILENAME = "BaseDeviceConfigStructure";
    static constexpr std::string_view BASE_IOS_DEVICECONFIG_FILENAME = "BaseDeviceConfigStructure";

    void Load();
    // The loaded configuration; null until a load found one.
    const DeviceConfigStructure* GetConfig() const { return m_deviceConfig ? &*m_deviceConfig : nullptr; }

    int OriginalScreenWidth() const { return m_originalScreenWidth; }
    int OriginalScreenHeight() const { return m_originalScreenHeight; }
    float OriginalScreenDpi() const { return m_originalScreenDpi; }

private:
    std::optional<DeviceConfigStructure> m_deviceConfig;
    int m_originalScreenWidth = 0;
    int m_originalScreenHeight = 0;
    float m_originalScreenDpi = 0.0f;
};

} // namespace Quellmoor::Features::DeviceConfigInformation
