/*
 * Builds the ID, the metadata and the log tag of a warning-only sharing provider from the one name
 * given at construction, and turns each share into a log entry.
 */
#include "platform/dummyservice/TavrikDummyNativeSharingService.h"

#include "core/toolbox/logging/BriskoLogger.h"

namespace Brisko::ServiceProviders::TavrikDummyService
{
Services::ServicesFoundation::ServiceProviderID WarnOnlyNativeSharingService::GetNativeShareServiceID()
{
    return Services::ServicesFoundation::ServiceProviderID(m_name);
}

void WarnOnlyNativeSharingService::NativeSharingService_Share(const Services::Platform::NativeSharing::NativeShareSpec&)
{
    Toolbox::Logging::BriskoLogger::LogWarning(m_name, m_warning);
}

std::shared_ptr<Services::ServicesFoundation::IServiceMetaData>
WarnOnlyNativeSharingService::GetNativeShareServiceMetaData() const
{
    // The ID is built again here because GetNativeShareServiceID is not const.
    return std::make_shared<Services::ServicesFoundation::BasicServiceMetaData>(
        Services::ServicesFoundation::ServiceProviderID(m_name), m_name, "", "");
}
} // namespace Brisko::ServiceProviders::TavrikDummyService
