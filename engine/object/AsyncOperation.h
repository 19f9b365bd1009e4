#pragma once

#include "engine/routine/Routine.h"

#include <coroutine>
#include <memory>

namespace engine
{

struct AsyncOperationState
{
    bool m_bDone = false;
    float m_fProgress = 0.0f;
};

// Progress of a background engine operation (scene load or unload). A default-constructed operation stands
// for one that was refused: it is not valid and reads as done, so waiting on it never hangs.
// co_await it inside a Routine to wait until it is done.
class AsyncOperation
{
public:
    AsyncOperation() = default;
    explicit AsyncOperation(std::shared_ptr<AsyncOperationState> i_state) : m_state(std::move(i_state)) {}

    bool IsValid() const { return m_state != nullptr; }
    bool isDone() const { return m_state == nullptr || m_state->m_bDone; }
    float progress() const { return m_state == nullptr ? 1.0f : m_state->m_fProgress; }
    const std::shared_ptr<AsyncOperationState>& State() const { return m_state; }

    bool await_ready() const noexcept { return isDone(); }
    void await_suspend(std::coroutine_handle<RoutinePromise> i_handle) const;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<AsyncOperationState> m_state;
};

} // namespace engine
