#pragma once

#include <string>
#include <string_view>

namespace Brisko::Services::RemoteConfig
{
// Remote texts for a log line: backslashes and control characters escaped (\n, \r, \t, \xNN), so that
// a value cannot forge or break log lines; longer texts are cut at i_maxChars with "...".
std::string RemoteTextForLog(std::string_view i_text, std::size_t i_maxChars = 512);
} // namespace Brisko::Services::RemoteConfig
