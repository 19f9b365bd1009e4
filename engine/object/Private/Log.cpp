#include "engine/object/Private/Log.h"

#include "engine/log/Console.h"

#include <string>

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

void LogException(std::string_view i_where, std::string_view i_what)
{
    std::string message(i_what);
    message += " (in ";
    message += i_where;
    message += ')';
    Console::Exception(message);
}

} // namespace engine::detail
