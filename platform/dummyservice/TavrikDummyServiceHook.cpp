/*
 * Maps a service id to a provider id, an adapter and settings. DoesProviderOfferThisService is the
 * gate: the adapter and settings lookups ask it first and answer nullptr for a service outside its
 * list. Accepted services share one adapter object, so state set through one is seen by the
 * others.
 */
#include "platform/dummyservice/TavrikDummyServiceHook.h"

#include "platform/dummyservice/TavrikDummyServiceConstants.h"

#include <array>
#include <functional>

namespace Brisko::ServiceProviders::TavrikDummyService
{
using Services::ServicesFoundation::BriskoServiceIDConstants;

Services::ServicesFoundation::ServiceProviderID
TavrikDummyServiceHook::GetProviderID(const BriskoServiceID& i_serviceID)
{
    // Does not check whether the service is offered: an unlisted id also falls through to the
    // general provider id.
    if (i_serviceID == BriskoServiceIDConstants::ADS)
    {
        return TavrikDummyEngineEditorAdsConstants::PROVIDER_ID_TAVRIK_DUMMY_ENGINE_EDITOR_ADS;
    }
    return TavrikDummyServiceConstants::PROVIDER_ID_TAVRIK_DUMMY_SERVICE;
}

bool TavrikDummyServiceHook::DoesProviderOfferThisService(const BriskoServiceID& i_serviceID)
{
    // The size is written out, so an entry added without raising 12 does not compile. The wrappers
    // refer to the id constants without copying them.
    static const std::array<std::reference_wrapper<const BriskoServiceID>, 12> kOffered{
        BriskoServiceIDConstants::AB_TESTING,
        BriskoServiceIDConstants::ADS,
        BriskoServiceIDConstants::ANALYTICS,
        BriskoServiceIDConstants::APP_ATTRIBUTION,
        BriskoServiceIDConstants::CLOUD_SAVING,
        BriskoServiceIDConstants::LOCAL_NOTIFICATIONS,
        BriskoServiceIDConstants::NATIVE_SHARING,
        BriskoServiceIDConstants::NATIVE_SOCIAL_GAMING_PLATFORM,
        BriskoServiceIDConstants::NATIVE_SOCIAL_GAMING_PLATFORM_ACHIEVEMENTS,
        BriskoServiceIDConstants::NATIVE_SOCIAL_GAMING_PLATFORM_LEADERBOARDS,
        BriskoServiceIDConstants::PUSH_NOTIFICATIONS,
        BriskoServiceIDConstants::TEXT_TRANSLATION,
    };
    for (const BriskoServiceID& offered : kOffered)
    {
        if (i_serviceID == offered)
        {
            return true;
        }
    }
    return false;
}

TavrikDummyServiceHook::ServiceObjectRef
TavrikDummyServiceHook::GetProviderAdapterInstance(const BriskoServiceID& i_serviceID)
{
    if (!DoesProviderOfferThisService(i_serviceID))
    {
        return nullptr;
    }
    // Created on the first accepted request: asking for ADS and then CLOUD_SAVING returns the same
    // object twice.
    if (!m_instance)
    {
        m_instance = std::make_shared<TavrikDummyServiceBase>();
    }
    return m_instance;
}

TavrikDummyServiceHook::ServiceObjectRef
TavrikDummyServiceHook::GetProviderAdapterSettings(const BriskoServiceID& i_serviceID)
{
    if (!DoesProviderOfferThisService(i_serviceID))
    {
        return nullptr;
    }
    return Settings;
}
} // namespace Brisko::ServiceProviders::TavrikDummyService
