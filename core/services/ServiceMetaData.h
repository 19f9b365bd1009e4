#pragma once

#include "core/services/ServiceIdentifiers.h"

#include <string>

namespace Brisko::Services::ServicesFoundation
{
// How a provider adapter describes itself.
class IServiceMetaData
{
public:
    virtual ~IServiceMetaData() = default;
    [[nodiscard]] virtual ServiceProviderID GetServiceProviderID() const = 0;
    [[nodiscard]] virtual std::string GetHumanFriendlyName() const = 0;
    [[nodiscard]] virtual std::string GetServiceProviderThirdPartyPluginVersion() const = 0;
};

// Plain metadata record; a blank text is kept as "", a blank id as "Invalid".
class BasicServiceMetaData : public IServiceMetaData
{
public:
    BasicServiceMetaData();
    // A null id stands for a missing one; the caller's id is copied, never kept.
    BasicServiceMetaData(const ServiceProviderID* i_id, const char* i_humanFriendlyName, const char* i_description,
                         const char* i_pluginVersion);
    BasicServiceMetaData(const ServiceProviderID& i_id, const std::string& i_humanFriendlyName,
                         const std::string& i_description, const std::string& i_pluginVersion);

    [[nodiscard]] ServiceProviderID GetServiceProviderID() const override { return m_serviceProviderID; }
    [[nodiscard]] std::string GetHumanFriendlyName() const override { return m_humanFriendlyName; }
    [[nodiscard]] std::string GetServiceProviderThirdPartyPluginVersion() const override
    {
        return m_serviceProviderThirdPartyPluginVersion;
    }

private:
    ServiceProviderID m_serviceProviderID;
    std::string m_humanFriendlyName;
    std::string m_description;
    std::string m_serviceProviderThirdPartyPluginVersion;
};
} // namespace Brisko::Services::ServicesFoundation
