/*
 * Tests the device storage gate, a component found through static accessors, which bans storage
 * operations by reason and passes usage reports on to listeners. Bans are recorded at once but
 * enforced only after Init, and an operation stays banned while a reason for it remains. Reports
 * work without Init and reach listeners in registration order, even when one listener destroys
 * another on the way. When no gate exists, or it has been destroyed, nothing is banned and reports
 * go nowhere.
 */
#include "core/storage/DeviceStorageManager.h"

#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace
{

using namespace Brisko::Toolbox::DeviceStorage;
using Op = EStorageOperationType;

struct User : IDeviceStorageUser
{
    std::string GetID() const override { return "User"; }
};

// Appends one line per report to a shared log as name:user:operation:reason, for example
// "A:User:Write:null" when no reason is given. The log therefore shows both who was told and in
// which order.
struct Listener : IDeviceStorageManagerListener
{
    explicit Listener(std::string i_id, std::vector<std::string>* io_log) : m_sId(std::move(i_id)), m_log(io_log) {}
    std::string GetID() const override { return m_sId; }
    void OnDeviceStorageUsed(IDeviceStorageUser* i_user, EStorageOperationType i_eOperation,
                             const std::optional<std::string>& i_reason, const std::optional<std::string>&) override
    {
        m_log->push_back(m_sName + ":" + i_user->GetID() + ":" + std::string(ToString(i_eOperation)) + ":" +
                         i_reason.value_or("null"));
    }
    std::string m_sId;
    // Defaults to the id, so it must stay declared after m_sId, because members are initialised in
    // declaration order. A test can change it to tell apart two listeners that share an id.
    std::string m_sName = m_sId;
    // Not owned; the log has to outlive the listener.
    std::vector<std::string>* m_log;
};

struct Reloader : IGameDataReloader
{
    int m_iCalls = 0;
    void ReloadGameData() override { ++m_iCalls; }
};

class DeviceStorageManagerTest : public test::EngineFixture
{
protected:
    DeviceStorageManager& MakeGate()
    {
        return engine::GameObject::Create("DeviceStorage").AddComponent<DeviceStorageManager>();
    }
};

constexpr Op kAll[] = {Op::All};
constexpr Op kRead[] = {Op::Read};
const std::string kSave = "CLOUDSAVE_SAVE_TO_CLOUD";
const std::string kLoad = "CLOUDSAVE_LOAD_FROM_CLOUD";

TEST_F(DeviceStorageManagerTest, WithoutAGateNothingIsBannedAndReportsGoNowhere)
{
    User user;
    EXPECT_EQ(DeviceStorageManager::Get(), nullptr);
    EXPECT_FALSE(DeviceStorageManager::AreReadsBanned());
    EXPECT_FALSE(DeviceStorageManager::AreWritesBanned());
    // There is nobody to tell, so returning normally is the check.
    DeviceStorageManager::OnDeviceStorageUsed(&user, Op::Read);
}

TEST_F(DeviceStorageManagerTest, BansTakeEffectOnlyOnceInitialised)
{
    DeviceStorageManager& gate = MakeGate();
    EXPECT_EQ(DeviceStorageManager::Get(), &gate);
    // Banned before Init: the ban has no effect yet but must not be forgotten, since Init alone
    // switches it on below.
    gate.BanOps(kSave, kAll);
    for (const Op op : {Op::Read, Op::Write, Op::Create, Op::Delete, Op::All})
    {
        EXPECT_FALSE(DeviceStorageManager::IsOpBanned(op));
    }
    gate.Init(nullptr);
    for (const Op op : {Op::Read, Op::Write, Op::Create, Op::Delete, Op::All})
    {
        EXPECT_TRUE(DeviceStorageManager::IsOpBanned(op));
    }
}

TEST_F(DeviceStorageManagerTest, AReadBanLeavesWritesAllowed)
{
    DeviceStorageManager& gate = MakeGate();
    gate.Init(nullptr);
    gate.BanOps(kSave, kRead);
    EXPECT_TRUE(DeviceStorageManager::AreReadsBanned());
    EXPECT_FALSE(DeviceStorageManager::AreWritesBanned());
    // A combined read and write counts as banned as soon as one half is, so the read ban is enough
    // here.
    EXPECT_TRUE(DeviceStorageManager::AreReadWritesBanned());
    EXPECT_FALSE(DeviceStorageManager::AreReadWritesAllowed());
    EXPECT_TRUE(DeviceStorageManager::AreWritesAllowed());
}

TEST_F(DeviceStorageManagerTest, AnOperationStaysBannedUntilEveryReasonIsLifted)
{
    DeviceStorageManager& gate = MakeGate();
    gate.Init(nullptr);
    EXPECT_EQ(gate.GetBannedOpsDescription(), "DeviceStorageManager: BannedOpsDescription: ");
    gate.UnBanOps(kSave, kAll); // lifting what was never banned changes nothing
    gate.BanOps(kSave, kAll);
    EXPECT_EQ(gate.GetBannedOpsDescription(),
              "DeviceStorageManager: BannedOpsDescription:  Op: All Reasons:  CLOUDSAVE_SAVE_TO_CLOUD,;");
    gate.BanOps(kLoad, kAll);
    // The same reason given twice is stored once: the description lists it once, and a single
    // UnBanOps lifts it later.
    gate.BanOps(kLoad, kAll);
    EXPECT_EQ(gate.GetBannedOpsDescription(), "DeviceStorageManager: BannedOpsDescription:  Op: All Reasons:  "
                                              "CLOUDSAVE_SAVE_TO_CLOUD, CLOUDSAVE_LOAD_FROM_CLOUD,;");
    gate.UnBanOps(kSave, kAll);
    // The load reason still holds the ban after the save reason has gone.
    EXPECT_TRUE(DeviceStorageManager::IsOpBanned(Op::Write));
    gate.UnBanOps(kLoad, kAll);
    EXPECT_FALSE(DeviceStorageManager::IsOpBanned(Op::Write));
    EXPECT_FALSE(DeviceStorageManager::IsOpBanned(Op::All));
}

TEST_F(DeviceStorageManagerTest, InitKeepsTheFirstReloader)
{
    DeviceStorageManager& gate = MakeGate();
    Reloader first;
    Reloader second;
    gate.ReloadGameData(); // before Init: nothing to call
    gate.Init(&first);
    // The second Init must not swap the reloader, so the one reload below goes to the first.
    gate.Init(&second);
    gate.ReloadGameData();
    EXPECT_EQ(first.m_iCalls, 1);
    EXPECT_EQ(second.m_iCalls, 0);
}

TEST_F(DeviceStorageManagerTest, ReportsReachRegisteredListenersEvenUninitialised)
{
    DeviceStorageManager& gate = MakeGate();
    User user;
    std::vector<std::string> log;
    Listener a("A", &log);
    Listener b("B", &log);
    Listener replacement("A", &log);
    replacement.m_sName = "A2";

    DeviceStorageManager::OnDeviceStorageUsed(&user, Op::Read); // no listeners yet
    gate.RegisterListener(&a);
    gate.RegisterListener(&b);
    gate.RegisterListener(&replacement); // same id: replaces A in place
    // A null listener is ignored and adds no entry for the reports below to trip over.
    gate.RegisterListener(nullptr);
    DeviceStorageManager::OnDeviceStorageUsed(&user, Op::Write);
    gate.UnregisterListener(&b);
    DeviceStorageManager::OnDeviceStorageUsed(&user, Op::Read, "why");
    // The replacement takes A's place ahead of B in the first report. B has left by the second
    // one, which leaves three lines in all.
    EXPECT_EQ(log, (std::vector<std::string>{"A2:User:Write:null", "B:User:Write:null", "A2:User:Read:why"}));
}

// Told like Listener, and unregisters itself when it goes away; m_onTold runs after the log line.
struct GateListener : Listener
{
    // Registers in the constructor body, when the Listener base and its id are already built and
    // GetID can answer.
    GateListener(DeviceStorageManager& io_gate, std::string i_id, std::vector<std::string>* io_log)
        : Listener(std::move(i_id), io_log), m_gate(io_gate)
    {
        m_gate.RegisterListener(this);
    }
    // Unregisters while the Listener base, and with it the id, still exists. Without this the gate
    // would keep a pointer to a dead object.
    ~GateListener() override { m_gate.UnregisterListener(this); }
    void OnDeviceStorageUsed(IDeviceStorageUser* i_user, EStorageOperationType i_eOperation,
                             const std::optional<std::string>& i_reason,
                             const std::optional<std::string>& i_fileName) override
    {
        Listener::OnDeviceStorageUsed(i_user, i_eOperation, i_reason, i_fileName);
        if (m_onTold)
        {
            m_onTold();
        }
    }
    // The gate has to outlive the listener, because the destructor still calls it.
    DeviceStorageManager& m_gate;
    std::function<void()> m_onTold;
};

TEST_F(DeviceStorageManagerTest, AListenerDestroyedByAnotherDuringAReportIsNotTold)
{
    DeviceStorageManager& gate = MakeGate();
    User user;
    std::vector<std::string> log;
    GateListener first(gate, "A", &log);
    auto doomed = std::make_unique<GateListener>(gate, "B", &log);
    GateListener last(gate, "C", &log);
    // A is told first and destroys B in the middle of the report, which also unregisters B.
    first.m_onTold = [&doomed] { doomed.reset(); };

    DeviceStorageManager::OnDeviceStorageUsed(&user, Op::Write);
    // The report must check that a listener is still registered before calling it, and must not
    // lose its place: B is skipped and C is still told.
    EXPECT_EQ(log, (std::vector<std::string>{"A:User:Write:null", "C:User:Write:null"}));
}

TEST_F(DeviceStorageManagerTest, ADestroyedGateCountsAsNone)
{
    DeviceStorageManager& gate = MakeGate();
    gate.Init(nullptr);
    gate.BanOps(kSave, kAll);
    EXPECT_TRUE(DeviceStorageManager::AreReadsBanned());
    // The ban goes with the gate, so reads are allowed again without UnBanOps being called.
    engine::Destroy(&gate.gameObject());
    Step();
    EXPECT_EQ(DeviceStorageManager::Get(), nullptr);
    EXPECT_FALSE(DeviceStorageManager::AreReadsBanned());
}

} // namespace
