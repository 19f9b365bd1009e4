#include "analytics/catalogue/QuellmoorAnalyticsManager.h"

#include <typeinfo>

namespace Quellmoor::Services::Analytics
{
QuellmoorAnalyticsManager* QuellmoorAnalyticsManager::Get()
{
    AnalyticsManager* existing = AnalyticsManager::FindExisting();
    // The app's own class is told by its type alone; only a subclass pays for the cast.
    auto* manager = existing != nullptr && typeid(*existing) == typeid(QuellmoorAnalyticsManager)
                        ? static_cast<QuellmoorAnalyticsManager*>(existing)
                        : dynamic_cast<QuellmoorAnalyticsManager*>(existing);
    if (manager != nullptr && !manager->IsInitialised() && manager->m_bInitialiseOnFirstGet)
    {
        manager->Init(manager->CreateDefaultInitSettings());
    }
    return manager;
}
} // namespace Quellmoor::Services::Analytics
