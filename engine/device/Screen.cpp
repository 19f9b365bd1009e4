/*
 * Keeps screen size, density and an optional safe area in one mutex-guarded record, from which the
 * getters return copies.
 */
#include "engine/device/Screen.h"

#include "engine/device/DeviceState.h"

#include <optional>

namespace engine
{
namespace
{
struct ScreenState
{
    int m_iWidth = 1080;
    int m_iHeight = 1920;
    float m_fDpi = 440.0f;
    std::optional<Screen::Rect> m_safeArea;
};

device_detail::Guarded<ScreenState>& State()
{
    static device_detail::Guarded<ScreenState> s_state;
    return s_state;
}
} // namespace

int Screen::Width()
{
    return State().Read(&ScreenState::m_iWidth);
}
int Screen::Height()
{
    return State().Read(&ScreenState::m_iHeight);
}

// Both sides change under one lock, so a Copy never sees a new width with an old height. Separate
// Width() and Height() calls can still straddle a change.
void Screen::SetSize(int i_iWidth, int i_iHeight)
{
    State().Update(
        [&](ScreenState& io_state)
        {
            io_state.m_iWidth = i_iWidth;
            io_state.m_iHeight = i_iHeight;
        });
}

float Screen::Dpi()
{
    return State().Read(&ScreenState::m_fDpi);
}
void Screen::SetDpi(float i_fDpi)
{
    State().Write(&ScreenState::m_fDpi, i_fDpi);
}

Screen::Rect Screen::SafeArea()
{
    // One snapshot keeps the safe area and the size consistent. With none set, the defaults give
    // {0, 0, 1080, 1920}.
    const ScreenState state = State().Copy();
    if (state.m_safeArea)
    {
        return *state.m_safeArea;
    }
    return Rect{0.0f, 0.0f, static_cast<float>(state.m_iWidth), static_cast<float>(state.m_iHeight)};
}

void Screen::SetSafeArea(const Rect& i_rect)
{
    State().Write(&ScreenState::m_safeArea, i_rect);
}
// Storing nullopt, not the current size, is what lets SafeArea follow later SetSize calls.
void Screen::ClearSafeArea()
{
    State().Write(&ScreenState::m_safeArea, std::nullopt);
}
void Screen::ResetToDefaults()
{
    State().Reset();
}
} // namespace engine
