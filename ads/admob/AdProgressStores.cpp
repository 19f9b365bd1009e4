/*
 * Finds and files the records of loads and shows under way. Both stores keep records in a map by
 * placement id, so a lookup returns a pointer into the map, or null when nothing is recorded. That
 * pointer is borrowed and dies with the record.
 */
#include "ads/admob/AdProgressStores.h"

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdProgress
{
const AdLoadRequestProgressData* AdLoadRequestProgressStore::GetInProgressRequestData(const std::string& i_ID) const
{
    const auto found = m_progressDataByPlacementID.find(i_ID);
    return found != m_progressDataByPlacementID.end() ? &found->second : nullptr;
}

void AdLoadRequestProgressStore::SetInProgressRequestData(const std::string& i_ID, OnAdLoadReturnedCallback i_callback,
                                                          double i_dStartedAt)
{
    // insert_or_assign overwrites, where insert would keep the old entry: a second call for the
    // same id replaces the callback and start time, and the earlier callback is dropped uncalled.
    m_progressDataByPlacementID.insert_or_assign(i_ID,
                                                 AdLoadRequestProgressData(i_ID, std::move(i_callback), i_dStartedAt));
}

const AdShowRequestProgressData* AdShowRequestProgressStore::GetInProgressRequestData(const std::string& i_ID) const
{
    const auto found = m_progressDataByPlacementID.find(i_ID);
    return found != m_progressDataByPlacementID.end() ? &found->second : nullptr;
}

void AdShowRequestProgressStore::SetInProgressRequestData(const std::string& i_ID,
                                                          Services::Ads::AdsModelLayer::AdRequestPtr i_request,
                                                          Services::Ads::AdsModelLayer::OnAdReturnedCallback i_callback)
{
    if (!i_request)
    {
        return;
    }
    m_progressDataByPlacementID.insert_or_assign(
        i_ID, AdShowRequestProgressData(i_ID, std::move(i_request), std::move(i_callback)));
}

const AdShowRequestProgressData*
AdShowRequestProgressStore::GetFirstFoundInProgressDataOfAdType(Services::Ads::AdsModelLayer::EAdType i_eAdType) const
{
    // The map is sorted by id, so with banners "a" and "b" both recorded this returns "a",
    // whichever was shown first. The type compared is the one in the request.
    for (const auto& [id, data] : m_progressDataByPlacementID)
    {
        if (data.GetAdRequest() && data.GetAdRequest()->GetAdType() == i_eAdType)
        {
            return &data;
        }
    }
    return nullptr;
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdProgress
