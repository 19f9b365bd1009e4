/*
 * Carries a cancel request from a source to its tokens and runs registered callbacks once. They
 * share one state block; registrations hold it weakly and do not keep it alive.
 */
#include "engine/thread/CancellationToken.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace engine
{
namespace detail
{
struct CancellationState
{
    std::atomic<bool> m_bCancelled{false};
    std::mutex m_mutex;
    // Ids start at 1 because 0 marks an empty registration.
    std::uint64_t m_nextId = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> m_callbacks;
};
} // namespace detail

bool CancellationToken::IsCancellationRequested() const
{
    return m_state != nullptr && m_state->m_bCancelled.load(std::memory_order_acquire);
}

CancellationRegistration CancellationToken::Register(std::function<void()> i_callback) const
{
    if (m_state == nullptr || !i_callback)
    {
        return {};
    }
    {
        std::lock_guard lock(m_state->m_mutex);
        // Checked under the lock that Cancel holds while setting the flag, so a callback is either
        // listed in time or run below, never lost.
        if (!m_state->m_bCancelled.load(std::memory_order_acquire))
        {
            const std::uint64_t id = m_state->m_nextId++;
            m_state->m_callbacks.emplace_back(id, std::move(i_callback));
            return CancellationRegistration(m_state, id);
        }
    }
    i_callback();
    return {};
}

CancellationRegistration::CancellationRegistration(CancellationRegistration&& io_other) noexcept
    : m_state(std::move(io_other.m_state)), m_id(std::exchange(io_other.m_id, 0))
{
}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& io_other) noexcept
{
    if (this != &io_other)
    {
        // Drops the callback held so far before taking over the other one.
        Unregister();
        m_state = std::move(io_other.m_state);
        m_id = std::exchange(io_other.m_id, 0);
    }
    return *this;
}

CancellationRegistration::~CancellationRegistration()
{
    Unregister();
}

void CancellationRegistration::Unregister()
{
    if (auto state = m_state.lock(); state != nullptr && m_id != 0)
    {
        std::lock_guard lock(state->m_mutex);
        // Finds nothing once Cancel has taken the list, so those callbacks still run.
        std::erase_if(state->m_callbacks, [this](const auto& i_entry) { return i_entry.first == m_id; });
    }
    m_state.reset();
    m_id = 0;
}

CancellationTokenSource::CancellationTokenSource() : m_state(std::make_shared<detail::CancellationState>()) {}

void CancellationTokenSource::Cancel()
{
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    {
        std::lock_guard lock(m_state->m_mutex);
        // Only the first call goes on; a later one returns without waiting for the callbacks.
        if (m_state->m_bCancelled.exchange(true, std::memory_order_acq_rel))
        {
            return;
        }
        callbacks.swap(m_state->m_callbacks);
    }
    // Outside the lock, so a callback may register or unregister without deadlocking.
    for (auto& [id, callback] : callbacks)
    {
        callback();
    }
}

bool CancellationTokenSource::IsCancellationRequested() const
{
    return m_state->m_bCancelled.load(std::memory_order_acquire);
}
} // namespace engine
