#pragma once

#include <exception>
#include <string_view>

namespace engine
{
// The console's five kinds of entry, with the engine's numbering.
enum class ELogType : int
{
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4,
};

// Receives every console entry; registered with Console::AddSink.
// Write is called with the console lock held, one entry at a time, from
// whichever thread logged. A sink may log again from Write (the lock is
// recursive) but must not block on another thread that logs.
class IConsoleSink
{
public:
    virtual ~IConsoleSink() = default;
    virtual void Write(ELogType i_eType, std::string_view i_line) = 0;
};

// The engine console. Every entry goes to the registered sinks and, unless
// switched off, to stderr ("Warning: ...", "Error: ..." and so on).
// Safe to call from any thread.
class Console
{
public:
    static void Log(std::string_view i_message);
    static void Warning(std::string_view i_message);
    static void Error(std::string_view i_message);
    static void Assert(std::string_view i_message);
    // The exception output: i_message is the exception's message.
    static void Exception(std::string_view i_message);
    static void Exception(const std::exception& i_exception);

    // Writes one entry of the given kind. A kind outside 0..4 is written
    // as it is (sinks see the raw value).
    static void Write(ELogType i_eType, std::string_view i_message);

    // The sink must stay alive until RemoveSink; adding twice is a no-op.
    static void AddSink(IConsoleSink* i_sink);
    static void RemoveSink(IConsoleSink* i_sink);

    static void SetStderrEnabled(bool i_bEnabled);
    static bool IsStderrEnabled();

    static std::string_view TypeName(ELogType i_eType);
};
} // namespace engine
