#pragma once

#include <string>
#include <string_view>

// The player's id for analytics and attribution: a random UUID made once per install and kept in the
// preference "USER_ID". A stored value that is not a lower-case hyphenated UUID is replaced.
class InstallUserId
{
public:
    static constexpr const char* kPrefKey = "USER_ID";

    // The kept id, or a new one stored and saved at once; empty only when no random bytes could be had.
    static std::string GetOrCreate();
    static bool IsWellFormed(std::string_view i_id);
};
