/*
 * Fetches a server's clock reading with an HTTP HEAD request and hands it, moved forward by the
 * time the request took, to one listener. RefreshConnection only records the wish; the next
 * Process sends the request, and a later Process takes the reply out of the mailbox, which is all
 * that the completion callback shares with this object. Init must come first, because a fetch
 * starts from Idle only. The request number moves on when a fetch starts and again when its
 * outcome is reported, so a late reply no longer matches.
 */
#include "core/time/HTTPServerDateHeaderService.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/net/HttpRequest.h"
#include "engine/text/Invariant.h"

#include <array>
#include <cctype>

namespace Brisko::Toolbox::TimeUtils::NTPTimeUtils::NTPTimeServiceImplementations
{
namespace
{
constexpr const char* kTag = "NTPTime";
constexpr std::array<std::string_view, 7> kDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Accepts decimal digits only, so a sign or a space fails. The caller must ensure that the range
// lies inside the text. "1994" builds up as 1, 19, 199, 1994.
bool Digits(std::string_view i_text, std::size_t i_at, std::size_t i_count, int& o_value)
{
    o_value = 0;
    for (std::size_t i = i_at; i < i_at + i_count; ++i)
    {
        // The cast matters because isdigit is undefined for negative char values.
        if (!std::isdigit(static_cast<unsigned char>(i_text[i])))
        {
            return false;
        }
        o_value = o_value * 10 + (i_text[i] - '0');
    }
    return true;
}

template <std::size_t N>
int IndexOf(const std::array<std::string_view, N>& i_names, std::string_view i_name)
{
    for (std::size_t i = 0; i < N; ++i)
    {
        if (i_names[i] == i_name)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}
} // namespace

HTTPServerDateHeaderService::HTTPServerDateHeaderService(std::string i_url)
    : m_url(std::move(i_url)), m_mailbox(std::make_shared<Mailbox>())
{
}

HTTPServerDateHeaderService::~HTTPServerDateHeaderService()
{
    // A request may still be in flight. Its callback holds the mailbox weakly and does not touch
    // this object, so it may complete after destruction.
    m_mailbox->Close();
}

void HTTPServerDateHeaderService::Init(INTPTimeServiceImplListener* i_listener)
{
    m_listener = i_listener;
    // A repeated Init swaps the listener without disturbing a running fetch.
    if (m_eState == EConnectionState::Unknown)
    {
        m_eState = EConnectionState::Idle;
    }
}

void HTTPServerDateHeaderService::RefreshConnection()
{
    if (m_eState == EConnectionState::Idle)
    {
        m_eState = EConnectionState::StartReconnect;
    }
}

std::optional<engine::DateTime> HTTPServerDateHeaderService::ParseDateHeader(std::string_view i_value)
{
    // "Sun, 06 Nov 1994 08:49:37 GMT"
    const std::string_view text = engine::text::TrimWhiteSpace(i_value);
    // The length is tested first, which keeps every fixed offset below inside the text.
    if (text.size() != 29 || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' ||
        text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT")
    {
        return std::nullopt;
    }
    int day = 0;
    int year = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    const int dayOfWeek = IndexOf(kDayNames, text.substr(0, 3));
    // An unknown name gives -1 and so month 0, which the check below rejects; "Nov" has index 10
    // and gives 11.
    const int month = IndexOf(kMonthNames, text.substr(8, 3)) + 1;
    if (dayOfWeek < 0 || month < 1 || !Digits(text, 5, 2, day) || !Digits(text, 12, 4, year) ||
        !Digits(text, 17, 2, hour) || !Digits(text, 20, 2, minute) || !Digits(text, 23, 2, second))
    {
        return std::nullopt;
    }
    const std::optional<engine::DateTime> value =
        engine::DateTime::FromComponents(year, month, day, hour, minute, second, 0, engine::DateTimeKind::Utc);
    // kDayNames starts at Sunday, so DayOfWeek must count from Sunday as 0. 6 November 1994 was a
    // Sunday, so the same date with "Mon" is rejected.
    if (!value.has_value() || static_cast<int>(value->DayOfWeek()) != dayOfWeek)
    {
        return std::nullopt;
    }
    return value;
}

bool HTTPServerDateHeaderService::IsAllowedUrl(std::string_view i_url)
{
    // Scheme and host are compared without regard to case; the request itself still uses m_url
    // unchanged.
    const std::string url = engine::text::ToLowerAscii(i_url);
    if (url.starts_with("https://"))
    {
        return url.size() > 8;
    }
    if (!url.starts_with("http://"))
    {
        return false;
    }
    const std::string_view rest = std::string_view(url).substr(7);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // Text before '@' is user info, not the host: "localhost:80@other" would pass the host test
    // below although it names "other".
    if (authority.find('@') != std::string_view::npos)
    {
        return false;
    }
    // Handled before the cut at ':' because the IPv6 literal contains colons itself. Only a port
    // may follow the bracket.
    if (authority.starts_with("[::1]"))
    {
        return authority.size() == 5 || authority[5] == ':';
    }
    const std::string_view host = authority.substr(0, authority.find(':'));
    if (host == "localhost")
    {
        return true;
    }
    // A dotted IPv4 literal in 127.0.0.0/8.
    if (!host.starts_with("127."))
    {
        return false;
    }
    int dots = 0;
    for (const char c : host)
    {
        if (c == '.')
        {
            ++dots;
        }
        else if (!std::isdigit(static_cast<unsigned char>(c)))
        {
            return false;
        }
    }
    return dots == 3;
}

// Replies are handled before a new fetch is started, so a RefreshConnection made from the
// listener's callback is acted on in the same call.
void HTTPServerDateHeaderService::Process(float)
{
    for (const Reply& reply : m_mailbox->DrainAll())
    {
        // HandleReply always ends in Succeed or Fail, which change both values, so at most one
        // reply per request gets through.
        if (reply.m_request == m_request && m_eState == EConnectionState::WaitingConnection)
        {
            HandleReply(reply);
        }
    }
    if (m_eState != EConnectionState::StartReconnect)
    {
        return;
    }
    m_eState = EConnectionState::WaitingConnection;
    ++m_request;
    if (!IsAllowedUrl(m_url))
    {
        Fail(NTPTimeServiceError{"NTPTime: the time server URL must use https."});
        return;
    }
    auto request = engine::net::HttpRequest::Head(m_url);
    request->SetTimeout(std::chrono::milliseconds(kRequestTimeoutMs));
    m_stopwatch.Restart();
    std::weak_ptr<Mailbox> mailbox = m_mailbox;
    const std::uint64_t requestNumber = m_request;
    // The callback reads its own copy of the running stopwatch, because the main thread may
    // restart or stop the member meanwhile.
    const engine::Stopwatch stopwatch = m_stopwatch;
    request->Send(
        [mailbox, requestNumber, stopwatch](const engine::net::HttpRequest& i_request)
        {
            Reply reply;
            // Taken on arrival, so the wait for the next Process is not counted.
            reply.m_elapsedMs = stopwatch.ElapsedMilliseconds();
            reply.m_request = requestNumber;
            reply.m_bNetworkError = i_request.IsNetworkError();
            reply.m_error = i_request.GetError();
            reply.m_status = i_request.GetResponseCode();
            reply.m_bHasHeaders = i_request.HasResponseHeaders();
            reply.m_date = i_request.GetResponseHeader("Date");
            if (std::shared_ptr<Mailbox> box = mailbox.lock())
            {
                box->Push(std::move(reply));
            }
        });
}

void HTTPServerDateHeaderService::HandleReply(const Reply& i_reply)
{
    m_stopwatch.Stop();
    if (i_reply.m_bNetworkError)
    {
        Fail(NTPTimeServiceError{i_reply.m_error});
        return;
    }
    // Any status but 200 fails, other success codes included, and the listener gets no error text.
    if (i_reply.m_status != 200 || !i_reply.m_bHasHeaders)
    {
        Fail(std::nullopt);
        return;
    }
    const std::optional<engine::DateTime> date =
        i_reply.m_date.has_value() ? ParseDateHeader(*i_reply.m_date) : std::nullopt;
    if (!date.has_value())
    {
        Fail(NTPTimeServiceError{"NTPTime: the reply's Date header could not be read: '" + i_reply.m_date.value_or("") +
                                 "'"});
        return;
    }
    // The whole round trip is added, not half of it: a header of 08:49:37 with 250 ms elapsed
    // gives 08:49:37.250.
    Succeed(date->Add(engine::TimeSpan(i_reply.m_elapsedMs * engine::TimeSpan::TicksPerMillisecond)));
}

void HTTPServerDateHeaderService::Succeed(engine::DateTime i_serverTimeUTC)
{
    // The state is reset before the listener is called, so the listener finds the fetcher free and
    // may request the next fetch at once. Fail keeps the same order.
    m_eState = EConnectionState::Idle;
    ++m_request;
    Brisko::Toolbox::Logging::BriskoLogger::Assert(m_listener != nullptr, kTag, "NTPTime Listener was null!");
    if (m_listener != nullptr)
    {
        m_listener->OnNTPTimeServiceImpl_ObtainedServerTimeUTC(i_serverTimeUTC);
    }
}

void HTTPServerDateHeaderService::Fail(const std::optional<NTPTimeServiceError>& i_error)
{
    m_eState = EConnectionState::Idle;
    ++m_request;
    Brisko::Toolbox::Logging::BriskoLogger::Assert(m_listener != nullptr, kTag, "NTPTime Listener was null!");
    if (m_listener != nullptr)
    {
        m_listener->OnNTPTimeServiceImpl_FailedToObtainServerTimeUTC(i_error);
    }
}
} // namespace Brisko::Toolbox::TimeUtils::NTPTimeUtils::NTPTimeServiceImplementations
