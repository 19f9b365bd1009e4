/*
 * Plays the attribution service's part in a test: it calls the handlers kept by the base class
 * directly and reads back the calls that Record stored. A handler runs to its end before its Fire
 * method returns.
 */
#include "engine/kits/attribution/FakeAttributionKit.h"

namespace engine::kits::attribution
{
bool FakeAttributionKit::FireLinkResolved(const LinkParams& i_params)
{
    IResolvedLinkHandler* handler = GetResolvedLinkHandler();
    if (handler == nullptr)
    {
        return false;
    }
    handler->OnSingularLinkResolved(i_params);
    return true;
}

// An empty optional is handed on as it is, so a test can also raise the callback without a link.
bool FakeAttributionKit::FireDeferredDeepLink(const std::optional<std::string>& i_link)
{
    IDeferredDeepLinkHandler* handler = GetDeferredDeepLinkHandler();
    if (handler == nullptr)
    {
        return false;
    }
    handler->OnDeferredDeepLink(i_link);
    return true;
}

bool FakeAttributionKit::FireConversionValueUpdated(int i_value)
{
    IConversionValueHandler* handler = GetConversionValueHandler();
    if (handler == nullptr)
    {
        return false;
    }
    handler->OnConversionValueUpdated(i_value);
    return true;
}

std::vector<std::string> FakeAttributionKit::GetOps() const
{
    std::vector<std::string> ops;
    ops.reserve(m_calls.size());
    for (const KitCall& call : m_calls)
    {
        ops.push_back(call.m_sOp);
    }
    return ops;
}

// The result is a copy, so it stays valid after ClearCalls.
std::vector<KitCall> FakeAttributionKit::GetEvents() const
{
    std::vector<KitCall> events;
    for (const KitCall& call : m_calls)
    {
        if (call.m_sOp == "Event")
        {
            events.push_back(call);
        }
    }
    return events;
}
} // namespace engine::kits::attribution
