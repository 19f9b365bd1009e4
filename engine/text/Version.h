#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace engine::text
{
// A dotted version "major.minor[.build[.revision]]" with the platform's
// rules: two to four non-negative components; a missing build or
// revision is -1 and sorts before 0 ("1.2" < "1.2.0").
class Version
{
public:
    Version() = default;
    Version(int i_iMajor, int i_iMinor, int i_iBuild = -1, int i_iRevision = -1)
        : m_iMajor(i_iMajor), m_iMinor(i_iMinor), m_iBuild(i_iBuild), m_iRevision(i_iRevision)
    {
    }

    // Trimmed text; nullopt for fewer than two or more than four
    // components, or any component that is not a non-negative int.
    static std::optional<Version> Parse(std::string_view i_text);

    int Major() const { return m_iMajor; }
    int Minor() const { return m_iMinor; }
    int Build() const { return m_iBuild; }
    int Revision() const { return m_iRevision; }

    // The components that are set, joined by ".".
    std::string ToString() const;

    auto operator<=>(const Version&) const = default;

private:
    int m_iMajor = 0;
    int m_iMinor = 0;
    int m_iBuild = -1;
    int m_iRevision = -1;
};
} // namespace engine::text
