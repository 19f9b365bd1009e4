/*
 * Declares the advert history that is saved and loaded through the NRBF codec: a map of pacing
 * records, a queue of offerwall rewards and a credit total. Each stored type carries a type name
 * and an NrbfMembers template that hands its fields to the codec, which descends from the manager
 * into the records and queue entries. Callers work through the interface, which returns pointers
 * and references to the live data, so changes made through them become part of the next save.
 */
#pragma once

#include "core/toolbox/rewards/Reward.h"
#include "engine/nrbf/NrbfCodec.h"
#include "engine/nrbf/NrbfFormat.h"
#include "engine/time/DateTime.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Brisko::Services::Ads::AdsModelLayer
{
// The pacing record of one advert, keyed by the advert's name.
class AdInfoSaveData
{
public:
    // The name given to the codec for this type; it is a separate string, so renaming the C++
    // class does not alter it.
    static constexpr engine::nrbf::TypeName NrbfType{"Brisko.Services.Ads.AdsModelLayer.AdInfoSaveData",
                                                     engine::nrbf::kGameLibrary};

    AdInfoSaveData() = default;
    AdInfoSaveData(std::string i_adID, engine::DateTime i_lastShownTimestampUTC)
        : m_adID(std::move(i_adID)), m_lastShownTimestampUTC(i_lastShownTimestampUTC)
    {
    }
    virtual ~AdInfoSaveData() = default;
    // With the copy operations and destructor declared, no move operations are generated, so
    // moving a record copies it.
    AdInfoSaveData(const AdInfoSaveData&) = default;
    AdInfoSaveData& operator=(const AdInfoSaveData&) = default;

    virtual void Init(std::string i_adID, engine::DateTime i_lastShownTimestampUTC);
    [[nodiscard]] virtual engine::DateTime GetLastShownTimestampUTC() const { return m_lastShownTimestampUTC; }
    [[nodiscard]] virtual int GetNumShownThisSession() const { return m_numShownThisSession; }
    // The count is saved along with the rest, so loading brings back the old session's number
    // until this resets it.
    virtual void OnNewSessionStart() { m_numShownThisSession = 0; }
    virtual void OnAdWatched(engine::DateTime i_time);
    virtual void OnAdOfferExpired(engine::DateTime i_time);
    // Brings a last-shown time that lies after the given now back to it.
    void ClampLastShownTo(engine::DateTime i_now);

    // One template serves whichever codec object is passed as A, so the field list is written
    // once. The quoted names are what the codec sees, and a changed name would no longer match
    // data stored under the old one.
    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_adID", m_adID);
        io_a.Member("m_lastShownTimestampUTC", m_lastShownTimestampUTC);
        io_a.Member("m_numShownThisSession", m_numShownThisSession);
    }

private:
    std::string m_adID;
    // The minimum date-time stands for an advert with no show recorded, and it sorts before any
    // real time.
    engine::DateTime m_lastShownTimestampUTC = engine::DateTime::MinValue();
    int m_numShownThisSession = 0;
};

// The stored form of a reward inside the offerwall queue.
struct StoredReward
{
    // The stored name is that of the reward type, not of this struct, so the two names differ on
    // purpose in the data.
    static constexpr engine::nrbf::TypeName NrbfType{"Brisko.Toolbox.RewardsBase.Reward", engine::nrbf::kGameLibrary};

    std::string m_rewardType;
    std::string m_id;
    int m_amount = 0;

    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_rewardType", m_rewardType);
        io_a.Member("m_id", m_id);
        io_a.Member("m_amount", m_amount);
    }
};

struct OfferwallOfferRewards
{
    static constexpr engine::nrbf::TypeName NrbfType{"Brisko.Services.Ads.AdsModelLayer.OfferwallOfferRewards",
                                                     engine::nrbf::kGameLibrary};

    engine::DateTime m_dateReceived = engine::DateTime::MinValue();
    // Optional, so a missing list can be told from an empty one; entries queued by
    // AddOfferwallRewards have a list with at least one reward.
    std::optional<engine::nrbf::List<StoredReward>> m_rewardList;

    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_dateReceived", m_dateReceived);
        io_a.Member("m_rewardList", m_rewardList);
    }
};

class IAdManagerSaveData
{
public:
    virtual ~IAdManagerSaveData() = default;
    [[nodiscard]] virtual AdInfoSaveData* GetAdInfoSaveData(const std::string& i_ID) = 0;
    [[nodiscard]] virtual AdInfoSaveData* GetAdInfoSaveData(const std::string& i_ID, bool i_bCreateIfMissing) = 0;
    // Hands out the live queue, not a copy, so a caller should finish reading its entries before
    // calling ClearQueuedOfferwallRewards.
    [[nodiscard]] virtual engine::nrbf::List<OfferwallOfferRewards>& GetAllQueuedOfferwallRewards() = 0;
    virtual void ClearQueuedOfferwallRewards() = 0;
    [[nodiscard]] virtual int GetTotalOfferwallCreditsReceived() const = 0;
    // Queues a copy of the rewards (when there are any) with the local time and counts the credits.
    virtual void AddOfferwallRewards(int i_iCredits, const std::vector<Toolbox::RewardsBase::Reward>* i_rewards) = 0;
    virtual void OnNewSessionStart() = 0;
};

// The advert manager's saved history: one record per advert, the offerwall queue and total.
class AdManagerSaveData : public IAdManagerSaveData
{
public:
    static constexpr engine::nrbf::TypeName NrbfType{"Brisko.Services.Ads.AdsModelLayer.AdManagerSaveData",
                                                     engine::nrbf::kGameLibrary};

    [[nodiscard]] AdInfoSaveData* GetAdInfoSaveData(const std::string& i_ID) override
    {
        // Passing false makes this a pure lookup: an unknown id gives null and adds no record.
        return GetAdInfoSaveData(i_ID, false);
    }
    [[nodiscard]] AdInfoSaveData* GetAdInfoSaveData(const std::string& i_ID, bool i_bCreateIfMissing) override;
    [[nodiscard]] engine::nrbf::List<OfferwallOfferRewards>& GetAllQueuedOfferwallRewards() override
    {
        return m_queuedOfferwallRewards;
    }
    // Only the queue is emptied; the credit total stays as it was.
    void ClearQueuedOfferwallRewards() override { m_queuedOfferwallRewards.clear(); }
    [[nodiscard]] int GetTotalOfferwallCreditsReceived() const override { return m_totalOfferwallCreditsReceived; }
    void AddOfferwallRewards(int i_iCredits, const std::vector<Toolbox::RewardsBase::Reward>* i_rewards) override;
    void OnNewSessionStart() override;
    // The existing record, or a new one (minimum date-time, count 0) filed under the id.
    virtual AdInfoSaveData* CreateAdInfoSaveData(const std::string& i_ID);

    [[nodiscard]] const std::map<std::string, AdInfoSaveData>& GetAllRecords() const { return m_adInfoSaveDataMap; }

    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_adInfoSaveDataMap", m_adInfoSaveDataMap);
        io_a.Member("m_queuedOfferwallRewards", m_queuedOfferwallRewards);
        io_a.Member("m_totalOfferwallCreditsReceived", m_totalOfferwallCreditsReceived);
    }

private:
    // std::map keeps its elements in place as others are added, so a record pointer given out
    // earlier stays valid across later creations.
    std::map<std::string, AdInfoSaveData> m_adInfoSaveDataMap;
    engine::nrbf::List<OfferwallOfferRewards> m_queuedOfferwallRewards;
    int m_totalOfferwallCreditsReceived = 0;
};
} // namespace Brisko::Services::Ads::AdsModelLayer
