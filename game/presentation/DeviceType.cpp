/*
 * Turns the pixel size into inches through the screen's dpi and measures the diagonal.
 */
#include "game/presentation/DeviceType.h"

#include "engine/device/Screen.h"

#include <cmath>

bool DeviceType::IsTablet()
{
    const float dpi = engine::Screen::Dpi();
    // Without a usable dpi the answer is false, which also keeps zero out of the divisions.
    if (dpi <= 0.0f)
    {
        return false;
    }
    const float width = static_cast<float>(engine::Screen::Width()) / dpi;
    const float height = static_cast<float>(engine::Screen::Height()) / dpi;
    return std::sqrt(width * width + height * height) > 6.5f;
}
