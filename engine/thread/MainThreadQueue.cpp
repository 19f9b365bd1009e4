/*
 * Collects actions in one list under a mutex and runs them from another with the mutex released,
 * so an action can itself post without deadlocking.
 */
#include "engine/thread/MainThreadQueue.h"

#include "engine/log/GuardedCall.h"

namespace engine
{

void MainThreadQueue::Post(std::function<void()> i_action)
{
    if (!i_action)
    {
        return;
    }
    std::lock_guard lock(m_mutex);
    m_pending.push_back(std::move(i_action));
}

std::size_t MainThreadQueue::Drain()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_pending.empty())
        {
            return 0;
        }
        // Swapping instead of copying keeps the lock short and lets both vectors reuse their
        // capacity.
        m_running.swap(m_pending);
    }
    const std::size_t count = m_running.size();
    for (auto& action : m_running)
    {
        GuardedCall("posted action", action);
    }
    m_running.clear();
    return count;
}

std::size_t MainThreadQueue::PendingCount() const
{
    std::lock_guard lock(m_mutex);
    return m_pending.size();
}

} // namespace engine
