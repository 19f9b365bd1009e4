#pragma once

#include <string>
#include <string_view>

namespace Brisko::Toolbox::Utils
{
class HashUtils
{
public:
    // MD5 of the text's UTF-8 bytes as 32 upper-case hexadecimal digits ("" if the digest
    // is unavailable).
    [[nodiscard]] static std::string HashString_MD5(std::string_view i_text);
};
} // namespace Brisko::Toolbox::Utils
