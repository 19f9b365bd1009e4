/*
 * Forwards each logging call to one shared sink, reached through Impl(). The short forms only fix
 * the entry type; tag, user and message pass through unchanged. Filtering, null users and output
 * format are therefore decided by the sink, not here.
 */
#include "core/toolbox/logging/BriskoLogger.h"

#include "core/toolbox/logging/DefaultEngineLogger.h"

namespace Brisko::Toolbox::Logging
{
// The sink is built on the first call, and the language makes that construction happen once even
// if several threads log first at the same time.
LoggerImplementations::IBriskoLogger& BriskoLogger::Impl()
{
    // Installed once, never replaced; the sink holds no state.
    static LoggerImplementations::DefaultEngineLogger ms_impl;
    return ms_impl;
}

void BriskoLogger::Log(ELogType i_eType, std::string_view i_tag, std::string_view i_message)
{
    Impl().Log(i_eType, i_tag, i_message);
}
// The user is not dereferenced here, so a null one reaches the sink, which has its own handling
// for it.
void BriskoLogger::Log(ELogType i_eType, const IBriskoLoggerUser* i_user, std::string_view i_message)
{
    Impl().Log(i_eType, i_user, i_message);
}
void BriskoLogger::Log(std::string_view i_tag, std::string_view i_message)
{
    Impl().Log(ELogType::Log, i_tag, i_message);
}
void BriskoLogger::Log(const IBriskoLoggerUser* i_user, std::string_view i_message)
{
    Impl().Log(ELogType::Log, i_user, i_message);
}

void BriskoLogger::LogWarning(std::string_view i_tag, std::string_view i_message)
{
    Impl().Log(ELogType::Warning, i_tag, i_message);
}
void BriskoLogger::LogWarning(const IBriskoLoggerUser* i_user, std::string_view i_message)
{
    Impl().Log(ELogType::Warning, i_user, i_message);
}
void BriskoLogger::LogError(std::string_view i_tag, std::string_view i_message)
{
    Impl().Log(ELogType::Error, i_tag, i_message);
}
void BriskoLogger::LogError(const IBriskoLoggerUser* i_user, std::string_view i_message)
{
    Impl().Log(ELogType::Error, i_user, i_message);
}

// The condition is passed on whether true or false; nothing is decided at this level.
void BriskoLogger::Assert(bool i_bCondition)
{
    Impl().Assert(i_bCondition);
}
void BriskoLogger::Assert(bool i_bCondition, std::string_view i_tag, std::string_view i_message)
{
    Impl().Assert(i_bCondition, i_tag, i_message);
}
void BriskoLogger::Assert(bool i_bCondition, const IBriskoLoggerUser* i_user, std::string_view i_message)
{
    Impl().Assert(i_bCondition, i_user, i_message);
}
} // namespace Brisko::Toolbox::Logging
