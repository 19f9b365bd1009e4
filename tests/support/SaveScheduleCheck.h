#pragma once

#include "core/storage/SaveSchedule.h"
#include "engine/io/Files.h"
#include "engine/time/Time.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace test
{

// One owner of a saved record, as its save schedule promises to treat it.
struct SaveScheduleRow
{
    const char* m_owner;
    Brisko::Toolbox::DeviceStorage::ESaveClock m_clock;
    // Seconds between saves; 0: a change is written in the next frame.
    float m_fInterval;
    bool m_bSavesOnPause;
    bool m_bSavesAtQuit;
};

inline std::ostream& operator<<(std::ostream& o_stream, const SaveScheduleRow& i_row)
{
    return o_stream << i_row.m_owner;
}

// What a check needs of a running owner. Only m_step moves time.
struct SaveOwnerProbe
{
    std::function<void()> m_step;            // one frame
    std::function<bool()> m_bSaved;          // the owner's file exists
    std::function<void()> m_forget;          // removes the owner's file
    std::function<void()> m_change;          // changes the record, without a frame
    std::function<void(bool)> m_blockWrites; // while true, the owner's writes fail
    std::function<const Brisko::Toolbox::DeviceStorage::SaveSchedule&()> m_schedule;
    std::function<void()> m_pause;
    std::function<void()> m_resume;
    std::function<void()> m_quit;
};

// A probe's m_blockWrites for an owner that writes into one folder: while a file stands where the
// folder belongs, every write into it fails.
inline std::function<void(bool)> FolderBlocker(std::string i_folder)
{
    return [folder = std::move(i_folder)](bool i_bBlock)
    {
        std::filesystem::remove_all(folder);
        if (i_bBlock)
        {
            ASSERT_TRUE(engine::Files::WriteAllText(folder, "in the way"));
        }
    };
}

class SaveScheduleCheck
{
public:
    SaveScheduleCheck(const SaveScheduleRow& i_row, SaveOwnerProbe i_probe) : m_row(i_row), m_probe(std::move(i_probe))
    {
    }

    void All()
    {
        EXPECT_EQ(m_probe.m_schedule().Policy().clock, m_row.m_clock);
        ChangeIsSavedOnTime();
        FailedSaveIsRetriedWithBackOff();
        PauseAndQuit();
    }

    // A change is written in the next frame, or one interval after the previous save.
    void ChangeIsSavedOnTime()
    {
        m_probe.m_forget();
        m_probe.m_change();
        if (m_row.m_fInterval <= 0.0f)
        {
            m_probe.m_step();
            EXPECT_TRUE(m_probe.m_bSaved()) << "written in the next frame";
            return;
        }
        ASSERT_TRUE(StepUntilSaved(m_row.m_fInterval + 0.5f)) << "written within one interval";
        m_probe.m_forget();
        m_probe.m_change();
        StepSeconds(m_row.m_fInterval - 0.25f);
        EXPECT_FALSE(m_probe.m_bSaved()) << "not before the interval has passed";
        StepSeconds(0.5f);
        EXPECT_TRUE(m_probe.m_bSaved()) << "written once the interval has passed";
    }

    // A failed save waits 1 s, then 2 s, on the owner's clock: game time stands still at time scale 0,
    // unscaled and real time do not.
    void FailedSaveIsRetriedWithBackOff()
    {
        const bool bGameClock = m_row.m_clock == Brisko::Toolbox::DeviceStorage::ESaveClock::GameTime;
        m_probe.m_forget();
        m_probe.m_blockWrites(true);
        m_probe.m_change();
        ASSERT_TRUE(StepUntil([this] { return m_probe.m_schedule().IsRetryPending(); }, m_row.m_fInterval + 0.5f));
        EXPECT_TRUE(m_probe.m_schedule().IsDirty());
        if (bGameClock)
        {
            engine::Time::SetTimeScale(0.0f);
            StepSeconds(3.0f);
            engine::Time::SetTimeScale(1.0f);
        }
        else
        {
            engine::Time::SetTimeScale(0.0f);
        }
        StepSeconds(1.1f);
        EXPECT_TRUE(m_probe.m_schedule().IsRetryPending()) << "the first retry failed too";
        m_probe.m_blockWrites(false);
        StepSeconds(1.75f);
        EXPECT_FALSE(m_probe.m_bSaved()) << "the second retry waits twice as long";
        StepSeconds(0.5f);
        EXPECT_TRUE(m_probe.m_bSaved()) << "written by the second retry";
        EXPECT_FALSE(m_probe.m_schedule().IsRetryPending());
        engine::Time::SetTimeScale(1.0f);
    }

    // Pause and quit write a changed record at once, where the owner saves on them.
    void PauseAndQuit()
    {
        m_probe.m_forget();
        m_probe.m_change();
        m_probe.m_pause();
        EXPECT_EQ(m_probe.m_bSaved(), m_row.m_bSavesOnPause) << "on pause";
        m_probe.m_resume();
        m_probe.m_step();
        m_probe.m_forget();
        m_probe.m_change();
        m_probe.m_quit();
        EXPECT_EQ(m_probe.m_bSaved(), m_row.m_bSavesAtQuit) << "at quit";
    }

private:
    static constexpr float kFrame = 1.0f / 60.0f;

    void StepSeconds(float i_fSeconds)
    {
        for (float passed = 0.0f; passed < i_fSeconds; passed += kFrame)
        {
            m_probe.m_step();
        }
    }
    bool StepUntil(const std::function<bool()>& i_condition, float i_fSeconds)
    {
        for (float passed = 0.0f; passed < i_fSeconds; passed += kFrame)
        {
            m_probe.m_step();
            if (i_condition())
            {
                return true;
            }
        }
        return false;
    }
    bool StepUntilSaved(float i_fSeconds)
    {
        return StepUntil([this] { return m_probe.m_bSaved(); }, i_fSeconds);
    }

    SaveScheduleRow m_row;
    SaveOwnerProbe m_probe;
};

} // namespace test
