/*
 * Supplies the table of names and values for each advert enumeration. The overloads are chosen by
 * the enum type of the argument, which is how the AdID constructor template finds the right table
 * for whatever enum it is given. An enumerator left out of its table would give an AdID without a
 * name.
 */
#include "ads/service/AdTypes.h"

namespace Brisko::Services::Ads::AdsModelLayer
{
// The parameter is unnamed because only its type matters.
const engine::text::EnumTable<EAdType>& GetEnumTable(EAdType)
{
    // A function-local static is built once, on first use, so the returned reference stays valid
    // for later callers.
    static const engine::text::EnumTable<EAdType> s_table{
        {"Invalid", EAdType::Invalid}, {"Banner", EAdType::Banner},       {"Interstitial", EAdType::Interstitial},
        {"Reward", EAdType::Reward},   {"Offerwall", EAdType::Offerwall}, {"Noof", EAdType::Noof},
    };
    return s_table;
}

const engine::text::EnumTable<EBannerPosition>& GetEnumTable(EBannerPosition)
{
    static const engine::text::EnumTable<EBannerPosition> s_table{
        {"Top", EBannerPosition::Top},
        {"Bottom", EBannerPosition::Bottom},
        {"TopLeft", EBannerPosition::TopLeft},
        {"TopRight", EBannerPosition::TopRight},
        {"BottomLeft", EBannerPosition::BottomLeft},
        {"BottomRight", EBannerPosition::BottomRight},
        {"Center", EBannerPosition::Center},
    };
    return s_table;
}

const engine::text::EnumTable<EAdResultOutcome>& GetEnumTable(EAdResultOutcome)
{
    static const engine::text::EnumTable<EAdResultOutcome> s_table{
        {"Finished", EAdResultOutcome::Finished},
        {"Skipped", EAdResultOutcome::Skipped},
        {"Failed", EAdResultOutcome::Failed},
    };
    return s_table;
}

const engine::text::EnumTable<EAdRevealMethod>& GetEnumTable(EAdRevealMethod)
{
    static const engine::text::EnumTable<EAdRevealMethod> s_table{
        {"Invalid", EAdRevealMethod::Invalid},
        {"ButtonWidget", EAdRevealMethod::ButtonWidget},
        {"Popup", EAdRevealMethod::Popup},
        {"Noof", EAdRevealMethod::Noof},
    };
    return s_table;
}

const engine::text::EnumTable<EReservedAdIDs>& GetEnumTable(EReservedAdIDs)
{
    // AdID's default value comes from here: number -9001 with the name "Invalid", which is unequal
    // to an AdID made from EAdType::Invalid, numbered -1.
    static const engine::text::EnumTable<EReservedAdIDs> s_table{{"Invalid", EReservedAdIDs::Invalid}};
    return s_table;
}
} // namespace Brisko::Services::Ads::AdsModelLayer
