/*
 * Checks the device settings that the engine reports without a real device: application, screen,
 * system and push permission. They are static and shared by the whole process, so a test that
 * changes them puts the defaults back before it ends. The setters stand in for the platform, while
 * some values, such as the memory size, come from the machine.
 */
#include "engine/device/Application.h"
#include "engine/device/MachineInfo.h"
#include "engine/device/PushNotificationPermission.h"
#include "engine/device/Screen.h"
#include "engine/device/SystemInfo.h"
#include "engine/io/DataFolder.h"
#include "engine/text/Format.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

using engine::Application;
using engine::Screen;
using engine::SystemInfo;
using engine::SystemLanguage;

TEST(Application, HeadlessDefaultsAndSettings)
{
    // An earlier test in the same process may have changed the settings, so the defaults are
    // restored before they are checked.
    Application::ResetToDefaults();
    EXPECT_EQ(Application::Version(), "1.0.0");
    EXPECT_FALSE(Application::IsEditor());
    EXPECT_FALSE(Application::IsDebugBuild());
    EXPECT_EQ(Application::Platform(), engine::ERuntimePlatform::LinuxPlayer);
    // Formatting an enum gives its name, not its number.
    EXPECT_EQ(engine::text::Format("{0}", Application::Platform()), "LinuxPlayer");

    Application::SetEditor(true);
    Application::SetPlatform(engine::ERuntimePlatform::Android);
    Application::SetVersion("2.3.4");
    EXPECT_TRUE(Application::IsEditor());
    EXPECT_EQ(Application::Platform(), engine::ERuntimePlatform::Android);
    EXPECT_EQ(Application::Version(), "2.3.4");

    // The address is recorded as given, with its %20 escapes left undecoded.
    Application::OpenURL("mailto:support@example.com?subject=Skillet%20Stack%20Issue");
    ASSERT_EQ(Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(Application::OpenedUrls()[0], "mailto:support@example.com?subject=Skillet%20Stack%20Issue");

    {
        // The data path points into the temporary folder while this object lives, hence the inner
        // scope.
        test::TempDataFolder folder;
        EXPECT_EQ(Application::PersistentDataPath(), folder.Path());
    }
    Application::ResetToDefaults();
    EXPECT_FALSE(Application::IsEditor());
    // The reset also forgets the recorded addresses, not only the settings.
    EXPECT_TRUE(Application::OpenedUrls().empty());
}

TEST(Screen, SafeAreaFollowsTheScreenUntilSet)
{
    Screen::ResetToDefaults();
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_GT(Screen::Dpi(), 0.0f);
    EXPECT_EQ(Screen::SafeArea(), (Screen::Rect{0, 0, 1080, 1920}));

    // With no safe area set, it is worked out from the current size.
    Screen::SetSize(1440, 2960);
    EXPECT_EQ(Screen::SafeArea(), (Screen::Rect{0, 0, 1440, 2960}));
    // Once set, the area stays as it is through a change of size and is not clipped: it remains
    // 1440 wide on a screen of 1080.
    Screen::SetSafeArea({0, 100, 1440, 2760});
    Screen::SetSize(1080, 1920);
    EXPECT_EQ(Screen::SafeArea(), (Screen::Rect{0, 100, 1440, 2760}));
    // Clearing makes the area follow the screen size again.
    Screen::ClearSafeArea();
    EXPECT_EQ(Screen::SafeArea(), (Screen::Rect{0, 0, 1080, 1920}));
    Screen::ResetToDefaults();
}

TEST(SystemInfo, LanguagesHaveTheEngineNamesAndValues)
{
    // The argument serves to pick the enum by its type.
    const auto& table = GetEnumTable(SystemLanguage::Unknown);
    ASSERT_EQ(table.Entries().size(), 43u);
    for (std::size_t i = 0; i < table.Entries().size(); ++i)
    {
        // Each value must equal its position, so the values run from 0 to 42 in table order with
        // no gap. Inserting a language in the middle would shift those after it and break numbers
        // stored elsewhere.
        EXPECT_EQ(static_cast<std::size_t>(table.Entries()[i].second), i);
    }
    EXPECT_EQ(engine::text::EnumToString(SystemLanguage::SerboCroatian), "SerboCroatian");
    EXPECT_EQ(engine::text::EnumParse<SystemLanguage>("ChineseTraditional"), SystemLanguage::ChineseTraditional);
    // Digits are read as the enum's value, while names must match in case: "english" gives no
    // value.
    EXPECT_EQ(engine::text::EnumParse<SystemLanguage>("37"), SystemLanguage::Turkish);
    EXPECT_EQ(engine::text::EnumParse<SystemLanguage>("english"), std::nullopt);

    SystemInfo::ResetToDefaults();
    EXPECT_EQ(SystemInfo::Language(), SystemLanguage::English);
    EXPECT_EQ(SystemInfo::RegionIso3(), "USA");
    SystemInfo::SetLanguage(SystemLanguage::Chinese);
    SystemInfo::SetGraphicsDeviceName("Mali-G72 MP3");
    EXPECT_EQ(SystemInfo::Language(), SystemLanguage::Chinese);
    EXPECT_EQ(SystemInfo::GraphicsDeviceName(), "Mali-G72 MP3");
    SystemInfo::ResetToDefaults();
    EXPECT_EQ(SystemInfo::GraphicsDeviceName(), "");
    EXPECT_EQ(SystemInfo::GraphicsMemorySize(), 0);
    // The processor name is taken from the machine even after a reset, whereas the graphics name
    // becomes empty.
    EXPECT_EQ(SystemInfo::ProcessorType(), engine::MachineInfo::ProcessorName());
    EXPECT_GT(SystemInfo::SystemMemorySize(), 0) << "read from the machine";
}

TEST(PushNotificationPermission, NotGrantedUntilSet)
{
    using engine::PushNotificationPermission;
    // There is no reset before this check, so it relies on no earlier test leaving the permission
    // granted.
    EXPECT_FALSE(PushNotificationPermission::IsGranted());
    PushNotificationPermission::SetGranted(true);
    EXPECT_TRUE(PushNotificationPermission::IsGranted());
    PushNotificationPermission::ResetToDefaults();
    EXPECT_FALSE(PushNotificationPermission::IsGranted());
}
