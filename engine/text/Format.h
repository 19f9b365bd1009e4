#pragma once

#include "engine/text/FormatArg.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine::text
{
// Composite formatting with the platform's rules, culture-invariant:
// "{0}", "{1,5}" / "{1,-5}" (alignment), "{0:D2}", "{0:F2}", "{0:N0}",
// "{0:X}", "{0:E3}", "{0:P1}", "{0:G}", "{0:R}", custom numeric formats
// ("0.#", "000", "#,0", "#,,.00", "0.00;-0.00;zero", "'lit'", "\\#"),
// "{{" and "}}". Decimal rounding goes half away from zero on the value's
// 15 (double) or 7 (float) significant digits; the general format of a
// float or double is the shortest round-trip text. Never throws: a
// malformed item, an index without argument or a format that does not fit
// the argument is written out literally.
std::string FormatArgs(std::string_view i_format, std::span<const FormatArg> i_args);

template <typename... Args>
std::string Format(std::string_view i_format, const Args&... i_args)
{
    if constexpr (sizeof...(Args) == 0)
    {
        return FormatArgs(i_format, {});
    }
    else
    {
        const FormatArg args[] = {FormatArg(i_args)...};
        return FormatArgs(i_format, args);
    }
}

// One argument with one format string (the part after ':'), as
// "{0:<format>}" would write it; nullopt when the format does not fit.
std::optional<std::string> FormatValue(const FormatArg& i_arg, std::string_view i_format);
} // namespace engine::text
