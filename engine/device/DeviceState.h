#pragma once

#include <mutex>
#include <utility>

namespace engine::device_detail
{
// A settings record behind a mutex: device facts are set by the backend
// or a test on the main thread and may be read from any thread.
template <typename T>
class Guarded
{
public:
    template <typename F>
    auto Read(F T::*i_field) const
    {
        std::lock_guard lock(m_mutex);
        return m_value.*i_field;
    }

    template <typename F, typename V>
    void Write(F T::*i_field, V&& i_value)
    {
        std::lock_guard lock(m_mutex);
        m_value.*i_field = std::forward<V>(i_value);
    }

    T Copy() const
    {
        std::lock_guard lock(m_mutex);
        return m_value;
    }

    template <typename Fn>
    void Update(Fn&& i_fn)
    {
        std::lock_guard lock(m_mutex);
        i_fn(m_value);
    }

    void Reset()
    {
        std::lock_guard lock(m_mutex);
        m_value = T{};
    }

private:
    mutable std::mutex m_mutex;
    T m_value{};
};
} // namespace engine::device_detail
