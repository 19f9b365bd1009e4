#pragma once

#include "platform/nativesharing/ENativeShareDestination.h"
#include "platform/nativesharing/NativeShareContent.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

namespace Brisko::Services::Platform::NativeSharing
{
// Produces the parts of one placement's share.
class INativeShareSpecBuilder
{
public:
    virtual ~INativeShareSpecBuilder() = default;

    [[nodiscard]] virtual std::string GetSharingActionTitle() = 0;
    [[nodiscard]] virtual bool IsStrictDestinationListRequired() = 0;
    // Nothing when the builder has no set.
    [[nodiscard]] virtual std::optional<std::set<ENativeShareDestination>> BuildStrictDestinationSet() = 0;
    // Null when the builder has no content for that destination.
    [[nodiscard]] virtual std::shared_ptr<NativeShareContent>
    BuildNativeShareContentForDestination(ENativeShareDestination i_eDestination) = 0;
};
} // namespace Brisko::Services::Platform::NativeSharing
