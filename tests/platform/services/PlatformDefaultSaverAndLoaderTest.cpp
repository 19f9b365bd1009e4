/*
 * Covers the file-backed saver: a value is written as NRBF under the data folder and read back,
 * while a wrong object ID or unusable content yields an empty value and a false success flag.
 */
#include "platform/services/PlatformDefaultSaverAndLoader.h"

#include "engine/io/Files.h"
#include "engine/nrbf/Nrbf.h"
#include "support/ConsoleCapture.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
using Brisko::Services::Platform::PlatformDefaultSaverAndLoader;

class PlatformDefaultSaverAndLoaderTest : public ::testing::Test
{
protected:
    test::TempDataFolder m_data;
    test::ConsoleCapture m_console{true};
    PlatformDefaultSaverAndLoader m_saver{"PermissionRequestData", "PushNotifications/PermissionRequestData.ser"};
};

TEST_F(PlatformDefaultSaverAndLoaderTest, SavesItsObjectAsAPlainNrbfFileAndLoadsItBack)
{
    const std::string saved = "asked once";
    ASSERT_TRUE(m_saver.SaveObject("PushNotificationsManager", "PermissionRequestData", saved));

    const std::string path = m_data / "PushNotifications/PermissionRequestData.ser";
    ASSERT_EQ(m_saver.GetFilePath(), path);
    const auto bytes = engine::Files::ReadAllBytes(path);
    ASSERT_TRUE(bytes.has_value());
    std::string error;
    // Reads the bytes without the saver, which shows that the file has no extra wrapping around
    // the object.
    EXPECT_EQ(engine::nrbf::Deserialize<std::string>(*bytes, &error), saved) << error;

    bool bSuccess = false;
    // Loads with an empty owner although it was saved under a name: the object ID decides, not the
    // owner.
    EXPECT_EQ(m_saver.LoadObject<std::string>("", "PermissionRequestData", nullptr, bSuccess), saved);
    EXPECT_TRUE(bSuccess);
}

TEST_F(PlatformDefaultSaverAndLoaderTest, ServesOnlyItsOwnObjectID)
{
    for (const std::string id : {"", "permissionrequestdata", "Other"})
    {
        EXPECT_FALSE(m_saver.SaveObject("Owner", id, std::string("x"))) << id;
        // Starts as true, so the check below proves that a refused load resets the flag. The
        // lower-case ID in the list shows that IDs are compared with regard to case.
        bool bSuccess = true;
        EXPECT_EQ(m_saver.LoadObject<std::string>("Owner", id, nullptr, bSuccess), "") << id;
        EXPECT_FALSE(bSuccess) << id;
    }
    EXPECT_FALSE(engine::Files::Exists(m_saver.GetFilePath()));
}

TEST_F(PlatformDefaultSaverAndLoaderTest, MissingOrForeignFileLoadsNothing)
{
    bool bSuccess = true;
    EXPECT_EQ(m_saver.LoadObject<std::string>("", "PermissionRequestData", nullptr, bSuccess), "");
    EXPECT_FALSE(bSuccess);

    // Saving an integer succeeds, since the saver isn't tied to one type; the mismatch only shows
    // when a string is asked for.
    ASSERT_TRUE(m_saver.SaveObject("", "PermissionRequestData", 42));
    bSuccess = true;
    EXPECT_EQ(m_saver.LoadObject<std::string>("", "PermissionRequestData", nullptr, bSuccess), "");
    EXPECT_FALSE(bSuccess);
    // One error for the two failed loads together, so they don't both log.
    EXPECT_EQ(m_console.Lines(engine::ELogType::Error).size(), 1U);
}
} // namespace
