#pragma once

#include "core/services/ServiceIdentifiers.h"

namespace Brisko::ServiceProviders::TavrikDummyService
{
struct TavrikDummyServiceConstants
{
    // The no-service provider's own id; the hook's id for every service but adverts.
    static inline const Services::ServicesFoundation::ServiceProviderID PROVIDER_ID_TAVRIK_DUMMY_SERVICE{
        "TavrikDummyService"};

    // Cloud-save providers that save nothing (the no-service provider and its cloud sub-adapter, also the
    // id of the cloud saving manager's own fallback): cloud saving through one of them is not supported.
    static bool IsNoServiceCloudSaveProvider(const Services::ServicesFoundation::ServiceProviderID& i_id)
    {
        return i_id == PROVIDER_ID_TAVRIK_DUMMY_SERVICE || i_id.GetIDValue() == "DummyCloudSaveService";
    }
};

struct TavrikDummySocialGamingPlatformConstants
{
    // The id of the no-service social platform, achievements and leaderboards.
    static inline const Services::ServicesFoundation::ServiceProviderID PROVIDER_ID_TAVRIK_DUMMY_SOCIAL_GAMING_PLATFORM{
        "TavrikDummySocialGamingPlatform"};
};

struct TavrikDummyEngineEditorAdsConstants
{
    static inline const Services::ServicesFoundation::ServiceProviderID PROVIDER_ID_TAVRIK_DUMMY_ENGINE_EDITOR_ADS{
        "TavrikDummyEngineEditorAds"};
};
} // namespace Brisko::ServiceProviders::TavrikDummyService
