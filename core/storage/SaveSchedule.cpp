#include "core/storage/SaveSchedule.h"

#include "core/storage/DeviceStorageManager.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <utility>

namespace Brisko::Toolbox::DeviceStorage
{

SaveSchedule::SaveSchedule(SavePolicy i_policy, WriteFn i_write, IDeviceStorageUser* i_gateUser)
    : m_policy(i_policy), m_write(std::move(i_write)), m_pGateUser(i_gateUser)
{
}

void SaveSchedule::MarkClean()
{
    m_bDirty = false;
    m_bSaveNextFrame = false;
    m_fRetryDelay = 0.0f;
}

void SaveSchedule::SaveNextFrame()
{
    m_bDirty = true;
    m_bSaveNextFrame = true;
}

void SaveSchedule::Begin()
{
    m_bBegun = true;
    m_dNextPeriodicSave = Now() + m_policy.intervalSeconds;
}

double SaveSchedule::Now() const
{
    switch (m_policy.clock)
    {
    case ESaveClock::GameTime:
        return engine::Time::timeAsDouble();
    case ESaveClock::UnscaledTime:
        return engine::Time::unscaledTime();
    case ESaveClock::RealTime:
        return engine::Time::realtimeSinceStartupAsDouble();
    }
    return engine::Time::realtimeSinceStartupAsDouble();
}

bool SaveSchedule::IsPeriodicSaveDue(double i_dNow) const
{
    return m_policy.intervalSeconds > 0.0f && i_dNow >= m_dNextPeriodicSave;
}

void SaveSchedule::Tick()
{
    if (!m_bBegun)
    {
        return;
    }
    const double now = Now();
    const bool bPeriodic = IsPeriodicSaveDue(now);
    if (bPeriodic)
    {
        // The overshoot is dropped: the next save is one interval from this frame.
        m_dNextPeriodicSave = now + m_policy.intervalSeconds;
    }
    if (IsRetryPending())
    {
        if (now >= m_dNextRetry)
        {
            SaveNow();
        }
        return;
    }
    const bool bNextFrameDue = m_bSaveNextFrame || (m_policy.intervalSeconds <= 0.0f && m_bDirty);
    if (bNextFrameDue || (bPeriodic && (m_bDirty || m_policy.bSaveWhenClean)))
    {
        SaveNow();
    }
}

void SaveSchedule::OnPause(bool i_bPaused)
{
    if (i_bPaused && m_policy.bSaveOnPause)
    {
        SaveOnLeaving();
    }
}

void SaveSchedule::OnQuit()
{
    if (m_policy.bSaveOnQuit)
    {
        SaveOnLeaving();
    }
}

void SaveSchedule::SaveOnLeaving()
{
    // No frame may follow: a pending retry is not waited for.
    if (m_bBegun && (m_bDirty || m_policy.bSaveWhenClean))
    {
        SaveNow();
    }
}

ESaveOutcome SaveSchedule::SaveNow()
{
    const ESaveOutcome outcome =
        m_pGateUser != nullptr && DeviceStorageManager::AreWritesBanned() ? ESaveOutcome::NotNow : m_write();
    switch (outcome)
    {
    case ESaveOutcome::Saved:
        MarkClean();
        if (m_pGateUser != nullptr)
        {
            DeviceStorageManager::OnDeviceStorageUsed(m_pGateUser, EStorageOperationType::Write);
        }
        break;
    case ESaveOutcome::NothingToSave:
        MarkClean();
        break;
    case ESaveOutcome::NotNow:
        if (IsRetryPending())
        {
            m_dNextRetry = Now() + m_fRetryDelay;
        }
        break;
    case ESaveOutcome::Failed:
        // The file may now be partly written: the record must be written again.
        m_bDirty = true;
        m_bSaveNextFrame = false;
        m_fRetryDelay =
            IsRetryPending() ? std::min(m_fRetryDelay * 2.0f, m_policy.maxRetrySeconds) : m_policy.firstRetrySeconds;
        m_dNextRetry = Now() + m_fRetryDelay;
        break;
    }
    return outcome;
}

} // namespace Brisko::Toolbox::DeviceStorage
