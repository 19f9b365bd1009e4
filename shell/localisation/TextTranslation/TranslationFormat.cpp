/*
 * Puts arguments into a translation's numbered items, but only after a dry run over the whole
 * string. Formats walks the text and hands each braced item to ItemFormats, and only a string that
 * passes reaches engine::text::FormatArgs. A faulty translation thus costs a warning and shows its
 * raw text.
 */
#include "shell/localisation/TextTranslation/TranslationFormat.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/text/Format.h"

#include <cctype>
#include <vector>

namespace Brisko::Services::Localisation::TextTranslation
{
namespace
{
bool IsDigit(char i_c)
{
    // The cast is needed because std::isdigit is undefined for negative values other than EOF, and
    // bytes of non-ASCII text are negative where char is signed.
    return std::isdigit(static_cast<unsigned char>(i_c)) != 0;
}

// One item's text between its braces: index, optional ",alignment", optional ":format".
bool ItemFormats(std::string_view i_item, const std::vector<engine::text::FormatArg>& i_args)
{
    std::size_t pos = 0;
    std::size_t index = 0;
    while (pos < i_item.size() && IsDigit(i_item[pos]))
    {
        index = index * 10 + static_cast<std::size_t>(i_item[pos] - '0');
        // Checking after each digit ends the loop long before a lengthy number could overflow.
        // With two arguments, "12" passes at 1 and fails at 12.
        if (index >= i_args.size())
        {
            return false;
        }
        ++pos;
    }
    // No digit was read, so items such as "{}" and "{name}" fail here.
    if (pos == 0)
    {
        return false;
    }
    if (pos < i_item.size() && i_item[pos] == ',')
    {
        ++pos;
        if (pos < i_item.size() && i_item[pos] == '-')
        {
            ++pos;
        }
        const std::size_t digits = pos;
        while (pos < i_item.size() && IsDigit(i_item[pos]))
        {
            ++pos;
        }
        // An alignment needs at least one digit after the comma and optional minus: ",-5" passes,
        // "," and ",-" do not.
        if (pos == digits)
        {
            return false;
        }
    }
    if (pos == i_item.size())
    {
        return true;
    }
    // The value is formatted here only to learn whether the format fits it, and the text is thrown
    // away. Anything but a colon at this point fails, as the space in "{0 }" does.
    return i_item[pos] == ':' && engine::text::FormatValue(i_args[index], i_item.substr(pos + 1)).has_value();
}

bool Formats(std::string_view i_format, const std::vector<engine::text::FormatArg>& i_args)
{
    for (std::size_t pos = 0; pos < i_format.size(); ++pos)
    {
        const char c = i_format[pos];
        // A doubled brace is a literal one, and both characters are consumed together. In "}}}"
        // the first two pair up and the third is stray, so the string fails.
        const bool doubled = pos + 1 < i_format.size() && i_format[pos + 1] == c;
        if (c == '}')
        {
            if (!doubled)
            {
                return false;
            }
            ++pos;
        }
        else if (c == '{')
        {
            if (doubled)
            {
                ++pos;
                continue;
            }
            // The item ends at the first closing brace, so its format part cannot contain one. For
            // "{0:N2} left" the item is "0:N2", and the scan goes on after the brace.
            const std::size_t close = i_format.find('}', pos);
            if (close == std::string_view::npos || !ItemFormats(i_format.substr(pos + 1, close - pos - 1), i_args))
            {
                return false;
            }
            pos = close;
        }
    }
    return true;
}
} // namespace

std::string FormatTranslation(std::string_view i_translation, const TranslationFmtArgs& i_args)
{
    std::vector<engine::text::FormatArg> args;
    args.reserve(i_args.size());
    for (const TranslationFmtArg& arg : i_args)
    {
        std::visit([&](const auto& i_value) { args.emplace_back(i_value); }, arg);
    }
    if (!Formats(i_translation, args))
    {
        Toolbox::Logging::BriskoLogger::LogWarningFmt(
            "TextTranslator", "Translation does not format, shown as it is: '{0}'", std::string(i_translation));
        return std::string(i_translation);
    }
    return engine::text::FormatArgs(i_translation, args);
}
} // namespace Brisko::Services::Localisation::TextTranslation
