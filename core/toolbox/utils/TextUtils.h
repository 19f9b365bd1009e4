#pragma once

#include <string_view>

namespace Brisko::Toolbox::Utils
{
// True for empty text or UTF-8 text of Unicode white space only (the ASCII spaces and controls tab to
// carriage return, next line, no-break space, the ideographic space and the other Zs, Zl and Zp
// characters). Bytes that are not valid UTF-8 count as text.
bool IsNullOrWhiteSpace(std::string_view i_text);

inline bool IsNullOrWhiteSpace(const char* i_text)
{
    return i_text == nullptr || IsNullOrWhiteSpace(std::string_view(i_text));
}
} // namespace Brisko::Toolbox::Utils
