#include "analytics/catalogue/QuellmoorAnalyticsManager.h"

namespace Quellmoor::Services::Analytics
{
QuellmoorAnalyticsManager* QuellmoorAnalyticsManager::Get()
{
    auto* manager = dynamic_cast<QuellmoorAnalyticsManager*>(AnalyticsManager::FindExisting());
    if (manager != nullptr && !manager->IsInitialised() && manager->m_bInitialiseOnFirstGet)
    {
        manager->Init(manager->CreateDefaultInitSettings());
    }
    return manager;
}
} // namespace Quellmoor::Services::Analytics
