#include "game/economy/AnalyticsProfile.h"

#include "game/economy/SaveManager.h"

void AnalyticsProfile::Awake()
{
    m_publication = engine::Publish<AnalyticsProfile>(this);
}

void AnalyticsProfile::OnDestroy()
{
    StopAllCoroutines();
    m_publication.Reset();
}

void AnalyticsProfile::Start()
{
    StartCoroutine(SaveRoutine());
}

engine::Routine AnalyticsProfile::SaveRoutine()
{
    while (!m_loaded)
    {
        co_await engine::WaitForSeconds(0.25f);
    }
    for (;;)
    {
        co_await engine::WaitForSeconds(SAVE_TIME);
        SaveData();
    }
}

void AnalyticsProfile::LoadData()
{
    std::optional<AnalyticsData> saved =
        SaveManager::LoadData<AnalyticsData>(SaveManager::FilePath(SaveManager::ANALYTICS_BIN));
    m_data = saved ? std::move(*saved) : AnalyticsData{};
    m_loaded = true;
}

bool AnalyticsProfile::SaveData()
{
    return SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::ANALYTICS_BIN, m_data);
}

void AnalyticsProfile::ResetLevelData()
{
    m_data.GoldSpentInLevel.ResetNumber();
    m_data.GoldEarnedInLevel.ResetNumber();
}

void AnalyticsProfile::OnApplicationPause(bool i_bPaused)
{
    if (i_bPaused && m_loaded)
    {
        SaveData();
    }
}

void AnalyticsProfile::OnApplicationQuit()
{
    // Before loading, the record in memory is a new one: writing it would wipe the saved totals.
    if (m_loaded)
    {
        SaveData();
    }
}
