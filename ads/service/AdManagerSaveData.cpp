#include "ads/service/AdManagerSaveData.h"

namespace Brisko::Services::Ads::AdsModelLayer
{
void AdInfoSaveData::Init(std::string i_adID, engine::DateTime i_lastShownTimestampUTC)
{
    m_adID = std::move(i_adID);
    m_lastShownTimestampUTC = i_lastShownTimestampUTC;
    m_numShownThisSession = 0;
}

void AdInfoSaveData::OnAdWatched(engine::DateTime i_time)
{
    m_lastShownTimestampUTC = i_time;
    ++m_numShownThisSession;
}

void AdInfoSaveData::OnAdOfferExpired(engine::DateTime i_time)
{
    m_lastShownTimestampUTC = i_time;
    ++m_numShownThisSession;
}

void AdInfoSaveData::ClampLastShownTo(engine::DateTime i_now)
{
    if (m_lastShownTimestampUTC > i_now)
    {
        m_lastShownTimestampUTC = i_now;
    }
}

AdInfoSaveData* AdManagerSaveData::GetAdInfoSaveData(const std::string& i_ID, bool i_bCreateIfMissing)
{
    const auto found = m_adInfoSaveDataMap.find(i_ID);
    if (found != m_adInfoSaveDataMap.end())
    {
        return &found->second;
    }
    return i_bCreateIfMissing ? CreateAdInfoSaveData(i_ID) : nullptr;
}

AdInfoSaveData* AdManagerSaveData::CreateAdInfoSaveData(const std::string& i_ID)
{
    auto [it, inserted] = m_adInfoSaveDataMap.try_emplace(i_ID, i_ID, engine::DateTime::MinValue());
    return &it->second;
}

void AdManagerSaveData::OnNewSessionStart()
{
    for (auto& [id, record] : m_adInfoSaveDataMap)
    {
        record.OnNewSessionStart();
    }
}
} // namespace Brisko::Services::Ads::AdsModelLayer
