#pragma once

#include "platform/nativesharing/INativeShareSpecBuilder.h"

#include <memory>
#include <string>

namespace Brisko::Services::Platform::NativeSharing
{
// One share a game offers: its id and the builder of its NativeShareSpec.
class INativeSharePlacement
{
public:
    virtual ~INativeSharePlacement() = default;

    [[nodiscard]] virtual std::string GetNativeSharePlacementID() = 0;
    // Null when the placement has no builder.
    [[nodiscard]] virtual std::shared_ptr<INativeShareSpecBuilder> GetNativeShareSpecBuilder() = 0;
};
} // namespace Brisko::Services::Platform::NativeSharing
