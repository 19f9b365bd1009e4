/*
 * Wraps a language name in a value type, so that ids can be compared, hashed and used as map keys.
 * "Invalid" stands for no language: a default-constructed id holds it, and the builder turns blank
 * keys into it.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Brisko::Services::Localisation
{
// One format argument of a translated term.
using TranslationFmtArg = std::variant<std::int64_t, double, std::string>;
using TranslationFmtArgs = std::vector<TranslationFmtArg>;

// A language id: one string compared by value (ordinal).
class LocalisationLangID
{
public:
    LocalisationLangID() = default;
    // Keeps the string exactly as given; the blank check belongs to
    // LocalisationLangIDBuilder::New, so unchecked input should go through there.
    explicit LocalisationLangID(std::string i_id) : m_ID(std::move(i_id)) {}

    [[nodiscard]] const std::string& GetIDValue() const { return m_ID; }
    [[nodiscard]] bool EqualsString(std::string_view i_id) const { return m_ID == i_id; }
    [[nodiscard]] bool NotEqualsString(std::string_view i_id) const { return m_ID != i_id; }
    bool operator==(const LocalisationLangID&) const = default;

private:
    // Equals INVALID() until an id is assigned, so a fresh id already fails the checks against
    // kInvalidLangID.
    std::string m_ID = "Invalid";
};

class LocalisationLangIDBuilder
{
public:
    // "Invalid" for an empty or white-space key.
    static LocalisationLangID New(std::string_view i_key);
};

struct LocalisationLangIDTypes
{
    static LocalisationLangID INVALID() { return LocalisationLangID("Invalid"); }
    static LocalisationLangID ARABIC() { return LocalisationLangID("Arabic"); }
    static LocalisationLangID ENGLISH() { return LocalisationLangID("English"); }
};

inline constexpr std::string_view kInvalidLangID = "Invalid";
inline constexpr std::string_view kStringIdsLangID = "StringIds";
} // namespace Brisko::Services::Localisation

template <>
struct std::hash<Brisko::Services::Localisation::LocalisationLangID>
{
    // Hashes the same string that operator== compares, so equal ids share a hash, as unordered
    // containers require.
    std::size_t operator()(const Brisko::Services::Localisation::LocalisationLangID& i_id) const noexcept
    {
        return std::hash<std::string>{}(i_id.GetIDValue());
    }
};
