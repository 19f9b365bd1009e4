#pragma once

#include "core/services/ServiceIdentifiers.h"
#include "core/services/ServiceObjectRef.h"

#include <string>

namespace Brisko::Services::AppAttribution
{
class IAppAttributionServiceListener
{
public:
    virtual ~IAppAttributionServiceListener() = default;
    [[nodiscard]] virtual std::string GetID() const = 0;
};

// An attribution provider adapter, filed by the attribution service under its own provider id and
// driven by it: initialised once registered, then updated every frame and told of suspend, resume
// and shutdown.
class IAppAttributionService
{
public:
    virtual ~IAppAttributionService() = default;

    [[nodiscard]] virtual ServicesFoundation::ServiceProviderID GetAppAttributionServiceTypeID() const = 0;
    // The settings object from the adapter's hook (null when the hook has none).
    virtual void AppAttribution_Init(const ServicesFoundation::ServiceObjectRef& i_settings) = 0;
    virtual void AppAttribution_Update() = 0;
    virtual void AppAttribution_OnAppSuspend() = 0;
    virtual void AppAttribution_OnAppResume() = 0;
    virtual void AppAttribution_Shutdown() = 0;
    virtual void AppAttribution_RegisterListener(IAppAttributionServiceListener* i_listener) = 0;
};

// Attribution a provider found for this install.
class AppAttributionData
{
public:
    virtual ~AppAttributionData() = default;
    [[nodiscard]] virtual ServicesFoundation::ServiceProviderID GetServiceTypeID() const
    {
        return ServicesFoundation::ServiceProviderID(m_serviceID);
    }

    std::string m_serviceID;
};
} // namespace Brisko::Services::AppAttribution
