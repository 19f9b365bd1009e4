/*
 * Passes info, warning and error lines on to the matching Console calls with the text unchanged.
 */
#include "engine/object/Private/Log.h"

#include "engine/log/Console.h"

namespace engine::detail
{

void LogInfo(std::string_view i_message)
{
    Console::Log(i_message);
}

void LogWarning(std::string_view i_message)
{
    Console::Warning(i_message);
}

void LogError(std::string_view i_message)
{
    Console::Error(i_message);
}

} // namespace engine::detail
