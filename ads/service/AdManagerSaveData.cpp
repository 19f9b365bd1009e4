/*
 * Records when each advert was last shown and how often in the session, and queues offerwall
 * rewards next to a running credit total. Records are looked up by advert id and made on request,
 * after which the caller updates them through the returned pointer. A session start zeroes the
 * count of each record but leaves timestamps, queue and total alone.
 */
#include "ads/service/AdManagerSaveData.h"

#include "engine/time/DeviceClock.h"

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
    // An offer that expired unwatched updates the record just as a watched one does, so both count
    // towards pacing.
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
    // try_emplace builds a record only when the id is absent, so an existing history is not
    // overwritten.
    auto [it, inserted] = m_adInfoSaveDataMap.try_emplace(i_ID, i_ID, engine::DateTime::MinValue());
    return &it->second;
}

void AdManagerSaveData::AddOfferwallRewards(int i_iCredits, const std::vector<Toolbox::RewardsBase::Reward>* i_rewards)
{
    // The credits count even without rewards to queue: they were earned all the same.
    m_totalOfferwallCreditsReceived += i_iCredits;
    if (i_rewards == nullptr || i_rewards->empty())
    {
        return;
    }
    OfferwallOfferRewards entry;
    entry.m_dateReceived = engine::DeviceClock::LocalNow();
    // The optional list starts out empty-handed and must be engaged before push_back can go
    // through it.
    entry.m_rewardList.emplace();
    for (const Toolbox::RewardsBase::Reward& reward : *i_rewards)
    {
        entry.m_rewardList->push_back({reward.m_rewardType, reward.m_id, reward.m_amount});
    }
    m_queuedOfferwallRewards.push_back(std::move(entry));
}

void AdManagerSaveData::OnNewSessionStart()
{
    for (auto& [id, record] : m_adInfoSaveDataMap)
    {
        record.OnNewSessionStart();
    }
}
} // namespace Brisko::Services::Ads::AdsModelLayer
