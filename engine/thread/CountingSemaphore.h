#pragma once

#include "engine/thread/CancellationToken.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace engine
{
// A counting semaphore whose waits can also end by timeout or by cancellation, which std's cannot.
// The internal state is shared with pending cancellation callbacks, so a callback firing while the
// semaphore is being destroyed touches nothing freed.
class CountingSemaphore
{
public:
    explicit CountingSemaphore(std::int64_t i_initialCount = 0);
    CountingSemaphore(const CountingSemaphore&) = delete;
    CountingSemaphore& operator=(const CountingSemaphore&) = delete;

    void Release(std::int64_t i_count = 1);
    void Acquire();
    bool TryAcquire();
    bool TryAcquireFor(std::chrono::milliseconds i_timeout);

    // True when a count was taken; false when the token was (or becomes) cancelled first.
    bool Acquire(const CancellationToken& i_token);

    std::int64_t GetCount() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
} // namespace engine
