#pragma once

#include "platform/cloudsaving/ICloudSaveService.h"
#include "platform/services/PlatformServiceAggregator.h"

namespace Brisko::Services::CloudSaving
{
// The cloud-save adapters the manager's hooks supply; the manager uses only the first.
class CloudSavingServiceAggregator
{
public:
    CloudSavingServiceAggregator() : m_services(ServicesFoundation::BriskoServiceIDConstants::CLOUD_SAVING) {}

    void RegisterTheseProviders(const ServicesFoundation::ServiceProviderHookList* i_hooks)
    {
        m_services.RegisterTheseProviders(i_hooks);
    }

    // The first present adapter in registration order, or null.
    [[nodiscard]] ServicesFoundation::ServiceObjectRef GetFirstAvailableCloudSaveService() const
    {
        for (const auto& [id, adapter] : m_services.GetRegistry().GetAdapterMap())
        {
            if (adapter.As<ICloudSaveService>() != nullptr)
            {
                return adapter;
            }
        }
        return nullptr;
    }

    // The settings of the hook filed under the id; null when none is.
    [[nodiscard]] ServicesFoundation::ServiceObjectRef
    GetConfigSettingsObjectForService(const ServicesFoundation::ServiceProviderID& i_id) const
    {
        ServicesFoundation::IServiceProviderHook* hook = m_services.GetRegistry().GetHook(i_id);
        return hook != nullptr
                   ? hook->GetProviderAdapterSettings(ServicesFoundation::BriskoServiceIDConstants::CLOUD_SAVING)
                   : nullptr;
    }

private:
    Platform::PlatformServiceAggregator<ICloudSaveService> m_services;
};
} // namespace Brisko::Services::CloudSaving
