#pragma once

#include "core/services/ServiceIdentifiers.h"
#include "core/toolbox/datastructures/OrderedMap.h"

#include <string>
#include <utility>

namespace Brisko::Services::Platform::NativeAchievements
{
// A provider's view of the player's progress: its own achievement keys and their percents
// (0..100), in the order the provider gave them.
class OnlineAchievementsData
{
public:
    using ProgressByKey = Toolbox::DataStructures::OrderedMap<std::string, float>;

    OnlineAchievementsData(ServicesFoundation::ServiceProviderID i_serviceUsed, ProgressByKey i_progress)
        : m_serviceUsed(std::move(i_serviceUsed)), m_achievementProgressDict(std::move(i_progress))
    {
    }

    [[nodiscard]] const ProgressByKey& GetAllData() const { return m_achievementProgressDict; }
    [[nodiscard]] const ServicesFoundation::ServiceProviderID& GetServiceUsed() const { return m_serviceUsed; }
    // -1 for an unknown key.
    [[nodiscard]] float GetProgressPerc_RangeZeroToHundred(const std::string& i_key) const
    {
        const float* percent = m_achievementProgressDict.Find(i_key);
        return percent != nullptr ? *percent : -1.0f;
    }

private:
    ServicesFoundation::ServiceProviderID m_serviceUsed;
    ProgressByKey m_achievementProgressDict;
};
} // namespace Brisko::Services::Platform::NativeAchievements
