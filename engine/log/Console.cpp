/*
 * Funnels the logging calls into Write, which prints to stderr if enabled and then passes the
 * entry to the registered sinks. One recursive mutex covers both steps and the sink list, so
 * entries from different threads do not mix and a sink may call back into the console. The stderr
 * switch is atomic and is changed without that lock.
 */
#include "engine/log/Console.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace engine
{
namespace
{
struct ConsoleState
{
    std::recursive_mutex m_mutex;
    std::vector<IConsoleSink*> m_sinks;
    std::atomic<bool> m_bStderr{true};
};

// Built on first use, so logging from another file's static initialiser finds a ready state.
ConsoleState& State()
{
    static ConsoleState s_state;
    return s_state;
}
} // namespace

void Console::Log(std::string_view i_message)
{
    Write(ELogType::Log, i_message);
}
void Console::Warning(std::string_view i_message)
{
    Write(ELogType::Warning, i_message);
}
void Console::Error(std::string_view i_message)
{
    Write(ELogType::Error, i_message);
}
void Console::Assert(std::string_view i_message)
{
    Write(ELogType::Assert, i_message);
}
void Console::Exception(std::string_view i_message)
{
    Write(ELogType::Exception, i_message);
}
void Console::Exception(const std::exception& i_exception)
{
    Write(ELogType::Exception, i_exception.what());
}

std::string_view Console::TypeName(ELogType i_eType)
{
    switch (i_eType)
    {
    case ELogType::Error:
        return "Error";
    case ELogType::Assert:
        return "Assert";
    case ELogType::Warning:
        return "Warning";
    case ELogType::Log:
        return "Log";
    case ELogType::Exception:
        return "Exception";
    }
    return "Unknown";
}

void Console::Write(ELogType i_eType, std::string_view i_message)
{
    ConsoleState& state = State();
    std::lock_guard lock(state.m_mutex);
    if (state.m_bStderr.load())
    {
        std::string line;
        // Plain log lines carry no prefix. A kind outside the enum does: value 7 with "x" prints
        // "Unknown: x".
        if (i_eType != ELogType::Log)
        {
            line.append(TypeName(i_eType));
            line.append(": ");
        }
        line.append(i_message);
        line.push_back('\n');
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    // A sink may remove itself (or add another) from Write; walk a copy.
    const std::vector<IConsoleSink*> sinks = state.m_sinks;
    for (IConsoleSink* sink : sinks)
    {
        // An earlier sink may have removed this one during the same entry, and its pointer may
        // then dangle, so the live list is asked before each call. A sink added meanwhile is not
        // in the copy and first sees the next entry.
        if (std::find(state.m_sinks.begin(), state.m_sinks.end(), sink) != state.m_sinks.end())
        {
            sink->Write(i_eType, i_message);
        }
    }
}

void Console::AddSink(IConsoleSink* i_sink)
{
    if (i_sink == nullptr)
    {
        return;
    }
    ConsoleState& state = State();
    std::lock_guard lock(state.m_mutex);
    if (std::find(state.m_sinks.begin(), state.m_sinks.end(), i_sink) == state.m_sinks.end())
    {
        state.m_sinks.push_back(i_sink);
    }
}

void Console::RemoveSink(IConsoleSink* i_sink)
{
    ConsoleState& state = State();
    // Taking the lock makes a removal from another thread wait for an entry in progress, so the
    // sink is no longer being written to once this returns. An unknown or null pointer removes
    // nothing.
    std::lock_guard lock(state.m_mutex);
    std::erase(state.m_sinks, i_sink);
}

void Console::SetStderrEnabled(bool i_bEnabled)
{
    State().m_bStderr.store(i_bEnabled);
}
bool Console::IsStderrEnabled()
{
    return State().m_bStderr.load();
}
} // namespace engine
