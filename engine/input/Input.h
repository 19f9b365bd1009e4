#pragma once

#include "engine/object/Vector.h"

#include <optional>

namespace engine
{

enum class ETouchPhase
{
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4,
};

struct Touch
{
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    ETouchPhase phase = ETouchPhase::Began;
    int tapCount = 1;
};

// The touch screen of one engine: one finger, fed by the backend between frames. A touch reads Began in its
// first frame, Moved in a frame after it moved, Stationary otherwise, and Ended or Canceled in its last frame.
class TouchScreen
{
public:
    void Begin(Vector2 i_position);
    void Move(Vector2 i_position);
    void End();
    void Cancel();
    // After each frame: an ended touch goes away, a began or moved one turns stationary.
    void EndFrame();

    int touchCount() const { return m_touch ? 1 : 0; }
    const std::optional<Touch>& touch() const { return m_touch; }

private:
    std::optional<Touch> m_touch;
};

// Static access to the current engine's touch screen for component code.
class Input
{
public:
    static int touchCount();
    // The touch at the index; a default touch when there is none.
    static Touch GetTouch(int i_index);
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool i_bEnabled);
};

} // namespace engine
