#pragma once

#include "engine/time/DateTime.h"

#include <optional>
#include <string>

namespace Brisko::Toolbox::TimeUtils
{
enum class ENTPTimeServiceImplType : int
{
    BasicNTP = 0,
    HTTPServerDateHeader = 1,
};

// Why a fetch failed.
struct NTPTimeServiceError
{
    std::string m_message;
};

// Receives a fetcher's outcome, always on the main thread from the fetcher's Process.
class INTPTimeServiceImplListener
{
public:
    virtual ~INTPTimeServiceImplListener() = default;

    virtual void OnNTPTimeServiceImpl_ObtainedServerTimeUTC(engine::DateTime i_serverTimeUTC) = 0;
    // The error may be absent.
    virtual void
    OnNTPTimeServiceImpl_FailedToObtainServerTimeUTC(const std::optional<NTPTimeServiceError>& i_error) = 0;
};

// One way of fetching the server time. RefreshConnection starts a fetch from Idle only; Process, called
// each frame on the main thread with unscaled seconds, advances it and reports to the listener.
class INTPTimeServiceImpl
{
public:
    virtual ~INTPTimeServiceImpl() = default;

    virtual std::string GetID() const = 0;
    virtual ENTPTimeServiceImplType GetOnlineTimeServiceType() const = 0;
    // The listener must outlive the fetcher.
    virtual void Init(INTPTimeServiceImplListener* i_listener) = 0;
    virtual void Process(float i_unscaledSeconds) = 0;
    virtual void RefreshConnection() = 0;
    virtual bool IsBusy() const = 0;
};
} // namespace Brisko::Toolbox::TimeUtils
