#pragma once

#include "core/toolbox/designpatterns/KeyedObserverList.h"

#include <memory>
#include <string>

namespace Brisko::Toolbox::DesignPatterns::ObserverDesignPattern
{
// Observers kept under their string id, in registration order. The collection does not own
// its listeners: an observer unregisters itself before it goes away.
template <typename T>
class ListenerCollection
{
public:
    using Listeners = KeyedObserverList<std::string, T*>;

    // A null listener is ignored; a listener under a known id is replaced in place.
    void RegisterListener(const std::string& i_id, T* i_listener)
    {
        if (i_listener == nullptr)
        {
            return;
        }
        if (!m_listeners)
        {
            m_listeners = std::make_unique<Listeners>();
        }
        m_listeners->Set(i_id, i_listener);
    }

    // Removes whatever is stored under the id; the stored listener is not compared with the
    // argument, but a null argument removes nothing.
    void UnregisterListener(const std::string& i_id, T* i_listener)
    {
        if (i_listener != nullptr && m_listeners)
        {
            m_listeners->Remove(i_id);
        }
    }

    [[nodiscard]] bool HasListeners() const { return m_listeners && !m_listeners->Empty(); }

    // The listeners themselves, null before the first registration.
    [[nodiscard]] const Listeners* GetAllListeners() const { return m_listeners.get(); }

    // Calls i_notify(listener) on every listener in registration order. Listeners may register
    // or unregister any listener meanwhile (see KeyedObserverList).
    template <typename Notify>
    void ForEachListener(Notify&& i_notify) const
    {
        if (m_listeners)
        {
            m_listeners->ForEach([&i_notify](const std::string&, T* i_listener) { i_notify(*i_listener); });
        }
    }

private:
    std::unique_ptr<Listeners> m_listeners;
};
} // namespace Brisko::Toolbox::DesignPatterns::ObserverDesignPattern
