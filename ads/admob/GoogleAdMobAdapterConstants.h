/*
 * Holds the provider ID from which the adapter takes both its service ID and its service name.
 */
#pragma once

#include "core/services/ServiceIdentifiers.h"

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob
{
struct GoogleAdMobAdapterConstants
{
    static inline const Services::ServicesFoundation::ServiceProviderID PROVIDER_ID_TAVRIK_ADAPTER_GOOGLE_ADMOB{
        "GoogleAdMob"};
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob
