#pragma once

#include "core/toolbox/datastructures/OrderedMap.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Brisko::Toolbox::DesignPatterns::ObserverDesignPattern
{
// Observers kept under their string id, in registration order. The collection does not own
// its listeners: an observer unregisters itself before it goes away.
template <typename T>
class ListenerCollection
{
public:
    using Map = DataStructures::OrderedMap<std::string, T*>;

    // A null listener is ignored; a listener under a known id is replaced in place.
    void RegisterListener(const std::string& i_id, T* i_listener)
    {
        if (i_listener == nullptr)
        {
            return;
        }
        if (!m_listeners)
        {
            m_listeners = std::make_unique<Map>();
        }
        m_listeners->Set(i_id, i_listener);
    }

    // Removes whatever is stored under the id; the stored listener is not compared with the
    // argument, but a null argument removes nothing.
    void UnregisterListener(const std::string& i_id, T* i_listener)
    {
        if (i_listener != nullptr && m_listeners)
        {
            m_listeners->Erase(i_id);
        }
    }

    [[nodiscard]] bool HasListeners() const { return m_listeners && !m_listeners->Empty(); }

    // The map itself, null before the first registration.
    [[nodiscard]] const Map* GetAllListeners() const { return m_listeners.get(); }

    // A copy of the entries to notify from: a listener that registers or unregisters others
    // while being notified cannot disturb the walk. Owners skip entries that IsRegistered
    // no longer confirms.
    [[nodiscard]] std::vector<std::pair<std::string, T*>> GetListenersSnapshot() const
    {
        if (!m_listeners)
        {
            return {};
        }
        return m_listeners->Entries();
    }

    [[nodiscard]] bool IsRegistered(const std::string& i_id, const T* i_listener) const
    {
        if (!m_listeners)
        {
            return false;
        }
        auto* const* found = m_listeners->Find(i_id);
        return found != nullptr && *found == i_listener;
    }

private:
    std::unique_ptr<Map> m_listeners;
};
} // namespace Brisko::Toolbox::DesignPatterns::ObserverDesignPattern
