#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace Brisko::Toolbox::DesignPatterns::ObserverDesignPattern
{
// Where a new key joins the walk order.
enum class EObserverPlace
{
    Last,
    First,
};

// Listeners under unique keys (compared with ==), walked in a fixed order: the keys added First,
// the most recent of them first, then those added Last in the order they were added.
//
// Anything a listener does while it is told is safe: a listener removed before its turn is not
// called and nothing of it is used again; one added during a walk waits for the next walk; one
// that replaces another under its key takes that key's place and turn. Removal during a walk only
// marks the entry; marked entries are dropped when the outermost walk ends. The entries live in a
// core that each walk holds, so a listener may even destroy the list (which ends the walk).
// Main thread only.
template <typename Key, typename Listener>
class KeyedObserverList
{
public:
    KeyedObserverList() = default;
    KeyedObserverList(const KeyedObserverList&) = delete;
    KeyedObserverList& operator=(const KeyedObserverList&) = delete;
    ~KeyedObserverList() { Clear(); }

    // Adds the listener under a new key at the given place, or replaces the listener of a known
    // key, which keeps its place.
    void Set(const Key& i_key, Listener i_listener, EObserverPlace i_ePlace = EObserverPlace::Last)
    {
        Core& core = *m_core;
        if (std::unique_ptr<Entry>* found = core.FindSlot(i_key))
        {
            // The replaced entry may be running: retire it rather than overwrite it.
            core.Retire(*found);
            *found = std::make_unique<Entry>(Entry{i_key, std::move(i_listener), false});
            return;
        }
        auto& entries = i_ePlace == EObserverPlace::First ? core.m_first : core.m_last;
        entries.push_back(std::make_unique<Entry>(Entry{i_key, std::move(i_listener), false}));
        ++core.m_liveCount;
    }

    bool Remove(const Key& i_key)
    {
        Core& core = *m_core;
        std::unique_ptr<Entry>* found = core.FindSlot(i_key);
        if (found == nullptr)
        {
            return false;
        }
        (*found)->m_bRemoved = true;
        --core.m_liveCount;
        core.CompactWhenIdle();
        return true;
    }

    void Clear()
    {
        Core& core = *m_core;
        for (auto* entries : {&core.m_first, &core.m_last})
        {
            for (auto& entry : *entries)
            {
                entry->m_bRemoved = true;
            }
        }
        core.m_liveCount = 0;
        core.CompactWhenIdle();
    }

    [[nodiscard]] const Listener* Find(const Key& i_key) const
    {
        const std::unique_ptr<Entry>* found = m_core->FindSlot(i_key);
        return found != nullptr ? &(*found)->m_listener : nullptr;
    }
    [[nodiscard]] bool Contains(const Key& i_key) const { return Find(i_key) != nullptr; }
    [[nodiscard]] std::size_t Size() const { return m_core->m_liveCount; }
    [[nodiscard]] bool Empty() const { return m_core->m_liveCount == 0; }

    // Calls i_notify(key, listener) for every listener present when the walk starts and still
    // present at its turn, in walk order. Walks may nest.
    template <typename Notify>
    void ForEach(Notify&& i_notify) const
    {
        const std::shared_ptr<Core> core = m_core;
        const WalkScope scope(*core);
        for (std::size_t i = core->m_first.size(); i-- > 0;)
        {
            core->Visit(core->m_first[i].get(), i_notify);
        }
        const std::size_t lastCount = core->m_last.size();
        for (std::size_t i = 0; i < lastCount; ++i)
        {
            core->Visit(core->m_last[i].get(), i_notify);
        }
    }

private:
    struct Entry
    {
        Key m_key;
        Listener m_listener;
        bool m_bRemoved;
    };

    // Entries sit on the heap so that growth of a list never moves a listener being told.
    struct Core
    {
        std::vector<std::unique_ptr<Entry>> m_first; // walked from the back
        std::vector<std::unique_ptr<Entry>> m_last;  // walked from the front
        std::vector<std::unique_ptr<Entry>> m_retired;
        std::size_t m_liveCount = 0;
        int m_walkDepth = 0;

        std::unique_ptr<Entry>* FindSlot(const Key& i_key)
        {
            for (auto* entries : {&m_first, &m_last})
            {
                for (auto& entry : *entries)
                {
                    if (!entry->m_bRemoved && entry->m_key == i_key)
                    {
                        return &entry;
                    }
                }
            }
            return nullptr;
        }

        void Retire(std::unique_ptr<Entry>& io_entry)
        {
            if (m_walkDepth > 0)
            {
                io_entry->m_bRemoved = true;
                m_retired.push_back(std::move(io_entry));
            }
        }

        template <typename Notify>
        void Visit(const Entry* i_entry, Notify& i_notify) const
        {
            if (!i_entry->m_bRemoved)
            {
                i_notify(i_entry->m_key, i_entry->m_listener);
            }
        }

        void CompactWhenIdle()
        {
            if (m_walkDepth > 0)
            {
                return;
            }
            const auto removed = [](const std::unique_ptr<Entry>& i_entry) { return i_entry->m_bRemoved; };
            std::erase_if(m_first, removed);
            std::erase_if(m_last, removed);
            m_retired.clear();
        }
    };

    class WalkScope
    {
    public:
        explicit WalkScope(Core& io_core) : m_core(io_core) { ++m_core.m_walkDepth; }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;
        ~WalkScope()
        {
            --m_core.m_walkDepth;
            m_core.CompactWhenIdle();
        }

    private:
        Core& m_core;
    };

    std::shared_ptr<Core> m_core = std::make_shared<Core>();
};
} // namespace Brisko::Toolbox::DesignPatterns::ObserverDesignPattern
