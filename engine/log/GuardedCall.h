#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine
{

namespace detail
{

// Writes the exception being handled to the console's exception output as "<message> (in <where>)".
// Call only from inside a catch block.
void LogCurrentException(std::string_view i_where);

} // namespace detail

// Runs one call-out of the engine (a component hook, a routine, a posted action, an event handler...). Whatever
// it throws goes no further: the exception is logged once, naming i_where, and false comes back. i_where is
// text, or a callable giving a std::string that is only asked when the call throws (so the hot path builds no
// name). No allocation and no std::function on the way in.
template <class Where, class Call>
bool GuardedCall(const Where& i_where, Call&& i_call)
{
    try
    {
        std::forward<Call>(i_call)();
        return true;
    }
    catch (...)
    {
        if constexpr (std::is_convertible_v<const Where&, std::string_view>)
        {
            detail::LogCurrentException(i_where);
        }
        else
        {
            detail::LogCurrentException(i_where());
        }
    }
    return false;
}

} // namespace engine
