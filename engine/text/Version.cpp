/*
 * Reads dotted versions into four ints and writes them back, with -1 marking a component that is
 * not set.
 */
#include "engine/text/Version.h"

#include "engine/text/Invariant.h"

#include <vector>

namespace engine::text
{
std::optional<Version> Version::Parse(std::string_view i_text)
{
    const std::string_view text = TrimWhiteSpace(i_text);
    std::vector<int> parts;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t dot = text.find('.', start);
        const std::string_view part =
            text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // ParseInt alone would accept a sign or surrounding spaces, so "1.+2" and "1. 2" are
        // refused here. The empty test catches "1..2" and a trailing dot.
        if (part.empty() || part.front() == '+' || part.front() == '-' || TrimWhiteSpace(part).size() != part.size())
        {
            return std::nullopt;
        }
        const std::optional<int> value = ParseInt(part);
        // Four stored parts mean this one is the fifth.
        if (!value || *value < 0 || parts.size() == 4)
        {
            return std::nullopt;
        }
        parts.push_back(*value);
        if (dot == std::string_view::npos)
        {
            break;
        }
        start = dot + 1;
    }
    if (parts.size() < 2)
    {
        return std::nullopt;
    }
    // "1.2" becomes 1, 2, -1, -1.
    parts.resize(4, -1);
    return Version(parts[0], parts[1], parts[2], parts[3]);
}

std::string Version::ToString() const
{
    std::string text = std::to_string(m_iMajor) + "." + std::to_string(m_iMinor);
    if (m_iBuild >= 0)
    {
        text += "." + std::to_string(m_iBuild);
        // Nested so that a revision without a build is not printed in the build's place.
        if (m_iRevision >= 0)
        {
            text += "." + std::to_string(m_iRevision);
        }
    }
    return text;
}
} // namespace engine::text
