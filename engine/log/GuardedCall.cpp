/*
 * Turns the exception being handled into one console line, such as "disk full (in Load)".
 */
#include "engine/log/GuardedCall.h"

#include "engine/log/Console.h"

#include <exception>

namespace engine::detail
{

void LogCurrentException(std::string_view i_where)
{
    std::string message;
    try
    {
        // Rethrowing recovers the exception's type for the handlers below; with no exception
        // active it would call std::terminate.
        throw;
    }
    catch (const std::exception& e)
    {
        message = e.what();
    }
    catch (...)
    {
        message = "unknown exception";
    }
    message += " (in ";
    message += i_where;
    message += ')';
    Console::Exception(message);
}

} // namespace engine::detail
