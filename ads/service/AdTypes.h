#pragma once

#include "engine/text/EnumTable.h"

#include <optional>
#include <string>
#include <type_traits>

namespace Brisko::Services::Ads::AdsModelLayer
{
enum class EAdType : int
{
    Invalid = -1,
    Banner = 0,
    Interstitial = 1,
    Reward = 2,
    Offerwall = 3,
    Noof = 4,
};
const engine::text::EnumTable<EAdType>& GetEnumTable(EAdType);

enum class EBannerPosition : int
{
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
};
const engine::text::EnumTable<EBannerPosition>& GetEnumTable(EBannerPosition);

enum class EAdResultOutcome : int
{
    Finished = 0,
    Skipped = 1,
    Failed = 2,
};
const engine::text::EnumTable<EAdResultOutcome>& GetEnumTable(EAdResultOutcome);

enum class EAdRevealMethod : int
{
    Invalid = -1,
    ButtonWidget = 0,
    Popup = 1,
    Noof = 2,
};
const engine::text::EnumTable<EAdRevealMethod>& GetEnumTable(EAdRevealMethod);

enum class EReservedAdIDs : int
{
    Invalid = -9001,
};
const engine::text::EnumTable<EReservedAdIDs>& GetEnumTable(EReservedAdIDs);

// An advert id of any named enumeration: its number and, when the value has an enumerator, its
// declared name (the text the configuration and the save records are keyed by). Built implicitly
// from any enum that publishes an engine::text::EnumTable.
class AdID
{
public:
    AdID() : AdID(EReservedAdIDs::Invalid) {}

    template <typename E>
    requires std::is_enum_v<E> && requires(E i_e) { GetEnumTable(i_e); }
    AdID(E i_value) // NOLINT(google-explicit-constructor): ids are passed as their enumerators
        : m_iValue(static_cast<long long>(i_value))
    {
        const auto& table = GetEnumTable(i_value);
        if (table.IsDefined(i_value))
        {
            m_name = table.ToString(i_value);
        }
    }

    [[nodiscard]] long long GetValue() const { return m_iValue; }
    // The enumerator's name; nothing for a value the enumeration does not name.
    [[nodiscard]] const std::optional<std::string>& GetName() const { return m_name; }
    [[nodiscard]] bool IsReservedInvalid() const { return m_iValue == static_cast<long long>(EReservedAdIDs::Invalid); }

    friend bool operator==(const AdID& i_a, const AdID& i_b)
    {
        return i_a.m_iValue == i_b.m_iValue && i_a.m_name == i_b.m_name;
    }

private:
    long long m_iValue;
    std::optional<std::string> m_name;
};
} // namespace Brisko::Services::Ads::AdsModelLayer
