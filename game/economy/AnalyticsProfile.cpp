/*
 * Keeps one gold record in memory and leaves the timing of its writes to the save schedule, which
 * is fed frame ticks, pauses and quits and calls WriteData back.
 */
#include "game/economy/AnalyticsProfile.h"

#include "game/economy/SaveManager.h"

using Brisko::Toolbox::DeviceStorage::ESaveOutcome;
using Brisko::Toolbox::DeviceStorage::SaveResult;

void AnalyticsProfile::Awake()
{
    m_publication = engine::Publish<AnalyticsProfile>(this);
}

void AnalyticsProfile::OnDestroy()
{
    m_publication.Reset();
}

void AnalyticsProfile::Update()
{
    m_saveSchedule.Tick();
}

void AnalyticsProfile::LoadData()
{
    std::optional<AnalyticsData> saved =
        SaveManager::LoadData<AnalyticsData>(SaveManager::FilePath(SaveManager::ANALYTICS_BIN));
    // Replaces the whole record, so amounts added before loading are lost.
    m_data = saved ? std::move(*saved) : AnalyticsData{};
    m_loaded = true;
    // Before loading, the record in memory is a new one: writing it would wipe the saved totals.
    m_saveSchedule.Begin();
}

bool AnalyticsProfile::SaveData()
{
    // Any outcome other than Saved is reported as false.
    return m_saveSchedule.SaveNow() == ESaveOutcome::Saved;
}

SaveResult AnalyticsProfile::WriteData() const
{
    return SaveManager::SaveDataInBackground(SaveManager::SAVE_FOLDER, SaveManager::ANALYTICS_BIN, m_data);
}

void AnalyticsProfile::ResetLevelData()
{
    // Clears only the amounts in memory; the file keeps the old ones until the next write.
    m_data.GoldSpentInLevel.ResetNumber();
    m_data.GoldEarnedInLevel.ResetNumber();
}

void AnalyticsProfile::OnApplicationPause(bool i_bPaused)
{
    m_saveSchedule.OnPause(i_bPaused);
}

void AnalyticsProfile::OnApplicationQuit()
{
    m_saveSchedule.OnQuit();
}
