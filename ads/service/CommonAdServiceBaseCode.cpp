/*
 * Keeps the set of placement ids for each advert type on behalf of an adapter. Init seeds the
 * sets, SetAdPlacementIDs replaces one of them and HasAdPlacementID queries them.
 */
#include "ads/service/CommonAdServiceBaseCode.h"

#include "core/toolbox/logging/BriskoLogger.h"

namespace Brisko::Services::Ads::AdsModelLayer
{
using Toolbox::Logging::BriskoLogger;

void CommonAdServiceBaseCode::Init()
{
    // A repeated call must stop here, or it would throw away placements registered since the
    // first. For the same reason the first call belongs before SetAdPlacementIDs.
    if (m_bIsBaseInitialised)
    {
        return;
    }
    for (EAdType type : {EAdType::Banner, EAdType::Interstitial, EAdType::Reward, EAdType::Offerwall})
    {
        m_adPlacementIDsByAdType[type] = {AdRequest::kDefaultPlacementID};
    }
    m_bIsBaseInitialised = true;
}

void CommonAdServiceBaseCode::SetAdPlacementIDs(EAdType i_eAdType, const std::vector<std::string>* i_adPlacementIDList)
{
    if (i_adPlacementIDList == nullptr)
    {
        return;
    }
    std::set<std::string>& ids = m_adPlacementIDsByAdType[i_eAdType];
    // The new list replaces the old one, so an empty list leaves just "default".
    ids.clear();
    ids.insert(AdRequest::kDefaultPlacementID);
    const std::string typeName = GetEnumTable(i_eAdType).ToString(i_eAdType);
    for (const std::string& id : *i_adPlacementIDList)
    {
        BriskoLogger::LogFmt(kLogTag, "Considering register: {0}, {1}", typeName, id);
        // The set would drop duplicates anyway; the check keeps them out of the log, so "a", "a"
        // logs one registration.
        if (!ids.contains(id))
        {
            BriskoLogger::Log(kLogTag, "Registering Placement: " + typeName + " " + id);
            ids.insert(id);
        }
    }
}

bool CommonAdServiceBaseCode::HasAdPlacementID(EAdType i_eAdType, const std::string& i_adPlacementID) const
{
    const auto found = m_adPlacementIDsByAdType.find(i_eAdType);
    // Uses find so that asking about a type without a set gives false and does not create one.
    return found != m_adPlacementIDsByAdType.end() && found->second.contains(i_adPlacementID);
}
} // namespace Brisko::Services::Ads::AdsModelLayer
