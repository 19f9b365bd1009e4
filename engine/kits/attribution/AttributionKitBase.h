#pragma once

#include "engine/kits/attribution/AttributionKit.h"

#include <string>

namespace engine::kits::attribution
{
// One call made on the kit, as the kits record it. The credentials are never part of it.
struct KitCall
{
    // "Initialize", "SetCustomUserId", "SetResolvedLinkHandler", "SetDeferredDeepLinkHandler",
    // "SetConversionValueHandler", "StopAllTracking", "ResumeAllTracking", "TrackingOptIn",
    // "LimitDataSharing", "Event".
    std::string m_sOp;
    // The event name or the custom user id.
    std::string m_sName;
    AttributeMap m_attributes;
    ArgumentList m_arguments;
    // LimitDataSharing's flag; whether a handler was set; for Initialize, the session timeout.
    bool m_bFlag = false;
    std::int64_t m_iValue = 0;
};

// The state both stand-in kits share: the session, the handlers and the tracking switches. Each
// call is passed to Record once applied. Events before Initialize are kept by the kit, as the
// real one queues them.
class AttributionKitBase : public IAttributionKit
{
public:
    void Initialize(const SessionConfig& i_config) override;
    [[nodiscard]] bool IsInitialized() const override { return m_bInitialized; }
    void SetCustomUserId(const std::string& i_id) override;

    void SetResolvedLinkHandler(IResolvedLinkHandler* i_handler) override;
    void SetDeferredDeepLinkHandler(IDeferredDeepLinkHandler* i_handler) override;
    void SetConversionValueHandler(IConversionValueHandler* i_handler) override;
    [[nodiscard]] IResolvedLinkHandler* GetResolvedLinkHandler() const override { return m_resolvedLinkHandler; }
    [[nodiscard]] IDeferredDeepLinkHandler* GetDeferredDeepLinkHandler() const override
    {
        return m_deferredDeepLinkHandler;
    }
    [[nodiscard]] IConversionValueHandler* GetConversionValueHandler() const override
    {
        return m_conversionValueHandler;
    }

    [[nodiscard]] bool IsAllTrackingStopped() const override { return m_bAllTrackingStopped; }
    void StopAllTracking() override;
    void ResumeAllTracking() override;
    void TrackingOptIn() override;
    void LimitDataSharing(bool i_bLimit) override;

    void Event(const std::string& i_name) override;
    void Event(const std::string& i_name, const AttributeMap& i_attributes) override;
    void Event(const std::string& i_name, const ArgumentList& i_arguments) override;

    [[nodiscard]] bool IsTrackingOptedIn() const { return m_bTrackingOptedIn; }
    [[nodiscard]] bool IsDataSharingLimited() const { return m_bDataSharingLimited; }
    [[nodiscard]] const std::string& GetCustomUserId() const { return m_sCustomUserId; }

protected:
    virtual void Record(const KitCall& i_call) = 0;
    // The session the kit was started with (credentials included; never recorded).
    [[nodiscard]] const SessionConfig& GetSessionConfig() const { return m_config; }

private:
    void RecordHandler(const char* i_op, bool i_bSet);

    SessionConfig m_config;
    bool m_bInitialized = false;
    std::string m_sCustomUserId;
    IResolvedLinkHandler* m_resolvedLinkHandler = nullptr;
    IDeferredDeepLinkHandler* m_deferredDeepLinkHandler = nullptr;
    IConversionValueHandler* m_conversionValueHandler = nullptr;
    bool m_bAllTrackingStopped = false;
    bool m_bTrackingOptedIn = false;
    bool m_bDataSharingLimited = false;
};
} // namespace engine::kits::attribution
