/*
 * Hands one share to each registered adapter and reports whether there was one to receive it.
 */
#include "platform/nativesharing/NativeSharingServiceAggregator.h"

namespace Brisko::Services::Platform::NativeSharing
{
NativeSharingServiceAggregator::NativeSharingServiceAggregator()
    : m_services(ServicesFoundation::BriskoServiceIDConstants::NATIVE_SHARING)
{
}

bool NativeSharingServiceAggregator::SendNativeShare(const NativeShareSpec& i_spec) const
{
    bool bSent = false;
    m_services.ForEachAdapter(
        [&](INativeSharingService& i_adapter)
        {
            i_adapter.NativeSharingService_Share(i_spec);
            // Set once the call returns: true means delivered to an adapter, not completed by the
            // player.
            bSent = true;
        });
    return bSent;
}
} // namespace Brisko::Services::Platform::NativeSharing
