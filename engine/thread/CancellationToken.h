#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace engine
{
namespace detail
{
struct CancellationState;
}

class CancellationRegistration;

// A read-only view of a cancellation flag. A default token can never be cancelled. Tokens are cheap
// copies sharing the state of the source that made them; they stay usable after the source is gone.
class CancellationToken
{
public:
    CancellationToken() = default;

    bool IsCancellationRequested() const;
    bool CanBeCancelled() const { return m_state != nullptr; }

    // Runs i_callback once when cancellation is requested (at once, on this thread, when it already is).
    // The callback runs on the thread that cancels, outside any lock; the registration removes it
    // when destroyed. A callback already running is not waited for.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> i_callback) const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> i_state) : m_state(std::move(i_state)) {}

    std::shared_ptr<detail::CancellationState> m_state;
};

// Move-only handle of a registered cancellation callback; unregisters on destruction.
class CancellationRegistration
{
public:
    CancellationRegistration() = default;
    CancellationRegistration(CancellationRegistration&& io_other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& io_other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration();

    void Unregister();

private:
    friend class CancellationToken;
    CancellationRegistration(std::weak_ptr<detail::CancellationState> i_state, std::uint64_t i_id)
        : m_state(std::move(i_state)), m_id(i_id)
    {
    }

    std::weak_ptr<detail::CancellationState> m_state;
    std::uint64_t m_id = 0;
};

// Owns a cancellation flag and hands out tokens for it. Cancel is idempotent and thread-safe.
class CancellationTokenSource
{
public:
    CancellationTokenSource();

    CancellationToken GetToken() const { return CancellationToken(m_state); }
    void Cancel();
    bool IsCancellationRequested() const;

private:
    std::shared_ptr<detail::CancellationState> m_state;
};
} // namespace engine
