/*
 * Names the operations and result codes of the social platform code and gives it a debug log
 * helper that stays silent until one process-wide flag is switched on.
 */
#pragma once

#include "core/toolbox/logging/BriskoLogger.h"

#include <string_view>

namespace Brisko::Services::Platform::SocialGamingPlatform
{
enum class ESocialGamingPlatformOp
{
    Unknown = -1,
    Idle = 0,
    LoggingIn = 1,
    LoggingOut = 2,
};

enum class ESocialGamingPlatformOpResult
{
    OK = 0,
    ErrorUnknown = 1,
    ErrorPlatformIsNotInitialised = 2,
    ErrorPlatformIsBusy = 3,
};

enum class ENativeSocialGamingPlatformManagerOp
{
    Unknown = -1,
    LoginReturned = 0,
    LogoutReturned = 1,
};

struct SocialGamingPlatformConstants
{
    // Gates the debug lines of the social platform family; nothing sets it.
    static inline bool SHOW_DEBUG_LOGS = false;

    // The caller has already built the message when the flag is tested, so costly formatting is
    // paid for even with logging off.
    static void DebugLog(std::string_view i_writerID, std::string_view i_message)
    {
        if (SHOW_DEBUG_LOGS)
        {
            Toolbox::Logging::BriskoLogger::Log(i_writerID, i_message);
        }
    }
};
} // namespace Brisko::Services::Platform::SocialGamingPlatform
