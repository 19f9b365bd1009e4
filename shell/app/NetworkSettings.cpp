/*
 * Works out where network time is fetched from by layering sources on one struct, weakest first:
 * built-in defaults, the settings file, then the environment. A layer replaces just the values it
 * supplies in usable form. Load caches nothing, so each call reads the file and the environment
 * again unless an override is set. The override is the shared state here and is guarded by the
 * mutex.
 */
#include "shell/app/NetworkSettings.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/json/Json.h"

#include <charconv>
#include <cstdlib>
#include <mutex>

namespace
{
std::mutex s_mutex;
std::optional<NetworkEndpoints> s_override;

std::optional<std::uint16_t> Port(std::string_view i_text)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(i_text.data(), i_text.data() + i_text.size(), value);
    // The whole text has to be a number from 1 to 65535. "123" passes; "123x" stops before the
    // end, " 123" fails because from_chars skips no white space, and "65536" fails the range test.
    if (i_text.empty() || error != std::errc() || end != i_text.data() + i_text.size() || value == 0 || value > 65535)
    {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

void ApplyFile(NetworkEndpoints& io_endpoints)
{
    const std::string path = engine::Files::Combine(engine::DataFolder::Path(), NetworkEndpoints::kSettingsFileName);
    const std::optional<std::string> text = engine::Files::ReadAllText(path);
    // Having no settings file is a normal case, so it is passed over without a warning.
    if (!text)
    {
        return;
    }
    const std::optional<nlohmann::json> json = engine::json::Parse(*text);
    if (!json || !json->is_object())
    {
        Brisko::Toolbox::Logging::BriskoLogger::LogWarning("NetworkEndpoints",
                                                           "The network settings file does not read as a JSON object.");
        return;
    }
    // The current value is passed as the fallback, so a missing key keeps the default.
    io_endpoints.m_sNTPHost = engine::json::GetString(*json, "NTPHost", io_endpoints.m_sNTPHost);
    const auto port = json->find("NTPPort");
    // A quoted, negative or fractional port is ignored. The range is tested on 64 bits before
    // narrowing, as 65537 would otherwise wrap to 1.
    if (port != json->end() && port->is_number_unsigned() && port->get<std::uint64_t>() > 0 &&
        port->get<std::uint64_t>() <= 65535)
    {
        io_endpoints.m_NTPPort = static_cast<std::uint16_t>(port->get<std::uint64_t>());
    }
    io_endpoints.m_sHTTPSDateURL = engine::json::GetString(*json, "HTTPSDateURL", io_endpoints.m_sHTTPSDateURL);
}

void ApplyEnvironment(NetworkEndpoints& io_endpoints)
{
    // An empty variable counts as unset here and for the URL, while an empty port reaches Port, is
    // refused and gets the warning.
    if (const char* host = std::getenv(NetworkEndpoints::kHostVariable); host != nullptr && *host != '\0')
    {
        io_endpoints.m_sNTPHost = host;
    }
    if (const char* port = std::getenv(NetworkEndpoints::kPortVariable); port != nullptr)
    {
        if (const auto value = Port(port))
        {
            io_endpoints.m_NTPPort = *value;
        }
        else
        {
            Brisko::Toolbox::Logging::BriskoLogger::LogWarning("NetworkEndpoints",
                                                               "SKILLET_NTP_PORT is not a port number; ignored.");
        }
    }
    if (const char* url = std::getenv(NetworkEndpoints::kUrlVariable); url != nullptr && *url != '\0')
    {
        io_endpoints.m_sHTTPSDateURL = url;
    }
}
} // namespace

NetworkEndpoints NetworkEndpoints::Load()
{
    {
        // The inner block holds the lock just for copying the override; file and environment are
        // read without it.
        std::lock_guard lock(s_mutex);
        if (s_override)
        {
            return *s_override;
        }
    }
    NetworkEndpoints endpoints;
    ApplyFile(endpoints);
    ApplyEnvironment(endpoints);
    return endpoints;
}

void NetworkEndpoints::SetOverride(std::optional<NetworkEndpoints> i_endpoints)
{
    std::lock_guard lock(s_mutex);
    s_override = std::move(i_endpoints);
}

NetworkEndpoints NetworkEndpoints::Unreachable()
{
    NetworkEndpoints endpoints;
    endpoints.m_sNTPHost = "127.0.0.1";
    // The discard port: nothing answers there on a test machine.
    endpoints.m_NTPPort = 9;
    endpoints.m_sHTTPSDateURL = "http://127.0.0.1:9/";
    return endpoints;
}
