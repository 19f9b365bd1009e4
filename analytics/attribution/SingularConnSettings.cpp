/*
 * Tidies the connection settings and finds the API key and secret that go into them. The lookup
 * asks the environment first and opens the JSON file in the data folder only when a value is still
 * empty, so a complete environment needs no disk access. It may return one value without the
 * other, and callers must expect that.
 */
#include "analytics/attribution/SingularConnSettings.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/json/Json.h"
#include "engine/text/Invariant.h"

#include <cstdlib>

namespace Brisko::ServiceProviders::TavrikAdaptersSingular
{
void SingularConnSettings::TrimAllParams()
{
    m_sSingularAPIKey = std::string(engine::text::TrimWhiteSpace(m_sSingularAPIKey));
    m_sSingularAPISecret = std::string(engine::text::TrimWhiteSpace(m_sSingularAPISecret));
    if (m_fInitDelayInSeconds < 0.0f)
    {
        m_fInitDelayInSeconds = 0.0f;
    }
}

SingularCredentials SingularCredentials::Load()
{
    SingularCredentials credentials;
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    if (const char* key = std::getenv(kApiKeyVariable))
    {
        credentials.m_sApiKey = key;
    }
    if (const char* secret = std::getenv(kApiSecretVariable))
    {
        credentials.m_sApiSecret = secret;
    }
    // A variable that is set but empty counts as missing here, so the file is still consulted.
    if (!credentials.m_sApiKey.empty() && !credentials.m_sApiSecret.empty())
    {
        return credentials;
    }

    const std::string path = engine::Files::Combine(engine::DataFolder::Path(), kSettingsFileName);
    const std::optional<std::string> text = engine::Files::ReadAllText(path);
    if (!text)
    {
        return credentials;
    }
    // The parser's message may quote the file, so it is not passed on.
    const std::optional<nlohmann::json> json = engine::json::Parse(*text);
    if (!json || !json->is_object())
    {
        Toolbox::Logging::BriskoLogger::LogWarning("SingularCredentials",
                                                   "The attribution settings file does not read as a JSON object.");
        return credentials;
    }
    // The environment wins value by value: with only the secret missing, the file's key is ignored
    // and just its secret is taken.
    if (credentials.m_sApiKey.empty())
    {
        credentials.m_sApiKey = engine::json::GetString(*json, "SingularAPIKey", "");
    }
    if (credentials.m_sApiSecret.empty())
    {
        credentials.m_sApiSecret = engine::json::GetString(*json, "SingularAPISecret", "");
    }
    return credentials;
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersSingular
