#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Where network time is fetched from: a deployment setting. The environment ("SKILLET_NTP_HOST",
// "SKILLET_NTP_PORT", "SKILLET_TIME_URL") wins over "network_settings.json" in the data folder
// ({"NTPHost", "NTPPort", "HTTPSDateURL"}), which wins over the public defaults.
struct NetworkEndpoints
{
    static constexpr const char* kHostVariable = "SKILLET_NTP_HOST";
    static constexpr const char* kPortVariable = "SKILLET_NTP_PORT";
    static constexpr const char* kUrlVariable = "SKILLET_TIME_URL";
    static constexpr const char* kSettingsFileName = "network_settings.json";

    std::string m_sNTPHost = "pool.ntp.org";
    std::uint16_t m_NTPPort = 123;
    std::string m_sHTTPSDateURL = "https://www.google.com/";

    // The override when one is set, else the environment, the settings file and the defaults.
    static NetworkEndpoints Load();
    // Tests and the simulation pin the endpoints here (null clears); it wins over everything.
    static void SetOverride(std::optional<NetworkEndpoints> i_endpoints);
    // Endpoints on this machine where nothing answers: network time stays unreachable.
    static NetworkEndpoints Unreachable();
};
