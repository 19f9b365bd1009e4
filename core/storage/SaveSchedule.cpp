#include "core/storage/SaveSchedule.h"

#include "core/storage/DeviceStorageManager.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <utility>

namespace Brisko::Toolbox::DeviceStorage
{

SaveResult SaveResult::HandedOver(CollectFn i_collect)
{
    SaveResult result(ESaveOutcome::Failed);
    result.m_collect = std::move(i_collect);
    return result;
}

ESaveOutcome SaveResult::Collect()
{
    if (m_collect)
    {
        m_outcome = m_collect();
        m_collect = nullptr;
    }
    return m_outcome;
}

SaveSchedule::SaveSchedule(SavePolicy i_policy, WriteFn i_write, IDeviceStorageUser* i_gateUser)
    : m_policy(i_policy), m_write(std::move(i_write)), m_pGateUser(i_gateUser)
{
}

SaveSchedule::~SaveSchedule()
{
    // The owner is going: its write is waited for (a failure is logged), not settled.
    if (m_inFlight)
    {
        m_inFlight->Collect();
    }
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
    // A write handed over at an earlier Tick counts now, whether or not the writer was quick.
    SettleInFlight();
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
            StartSave();
        }
        return;
    }
    const bool bNextFrameDue = m_bSaveNextFrame || (m_policy.intervalSeconds <= 0.0f && m_bDirty);
    if (bNextFrameDue || (bPeriodic && (m_bDirty || m_policy.bSaveWhenClean)))
    {
        StartSave();
    }
}

void SaveSchedule::OnPause(bool i_bPaused)
{
    if (!i_bPaused)
    {
        return;
    }
    // The process may be stopped while in the background: what is in flight is waited for.
    SettleInFlight();
    if (m_policy.bSaveOnPause)
    {
        SaveOnLeaving();
    }
}

void SaveSchedule::OnQuit()
{
    SettleInFlight();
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

SaveResult SaveSchedule::Write()
{
    if (m_pGateUser != nullptr && DeviceStorageManager::AreWritesBanned())
    {
        return ESaveOutcome::NotNow;
    }
    return m_write();
}

ESaveOutcome SaveSchedule::SaveNow()
{
    SettleInFlight();
    const double startedAt = Now();
    const ESaveOutcome outcome = Write().Collect();
    Settle(outcome, startedAt, false);
    return outcome;
}

void SaveSchedule::StartSave()
{
    const double startedAt = Now();
    SaveResult result = Write();
    if (!result.IsHandedOver())
    {
        Settle(result.Collect(), startedAt, false);
        return;
    }
    // The record as it stands is on its way: a change from now on is a new one.
    m_bDirty = false;
    m_bSaveNextFrame = false;
    m_inFlight = std::move(result);
    m_dInFlightSince = startedAt;
}

void SaveSchedule::SettleInFlight()
{
    if (!m_inFlight)
    {
        return;
    }
    const ESaveOutcome outcome = m_inFlight->Collect();
    m_inFlight.reset();
    Settle(outcome, m_dInFlightSince, true);
}

void SaveSchedule::Settle(ESaveOutcome i_outcome, double i_dStartedAt, bool i_bTakenEarlier)
{
    switch (i_outcome)
    {
    case ESaveOutcome::Saved:
    case ESaveOutcome::NothingToSave:
        if (i_bTakenEarlier)
        {
            m_fRetryDelay = 0.0f;
        }
        else
        {
            MarkClean();
        }
        if (i_outcome == ESaveOutcome::Saved && m_pGateUser != nullptr)
        {
            DeviceStorageManager::OnDeviceStorageUsed(m_pGateUser, EStorageOperationType::Write);
        }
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
        m_dNextRetry = i_dStartedAt + m_fRetryDelay;
        break;
    }
}

} // namespace Brisko::Toolbox::DeviceStorage
