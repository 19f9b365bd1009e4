/*
 * Defines what a sharing provider must implement and connects it to the generic platform
 * aggregator. The aggregator code works through static trait functions, which forward to the
 * adapter's own virtual methods.
 */
#pragma once

#include "core/services/ServiceIdentifiers.h"
#include "core/services/ServiceObjectRef.h"
#include "platform/nativesharing/NativeShareSpec.h"
#include "platform/services/PlatformServiceAggregator.h"

namespace Brisko::Services::Platform::NativeSharing
{
// A native sharing provider's adapter.
class INativeSharingService
{
public:
    virtual ~INativeSharingService() = default;

    [[nodiscard]] virtual ServicesFoundation::ServiceProviderID GetNativeShareServiceID() = 0;
    // The hook's settings for the service; the adapter checks their type itself.
    virtual void NativeSharingService_Init(const ServicesFoundation::ServiceObjectRef& i_settings) = 0;
    [[nodiscard]] virtual bool NativeSharingService_IsInitialised() = 0;
    // Returns nothing, so a caller cannot learn from it whether the share went through.
    virtual void NativeSharingService_Share(const NativeShareSpec& i_spec) = 0;
};
} // namespace Brisko::Services::Platform::NativeSharing

namespace Brisko::Services::Platform
{
// Maps the generic names Id, Init and IsInitialised onto this interface. The specialisation must
// be visible wherever the aggregator is used with INativeSharingService, so it sits beside the
// interface.
template <>
struct PlatformAdapterTraits<NativeSharing::INativeSharingService>
{
    static ServicesFoundation::ServiceProviderID Id(NativeSharing::INativeSharingService& i_adapter)
    {
        return i_adapter.GetNativeShareServiceID();
    }
    static void Init(NativeSharing::INativeSharingService& i_adapter,
                     const ServicesFoundation::ServiceObjectRef& i_settings)
    {
        // Settings pass through unchanged, with no type check at this level.
        i_adapter.NativeSharingService_Init(i_settings);
    }
    static bool IsInitialised(NativeSharing::INativeSharingService& i_adapter)
    {
        return i_adapter.NativeSharingService_IsInitialised();
    }
};
} // namespace Brisko::Services::Platform
