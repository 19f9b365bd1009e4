#include "core/toolbox/messaging/InstantMessageSystem.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/log/Console.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

namespace Brisko::GameFeatures::InstantMessagingSystem
{
using Brisko::Toolbox::Logging::BriskoLogger;

namespace
{
constexpr const char* kTag = "InstantMessageSystem";

using ListenerList = std::vector<InstantMessageSystem::InstantMessageListener>;

std::unordered_map<std::string, ListenerList>& Listeners()
{
    static std::unordered_map<std::string, ListenerList> ms_listeners;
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

    ListenerList& list = Listeners()[i_key];
    if (std::find(list.begin(), list.end(), i_listener) != list.end())
    {
        BriskoLogger::AssertFmt(false, kTag, "InstantMessageSystem.AddListener (key='{0}') - listener already added?",
                                i_key);
        return false;
    }
    if (i_callFirst)
    {
        list.push_back(i_listener);
    }
    else
    {
        list.insert(list.begin(), i_listener);
    }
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
    if (found == listeners.end())
    {
        return false;
    }
    ListenerList& list = found->second;
    auto position = std::find(list.begin(), list.end(), i_listener);
    if (position == list.end())
    {
        return false;
    }
    list.erase(position);
    if (list.empty())
    {
        listeners.erase(found);
    }
    return true;
}

bool InstantMessageSystem::AddRemoveListener(bool i_add, const std::string& i_key,
                                             const InstantMessageListener& i_listener)
{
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

    // Walk a copy: a handler may add or remove handlers (itself included) during the send.
    // A handler removed meanwhile is skipped; one added meanwhile waits for the next send.
    const ListenerList snapshot = found->second;
    bool handled = false;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
    {
        if (!IsRegistered(i_key, *it))
        {
            continue;
        }
        try
        {
            handled = (*it)(i_params) || handled;
        }
        catch (const std::exception& e)
        {
            engine::Console::Exception(e.what());
        }
        catch (...)
        {
            engine::Console::Exception("Unknown exception in an instant message handler");
        }
    }
    return handled;
}

void InstantMessageSystem::ClearAllListeners()
{
    Listeners().clear();
}

bool InstantMessageSystem::IsRegistered(const std::string& i_key, const InstantMessageListener& i_listener)
{
    auto& listeners = Listeners();
    auto found = listeners.find(i_key);
    return found != listeners.end() &&
           std::find(found->second.begin(), found->second.end(), i_listener) != found->second.end();
}
} // namespace Brisko::GameFeatures::InstantMessagingSystem
