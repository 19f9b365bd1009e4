#pragma once

#include <string>
#include <string_view>

namespace engine::text
{
// The text in capitals: Latin (ASCII, Latin-1, Latin Extended-A), Greek and Cyrillic letters map to their
// upper-case forms; every other code point, and any malformed byte, stays as it is.
std::string ToUpperInvariant(std::string_view i_text);
} // namespace engine::text
