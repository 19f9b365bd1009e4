/*
 * Builds the provider metadata record, replacing missing input with fixed values so that readers
 * never meet a null.
 */
#include "core/services/ServiceMetaData.h"

#include "core/toolbox/utils/TextUtils.h"

namespace Brisko::Services::ServicesFoundation
{
namespace
{
// The check comes first because a std::string must not be built from null. A text of spaces
// becomes "", while one such as " 1.2 " keeps its spaces.
std::string NonBlankOrEmpty(const char* i_text)
{
    return Toolbox::Utils::IsNullOrWhiteSpace(i_text) ? std::string() : std::string(i_text);
}
} // namespace

BasicServiceMetaData::BasicServiceMetaData() : m_serviceProviderID(ServiceProviderIDConstants::INVALID) {}

BasicServiceMetaData::BasicServiceMetaData(const ServiceProviderID* i_id, const char* i_humanFriendlyName,
                                           const char* i_description, const char* i_pluginVersion)
    : m_serviceProviderID((i_id != nullptr ? *i_id : ServiceProviderIDConstants::INVALID).GetIDValue()),
      m_humanFriendlyName(NonBlankOrEmpty(i_humanFriendlyName)), m_description(NonBlankOrEmpty(i_description)),
      m_serviceProviderThirdPartyPluginVersion(NonBlankOrEmpty(i_pluginVersion))
{
}

// Delegates so that blank texts follow the same rule; the pointers stay valid because the caller's
// strings outlive the call and their texts are copied.
BasicServiceMetaData::BasicServiceMetaData(const ServiceProviderID& i_id, const std::string& i_humanFriendlyName,
                                           const std::string& i_description, const std::string& i_pluginVersion)
    : BasicServiceMetaData(&i_id, i_humanFriendlyName.c_str(), i_description.c_str(), i_pluginVersion.c_str())
{
}
} // namespace Brisko::Services::ServicesFoundation
