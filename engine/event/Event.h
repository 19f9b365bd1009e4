#pragma once

#include "engine/log/GuardedCall.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{

namespace detail
{

// Shared between an Event and its Subscriptions, so that either may go first.
class EventCore
{
public:
    virtual ~EventCore() = default;
    virtual void Remove(std::uint64_t i_id) = 0;
    virtual bool IsSubscribed(std::uint64_t i_id) const = 0;
};

} // namespace detail

// Move-only token of one handler's subscription; the subscription ends in its destructor (or on Reset).
class [[nodiscard]] Subscription
{
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCore> i_core, std::uint64_t i_id) : m_core(std::move(i_core)), m_id(i_id) {}
    Subscription(Subscription&& io_other) noexcept
        : m_core(std::move(io_other.m_core)), m_id(std::exchange(io_other.m_id, 0))
    {
    }
    Subscription& operator=(Subscription&& io_other) noexcept
    {
        if (this != &io_other)
        {
            Reset();
            m_core = std::move(io_other.m_core);
            m_id = std::exchange(io_other.m_id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset()
    {
        if (m_id != 0)
        {
            if (auto core = m_core.lock())
            {
                core->Remove(m_id);
            }
            m_id = 0;
            m_core.reset();
        }
    }
    // False once the subscription ended: Reset, the event's Clear or the event's end.
    bool IsActive() const
    {
        const auto core = m_core.lock();
        return m_id != 0 && core != nullptr && core->IsSubscribed(m_id);
    }

private:
    std::weak_ptr<detail::EventCore> m_core;
    std::uint64_t m_id = 0;
};

// Synchronous multicast: Raise calls the handlers in subscription order. A handler may subscribe or
// unsubscribe any handler (itself included) while a raise runs: one removed before its turn is not called,
// one added during the raise is called from the next raise on. Each handler is a call-out of its own: what it
// throws is logged (as in "<message> (in <name>)", the name given at construction) and the raise goes on with
// the next handler, so one failing subscriber never keeps the notice from the others nor reaches the raiser.
// Main thread only.
template <class... Args>
class Event
{
public:
    using Handler = std::function<void(Args...)>;

    Event() : Event("event handler") {}
    // i_name names the handlers in the log line of a throw; it must outlive the event (a literal).
    explicit Event(std::string_view i_name) : m_core(std::make_shared<Core>()), m_name(i_name) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Subscription Subscribe(Handler i_handler)
    {
        const std::uint64_t id = ++m_core->m_nextId;
        m_core->m_slots.push_back(std::make_unique<Slot>(Slot{id, std::move(i_handler), false}));
        return Subscription(m_core, id);
    }

    void Raise(Args... i_args) const
    {
        // Keep the core (and the name) even if a handler destroys the event; iterate by index over the slots
        // present at the start, each slot on the heap so that growth of the list never moves a running handler.
        std::shared_ptr<Core> core = m_core;
        const std::string_view name = m_name;
        const std::size_t count = core->m_slots.size();
        const RaiseScope raise(*core);
        for (std::size_t i = 0; i < count; ++i)
        {
            Slot* slot = core->m_slots[i].get();
            if (!slot->m_bRemoved)
            {
                GuardedCall(name, [&] { slot->m_handler(i_args...); });
            }
        }
    }
    void operator()(Args... i_args) const { Raise(i_args...); }

    std::size_t Count() const
    {
        std::size_t count = 0;
        for (const auto& slot : m_core->m_slots)
        {
            count += slot->m_bRemoved ? 0 : 1;
        }
        return count;
    }
    // Ends every subscription (their tokens read inactive and their Reset does nothing).
    void Clear()
    {
        for (auto& slot : m_core->m_slots)
        {
            slot->m_bRemoved = true;
        }
        if (m_core->m_raiseDepth == 0)
        {
            m_core->Compact();
        }
    }

private:
    struct Slot
    {
        std::uint64_t m_id;
        Handler m_handler;
        bool m_bRemoved;
    };

    class Core final : public detail::EventCore
    {
    public:
        void Remove(std::uint64_t i_id) override
        {
            for (auto& slot : m_slots)
            {
                if (slot->m_id == i_id)
                {
                    slot->m_bRemoved = true;
                }
            }
            if (m_raiseDepth == 0)
            {
                Compact();
            }
        }
        bool IsSubscribed(std::uint64_t i_id) const override
        {
            for (const auto& slot : m_slots)
            {
                if (slot->m_id == i_id)
                {
                    return !slot->m_bRemoved;
                }
            }
            return false;
        }
        void Compact()
        {
            std::erase_if(m_slots, [](const std::unique_ptr<Slot>& i_slot) { return i_slot->m_bRemoved; });
        }

        std::vector<std::unique_ptr<Slot>> m_slots;
        std::uint64_t m_nextId = 0;
        int m_raiseDepth = 0;
    };

    // Counts a raise for its whole run, however it ends; the last one out drops the removed slots.
    class RaiseScope
    {
    public:
        explicit RaiseScope(Core& io_core) : m_core(io_core) { ++m_core.m_raiseDepth; }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
        ~RaiseScope()
        {
            if (--m_core.m_raiseDepth == 0)
            {
                m_core.Compact();
            }
        }

    private:
        Core& m_core;
    };

    std::shared_ptr<Core> m_core;
    std::string_view m_name;
};

} // namespace engine
