#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::net
{
enum class EHttpMethod : std::uint8_t
{
    Get,
    Head,
};

// One HTTP GET or HEAD over libcurl, run on the shared worker pool. Certificate and host checks stay on;
// only http and https are spoken, and a request to an https URL never follows a redirect to plain http.
// The main thread polls IsDone and the progress; the optional completion runs on the worker thread after
// every result is set. Results are readable once IsDone is true. Abort ends the transfer promptly and
// reports a network error.
class HttpRequest : public std::enable_shared_from_this<HttpRequest>
{
public:
    using Completion = std::function<void(const HttpRequest&)>;
    using Header = std::pair<std::string, std::string>;

    [[nodiscard]] static std::shared_ptr<HttpRequest> Get(std::string i_sUrl);
    [[nodiscard]] static std::shared_ptr<HttpRequest> Head(std::string i_sUrl);

    HttpRequest(EHttpMethod i_eMethod, std::string i_sUrl);
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    // Certificates of https servers are checked against this CA file alone when one is set (a private
    // deployment or a test server), else against the system's store. Empty restores the system's store.
    static void SetTrustedCaFile(std::string i_sPath);
    static std::string TrustedCaFile();

    // Whole-request limit; zero means none. Set before Send.
    void SetTimeout(std::chrono::milliseconds i_timeout) { m_timeout = i_timeout; }
    void SetRequestHeader(std::string i_sName, std::string i_sValue);

    // False when already sent or when the worker pool refuses (then IsDone with a network error).
    bool Send(Completion i_onDone = {});
    void Abort();

    EHttpMethod GetMethod() const { return m_eMethod; }
    const std::string& GetUrl() const { return m_sUrl; }
    bool IsDone() const { return m_bDone.load(std::memory_order_acquire); }
    // Received over expected body bytes, 0 to 1; 0 while the size is unknown, 1 once done.
    float GetDownloadProgress() const;
    std::uint64_t GetDownloadedBytes() const { return m_downloadedBytes.load(std::memory_order_relaxed); }

    // The transfer failed (no connection, timeout, TLS, abort, refused redirect).
    bool IsNetworkError() const { return m_bNetworkError; }
    // A reply came with a status of 400 or more.
    bool IsHttpError() const { return m_responseCode >= 400; }
    const std::string& GetError() const { return m_sError; }
    long GetResponseCode() const { return m_responseCode; }
    // The headers of the final reply (after redirects), in arrival order.
    const std::vector<Header>& GetResponseHeaders() const { return m_responseHeaders; }
    bool HasResponseHeaders() const { return !m_responseHeaders.empty(); }
    // Case-insensitive; the first header of that name, value trimmed.
    std::optional<std::string> GetResponseHeader(std::string_view i_sName) const;
    const std::string& GetBody() const { return m_sBody; }

private:
    struct Transfer;
    friend struct Transfer;

    void Run();
    void Finish();

    const EHttpMethod m_eMethod;
    const std::string m_sUrl;
    std::chrono::milliseconds m_timeout{0};
    std::vector<Header> m_requestHeaders;

    std::atomic<bool> m_bSent{false};
    std::atomic<bool> m_bAbort{false};
    std::atomic<bool> m_bDone{false};
    std::atomic<std::uint64_t> m_downloadedBytes{0};
    std::atomic<std::uint64_t> m_expectedBytes{0};

    // The worker's multi handle while it runs, so Abort can wake its wait.
    std::mutex m_wakeMutex;
    void* m_multiHandle = nullptr;

    Completion m_onDone;
    bool m_bNetworkError = false;
    std::string m_sError;
    long m_responseCode = 0;
    std::vector<Header> m_responseHeaders;
    std::string m_sBody;
};
} // namespace engine::net
