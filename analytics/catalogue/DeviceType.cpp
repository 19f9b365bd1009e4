/*
 * Tells tablets from phones by the physical screen diagonal.
 */
#include "analytics/catalogue/DeviceType.h"

#include "engine/device/Screen.h"

#include <cmath>

namespace Quellmoor::Toolbox::DeviceInfoUtils
{
bool DeviceType::IsTablet()
{
    const float dpi = engine::Screen::Dpi();
    if (!std::isfinite(dpi) || dpi <= 0.0f)
    {
        return false;
    }
    const float width = static_cast<float>(engine::Screen::Width()) / dpi;
    const float height = static_cast<float>(engine::Screen::Height()) / dpi;
    // 1200 x 1920 pixels at 240 dpi give 5 x 8 inches and a diagonal near 9.43, so a tablet.
    const float diagonal = std::sqrt(width * width + height * height);
    return diagonal > 6.5f;
}
} // namespace Quellmoor::Toolbox::DeviceInfoUtils
