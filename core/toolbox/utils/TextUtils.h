#pragma once

#include <algorithm>
#include <cctype>
#include <string_view>

namespace Brisko::Toolbox::Utils
{
// True for empty text or text of white space only.
inline bool IsNullOrWhiteSpace(std::string_view i_text)
{
    return std::all_of(i_text.begin(), i_text.end(),
                       [](char i_c) { return std::isspace(static_cast<unsigned char>(i_c)) != 0; });
}

inline bool IsNullOrWhiteSpace(const char* i_text)
{
    return i_text == nullptr || IsNullOrWhiteSpace(std::string_view(i_text));
}
} // namespace Brisko::Toolbox::Utils
