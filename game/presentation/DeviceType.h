#pragma once

// Screen-size classification.
class DeviceType
{
public:
    // The screen diagonal exceeds 6.5 inches.
    static bool IsTablet();
};
