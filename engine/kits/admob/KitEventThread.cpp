/*
 * Runs delayed actions one at a time on a single thread, ordered by due time. Post adds an item
 * and wakes the loop in Run, which sleeps until the earliest one is due; WaitIdle blocks until the
 * queue is empty and no action is running. One mutex guards the queue and flags.
 */
#include "engine/kits/admob/KitEventThread.h"

#include "engine/log/Console.h"

#include <algorithm>

namespace engine::kits::admob
{
KitEventThread::KitEventThread() : m_thread([this] { Run(); }) {}

KitEventThread::~KitEventThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_bStopping = true;
        // Queued actions are dropped, but one already running finishes before join returns.
        m_items.clear();
    }
    m_wake.notify_all();
    m_thread.join();
}

void KitEventThread::Post(std::chrono::milliseconds i_delay, std::function<void()> i_action)
{
    {
        std::lock_guard lock(m_mutex);
        m_items.push_back({std::chrono::steady_clock::now() + i_delay, m_iNextOrder++, std::move(i_action)});
    }
    m_wake.notify_all();
}

void KitEventThread::WaitIdle()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return (m_items.empty() && !m_bRunning) || m_bStopping; });
}

void KitEventThread::Run()
{
    std::unique_lock lock(m_mutex);
    while (!m_bStopping)
    {
        if (m_items.empty())
        {
            m_idle.notify_all();
            m_wake.wait(lock, [this] { return m_bStopping || !m_items.empty(); });
            continue;
        }
        // Items with equal due times run in posting order.
        const auto next =
            std::min_element(m_items.begin(), m_items.end(),
                             [](const Item& i_a, const Item& i_b)
                             { return i_a.m_due != i_b.m_due ? i_a.m_due < i_b.m_due : i_a.m_iOrder < i_b.m_iOrder; });
        // A copy: posts made while waiting may move the items.
        const std::chrono::steady_clock::time_point due = next->m_due;
        if (due > std::chrono::steady_clock::now())
        {
            // A new post ends this wait early and the choice is made again, so an item due in 20
            // ms overtakes one due in 100 ms.
            m_wake.wait_until(lock, due);
            continue;
        }
        std::function<void()> action = std::move(next->m_action);
        m_items.erase(next);
        m_bRunning = true;
        // Unlocked so that the action can call Post. It must not call WaitIdle, which would wait
        // for the action itself to end.
        lock.unlock();
        try
        {
            action();
        }
        catch (const std::exception& i_exception)
        {
            // A receiver's failure must not end the kit's thread.
            Console::Exception(i_exception);
        }
        catch (...)
        {
            Console::Error("AdMob kit: an event receiver failed.");
        }
        lock.lock();
        m_bRunning = false;
    }
    m_idle.notify_all();
}
} // namespace engine::kits::admob
