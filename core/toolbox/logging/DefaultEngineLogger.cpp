/*
 * Turns log entries into console lines, choosing the console call by entry type. The user form
 * finds a tag and then goes through the tag form, so the line layout lives in one place. Null
 * users get a substitute tag instead of being dropped.
 */
#include "core/toolbox/logging/DefaultEngineLogger.h"

#include "core/toolbox/logging/IBriskoLoggerUser.h"
#include "engine/text/Format.h"

namespace Brisko::Toolbox::Logging::LoggerImplementations
{
using engine::ELogType;

void DefaultEngineLogger::Log(ELogType i_eType, std::string_view i_tag, std::string_view i_message)
{
    const std::string line = engine::text::Format("[{0}]: {1}", i_tag, i_message);
    // Assert entries, and types not listed, print nothing.
    switch (i_eType)
    {
    case ELogType::Error:
        engine::Console::Error(line);
        break;
    case ELogType::Warning:
        engine::Console::Warning(line);
        break;
    case ELogType::Log:
        engine::Console::Log(line);
        break;
    case ELogType::Exception:
        engine::Console::Exception(line);
        break;
    case ELogType::Assert:
    default:
        break;
    }
}

void DefaultEngineLogger::Log(ELogType i_eType, const IBriskoLoggerUser* i_user, std::string_view i_message)
{
    if (i_user != nullptr)
    {
        Log(i_eType, i_user->GetLoggerUserTypeName(), i_message);
        return;
    }
    // For errors and asserts the null user is reported as an extra error first; milder entries
    // only show the substitute tag. An Error thus gives two lines, an Assert only the report.
    if (i_eType == ELogType::Error || i_eType == ELogType::Assert)
    {
        Log(ELogType::Error, kLoggerTag, kNullUserMessage);
    }
    Log(i_eType, kUnknownUserTag, i_message);
}

void DefaultEngineLogger::Assert(bool) {}

void DefaultEngineLogger::Assert(bool, std::string_view, std::string_view) {}

void DefaultEngineLogger::Assert(bool, const IBriskoLoggerUser* i_user, std::string_view)
{
    if (i_user == nullptr)
    {
        Log(ELogType::Error, kLoggerTag, kNullAssertUserMessage);
    }
}
} // namespace Brisko::Toolbox::Logging::LoggerImplementations
