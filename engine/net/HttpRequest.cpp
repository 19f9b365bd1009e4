/*
 * Runs one HTTP transfer per request object on a shared worker, using libcurl's multi interface so
 * that a waiting transfer can be woken for an abort. Send hands the request to the pool, Run sets
 * up and drives the transfer while the Transfer callbacks fill in the body, headers and progress,
 * and Finish publishes the result and calls the completion. Abort may come from another thread: it
 * raises a flag that Run and the progress callback check. Request headers and other settings must
 * be in place before Send, as the worker reads them without a lock.
 */
#include "engine/net/HttpRequest.h"

#include "engine/text/Invariant.h"
#include "engine/thread/WorkerPool.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <curl/curl.h>

namespace engine::net
{
namespace
{
// Guards the path in TrustedCa. Both are function-local statics, so they exist by the time of
// their first use, even during static initialisation.
std::mutex& TrustMutex()
{
    static std::mutex s_mutex;
    return s_mutex;
}
std::string& TrustedCa()
{
    static std::string s_path;
    return s_path;
}

void InitCurlOnce()
{
    static std::once_flag s_once;
    // Several workers may start their first transfer together; call_once lets one initialise
    // libcurl while the others wait for it.
    std::call_once(s_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool EqualsIgnoreCase(std::string_view i_a, std::string_view i_b)
{
    // The sizes are compared first because this form of std::equal would read past a shorter
    // second text. The casts matter because tolower is undefined for negative char values.
    return i_a.size() == i_b.size() && std::equal(i_a.begin(), i_a.end(), i_b.begin(),
                                                  [](char i_x, char i_y) {
                                                      return std::tolower(static_cast<unsigned char>(i_x)) ==
                                                             std::tolower(static_cast<unsigned char>(i_y));
                                                  });
}

bool IsHttpsUrl(std::string_view i_sUrl)
{
    return i_sUrl.size() >= 8 && EqualsIgnoreCase(i_sUrl.substr(0, 8), "https://");
}
} // namespace

// libcurl callbacks; they run on the worker thread that owns the transfer.
struct HttpRequest::Transfer
{
    static size_t OnBody(char* i_data, size_t i_size, size_t i_count, void* i_user)
    {
        auto* request = static_cast<HttpRequest*>(i_user);
        const size_t bytes = i_size * i_count;
        request->m_sBody.append(i_data, bytes);
        request->m_downloadedBytes.fetch_add(bytes, std::memory_order_relaxed);
        // libcurl treats a count other than the one it passed in as a write error and fails the
        // transfer.
        return bytes;
    }

    static size_t OnHeader(char* i_data, size_t i_size, size_t i_count, void* i_user)
    {
        auto* request = static_cast<HttpRequest*>(i_user);
        const size_t bytes = i_size * i_count;
        // Trimming drops the line's CRLF. The blank line that ends the headers becomes empty, has
        // no colon and is skipped.
        const std::string_view line = engine::text::TrimWhiteSpace(std::string_view(i_data, bytes));
        if (line.starts_with("HTTP/"))
        {
            // A new status line starts another reply (redirect, 100 Continue): keep only the last one's headers.
            request->m_responseHeaders.clear();
        }
        else if (const size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0)
        {
            request->m_responseHeaders.emplace_back(std::string(engine::text::TrimWhiteSpace(line.substr(0, colon))),
                                                    std::string(engine::text::TrimWhiteSpace(line.substr(colon + 1))));
        }
        return bytes;
    }

    static int OnProgress(void* i_user, curl_off_t i_downloadTotal, curl_off_t, curl_off_t, curl_off_t)
    {
        auto* request = static_cast<HttpRequest*>(i_user);
        // The total is 0 while the size is unknown, and storing nothing then keeps the last known
        // size.
        if (i_downloadTotal > 0)
        {
            request->m_expectedBytes.store(static_cast<std::uint64_t>(i_downloadTotal), std::memory_order_relaxed);
        }
        // A nonzero return makes libcurl stop the transfer with CURLE_ABORTED_BY_CALLBACK.
        return request->m_bAbort.load(std::memory_order_acquire) ? 1 : 0;
    }
};

void HttpRequest::SetTrustedCaFile(std::string i_sPath)
{
    std::lock_guard lock(TrustMutex());
    TrustedCa() = std::move(i_sPath);
}

std::string HttpRequest::TrustedCaFile()
{
    // Returns a copy made under the lock, so the caller can use it while another thread sets a new
    // path.
    std::lock_guard lock(TrustMutex());
    return TrustedCa();
}

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string i_sUrl)
{
    return std::make_shared<HttpRequest>(EHttpMethod::Get, std::move(i_sUrl));
}

std::shared_ptr<HttpRequest> HttpRequest::Head(std::string i_sUrl)
{
    return std::make_shared<HttpRequest>(EHttpMethod::Head, std::move(i_sUrl));
}

HttpRequest::HttpRequest(EHttpMethod i_eMethod, std::string i_sUrl) : m_eMethod(i_eMethod), m_sUrl(std::move(i_sUrl)) {}

HttpRequest::~HttpRequest() = default;

void HttpRequest::SetRequestHeader(std::string i_sName, std::string i_sValue)
{
    // Headers are appended, not replaced: setting the same name twice sends two lines.
    m_requestHeaders.emplace_back(std::move(i_sName), std::move(i_sValue));
}

bool HttpRequest::Send(Completion i_onDone)
{
    // The exchange lets one caller through, so a request object is sent at most once, even if two
    // threads race.
    if (m_bSent.exchange(true))
    {
        return false;
    }
    m_onDone = std::move(i_onDone);
    // The job shares ownership, so the request outlives the transfer even if the caller lets go of
    // it. The object must already be owned by a shared_ptr, as Get and Head arrange, or
    // shared_from_this throws.
    std::shared_ptr<HttpRequest> self = shared_from_this();
    if (!WorkerPool::Shared().Run([self] { self->Run(); }))
    {
        m_bNetworkError = true;
        m_sError = "worker pool is shutting down";
        // The completion still runs here, on the calling thread and before Send returns false.
        Finish();
        return false;
    }
    return true;
}

void HttpRequest::Abort()
{
    // The flag goes up before the wake-up, so the woken loop finds it set. Before Run publishes
    // its handle there is nothing to wake, and the loop's first check catches the flag.
    m_bAbort.store(true, std::memory_order_release);
    // Run clears the handle under this mutex before destroying it, so the wake-up cannot reach a
    // freed handle.
    std::lock_guard lock(m_wakeMutex);
    if (m_multiHandle != nullptr)
    {
        curl_multi_wakeup(static_cast<CURLM*>(m_multiHandle));
    }
}

float HttpRequest::GetDownloadProgress() const
{
    if (IsDone())
    {
        return 1.0f;
    }
    const std::uint64_t expected = m_expectedBytes.load(std::memory_order_relaxed);
    // Avoids dividing by zero while the size is unknown. With a known size, 512 of 2048 bytes
    // gives 0.25.
    if (expected == 0)
    {
        return 0.0f;
    }
    const double ratio = static_cast<double>(GetDownloadedBytes()) / static_cast<double>(expected);
    return static_cast<float>(std::min(ratio, 1.0));
}

std::optional<std::string> HttpRequest::GetResponseHeader(std::string_view i_sName) const
{
    // Returns the first match in arrival order, so of two "Set-Cookie" lines the later one is not
    // reachable here.
    for (const Header& header : m_responseHeaders)
    {
        if (EqualsIgnoreCase(header.first, i_sName))
        {
            return header.second;
        }
    }
    return std::nullopt;
}

void HttpRequest::Run()
{
    InitCurlOnce();
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    if (easy == nullptr || multi == nullptr)
    {
        if (easy != nullptr)
        {
            curl_easy_cleanup(easy);
        }
        if (multi != nullptr)
        {
            curl_multi_cleanup(multi);
        }
        m_bNetworkError = true;
        m_sError = "could not create the HTTP transfer";
        Finish();
        return;
    }

    char errorBuffer[CURL_ERROR_SIZE] = {};
    // An https URL may not be redirected to plain http, because the same list also limits
    // redirects. An http URL may move to either.
    const char* protocols = IsHttpsUrl(m_sUrl) ? "https" : "http,https";
    curl_easy_setopt(easy, CURLOPT_URL, m_sUrl.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes libcurl require that the certificate matches the host name.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string trustedCa = TrustedCaFile();
    if (!trustedCa.empty())
    {
        curl_easy_setopt(easy, CURLOPT_CAINFO, trustedCa.c_str());
        // Clearing the directory keeps libcurl's default certificate folder from adding to the
        // configured file.
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    // Keeps libcurl from using signals for timeouts, which would affect the whole process from a
    // worker thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(m_timeout.count()));
    if (m_eMethod == EHttpMethod::Head)
    {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    // Progress reporting is off by default in libcurl; without this OnProgress would not run.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    curl_slist* headers = nullptr;
    for (const Header& header : m_requestHeaders)
    {
        // libcurl copies each string into the list but does not copy the list itself, so it is
        // freed only after the transfer is detached.
        headers = curl_slist_append(headers, (header.first + ": " + header.second).c_str());
    }
    if (headers != nullptr)
    {
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    }

    curl_multi_add_handle(multi, easy);
    {
        std::lock_guard lock(m_wakeMutex);
        m_multiHandle = multi;
    }
    CURLcode result = CURLE_OK;
    bool bFinished = false;
    // Each round advances the transfer, collects its result if it has ended, and otherwise waits
    // for network activity, a wake-up from Abort or 200 ms, whichever comes first.
    while (!bFinished)
    {
        if (m_bAbort.load(std::memory_order_acquire))
        {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        int running = 0;
        if (const CURLMcode code = curl_multi_perform(multi, &running); code != CURLM_OK)
        {
            result = CURLE_FAILED_INIT;
            // Multi errors have their own codes, so their text goes into the error buffer, which
            // the failure branch below prefers over the text for the substituted result code.
            std::snprintf(errorBuffer, sizeof errorBuffer, "%s", curl_multi_strerror(code));
            break;
        }
        int pending = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &pending))
        {
            if (message->msg == CURLMSG_DONE)
            {
                result = message->data.result;
                bFinished = true;
            }
        }
        if (!bFinished && running > 0)
        {
            curl_multi_poll(multi, nullptr, 0, 200, nullptr);
        }
        else if (!bFinished)
        {
            bFinished = true;
        }
    }
    {
        // Must come before curl_multi_cleanup: once the handle is null, Abort leaves it alone.
        std::lock_guard lock(m_wakeMutex);
        m_multiHandle = nullptr;
    }

    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (result == CURLE_OK)
    {
        m_responseCode = status;
        // An HTTP error status is a completed transfer, not a network error: a 404 keeps its code
        // and sets the error to "HTTP 404".
        if (status >= 400)
        {
            m_sError = "HTTP " + std::to_string(status);
        }
    }
    else
    {
        m_bNetworkError = true;
        m_responseCode = 0;
        // The flag is checked too, so a transfer that fails for another reason after Abort is
        // still reported as aborted.
        if (result == CURLE_ABORTED_BY_CALLBACK || m_bAbort.load(std::memory_order_acquire))
        {
            m_sError = "Request aborted";
        }
        else
        {
            m_sError = errorBuffer[0] != '\0' ? std::string(errorBuffer) : std::string(curl_easy_strerror(result));
        }
    }

    // The easy handle is detached before either handle is destroyed, the order libcurl asks for.
    curl_multi_remove_handle(multi, easy);
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    Finish();
}

void HttpRequest::Finish()
{
    // Moving the completion out releases its captures when this returns; one that holds the
    // request's own shared_ptr would otherwise keep it alive forever.
    Completion onDone = std::move(m_onDone);
    // Set after the results are written and before the completion runs; the release order makes
    // those results visible to a thread that reads the flag with acquire.
    m_bDone.store(true, std::memory_order_release);
    if (onDone)
    {
        onDone(*this);
    }
}
} // namespace engine::net
