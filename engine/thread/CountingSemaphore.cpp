#include "engine/thread/CountingSemaphore.h"

#include <condition_variable>
#include <mutex>

namespace engine
{
struct CountingSemaphore::State
{
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::int64_t m_count = 0;
};

CountingSemaphore::CountingSemaphore(std::int64_t i_initialCount) : m_state(std::make_shared<State>())
{
    m_state->m_count = i_initialCount;
}

void CountingSemaphore::Release(std::int64_t i_count)
{
    if (i_count <= 0)
    {
        return;
    }
    // A waiter woken by this release may destroy the semaphore at once: after unlocking, only the local
    // share of the state is touched, never a member.
    const std::shared_ptr<State> state = m_state;
    {
        std::lock_guard lock(state->m_mutex);
        state->m_count += i_count;
    }
    state->m_changed.notify_all();
}

void CountingSemaphore::Acquire()
{
    std::unique_lock lock(m_state->m_mutex);
    m_state->m_changed.wait(lock, [this] { return m_state->m_count > 0; });
    --m_state->m_count;
}

bool CountingSemaphore::TryAcquire()
{
    std::lock_guard lock(m_state->m_mutex);
    if (m_state->m_count <= 0)
    {
        return false;
    }
    --m_state->m_count;
    return true;
}

bool CountingSemaphore::TryAcquireFor(std::chrono::milliseconds i_timeout)
{
    std::unique_lock lock(m_state->m_mutex);
    if (!m_state->m_changed.wait_for(lock, i_timeout, [this] { return m_state->m_count > 0; }))
    {
        return false;
    }
    --m_state->m_count;
    return true;
}

bool CountingSemaphore::Acquire(const CancellationToken& i_token)
{
    std::shared_ptr<State> state = m_state;
    // Taking the lock in the callback orders the wake-up after the waiter's predicate check.
    CancellationRegistration registration = i_token.Register(
        [state]
        {
            {
                std::lock_guard lock(state->m_mutex);
            }
            state->m_changed.notify_all();
        });
    std::unique_lock lock(state->m_mutex);
    state->m_changed.wait(lock, [&] { return state->m_count > 0 || i_token.IsCancellationRequested(); });
    if (state->m_count > 0)
    {
        --state->m_count;
        return true;
    }
    return false;
}

std::int64_t CountingSemaphore::GetCount() const
{
    std::lock_guard lock(m_state->m_mutex);
    return m_state->m_count;
}
} // namespace engine
