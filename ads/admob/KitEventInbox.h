#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob
{
// Kit events on their way to the main thread: the kit's threads only post; the adapter drains
// at the start of its frame update, in posting order. Posts made during a drain wait a frame.
class KitEventInbox
{
public:
    void Post(std::function<void()> i_action)
    {
        std::lock_guard lock(m_mutex);
        m_pending.push_back(std::move(i_action));
    }

    void Drain()
    {
        std::vector<std::function<void()>> running;
        {
            std::lock_guard lock(m_mutex);
            running.swap(m_pending);
        }
        for (auto& action : running)
        {
            action();
        }
    }

private:
    std::mutex m_mutex;
    std::vector<std::function<void()>> m_pending;
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob
