/*
 * Builds each single 64-bit key from two 32-bit halves through Join on every call, while the
 * multipliers are one constant table handed out by reference. Nothing here keeps mutable state, so
 * the calls can come in any order.
 */
#include "core/storage/ScramblingKeys.h"

namespace Brisko::Toolbox::Serialization
{

namespace
{
// Keys are kept as two 32-bit halves and joined at run time.
std::int64_t Join(std::uint32_t i_high, std::uint32_t i_low)
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // The low half is unsigned and cannot spread a sign into the upper bits: halves 1 and 2 give
    // 0x100000002.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(i_high) << 32) | i_low);
}
} // namespace

std::uint64_t ScramblingKeys::HashObfuscatorMagic()
{
    return static_cast<std::uint64_t>(Join(0x5A17C0DEu, 0x3B9F4E21u));
}

const std::array<std::uint64_t, 21>& ScramblingKeys::HashObfuscatorMultipliers()
{
    // Static storage keeps the returned reference valid after the call.
    static constexpr std::array<std::uint64_t, 21> kMultipliers = {
        0xC807C636CEC62291ULL, 0xCDE3F699A599BAE3ULL, 0xDA9D5875DA96FAC1ULL, 0x8BC2D1E38AF1F707ULL,
        0xF9A7F252BAF3C237ULL, 0x9FFA8D8C652B2813ULL, 0xFE2033FB0C2EE727ULL, 0xBE49200E6F71D763ULL,
        0xCA4F10BC6C078F0BULL, 0x8283E3E3F038FBBDULL, 0xC87263855009476FULL, 0xAFEE5F8F7FA87695ULL,
        0x85DF21C20F1F5FD5ULL, 0xF1322FCADBA5D663ULL, 0xDBF525D00B2F7389ULL, 0x96008068CA700091ULL,
        0xAA58FADC654670B9ULL, 0xC8A6DD615A45C2EFULL, 0xD94147025CC949A5ULL, 0xF72CB2E89630CE9FULL,
        0xE68D1AF36D26BAC3ULL,
    };
    return kMultipliers;
}

std::int64_t ScramblingKeys::BasicObfuscatorKey()
{
    return Join(0x3C91E4A7u, 0x5D02B86Fu);
}

std::int64_t ScramblingKeys::AdvertSaveKey()
{
    return Join(0x7E2D19B4u, 0xC6A0F358u);
}

std::int64_t ScramblingKeys::AppSaveMasterKey()
{
    return Join(0x1F6B8D2Eu, 0x94C37A05u);
}

std::int64_t ScramblingKeys::TextSaverKey()
{
    return Join(0x62A4F0C8u, 0x1D9E375Bu);
}

std::int64_t ScramblingKeys::GameSaveKey()
{
    return Join(0x4B1D9C27u, 0xE58A03F6u);
}

} // namespace Brisko::Toolbox::Serialization
