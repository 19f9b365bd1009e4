#include "platform/dummyservice/TavrikDummyNativeSharingService.h"

#include "core/toolbox/logging/BriskoLogger.h"

namespace Brisko::ServiceProviders::TavrikDummyService
{
Services::ServicesFoundation::ServiceProviderID TavrikDummyNativeSharingService::GetNativeShareServiceID()
{
    return Services::ServicesFoundation::ServiceProviderID(GetNativeShareServiceName());
}

void TavrikDummyNativeSharingService::NativeSharingService_Share(
    const Services::Platform::NativeSharing::NativeShareSpec&)
{
    Toolbox::Logging::BriskoLogger::LogWarning(
        GetNativeShareServiceName(), "You are trying to use NativeSharing via the DummyService (i.e. no service)!");
}

std::shared_ptr<Services::ServicesFoundation::IServiceMetaData>
TavrikDummyNativeSharingService::GetNativeShareServiceMetaData() const
{
    return std::make_shared<Services::ServicesFoundation::BasicServiceMetaData>(
        Services::ServicesFoundation::ServiceProviderID(GetNativeShareServiceName()), GetNativeShareServiceName(), "",
        "");
}
} // namespace Brisko::ServiceProviders::TavrikDummyService
