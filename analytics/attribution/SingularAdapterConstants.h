/*
 * Holds the one provider id by which the Singular adapter is filed, looked up and matched.
 */
#pragma once

#include "core/services/ServiceIdentifiers.h"

namespace Brisko::ServiceProviders::TavrikAdaptersSingular
{
struct SingularAdapterConstants
{
    static inline const Services::ServicesFoundation::ServiceProviderID PROVIDER_ID_TAVRIK_ADAPTER_SINGULAR{"Singular"};
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersSingular
