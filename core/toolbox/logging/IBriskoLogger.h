/*
 * Defines the interface between the logging facade and whatever writes the entries out.
 */
#pragma once

#include "engine/log/Console.h"

#include <string_view>

namespace Brisko::Toolbox::Logging
{
// Only pointers to the user are needed here; a sink that calls the user must include its full
// header.
class IBriskoLoggerUser;
}

namespace Brisko::Toolbox::Logging::LoggerImplementations
{
// A log sink: receives every entry of BriskoLogger. Called from any thread.
class IBriskoLogger
{
public:
    virtual ~IBriskoLogger() = default;

    // The views are borrowed for the call, so a sink that keeps the text must copy it.
    virtual void Log(engine::ELogType i_eType, std::string_view i_tag, std::string_view i_message) = 0;
    // The user may be null; an implementation has to check before using it.
    virtual void Log(engine::ELogType i_eType, const IBriskoLoggerUser* i_user, std::string_view i_message) = 0;
    virtual void Assert(bool i_bCondition) = 0;
    virtual void Assert(bool i_bCondition, std::string_view i_tag, std::string_view i_message) = 0;
    virtual void Assert(bool i_bCondition, const IBriskoLoggerUser* i_user, std::string_view i_message) = 0;
};
} // namespace Brisko::Toolbox::Logging::LoggerImplementations
