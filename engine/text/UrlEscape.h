#pragma once

#include <string>
#include <string_view>

namespace engine::text
{
// The form escape of URL text: letters, digits and "-_.*" stay, a space
// becomes "+", every other byte becomes "%XX" (upper-case hex, UTF-8 bytes
// as they are).
std::string EscapeUrlForm(std::string_view i_text);
} // namespace engine::text
