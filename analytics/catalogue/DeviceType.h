#pragma once

namespace Quellmoor::Toolbox::DeviceInfoUtils
{
class DeviceType
{
public:
    // The screen diagonal (pixels over dpi, 32-bit float) is strictly more than 6.5 inches. An unknown
    // density (0 or less, or not finite) counts as a phone.
    [[nodiscard]] static bool IsTablet();
};
} // namespace Quellmoor::Toolbox::DeviceInfoUtils
