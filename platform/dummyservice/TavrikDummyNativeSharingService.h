#pragma once

#include "core/services/ServiceMetaData.h"
#include "platform/nativesharing/INativeSharingService.h"

#include <memory>
#include <string>

namespace Brisko::ServiceProviders::TavrikDummyService
{
// Sharing when no provider is wanted: every share is refused with a warning.
class TavrikDummyNativeSharingService final : public Services::Platform::NativeSharing::INativeSharingService
{
public:
    [[nodiscard]] Services::ServicesFoundation::ServiceProviderID GetNativeShareServiceID() override;
    void NativeSharingService_Init(const Services::ServicesFoundation::ServiceObjectRef&) override {}
    [[nodiscard]] bool NativeSharingService_IsInitialised() override { return true; }
    void NativeSharingService_Share(const Services::Platform::NativeSharing::NativeShareSpec& i_spec) override;

    [[nodiscard]] std::string GetNativeShareServiceName() const { return "DummyNativeSharingService"; }
    [[nodiscard]] std::shared_ptr<Services::ServicesFoundation::IServiceMetaData> GetNativeShareServiceMetaData() const;
};
} // namespace Brisko::ServiceProviders::TavrikDummyService
