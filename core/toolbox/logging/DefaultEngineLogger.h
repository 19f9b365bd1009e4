#pragma once

#include "core/toolbox/logging/IBriskoLogger.h"

namespace Brisko::Toolbox::Logging::LoggerImplementations
{
// Writes entries to the engine console as "[tag]: message". Assertions
// are ignored (a failed one neither stops nor prints), except that a null
// user is reported. Holds no state.
class DefaultEngineLogger final : public IBriskoLogger
{
public:
    static constexpr const char* kLoggerTag = "Logger";
    static constexpr const char* kUnknownUserTag = "UnknownBriskoLoggerUser";
    static constexpr const char* kNullUserMessage = "You are attempting to use the logger with a null loggerUser!";
    static constexpr const char* kNullAssertUserMessage =
        "You are attempting to use logger.assert with a null loggerUser!";

    void Log(engine::ELogType i_eType, std::string_view i_tag, std::string_view i_message) override;
    void Log(engine::ELogType i_eType, const IBriskoLoggerUser* i_user, std::string_view i_message) override;
    void Assert(bool i_bCondition) override;
    void Assert(bool i_bCondition, std::string_view i_tag, std::string_view i_message) override;
    void Assert(bool i_bCondition, const IBriskoLoggerUser* i_user, std::string_view i_message) override;
};
} // namespace Brisko::Toolbox::Logging::LoggerImplementations
