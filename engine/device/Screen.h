#pragma once

namespace engine
{
// The screen in pixels. Data only, with headless defaults: 1080 x 1920 at
// 440 dpi, the safe area the whole screen until set. The safe-area
// rectangle has its origin at the bottom-left corner.
class Screen
{
public:
    struct Rect
    {
        float m_fX = 0.0f;
        float m_fY = 0.0f;
        float m_fWidth = 0.0f;
        float m_fHeight = 0.0f;

        bool operator==(const Rect&) const = default;
    };

    static int Width();
    static int Height();
    static void SetSize(int i_iWidth, int i_iHeight);

    // A backend or test may report 0 (some devices do); callers guard.
    static float Dpi();
    static void SetDpi(float i_fDpi);

    static Rect SafeArea();
    static void SetSafeArea(const Rect& i_rect);
    // Back to the whole screen, following later size changes.
    static void ClearSafeArea();

    static void ResetToDefaults();
};
} // namespace engine
