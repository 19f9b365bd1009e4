/*
 * Keeps a process-wide table from message key to an ordered list of handlers, and calls a key's
 * handlers synchronously when that key is sent. Adding, removing and sending all work on this one
 * table, which has no lock, so calls belong on one thread. Handlers are told apart by their
 * identity, which is what makes duplicate checks and removal work. Misuse is reported through
 * asserts and a false result.
 */
#include "core/toolbox/messaging/InstantMessageSystem.h"

#include "core/toolbox/designpatterns/KeyedObserverList.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/log/Console.h"

#include <exception>
#include <unordered_map>

namespace Brisko::GameFeatures::InstantMessagingSystem
{
using Brisko::Toolbox::Logging::BriskoLogger;

namespace
{
constexpr const char* kTag = "InstantMessageSystem";

using Handler = InstantMessageSystem::InstantMessageListener;
using Toolbox::DesignPatterns::ObserverDesignPattern::EObserverPlace;
using HandlerList = Toolbox::DesignPatterns::ObserverDesignPattern::KeyedObserverList<Handler::Identity, Handler>;

// A key is present only while it has handlers.
std::unordered_map<std::string, HandlerList>& Listeners()
{
    // A function-local static is built on first use, so listeners can be added during start-up
    // whatever the order of static initialisation.
    static std::unordered_map<std::string, HandlerList> ms_listeners;
    return ms_listeners;
}
} // namespace

bool InstantMessageSystem::AddListener(const std::string& i_key, const InstantMessageListener& i_listener,
                                       bool i_callFirst)
{
    if (i_key.empty())
    {
        BriskoLogger::Assert(false, kTag, "InstantMessageSystem.AddListener - empty key?");
        return false;
    }
    if (i_listener.IsNull())
    {
        BriskoLogger::AssertFmt(false, kTag, "InstantMessageSystem.AddListener (key='{0}') - listener = null?", i_key);
        return false;
    }

    // The lookup creates an empty list for a new key. That list cannot contain the listener, so
    // the duplicate exit is never taken and no empty list stays behind.
    HandlerList& list = Listeners()[i_key];
    if (list.Contains(i_listener.GetIdentity()))
    {
        BriskoLogger::AssertFmt(false, kTag, "InstantMessageSystem.AddListener (key='{0}') - listener already added?",
                                i_key);
        return false;
    }
    list.Set(i_listener.GetIdentity(), i_listener, i_callFirst ? EObserverPlace::First : EObserverPlace::Last);
    return true;
}

bool InstantMessageSystem::RemoveListener(const std::string& i_key, const InstantMessageListener& i_listener)
{
    if (i_key.empty())
    {
        BriskoLogger::Assert(false, kTag, "InstantMessageSystem.RemoveListener - empty key?");
        return false;
    }
    if (i_listener.IsNull())
    {
        BriskoLogger::AssertFmt(false, kTag, "InstantMessageSystem.RemoveListener (key='{0}') - listener = null?",
                                i_key);
        return false;
    }

    auto& listeners = Listeners();
    auto found = listeners.find(i_key);
    // An unknown key and an unregistered listener both answer false without an assert, so removing
    // twice is an ordinary case.
    if (found == listeners.end() || !found->second.Remove(i_listener.GetIdentity()))
    {
        return false;
    }
    // Dropping the emptied list lets SendMessage treat a missing key as having no listeners.
    if (found->second.Empty())
    {
        listeners.erase(found);
    }
    return true;
}

bool InstantMessageSystem::AddRemoveListener(bool i_add, const std::string& i_key,
                                             const InstantMessageListener& i_listener)
{
    // Adding by this route puts the listener last; a caller that needs first place must use
    // AddListener.
    return i_add ? AddListener(i_key, i_listener, false) : RemoveListener(i_key, i_listener);
}

bool InstantMessageSystem::SendMessage(const std::string& i_key, Parameters* i_params)
{
    if (i_key.empty())
    {
        BriskoLogger::Assert(false, kTag, "InstantMessageSystem.SendMessage - empty key?");
        return false;
    }

    auto& listeners = Listeners();
    auto found = listeners.find(i_key);
    if (found == listeners.end())
    {
        BriskoLogger::LogWarning(kTag, "No listeners found for key " + i_key);
        return false;
    }

    // Handlers may add or remove handlers, of this key too, or drop the key while it is sent.
    bool handled = false;
    found->second.ForEach(
        [&](const Handler::Identity&, const Handler& i_handler)
        {
            // Exceptions are caught per handler, so one failure is reported and does not stop the
            // handlers after it or undo an earlier true.
            try
            {
                // The handler call stands left of the "or" on purpose: with the operands swapped,
                // handlers after the first true would be skipped. Results false, true, false give
                // true, with all three called.
                handled = i_handler(i_params) || handled;
            }
            catch (const std::exception& e)
            {
                engine::Console::Exception(e.what());
            }
            catch (...)
            {
                engine::Console::Exception("Unknown exception in an instant message handler");
            }
        });
    return handled;
}

// Drops the handlers of every key, whoever added them. A later RemoveListener for one of them just
// answers false.
void InstantMessageSystem::ClearAllListeners()
{
    Listeners().clear();
}
} // namespace Brisko::GameFeatures::InstantMessagingSystem
