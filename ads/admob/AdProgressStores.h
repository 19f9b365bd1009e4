/*
 * Keeps track of adverts that are being loaded or shown, so that an answer arriving later can be
 * matched to whoever asked. A caller sets a record when work starts, reads its callback when the
 * answer comes, and then deletes it. The presence of a record is itself the sign that work is
 * under way. Neither store calls a callback or times a record out; its owner has to do both.
 */
#pragma once

#include "ads/service/AdRequest.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdProgress
{
using OnAdLoadReturnedCallback = std::function<void(const std::string& i_placementID, bool i_bLoaded)>;

// One load under way. The members are not const because insert_or_assign assigns a new record over
// an old one.
class AdLoadRequestProgressData
{
public:
    AdLoadRequestProgressData(std::string i_adPlacementID, OnAdLoadReturnedCallback i_callback, double i_dStartedAt)
        : m_adPlacementID(std::move(i_adPlacementID)), m_adLoadReturnedCallback(std::move(i_callback)),
          m_dStartedAt(i_dStartedAt)
    {
    }
    [[nodiscard]] const std::string& GetAdPlacementID() const { return m_adPlacementID; }
    [[nodiscard]] const OnAdLoadReturnedCallback& GetAdLoadReturnedCallback() const { return m_adLoadReturnedCallback; }
    // Unscaled seconds since start-up when the load was recorded.
    [[nodiscard]] double GetStartedAt() const { return m_dStartedAt; }

private:
    std::string m_adPlacementID;
    // May be empty, so test it before calling.
    OnAdLoadReturnedCallback m_adLoadReturnedCallback;
    double m_dStartedAt;
};

// Loads in flight, one per placement id. Main thread only.
class AdLoadRequestProgressStore
{
public:
    [[nodiscard]] bool HasEntryWithAdPlacementID(const std::string& i_ID) const
    {
        return m_progressDataByPlacementID.contains(i_ID);
    }
    // The result points into the map: copy what you need from it before deleting the record or
    // clearing the store.
    [[nodiscard]] const AdLoadRequestProgressData* GetInProgressRequestData(const std::string& i_ID) const;
    // With the default start time a record looks as old as the run itself: at 100 seconds after
    // start-up its age comes out as 100.
    void SetInProgressRequestData(const std::string& i_ID, OnAdLoadReturnedCallback i_callback,
                                  double i_dStartedAt = 0.0);
    // An id with no record is ignored, so a repeated or late answer may call this again.
    void DeleteInProgressRequestData(const std::string& i_ID) { m_progressDataByPlacementID.erase(i_ID); }
    void Clear() { m_progressDataByPlacementID.clear(); }
    // A live view, not a copy. Deleting a record while looping over it invalidates the loop's
    // iterator, so gather the ids first and delete afterwards.
    [[nodiscard]] const std::map<std::string, AdLoadRequestProgressData>& GetAll() const
    {
        return m_progressDataByPlacementID;
    }

private:
    std::map<std::string, AdLoadRequestProgressData> m_progressDataByPlacementID;
};

// One show under way, with the request it came from, which goes back to the caller inside the
// result.
class AdShowRequestProgressData
{
public:
    AdShowRequestProgressData(std::string i_adPlacementID, Services::Ads::AdsModelLayer::AdRequestPtr i_request,
                              Services::Ads::AdsModelLayer::OnAdReturnedCallback i_callback)
        : m_adPlacementID(std::move(i_adPlacementID)), m_adRequest(std::move(i_request)),
          m_adReturnedCallback(std::move(i_callback))
    {
    }
    [[nodiscard]] const std::string& GetAdPlacementID() const { return m_adPlacementID; }
    [[nodiscard]] const Services::Ads::AdsModelLayer::AdRequestPtr& GetAdRequest() const { return m_adRequest; }
    [[nodiscard]] const Services::Ads::AdsModelLayer::OnAdReturnedCallback& GetAdReturnedCallback() const
    {
        return m_adReturnedCallback;
    }

private:
    std::string m_adPlacementID;
    Services::Ads::AdsModelLayer::AdRequestPtr m_adRequest;
    Services::Ads::AdsModelLayer::OnAdReturnedCallback m_adReturnedCallback;
};

// Shows in flight, one per placement id. Main thread only.
class AdShowRequestProgressStore
{
public:
    [[nodiscard]] bool HasEntryWithAdPlacementID(const std::string& i_ID) const
    {
        return m_progressDataByPlacementID.contains(i_ID);
    }
    [[nodiscard]] const AdShowRequestProgressData* GetInProgressRequestData(const std::string& i_ID) const;
    // Keeps nothing without a request.
    void SetInProgressRequestData(const std::string& i_ID, Services::Ads::AdsModelLayer::AdRequestPtr i_request,
                                  Services::Ads::AdsModelLayer::OnAdReturnedCallback i_callback);
    void DeleteInProgressRequestData(const std::string& i_ID) { m_progressDataByPlacementID.erase(i_ID); }
    void Clear() { m_progressDataByPlacementID.clear(); }
    // Returns null when no recorded request is of this type.
    [[nodiscard]] const AdShowRequestProgressData*
    GetFirstFoundInProgressDataOfAdType(Services::Ads::AdsModelLayer::EAdType i_eAdType) const;

private:
    std::map<std::string, AdShowRequestProgressData> m_progressDataByPlacementID;
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdProgress
