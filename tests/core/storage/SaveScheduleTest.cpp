/*
 * Drives SaveSchedule frame by frame and checks when it asks for a write, how it retries after a
 * failure and what happens to a write still under way. Run advances engine time and then ticks
 * each schedule, while the write functions note the time of each call, so the tests compare the
 * gaps between calls. A schedule writes nothing before Begin, and afterwards it needs MarkDirty
 * before a Tick writes. Scripted writes answer at once; background writes give their outcome later
 * through a ticket.
 */
#include "core/storage/SaveSchedule.h"

#include "core/storage/DeviceStorageManager.h"
#include "engine/io/BackgroundFileWriter.h"
#include "engine/io/Files.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <cmath>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{

using namespace Brisko::Toolbox::DeviceStorage;

// Answers the queued outcomes in turn (then Saved) and records when each write was asked for.
struct ScriptedWrites
{
    // Used up from the front. A test scripts just the outcomes that matter, because an empty queue
    // answers Saved.
    std::deque<ESaveOutcome> m_outcomes;
    std::vector<double> m_attempts;

    SaveSchedule::WriteFn Fn()
    {
        // Captures this, so the struct must stay in place and outlive the schedule that holds the
        // function.
        return [this]
        {
            m_attempts.push_back(engine::Time::realtimeSinceStartupAsDouble());
            if (m_outcomes.empty())
            {
                return ESaveOutcome::Saved;
            }
            const ESaveOutcome outcome = m_outcomes.front();
            m_outcomes.pop_front();
            return outcome;
        };
    }
};

// Hands each write of a numbered record to a writer thread; the writes fail while a file blocks the folder.
struct WritesInBackground
{
    // The order of these members matters: the paths are built from the folder and from each other,
    // and destruction runs in reverse, so the writer goes before the folder it writes to.
    test::TempDataFolder m_folder;
    engine::BackgroundFileWriter m_writer;
    std::string m_sDir = m_folder / "records";
    std::string m_sFile = engine::Files::Combine(m_sDir, "record.txt");
    int m_iRecord = 1;
    std::vector<double> m_handOvers;

    SaveSchedule::WriteFn Fn()
    {
        return [this]
        {
            m_handOvers.push_back(engine::Time::realtimeSinceStartupAsDouble());
            // The text is made at the hand-over, so a later change of m_iRecord does not alter a
            // write already under way.
            const std::string text = std::to_string(m_iRecord);
            auto ticket = m_writer.WriteAtomic(m_sFile, m_sDir, {text.begin(), text.end()});
            // The ticket is captured by value and stays usable after this call returns. Whoever
            // asks for the outcome blocks in Wait until the writer is done.
            return SaveResult::HandedOver([ticket]
                                          { return ticket->Wait() ? ESaveOutcome::Saved : ESaveOutcome::Failed; });
        };
    }
    // Waits for the writer first, so that no pending write meets the folder while it is being
    // replaced. A plain file at the folder's path then makes later writes fail; with false the
    // path is just left empty.
    void Block(bool i_bBlock)
    {
        m_writer.WaitForAll();
        std::filesystem::remove_all(m_sDir);
        if (i_bBlock)
        {
            ASSERT_TRUE(engine::Files::WriteAllText(m_sDir, "in the way"));
        }
    }
    // What the file holds now, without waiting for the writer.
    std::optional<std::string> Stored() const { return engine::Files::ReadAllText(m_sFile); }
};

struct User : IDeviceStorageUser
{
    std::string GetID() const override { return "User"; }
};

struct WriteLog : IDeviceStorageManagerListener
{
    std::string GetID() const override { return "WriteLog"; }
    void OnDeviceStorageUsed(IDeviceStorageUser*, EStorageOperationType i_eOperation, const std::optional<std::string>&,
                             const std::optional<std::string>&) override
    {
        m_reports.push_back(i_eOperation);
    }
    std::vector<EStorageOperationType> m_reports;
};

class SaveScheduleTest : public test::EngineFixture
{
protected:
    void SetUp() override { Step(); }
    // Frames of the given length, each ticking the schedules, until the seconds have passed.
    void Run(std::initializer_list<SaveSchedule*> i_schedules, float i_fSeconds, float i_fDelta = 0.05f)
    {
        // Rounded, not truncated: 0.05 has no exact float form, and a quotient just below a whole
        // number would lose a frame. 250 seconds at 0.05 give 5000 frames.
        for (int frame = 0; frame < static_cast<int>(std::lround(i_fSeconds / i_fDelta)); ++frame)
        {
            // Time moves before the ticks, so the schedules see the new frame's clock.
            Step(i_fDelta);
            for (SaveSchedule* schedule : i_schedules)
            {
                schedule->Tick();
            }
        }
    }

    // Belongs to the fixture and so outlives the schedules that the test bodies create.
    ScriptedWrites m_writes;
};

TEST_F(SaveScheduleTest, AFailedWriteBacksOffFromOneSecondDoublingUpToSixty)
{
    for (int i = 0; i < 9; ++i)
    {
        m_writes.m_outcomes.push_back(ESaveOutcome::Failed);
    }
    SaveSchedule schedule({.clock = ESaveClock::RealTime}, m_writes.Fn());
    schedule.Begin();
    schedule.MarkDirty();
    // The nine delays add up to 1+2+4+8+16+32+60+60+60 = 243 seconds. The rest leaves room for
    // each retry to wait for its next frame.
    Run({&schedule}, 250.0f);

    ASSERT_EQ(m_writes.m_attempts.size(), 10u) << "nine failures, then the write that succeeds";
    const std::vector<double> expected = {1, 2, 4, 8, 16, 32, 60, 60, 60};
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        // A retry runs in a Tick, so it can come up to one frame of 0.05 seconds late; the
        // tolerance is just above that.
        EXPECT_NEAR(m_writes.m_attempts[i + 1] - m_writes.m_attempts[i], expected[i], 0.06) << "retry " << i + 1;
    }
    EXPECT_FALSE(schedule.IsDirty());
    EXPECT_FALSE(schedule.IsRetryPending());

    // After a success the back-off starts again from its first delay.
    m_writes.m_attempts.clear();
    // One failure, then the empty queue answers Saved. A gap of 1 second instead of 60 shows that
    // the success reset the delay.
    m_writes.m_outcomes = {ESaveOutcome::Failed};
    schedule.MarkDirty();
    Run({&schedule}, 3.0f);
    ASSERT_EQ(m_writes.m_attempts.size(), 2u);
    EXPECT_NEAR(m_writes.m_attempts[1] - m_writes.m_attempts[0], 1.0, 0.06);
}

TEST_F(SaveScheduleTest, TheNamedClockDrivesTheInterval)
{
    ScriptedWrites unscaledWrites;
    SaveSchedule game({.clock = ESaveClock::GameTime, .intervalSeconds = 5.0f}, m_writes.Fn());
    SaveSchedule unscaled({.clock = ESaveClock::UnscaledTime, .intervalSeconds = 5.0f}, unscaledWrites.Fn());
    for (SaveSchedule* schedule : {&game, &unscaled})
    {
        schedule->Begin();
        schedule->MarkDirty();
    }
    engine::Time::SetTimeScale(0.0f);
    // Six seconds hold one interval of five. The unscaled schedule writes once and is then clean.
    Run({&game, &unscaled}, 6.0f);
    EXPECT_TRUE(m_writes.m_attempts.empty()) << "game time stands still at time scale 0";
    EXPECT_EQ(unscaledWrites.m_attempts.size(), 1u);
    EXPECT_TRUE(game.IsDirty());
    // The time scale belongs to the engine's clock, not to a schedule, so it is put back before
    // the test ends.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(SaveScheduleTest, NotNowWaitsForTheNextIntervalWithoutBackOff)
{
    m_writes.m_outcomes = {ESaveOutcome::NotNow, ESaveOutcome::NotNow};
    SaveSchedule schedule({.clock = ESaveClock::RealTime, .intervalSeconds = 5.0f}, m_writes.Fn());
    schedule.Begin();
    schedule.MarkDirty();
    // The calls fall at about 5, 10 and 15 seconds, and the third finds the queue empty and is
    // Saved. Back-off would have placed the second call just 1 second after the first.
    Run({&schedule}, 16.0f);
    ASSERT_EQ(m_writes.m_attempts.size(), 3u);
    EXPECT_NEAR(m_writes.m_attempts[1] - m_writes.m_attempts[0], 5.0, 0.05);
    EXPECT_NEAR(m_writes.m_attempts[2] - m_writes.m_attempts[1], 5.0, 0.05);
    EXPECT_FALSE(schedule.IsRetryPending());
    EXPECT_FALSE(schedule.IsDirty());
}

TEST_F(SaveScheduleTest, NothingIsSavedBeforeBeginAndLeavingIgnoresTheBackOff)
{
    SaveSchedule schedule({.clock = ESaveClock::RealTime, .bSaveOnPause = true, .bSaveOnQuit = true}, m_writes.Fn());
    schedule.MarkDirty();
    Step();
    schedule.Tick();
    schedule.OnPause(true);
    schedule.OnQuit();
    EXPECT_TRUE(m_writes.m_attempts.empty()) << "the owner has not loaded its record yet";

    schedule.Begin();
    m_writes.m_outcomes = {ESaveOutcome::Failed};
    // The mark set before Begin was kept, and with no interval configured the first Tick writes at
    // once.
    schedule.Tick();
    ASSERT_EQ(m_writes.m_attempts.size(), 1u);
    EXPECT_TRUE(schedule.IsRetryPending());
    schedule.OnPause(false);
    EXPECT_EQ(m_writes.m_attempts.size(), 1u) << "a resume saves nothing";
    // The single scripted failure is used up by now, so this write answers Saved and leaves the
    // record clean for the quit below.
    schedule.OnPause(true);
    EXPECT_EQ(m_writes.m_attempts.size(), 2u) << "no frame may follow a pause: the retry is not waited for";
    EXPECT_FALSE(schedule.IsDirty());
    schedule.OnQuit();
    EXPECT_EQ(m_writes.m_attempts.size(), 2u) << "a clean record is not written at quit";
}

TEST_F(SaveScheduleTest, AStorageUserAsksTheGateAndReportsWhatItWrote)
{
    auto& gate = engine::GameObject::Create("DeviceStorage").AddComponent<DeviceStorageManager>();
    gate.Init(nullptr);
    WriteLog log;
    gate.RegisterListener(&log);
    User user;
    // The first permitted write takes NothingToSave, the second takes Failed and the retry finds
    // the queue empty, so it is Saved. The banned Tick takes nothing from the queue.
    m_writes.m_outcomes = {ESaveOutcome::NothingToSave, ESaveOutcome::Failed};
    // Passing the user ties the schedule to the gate: its writes can be banned, and successful
    // ones are reported to listeners.
    SaveSchedule schedule({.clock = ESaveClock::RealTime}, m_writes.Fn(), &user);
    schedule.Begin();

    constexpr EStorageOperationType kWrite[] = {EStorageOperationType::Write};
    gate.BanOps("TEST", kWrite);
    schedule.MarkDirty();
    Step();
    schedule.Tick();
    EXPECT_TRUE(m_writes.m_attempts.empty()) << "a banned write is not tried";
    EXPECT_TRUE(schedule.IsDirty());
    EXPECT_FALSE(schedule.IsRetryPending()) << "a ban is no failure";

    gate.UnBanOps("TEST", kWrite);
    Step();
    schedule.Tick();
    EXPECT_EQ(m_writes.m_attempts.size(), 1u);
    // NothingToSave settles the dirty mark just as a successful write does, but without a report.
    EXPECT_FALSE(schedule.IsDirty());
    EXPECT_TRUE(log.m_reports.empty()) << "nothing written, nothing reported";

    schedule.MarkDirty();
    Step();
    schedule.Tick();
    EXPECT_TRUE(log.m_reports.empty()) << "a failed write is not reported";
    // Long enough for the first back-off delay of 1 second, so exactly one retry runs and brings
    // the one report.
    Run({&schedule}, 1.1f);
    EXPECT_EQ(log.m_reports, std::vector<EStorageOperationType>{EStorageOperationType::Write});
    // The gate was given a pointer to a local object, so it is taken back before log goes out of
    // scope.
    gate.UnregisterListener(&log);
}

// A write handed over at one Tick counts at the next: a change made meanwhile is not taken for saved.
TEST_F(SaveScheduleTest, AHandedOverWriteCountsAtTheNextTickAndKeepsLaterChanges)
{
    WritesInBackground writes;
    SaveSchedule schedule({.clock = ESaveClock::RealTime, .intervalSeconds = 5.0f}, writes.Fn());
    schedule.Begin();
    schedule.MarkDirty();
    Run({&schedule}, 4.9f);
    // Stops at the very frame of the hand-over, near 5 seconds, because one more Tick would
    // already settle the write. Four frames after 4.9 seconds reach 5.1, which covers any rounding
    // of the clock.
    for (int frame = 0; frame < 4 && writes.m_handOvers.empty(); ++frame)
    {
        Run({&schedule}, 0.05f);
    }
    ASSERT_EQ(writes.m_handOvers.size(), 1u);
    EXPECT_TRUE(schedule.IsWriteInFlight());
    EXPECT_FALSE(schedule.IsDirty()) << "the record as it stood is on its way";

    writes.m_iRecord = 2;
    schedule.MarkDirty();
    Run({&schedule}, 0.05f);
    EXPECT_FALSE(schedule.IsWriteInFlight());
    EXPECT_TRUE(schedule.IsDirty()) << "the change after the hand-over is still to be written";
    EXPECT_EQ(writes.Stored(), "1") << "settled at the next Tick, the writer waited for";

    // One frame has passed since the hand-over, so this ends about 5.05 seconds after it. That
    // fits a second write counted from the hand-over, but no third.
    Run({&schedule}, 5.0f);
    ASSERT_EQ(writes.m_handOvers.size(), 2u);
    EXPECT_NEAR(writes.m_handOvers[1] - writes.m_handOvers[0], 5.0, 0.06);
    // Saving on quit is not switched on here. The second record was already handed over, and
    // quitting just has to see it finished.
    schedule.OnQuit();
    EXPECT_EQ(writes.Stored(), "2");
}

// A failure handed back a frame later backs off from the frame of the hand-over, as a failure at once does.
TEST_F(SaveScheduleTest, AHandedOverFailureBacksOffFromItsHandOver)
{
    // Frames of a quarter second: a delay counted from the frame of the outcome would show.
    constexpr float kFrame = 0.25f;
    WritesInBackground writes;
    SaveSchedule schedule({.clock = ESaveClock::RealTime}, writes.Fn());
    schedule.Begin();
    writes.Block(true);
    schedule.MarkDirty();
    Run({&schedule}, 0.25f, kFrame);
    EXPECT_TRUE(schedule.IsWriteInFlight());
    EXPECT_FALSE(schedule.IsRetryPending()) << "the outcome is not known before the next Tick";
    Run({&schedule}, 0.25f, kFrame);
    EXPECT_TRUE(schedule.IsRetryPending());
    EXPECT_TRUE(schedule.IsDirty());

    // With the hand-over at time 0, the failure is seen at 0.25 and this run ends at 1.25. The
    // retry must come at 1.0; a delay counted from the outcome would put it at 1.25, outside the
    // tolerance.
    Run({&schedule}, 1.0f, kFrame);
    ASSERT_EQ(writes.m_handOvers.size(), 2u);
    EXPECT_NEAR(writes.m_handOvers[1] - writes.m_handOvers[0], 1.0, 0.06);
    // Clearing the way does not bring the next retry forward: it still waits the doubled delay of
    // 2 seconds.
    writes.Block(false);
    Run({&schedule}, 2.0f, kFrame);
    ASSERT_EQ(writes.m_handOvers.size(), 3u);
    EXPECT_NEAR(writes.m_handOvers[2] - writes.m_handOvers[1], 2.0, 0.06);
    Run({&schedule}, 0.25f, kFrame);
    EXPECT_FALSE(schedule.IsRetryPending());
    EXPECT_FALSE(schedule.IsDirty());
    EXPECT_EQ(writes.Stored(), "1");
}

// Pause, quit, SaveNow and the schedule's end each wait for the write in flight; SaveNow for its own too.
TEST_F(SaveScheduleTest, LeavingWaitsForTheWriteInFlight)
{
    WritesInBackground writes;
    // Leaves exactly one write in flight. It relies on a schedule with no interval and no pending
    // retry, so that a single frame is enough to hand the record over.
    const auto handOver = [&](SaveSchedule& io_schedule, int i_iRecord)
    {
        writes.m_iRecord = i_iRecord;
        io_schedule.MarkDirty();
        Run({&io_schedule}, 0.05f);
        ASSERT_TRUE(io_schedule.IsWriteInFlight());
    };
    {
        SaveSchedule schedule({.clock = ESaveClock::RealTime}, writes.Fn());
        schedule.Begin();
        handOver(schedule, 1);
        schedule.OnPause(true);
        EXPECT_FALSE(schedule.IsWriteInFlight());
        EXPECT_EQ(writes.Stored(), "1") << "a pause waits, whether or not the owner saves on pause";

        handOver(schedule, 2);
        schedule.OnQuit();
        EXPECT_EQ(writes.Stored(), "2");

        handOver(schedule, 3);
        // Changed without MarkDirty: SaveNow writes even a record not marked dirty. It first waits
        // for record 3, then for its own write, so it can return the final outcome.
        writes.m_iRecord = 4;
        EXPECT_EQ(schedule.SaveNow(), ESaveOutcome::Saved);
        EXPECT_EQ(writes.Stored(), "4");

        // Left in flight on purpose. The scope ends here and destroys the schedule, while writes
        // lives on outside; Stored does not wait, so reading 5 below proves that the destructor
        // did.
        handOver(schedule, 5);
    }
    EXPECT_EQ(writes.Stored(), "5") << "the schedule's end waits for its write";
}

} // namespace
