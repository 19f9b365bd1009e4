#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The install-attribution kit as the attribution adapter sees it: a session started with the app's
// credentials, a custom user id, tracking switches, named events and three link callbacks. Main
// thread only; callbacks arrive on the main thread.
namespace engine::kits::attribution
{
// A value an event attribute or argument can carry.
using AttributeValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string>;
using AttributeMap = std::map<std::string, AttributeValue>;
using ArgumentList = std::vector<AttributeValue>;

struct LinkParams
{
    std::string m_sDeeplink;
    std::string m_sPassthrough;
    bool m_bIsDeferred = false;
};

class IResolvedLinkHandler
{
public:
    virtual ~IResolvedLinkHandler() = default;
    virtual void OnSingularLinkResolved(const LinkParams& i_params) = 0;
};

class IDeferredDeepLinkHandler
{
public:
    virtual ~IDeferredDeepLinkHandler() = default;
    // Nothing when the install came without a deferred link.
    virtual void OnDeferredDeepLink(const std::optional<std::string>& i_link) = 0;
};

class IConversionValueHandler
{
public:
    virtual ~IConversionValueHandler() = default;
    virtual void OnConversionValueUpdated(int i_value) = 0;
};

// What a session starts with. The key and secret are credentials: no implementation writes them
// anywhere.
struct SessionConfig
{
    std::string m_sApiKey;
    std::string m_sApiSecret;
    std::int64_t m_iSessionTimeoutSec = 60;
};

class IAttributionKit
{
public:
    virtual ~IAttributionKit() = default;

    virtual void Initialize(const SessionConfig& i_config) = 0;
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    virtual void SetCustomUserId(const std::string& i_id) = 0;

    // The kit does not own its handlers; a handler clears itself before it goes away.
    virtual void SetResolvedLinkHandler(IResolvedLinkHandler* i_handler) = 0;
    virtual void SetDeferredDeepLinkHandler(IDeferredDeepLinkHandler* i_handler) = 0;
    virtual void SetConversionValueHandler(IConversionValueHandler* i_handler) = 0;
    [[nodiscard]] virtual IResolvedLinkHandler* GetResolvedLinkHandler() const = 0;
    [[nodiscard]] virtual IDeferredDeepLinkHandler* GetDeferredDeepLinkHandler() const = 0;
    [[nodiscard]] virtual IConversionValueHandler* GetConversionValueHandler() const = 0;

    [[nodiscard]] virtual bool IsAllTrackingStopped() const = 0;
    virtual void StopAllTracking() = 0;
    virtual void ResumeAllTracking() = 0;
    virtual void TrackingOptIn() = 0;
    virtual void LimitDataSharing(bool i_bLimit) = 0;

    virtual void Event(const std::string& i_name) = 0;
    virtual void Event(const std::string& i_name, const AttributeMap& i_attributes) = 0;
    virtual void Event(const std::string& i_name, const ArgumentList& i_arguments) = 0;
};

// The kit the app talks to: the local default unless one was set (tests set a fake).
class AttributionKit
{
public:
    static std::shared_ptr<IAttributionKit> Get();
    // Null restores the local default (a new one on next Get).
    static void Set(std::shared_ptr<IAttributionKit> i_kit);
};

// A value as text, for logs and transcripts ("null" for none).
std::string ToText(const AttributeValue& i_value);
} // namespace engine::kits::attribution
