#pragma once

#include "core/toolbox/logging/IBriskoLogger.h"
#include "core/toolbox/logging/IBriskoLoggerUser.h"
#include "engine/text/Format.h"

#include <string_view>

namespace Brisko::Toolbox::Logging
{
// The one logging facade of the framework and the app. Every entry goes to
// the sink installed at start-up (a DefaultEngineLogger writing to the
// engine console). The tag form takes a fixed tag; the user form tags the
// entry with the user's class name. The Fmt forms build the message with
// engine::text::Format ("{0}", "{1:F2}", ...). Safe from any thread.
class BriskoLogger
{
public:
    using ELogType = engine::ELogType;

    static void Log(ELogType i_eType, std::string_view i_tag, std::string_view i_message);
    static void Log(ELogType i_eType, const IBriskoLoggerUser* i_user, std::string_view i_message);
    static void Log(std::string_view i_tag, std::string_view i_message);
    static void Log(const IBriskoLoggerUser* i_user, std::string_view i_message);

    template <typename... Args>
    static void LogFmt(std::string_view i_tag, std::string_view i_format, const Args&... i_args)
    {
        Log(ELogType::Log, i_tag, engine::text::Format(i_format, i_args...));
    }
    template <typename... Args>
    static void LogFmt(const IBriskoLoggerUser* i_user, std::string_view i_format, const Args&... i_args)
    {
        Log(ELogType::Log, i_user, engine::text::Format(i_format, i_args...));
    }
    template <typename... Args>
    static void LogInfoFmt(std::string_view i_tag, std::string_view i_format, const Args&... i_args)
    {
        Log(ELogType::Log, i_tag, engine::text::Format(i_format, i_args...));
    }

    static void LogWarning(std::string_view i_tag, std::string_view i_message);
    static void LogWarning(const IBriskoLoggerUser* i_user, std::string_view i_message);
    template <typename... Args>
    static void LogWarningFmt(std::string_view i_tag, std::string_view i_format, const Args&... i_args)
    {
        Log(ELogType::Warning, i_tag, engine::text::Format(i_format, i_args...));
    }
    template <typename... Args>
    static void LogWarningFmt(const IBriskoLoggerUser* i_user, std::string_view i_format, const Args&... i_args)
    {
        Log(ELogType::Warning, i_user, engine::text::Format(i_format, i_args...));
    }

    static void LogError(std::string_view i_tag, std::string_view i_message);
    static void LogError(const IBriskoLoggerUser* i_user, std::string_view i_message);
    template <typename... Args>
    static void LogErrorFmt(std::string_view i_tag, std::string_view i_format, const Args&... i_args)
    {
        Log(ELogType::Error, i_tag, engine::text::Format(i_format, i_args...));
    }
    template <typename... Args>
    static void LogErrorFmt(const IBriskoLoggerUser* i_user, std::string_view i_format, const Args&... i_args)
    {
        Log(ELogType::Error, i_user, engine::text::Format(i_format, i_args...));
    }

    static void Assert(bool i_bCondition);
    static void Assert(bool i_bCondition, std::string_view i_tag, std::string_view i_message);
    static void Assert(bool i_bCondition, const IBriskoLoggerUser* i_user, std::string_view i_message);
    // The message is formatted only when the condition is false.
    template <typename... Args>
    static void AssertFmt(bool i_bCondition, std::string_view i_tag, std::string_view i_format, const Args&... i_args)
    {
        if (i_bCondition)
        {
            return;
        }
        Assert(false, i_tag, engine::text::Format(i_format, i_args...));
    }

private:
    static LoggerImplementations::IBriskoLogger& Impl();
};
} // namespace Brisko::Toolbox::Logging
