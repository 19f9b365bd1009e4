/*
 * Checks the storage helper that a manager uses for its data, with and without a saver.
 * CreateSaverAndLoader has to come first: it decides whether Save and Load reach a file or only
 * log an error and report failure.
 */
#include "platform/services/PlatformManagerStorage.h"

#include "engine/io/Files.h"
#include "platform/services/PlatformDefaultSaverAndLoader.h"
#include "support/ConsoleCapture.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Brisko::Services::Platform::PlatformDefaultSaverAndLoader;
using Brisko::Services::Platform::PlatformManagerStorage;

// The name in brackets is the one the fixture gives to the storage, so the two must be changed
// together.
constexpr const char* kPanicLine =
    "[PushNotificationsManager]: ISaverAndLoader is not set! This manager cannot operate!";

class PlatformManagerStorageTest : public ::testing::Test
{
protected:
    test::TempDataFolder m_data;
    test::ConsoleCapture m_console{true};
    // The second argument is a factory, so the default saver can be built on demand.
    PlatformManagerStorage m_storage{"PushNotificationsManager", []
                                     {
                                         return std::make_shared<PlatformDefaultSaverAndLoader>(
                                             "PermissionRequestData", "PushNotifications/PermissionRequestData.ser");
                                     }};
};

TEST_F(PlatformManagerStorageTest, DefaultSaverKeepsTheObjectAcrossSaveAndLoad)
{
    ASSERT_NE(m_storage.CreateSaverAndLoader(true), nullptr);
    ASSERT_TRUE(m_storage.Save("PermissionRequestData", std::string("asked")));

    bool bSuccess = false;
    EXPECT_EQ(m_storage.Load<std::string>("PermissionRequestData", nullptr, bSuccess), "asked");
    EXPECT_TRUE(bSuccess);
    EXPECT_TRUE(m_console.Lines(engine::ELogType::Error).empty());
}

TEST_F(PlatformManagerStorageTest, WithoutASaverEverySaveAndLoadPanicsAndWritesNothing)
{
    EXPECT_EQ(m_storage.CreateSaverAndLoader(false), nullptr);
    EXPECT_FALSE(m_storage.Save("PermissionRequestData", std::string("asked")));
    bool bSuccess = true;
    EXPECT_EQ(m_storage.Load<std::string>("PermissionRequestData", nullptr, bSuccess), "");
    EXPECT_FALSE(bSuccess);

    // Three lines for three calls: the refused creation, the save and the load. A missing saver is
    // reported at each use and not just once.
    EXPECT_EQ(m_console.Lines(engine::ELogType::Error), std::vector<std::string>(3, kPanicLine));
    EXPECT_FALSE(engine::Files::Exists(m_data / "PushNotifications/PermissionRequestData.ser"));
}
} // namespace
