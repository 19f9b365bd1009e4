#pragma once

#include "analytics/service/AnalyticsManager.h"

namespace Quellmoor::Services::Analytics
{
// The app's analytics manager, added by the root object at start-up.
class QuellmoorAnalyticsManager : public Brisko::Services::Analytics::AnalyticsManager
{
    ENGINE_COMPONENT(QuellmoorAnalyticsManager, "Quellmoor.Services.Analytics.QuellmoorAnalyticsManager")

public:
    // The existing analytics manager when it is the app's class (initialised first when it is not and its
    // InitialiseOnFirstGet is set); else null. Never creates a manager, so callers null-check.
    static QuellmoorAnalyticsManager* Get();
};
} // namespace Quellmoor::Services::Analytics
