/*
 * Keeps one id across runs in the preferences: a stored value that passes the format check is
 * returned as it is, otherwise a new GUID is generated, written and saved before it is handed out.
 */
#include "shell/boot/InstallUserId.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/crypto/Guid.h"
#include "engine/io/Prefs.h"

#include <optional>

bool InstallUserId::IsWellFormed(std::string_view i_id)
{
    constexpr std::size_t kLength = 36;
    if (i_id.size() != kLength)
    {
        return false;
    }
    for (std::size_t i = 0; i < kLength; ++i)
    {
        const char c = i_id[i];
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        // The hyphens split the 36 characters into groups of 8, 4, 4, 4 and 12. Capital A to F
        // fails, so an id stored in upper case gets replaced.
        if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
        {
            return false;
        }
    }
    return true;
}

std::string InstallUserId::GetOrCreate()
{
    if (engine::Prefs::HasKey(kPrefKey))
    {
        std::string kept = engine::Prefs::GetString(kPrefKey);
        if (IsWellFormed(kept))
        {
            return kept;
        }
        Brisko::Toolbox::Logging::BriskoLogger::LogWarning("InstallUserId",
                                                           "The stored user id is malformed; a new one replaces it");
    }
    const std::optional<engine::crypto::Guid> guid = engine::crypto::Guid::NewGuid();
    // Failure leaves the preference untouched, so a later call tries again.
    if (!guid)
    {
        Brisko::Toolbox::Logging::BriskoLogger::LogError("InstallUserId", "No random bytes for a user id");
        return {};
    }
    std::string id = guid->ToString();
    engine::Prefs::SetString(kPrefKey, id);
    engine::Prefs::Save();
    return id;
}
