/*
 * Shared behaviour for attribution kits: the setters store their new state in members, then
 * describe the call in a KitCall and pass it to Record. State changes come first, so Record
 * already sees the new values. Events change no member here and exist only as recorded calls.
 */
#include "engine/kits/attribution/AttributionKitBase.h"

namespace engine::kits::attribution
{
namespace
{
// Fields not set here or by the caller keep KitCall's defaults.
KitCall MakeCall(const char* i_op, std::string i_name = {})
{
    KitCall call;
    call.m_sOp = i_op;
    call.m_sName = std::move(i_name);
    return call;
}
} // namespace

void AttributionKitBase::Initialize(const SessionConfig& i_config)
{
    m_config = i_config;
    m_bInitialized = true;
    KitCall call = MakeCall("Initialize");
    // Of the config, only the timeout goes into the call, 60 by default. The key and secret are
    // credentials and must stay out of it.
    call.m_iValue = i_config.m_iSessionTimeoutSec;
    Record(call);
}

void AttributionKitBase::SetCustomUserId(const std::string& i_id)
{
    m_sCustomUserId = i_id;
    Record(MakeCall("SetCustomUserId", i_id));
}

void AttributionKitBase::RecordHandler(const char* i_op, bool i_bSet)
{
    KitCall call = MakeCall(i_op);
    // Tells setting a handler (true) from clearing it with null (false); the pointer itself is not
    // recorded.
    call.m_bFlag = i_bSet;
    Record(call);
}

void AttributionKitBase::SetResolvedLinkHandler(IResolvedLinkHandler* i_handler)
{
    m_resolvedLinkHandler = i_handler;
    RecordHandler("SetResolvedLinkHandler", i_handler != nullptr);
}

void AttributionKitBase::SetDeferredDeepLinkHandler(IDeferredDeepLinkHandler* i_handler)
{
    m_deferredDeepLinkHandler = i_handler;
    RecordHandler("SetDeferredDeepLinkHandler", i_handler != nullptr);
}

void AttributionKitBase::SetConversionValueHandler(IConversionValueHandler* i_handler)
{
    m_conversionValueHandler = i_handler;
    RecordHandler("SetConversionValueHandler", i_handler != nullptr);
}

void AttributionKitBase::StopAllTracking()
{
    m_bAllTrackingStopped = true;
    Record(MakeCall("StopAllTracking"));
}

void AttributionKitBase::ResumeAllTracking()
{
    // Lifts only the stop; the opt-in and the data-sharing limit stay as they were.
    m_bAllTrackingStopped = false;
    Record(MakeCall("ResumeAllTracking"));
}

void AttributionKitBase::TrackingOptIn()
{
    m_bTrackingOptedIn = true;
    Record(MakeCall("TrackingOptIn"));
}

void AttributionKitBase::LimitDataSharing(bool i_bLimit)
{
    m_bDataSharingLimited = i_bLimit;
    KitCall call = MakeCall("LimitDataSharing");
    call.m_bFlag = i_bLimit;
    Record(call);
}

void AttributionKitBase::Event(const std::string& i_name)
{
    Record(MakeCall("Event", i_name));
}

void AttributionKitBase::Event(const std::string& i_name, const AttributeMap& i_attributes)
{
    KitCall call = MakeCall("Event", i_name);
    // Filling only the attributes, as the other overload fills only the arguments, keeps the two
    // kinds of event apart.
    call.m_attributes = i_attributes;
    Record(call);
}

void AttributionKitBase::Event(const std::string& i_name, const ArgumentList& i_arguments)
{
    KitCall call = MakeCall("Event", i_name);
    call.m_arguments = i_arguments;
    Record(call);
}
} // namespace engine::kits::attribution
