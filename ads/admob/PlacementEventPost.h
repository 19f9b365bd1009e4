#pragma once

#include "ads/admob/KitEventInbox.h"

#include <cstdint>
#include <memory>

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob
{
// The poster a placement gives its kit object's receivers. Called on the kit's thread with a
// raise (a callable taking the placement), it only posts the raise to the inbox; on the main
// thread the raise runs while the placement lives and still holds the kit object of that
// generation, since a later load replaces it and its late events are not the new one's.
template <class TPlacement>
auto MakeMainThreadPoster(const std::shared_ptr<TPlacement>& i_placement, const std::shared_ptr<KitEventInbox>& i_inbox)
{
    std::weak_ptr<TPlacement> self = i_placement;
    std::weak_ptr<KitEventInbox> inbox = i_inbox;
    const std::uint64_t source = i_placement->GetAdGeneration();
    return [self, inbox, source](auto i_raise)
    {
        if (auto target = inbox.lock())
        {
            target->Post(
                [self, source, raise = std::move(i_raise)]
                {
                    auto placement = self.lock();
                    if (placement && placement->GetAdGeneration() == source)
                    {
                        raise(*placement);
                    }
                });
        }
    };
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob
