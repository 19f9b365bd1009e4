#pragma once

#include "engine/backend/desktop/DesktopRunner.h"

#include <SDL.h>

namespace test
{
// Mouse events pushed to a window as the system would send them (a logical point, from the top-left), each
// followed by one frame. For tests that link the desktop backend.
inline void Mouse(engine::backend::DesktopRunner& io_runner, Uint32 i_type, engine::Vector2 i_logical)
{
    const engine::Vector2 window = io_runner.WindowPoint(i_logical);
    SDL_Event event{};
    event.type = i_type;
    if (i_type == SDL_MOUSEMOTION)
    {
        event.motion.x = static_cast<int>(window.x);
        event.motion.y = static_cast<int>(window.y);
        event.motion.state = SDL_BUTTON_LMASK;
    }
    else
    {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<int>(window.x);
        event.button.y = static_cast<int>(window.y);
        event.button.state = i_type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
    }
    SDL_PushEvent(&event);
    io_runner.Step();
}

inline void Click(engine::backend::DesktopRunner& io_runner, engine::Vector2 i_logical)
{
    Mouse(io_runner, SDL_MOUSEBUTTONDOWN, i_logical);
    Mouse(io_runner, SDL_MOUSEBUTTONUP, i_logical);
}
} // namespace test
