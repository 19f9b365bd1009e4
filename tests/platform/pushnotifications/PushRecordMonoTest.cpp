/*
 * Checks that push permission records can be exchanged with a .NET runtime in both directions. One
 * way, the saver writes a record and the peer program prints what it read; the other way, the peer
 * writes a file that is copied to the saver's path and loaded from there. Both directions use the
 * same default saver, so its path and object ID are covered too.
 */
#include "engine/io/Files.h"
#include "platform/pushnotifications/DefaultPushNotificationsManagerSaverAndLoader.h"
#include "platform/pushnotifications/PushNotifPermissionRequestMethod.h"
#include "support/MonoPeer.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

// The push permission record against a real .NET runtime, over the types of
// fixtures/peer/PlatformPeer.cs: each kind lists its own fields, then its base class's.
namespace
{
using namespace Brisko::Services::Platform::PushNotifications;
using Deferred = PushNotifPermissionRequestMethod_DeferredMode_DayOneDayFourDayEight;

class PushRecordMono : public test::MonoPeerTest<PushRecordMono>
{
public:
    static constexpr const char* kPeerName = "platform-push-peer";
    static constexpr const char* kPeerSource = SKILLET_TEST_FIXTURES "/peer/PlatformPeer.cs";

protected:
    // Saves the method, lets the peer read that file and returns the first line it prints. The
    // checks are EXPECT because ASSERT can't be used in a function that returns a value. If the
    // output has no line break, find gives npos and the whole text is returned.
    std::string Dump(const PermissionRequestMethodPtr& i_method)
    {
        EXPECT_TRUE(m_saver.SaveObject("PushNotificationsManager",
                                       DefaultPushNotificationsManagerSaverAndLoader::kObjectID, i_method));
        const test::CommandResult run = Peer("dump-push " + m_saver.GetFilePath());
        EXPECT_EQ(run.m_iStatus, 0) << run.m_sOutput;
        return run.m_sOutput.substr(0, run.m_sOutput.find('\n'));
    }

    test::TempDataFolder m_folder;
    DefaultPushNotificationsManagerSaverAndLoader m_saver;
};

TEST_F(PushRecordMono, RuntimeReadsTheRecordsWeWrite)
{
    // Immediate is clear to ask from the start, hence True, while a new deferred method says False
    // and adds its own fields at the end.
    EXPECT_EQ(Dump(std::make_shared<PushNotifPermissionRequestMethod_Immediate>()),
              "push PushNotifPermissionRequestMethod_Immediate IMMEDIATE True 0 0");
    EXPECT_EQ(Dump(std::make_shared<Deferred>()),
              "push PushNotifPermissionRequestMethod_DeferredMode_DayOneDayFourDayEight "
              "DEFERRED_MODE__DAYONE_DAYFOUR_DAYEIGHT False 0 0 FIRST_ASK_PERM_ATTEMPT____AFTER_DAY_ONE False");
}

TEST_F(PushRecordMono, WeReadTheRecordTheRuntimeWrites)
{
    const test::CommandResult run = Peer("write-push " + (PeerFolder() / "push.ser").string());
    ASSERT_EQ(run.m_iStatus, 0) << run.m_sOutput;
    const auto bytes = engine::Files::ReadAllBytes((PeerFolder() / "push.ser").string());
    ASSERT_TRUE(bytes);
    // The file is put in place by hand instead of through SaveObject, so its folder has to be
    // created first.
    ASSERT_TRUE(engine::Files::CreateDirectories(engine::Files::DirectoryName(m_saver.GetFilePath())));
    ASSERT_TRUE(engine::Files::WriteAllBytes(m_saver.GetFilePath(), *bytes));

    bool bOk = false;
    // Loaded as the base pointer, so the reader must choose the derived class from the record; the
    // cast below proves that it did.
    const auto method = m_saver.LoadObject<PermissionRequestMethodPtr>(
        "PushNotificationsManager", DefaultPushNotificationsManagerSaverAndLoader::kObjectID, nullptr, bOk);
    ASSERT_TRUE(bOk);
    const auto* deferred = dynamic_cast<const Deferred*>(method.get());
    ASSERT_NE(deferred, nullptr);
    EXPECT_EQ(deferred->GetModeId(), EPushNotificationPermissionRequestType::DEFERRED_MODE__DAYONE_DAYFOUR_DAYEIGHT)
        << "the lower-case mode text parses";
    EXPECT_EQ(deferred->GetCurrentStep(),
              Deferred::STEPS::SECOND_ASK_PERM_ATTEMPT____AFTER_THREE_DAYS_SINCE_FIRST_REQUEST);
    EXPECT_EQ(deferred->GetUnixTimestampOfLatestPermissionRequest(), 1700000000.5);
    EXPECT_EQ(deferred->GetTotalTimesWeHaveAskedTheUser(), 2);
    EXPECT_FALSE(deferred->IsClearToAskUserForPermission());
}
} // namespace
