#pragma once

#include "core/time/NTPTimeServiceImpl.h"
#include "engine/thread/ConcurrentQueue.h"
#include "engine/time/Stopwatch.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Brisko::Toolbox::TimeUtils::NTPTimeUtils::NTPTimeServiceImplementations
{
// Reads the server time from the "Date" header of an HTTP HEAD reply (6000 ms timeout), plus the
// request's elapsed whole milliseconds. The URL must be https (plain http only to a loopback host).
// The reply completes on a worker thread and is handed to Process on the main thread; a reply to an
// earlier request is dropped.
class HTTPServerDateHeaderService : public INTPTimeServiceImpl
{
public:
    enum class EConnectionState : int
    {
        Unknown = -1,
        Idle = 0,
        StartReconnect = 1,
        WaitingConnection = 2,
    };

    static constexpr int kRequestTimeoutMs = 6000;

    explicit HTTPServerDateHeaderService(std::string i_url);
    ~HTTPServerDateHeaderService() override;

    std::string GetID() const override { return "HTTPServerDateHeaderService"; }
    ENTPTimeServiceImplType GetOnlineTimeServiceType() const override
    {
        return ENTPTimeServiceImplType::HTTPServerDateHeader;
    }
    void Init(INTPTimeServiceImplListener* i_listener) override;
    void Process(float i_unscaledSeconds) override;
    void RefreshConnection() override;
    bool IsBusy() const override { return m_eState != EConnectionState::Idle; }

    EConnectionState GetState() const { return m_eState; }

    // Exactly "ddd, dd MMM yyyy HH:mm:ss 'GMT'" (English names, the day name matching the date), as UTC.
    static std::optional<engine::DateTime> ParseDateHeader(std::string_view i_value);
    // https, or http to 127.0.0.0/8, [::1] or localhost.
    static bool IsAllowedUrl(std::string_view i_url);

private:
    struct Reply
    {
        std::uint64_t m_request = 0;
        bool m_bNetworkError = false;
        std::string m_error;
        long m_status = 0;
        bool m_bHasHeaders = false;
        std::optional<std::string> m_date;
        std::int64_t m_elapsedMs = 0;
    };
    using Mailbox = engine::ConcurrentQueue<Reply>;

    void HandleReply(const Reply& i_reply);
    void Succeed(engine::DateTime i_serverTimeUTC);
    void Fail(const std::optional<NTPTimeServiceError>& i_error);

    std::string m_url;
    INTPTimeServiceImplListener* m_listener = nullptr;
    [[maybe_unused]] bool m_bShowLogs = true; // nothing logs through it yet
    engine::Stopwatch m_stopwatch;
    EConnectionState m_eState = EConnectionState::Unknown;
    std::uint64_t m_request = 0;
    std::shared_ptr<Mailbox> m_mailbox;
};
} // namespace Brisko::Toolbox::TimeUtils::NTPTimeUtils::NTPTimeServiceImplementations
