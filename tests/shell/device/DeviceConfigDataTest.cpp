/*
 * Checks that quality settings parse from XML and that DeviceConfigData records the screen when
 * Load is called. The parsing test needs no engine objects, while the fixture tests set the static
 * Screen values first and then call Load, since Load is what reads them.
 */
#include "shell/device/DeviceConfigData.h"

#include "engine/device/Screen.h"
#include "engine/object/GameObject.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace
{
using namespace Quellmoor::Features::DeviceConfigInformation;

TEST(DeviceConfigStructure, AMissingElementReadsZeroNotItsDeclaredDefault)
{
    // The low quality block leaves out RTClamp on purpose, and the high quality block gives it as
    // 2048, so the zero expected below comes from the missing element alone.
    const auto config = engine::xml::FromXml<DeviceConfigStructure>(
        "<DeviceConfigStructure><GraphicsLowQuality><ScreenResScale>0.5</ScreenResScale>"
        "<ViewportScale>0.75</ViewportScale></GraphicsLowQuality>"
        "<GraphicsHighQuality><ScreenResScale>1</ScreenResScale><RTClamp>2048</RTClamp>"
        "<ViewportScale>1</ViewportScale></GraphicsHighQuality></DeviceConfigStructure>");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->m_graphicsLowQuality.m_screenResolutionScale, 0.5f);
    EXPECT_EQ(config->m_graphicsLowQuality.m_RTClamp, 0.0f);
    EXPECT_EQ(config->m_graphicsLowQuality.m_viewportScale, 0.75f);
    EXPECT_EQ(config->m_graphicsHighQuality.m_RTClamp, 2048.0f);
    EXPECT_FALSE(engine::xml::FromXml<DeviceConfigStructure>("<Other/>")) << "the root is checked";
}

class DeviceConfigDataTest : public test::EngineFixture
{
protected:
    // Screen size and DPI are static, so they are put back for later tests.
    ~DeviceConfigDataTest() override { engine::Screen::ResetToDefaults(); }
    test::ConsoleCapture m_console{true};
};

TEST_F(DeviceConfigDataTest, LoadNotesTheScreenEachTimeAndFindsNoBundle)
{
    auto& data = engine::GameObject::Create("Config").AddComponent<DeviceConfigData>();
    engine::Screen::SetSize(720, 1280);
    engine::Screen::SetDpi(320.0f);
    data.Load();
    EXPECT_EQ(data.OriginalScreenWidth(), 720);
    EXPECT_EQ(data.OriginalScreenHeight(), 1280);
    EXPECT_EQ(data.OriginalScreenDpi(), 320.0f);
    // Load still records the screen and logs its choice when there is no config to return.
    EXPECT_EQ(data.GetConfig(), nullptr);
    EXPECT_TRUE(m_console.Contains(
        "[DeviceConfigData]: Using device config BaseDeviceConfigStructure based on screen height 1280"));

    // A second Load must replace the stored 1280 with 2340.
    engine::Screen::SetSize(1080, 2340);
    data.Load();
    EXPECT_EQ(data.OriginalScreenHeight(), 2340);
}

} // namespace
