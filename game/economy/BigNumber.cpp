#include "game/economy/BigNumber.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr std::string_view kNames[BigNumber::kGroupCount] = {
    "U",   "K",   "M",   "B",   "T",   "AA",  "BB",  "CC",  "DD",  "EE",  "FF",  "GG",  "HH",    "II",  "JJ",
    "KK",  "LL",  "MM",  "NN",  "OO",  "PP",  "QQ",  "RR",  "SS",  "TT",  "UU",  "VV",  "WW",    "XX",  "YY",
    "ZZ",  "AAA", "BBB", "CCC", "DDD", "EEE", "FFF", "GGG", "HHH", "III", "JJJ", "KKK", "LLL",   "MMM", "NNN",
    "OOO", "PPP", "QQQ", "RRR", "SSS", "TTT", "UUU", "VVV", "WWW", "XXX", "YYY", "ZZZ", "Limit",
};

constexpr int kTop = BigNumber::kGroupCount - 1;

// The names in whole eight-byte entries, for copies of a fixed size.
constexpr auto kPaddedNames = []
{
    std::array<std::array<char, 8>, BigNumber::kGroupCount> names{};
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        std::copy(kNames[i].begin(), kNames[i].end(), names[i].begin());
    }
    return names;
}();

// Writes a non-negative integer in decimal; returns the end. Groups are below 1000, but a group 0
// just under it rounds up to 1000.
char* WriteDigits(char* o_text, std::int64_t i_value)
{
    if (i_value >= 1000)
    {
        o_text = WriteDigits(o_text, i_value / 1000);
        const auto rest = static_cast<std::int32_t>(i_value % 1000);
        *o_text++ = static_cast<char>('0' + rest / 100);
        *o_text++ = static_cast<char>('0' + rest / 10 % 10);
        *o_text++ = static_cast<char>('0' + rest % 10);
        return o_text;
    }
    const auto value = static_cast<std::int32_t>(i_value);
    if (value >= 100)
    {
        *o_text++ = static_cast<char>('0' + value / 100);
    }
    if (value >= 10)
    {
        *o_text++ = static_cast<char>('0' + value / 10 % 10);
    }
    *o_text++ = static_cast<char>('0' + value % 10);
    return o_text;
}

void AppendThreeDigits(std::string& io_text, std::int32_t i_value)
{
    io_text.push_back(static_cast<char>('0' + i_value / 100));
    io_text.push_back(static_cast<char>('0' + i_value / 10 % 10));
    io_text.push_back(static_cast<char>('0' + i_value % 10));
}

// The value times 10^i_decimals, rounded half away from zero the way the platform's number
// formatting rounds a float: on its 7 significant decimal digits.
std::int64_t RoundFloatScaled(float i_value, int i_decimals)
{
    if (i_value == std::floor(i_value))
    {
        auto whole = static_cast<std::int64_t>(i_value);
        for (int i = 0; i < i_decimals; ++i)
        {
            whole *= 10;
        }
        return whole;
    }
    if (i_value >= 0.0f && i_value < 1000.0f && i_decimals <= 1)
    {
        // Seven significant digits of a value below 1000 are within 0.5 x 10^-4 of it, so away from
        // the half-way point the rounded digits round as the value itself does. The value times 10
        // is exact in a double.
        const double scaled = static_cast<double>(i_value) * (i_decimals == 0 ? 1.0 : 10.0);
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        if (std::fabs(fraction - 0.5) > 0.01)
        {
            return static_cast<std::int64_t>(whole) + (fraction > 0.5 ? 1 : 0);
        }
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(i_value));
    // "d.dddddde±XX": seven digits and a decimal exponent.
    std::int64_t digits = 0;
    const char* cursor = buffer;
    for (; *cursor != 'e'; ++cursor)
    {
        if (*cursor >= '0' && *cursor <= '9')
        {
            digits = digits * 10 + (*cursor - '0');
        }
    }
    const int exponent = std::atoi(cursor + 1);
    int shift = exponent - 6 + i_decimals;
    if (shift >= 0)
    {
        for (; shift > 0; --shift)
        {
            digits *= 10;
        }
        return digits;
    }
    if (shift < -18)
    {
        return 0;
    }
    std::int64_t divisor = 1;
    for (; shift < 0; ++shift)
    {
        divisor *= 10;
    }
    std::int64_t quotient = digits / divisor;
    if (2 * (digits % divisor) >= divisor)
    {
        ++quotient;
    }
    return quotient;
}
} // namespace

namespace
{
constexpr std::uint64_t kPowers[] = {1, 1'000, 1'000'000, 1'000'000'000, 1'000'000'000'000, 1'000'000'000'000'000};

// The limb and the place in it of each group from 1 up (index 0 is group 1).
constexpr auto kLimbOfWhole = []
{
    std::array<std::uint8_t, BigNumber::kGroupCount> limbs{};
    for (std::size_t i = 0; i < limbs.size(); ++i)
    {
        limbs[i] = static_cast<std::uint8_t>(i / 6);
    }
    return limbs;
}();
constexpr auto kPlaceOfWhole = []
{
    std::array<std::uint8_t, BigNumber::kGroupCount> places{};
    for (std::size_t i = 0; i < places.size(); ++i)
    {
        places[i] = static_cast<std::uint8_t>(i % 6);
    }
    return places;
}();

// The place value in its limb of each group from 1 up (index 0 is group 1).
constexpr auto kPlaceValueOfWhole = []
{
    std::array<std::uint64_t, BigNumber::kGroupCount> values{};
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        values[i] = kPowers[i % 6];
    }
    return values;
}();

__extension__ using UInt128 = unsigned __int128;

// For amounts of 1 to 10 groups, by their count: the place value of the group above the top one in
// the first two limbs read as one number (limb 1 high). A factor below 16 on up to five groups
// reaches no further than group 6, so limb 1 stays zero there.
struct NarrowPlaceValues
{
    std::array<std::uint64_t, 11> m_low{};
    std::array<std::uint64_t, 11> m_high{};
};
constexpr auto kNarrowPlaceValue = []
{
    NarrowPlaceValues values;
    for (std::size_t count = 1; count < values.m_low.size(); ++count)
    {
        (count - 1 < 6 ? values.m_low : values.m_high)[count] = kPlaceValueOfWhole[count - 1];
    }
    return values;
}();

// Group 0 of a spill whose group 0 has a fraction, as a double less the whole thousands of
// i_unitValue: i_unitValue (the remainder from the limbs in thousandths and the whole part times
// the numerator, below 2^45) over 2^i_shift, plus the fraction times the factor. The result may
// reach 1000 once more where the fractions pass the next thousand.
[[gnu::noinline]] double FractionalUnits(float i_units, std::int64_t i_unitValue, int i_shift, float i_mul,
                                         std::uint64_t i_thousands)
{
    const double unitFraction = static_cast<double>(i_units) - std::trunc(static_cast<double>(i_units));
    const double scale = std::bit_cast<double>(static_cast<std::uint64_t>(1023 - i_shift) << 52);
    // unitValue is below 2^45, so its double divided by 2^shift is exact. Taking whole thousands
    // off a double below 2^52 is exact, so this leaves the same group 0 as one subtraction would.
    const double unit = static_cast<double>(i_unitValue) * scale + unitFraction * static_cast<double>(i_mul);
    return unit - static_cast<double>(i_thousands) * 1000.0;
}

// The six groups of a limb, lowest first.
void SplitLimb(std::uint64_t i_limb, std::int32_t* o_groups)
{
    const auto low = static_cast<std::uint32_t>(i_limb % 1'000'000'000u);
    const auto high = static_cast<std::uint32_t>(i_limb / 1'000'000'000u);
    o_groups[0] = static_cast<std::int32_t>(low % 1000u);
    o_groups[1] = static_cast<std::int32_t>(low / 1000u % 1000u);
    o_groups[2] = static_cast<std::int32_t>(low / 1'000'000u);
    o_groups[3] = static_cast<std::int32_t>(high % 1000u);
    o_groups[4] = static_cast<std::int32_t>(high / 1000u % 1000u);
    o_groups[5] = static_cast<std::int32_t>(high / 1'000'000u);
}

// Multiples of 10^18 up to 16 x 10^18, and for each value of the top eleven bits of a share
// (below 17 x 10^18) the quotient by 10^18 of the lowest share with those bits: eleven bits span
// less than 10^18, so the share's own quotient is that one or the next. One table, so that one
// address reaches both.
constexpr int kQuotientBits = 11;
struct ShareSplitTable
{
    std::array<std::uint64_t, 17> m_multiples{};
    std::array<std::uint8_t, std::size_t{1} << kQuotientBits> m_quotients{};
};
constexpr auto kShareSplit = []
{
    ShareSplitTable table;
    for (std::size_t i = 0; i < table.m_multiples.size(); ++i)
    {
        table.m_multiples[i] = i * 1'000'000'000'000'000'000u;
    }
    for (std::size_t i = 0; i < table.m_quotients.size(); ++i)
    {
        table.m_quotients[i] = static_cast<std::uint8_t>(
            std::min<std::uint64_t>((i << (64 - kQuotientBits)) / 1'000'000'000'000'000'000u, 16));
    }
    return table;
}();

// A share below 17 x 10^18 less its quotient by 10^18 (returned) found from its top eleven bits;
// what is left (o_left) is below 10^18 + 2^53, so it may need one more 10^18 taken off, which the
// caller's carry does.
std::uint64_t SplitShare(std::uint64_t i_share, std::uint64_t& o_left)
{
    const std::uint64_t quotient = kShareSplit.m_quotients[i_share >> (64 - kQuotientBits)];
    o_left = i_share - kShareSplit.m_multiples[quotient];
    return quotient;
}

// The amount with one float per group: the working form of the paths that spill and carry group by
// group (factors the limb multiply does not take, and stored groups).
struct GroupFloats
{
    std::array<float, BigNumber::kGroupCount> m_groups{};
    int m_iCount = 0;

    // Factors the int64 spill takes (numerator / 2^shift with a numerator below 2^40); false,
    // changing nothing, for the others.
    bool MultiplyModerate(float i_mul);
    // The same spill in double, with carries in double, for factors whose products pass int64.
    void MultiplyLarge(float i_mul);
    // Carries a group 0 of 1000 or more (every group below 2000) upward.
    void NormaliseSmall();
    void SetToLimit()
    {
        m_groups.fill(999.0f);
        m_iCount = BigNumber::kGroupCount;
    }
};

bool GroupFloats::MultiplyModerate(float i_mul)
{
    // The amount times the numerator, divided by 2^shift from the top group down, is exact in int64:
    // each remainder moves down a group as remainder x 1000, so every group above 0 ends up a whole
    // number and all fractions reach group 0 without loss.
    const auto bits = std::bit_cast<std::uint32_t>(i_mul);
    const auto biased = static_cast<int>((bits >> 23) & 0xFFu);
    if (biased == 0 || biased == 0xFF)
    {
        return false;
    }
    auto numerator = static_cast<std::int64_t>((bits & 0x7FFFFFu) | 0x800000u);
    int shift = 150 - biased;
    if (shift < 0)
    {
        if (shift < -16)
        {
            return false;
        }
        numerator <<= -shift;
        shift = 0;
    }
    if (shift > 40)
    {
        return false;
    }
    const std::int64_t mask = (std::int64_t{1} << shift) - 1;

    std::array<std::int64_t, BigNumber::kGroupCount> whole;
    std::int64_t remainder = 0;
    for (int k = m_iCount - 1; k >= 1; --k)
    {
        const std::int64_t value = remainder * 1000 + static_cast<std::int64_t>(m_groups[k]) * numerator;
        whole[k] = value >> shift;
        remainder = value & mask;
    }
    const auto unitWhole = static_cast<std::int64_t>(m_groups[0]);
    const double unitFraction = static_cast<double>(m_groups[0]) - static_cast<double>(unitWhole);
    const std::int64_t unitValue = remainder * 1000 + unitWhole * numerator;
    const double scale = std::bit_cast<double>(static_cast<std::uint64_t>(1023 - shift) << 52);
    double unit = static_cast<double>(unitValue >> shift) + static_cast<double>(unitValue & mask) * scale +
                  unitFraction * static_cast<double>(i_mul);

    std::int64_t carry = 0;
    if (unit >= 1000.0)
    {
        carry = static_cast<std::int64_t>(unit / 1000.0);
        unit -= static_cast<double>(carry) * 1000.0;
        if (unit < 0.0)
        {
            unit += 1000.0;
            --carry;
        }
    }
    m_groups[0] = static_cast<float>(unit);
    int count = m_iCount;
    for (int k = 1; k < count || carry != 0; ++k)
    {
        if (k == BigNumber::kGroupCount)
        {
            SetToLimit();
            return true;
        }
        const std::int64_t value = (k < count ? whole[k] : 0) + carry;
        carry = value / 1000;
        m_groups[k] = static_cast<float>(value - carry * 1000);
        count = std::max(count, k + 1);
    }
    m_iCount = count;
    return true;
}

void GroupFloats::MultiplyLarge(float i_mul)
{
    std::array<double, BigNumber::kGroupCount> work;
    const double mul = i_mul;
    double spill = 0.0;
    for (int k = m_iCount - 1; k >= 1; --k)
    {
        const double value = static_cast<double>(m_groups[k]) * mul + spill;
        const double integer = std::floor(value);
        work[k] = integer;
        spill = (value - integer) * 1000.0;
    }
    work[0] = static_cast<double>(m_groups[0]) * mul + spill;

    int count = m_iCount;
    for (int k = 0; k < count; ++k)
    {
        if (work[k] >= 1000.0)
        {
            if (k == kTop)
            {
                SetToLimit();
                return;
            }
            // fmod is exact, so the group stays in range even where the carry is rounded.
            const double carry = std::floor(work[k] / 1000.0);
            work[k] = std::fmod(work[k], 1000.0);
            if (k + 1 == count)
            {
                work[count++] = 0.0;
            }
            work[k + 1] += carry;
        }
    }
    m_iCount = count;
    for (int k = 0; k < count; ++k)
    {
        m_groups[k] = static_cast<float>(work[k]);
    }
}

void GroupFloats::NormaliseSmall()
{
    for (int i = 0; i < m_iCount && m_groups[i] >= 1000.0f; ++i)
    {
        if (i == kTop)
        {
            SetToLimit();
            return;
        }
        m_groups[i] -= 1000.0f;
        if (i + 1 == m_iCount)
        {
            m_groups[m_iCount++] = 0.0f;
        }
        m_groups[i + 1] += 1.0f;
    }
}

// x / 1000^k for x below 2^60 and k from 0 to 4, as a multiply by a reciprocal:
// magic = floor(2^shift / 1000^k) + 1 with shift = 64 + floor(log2 1000^k) keeps x times the
// reciprocal's error below 2^shift, so the quotient is exact (k = 0 multiplies by 2^63).
struct GroupDivisor
{
    std::uint64_t m_magic = 0;
    int m_shift = 0;
};
constexpr auto kGroupDivisors = []
{
    std::array<GroupDivisor, 5> divisors{};
    divisors[0] = {std::uint64_t{1} << 63, 63};
    for (std::size_t k = 1; k < divisors.size(); ++k)
    {
        const int shift = 64 + static_cast<int>(std::bit_width(kPowers[k])) - 1;
        divisors[k] = {static_cast<std::uint64_t>((UInt128{1} << shift) / kPowers[k] + 1), shift};
    }
    return divisors;
}();

std::uint64_t DivideByGroups(std::uint64_t i_value, std::size_t i_groups)
{
    const GroupDivisor& divisor = kGroupDivisors[i_groups];
    return static_cast<std::uint64_t>((static_cast<UInt128>(i_value) * divisor.m_magic) >> divisor.m_shift);
}

// The digits of 0 to 999: the number's own, left-aligned (m_count of them), and three with leading
// zeros.
struct ThreeDigits
{
    std::array<char, 4> m_leading{};
    std::array<char, 3> m_padded{};
    std::uint8_t m_count = 0;
};
constexpr auto kThreeDigits = []
{
    std::array<ThreeDigits, 1000> table{};
    for (std::size_t value = 0; value < table.size(); ++value)
    {
        ThreeDigits& digits = table[value];
        digits.m_padded = {static_cast<char>('0' + value / 100), static_cast<char>('0' + value / 10 % 10),
                           static_cast<char>('0' + value % 10)};
        digits.m_count = static_cast<std::uint8_t>(value >= 100 ? 3 : value >= 10 ? 2 : 1);
        std::copy(digits.m_padded.end() - digits.m_count, digits.m_padded.end(), digits.m_leading.begin());
    }
    return table;
}();

// Display texts fit std::string's inline buffer, so they are copied in one move of that size and
// then cut to their length.
constexpr std::size_t kShortTextCapacity = 15;
[[gnu::always_inline]] inline std::string ShortText(const char* i_text, std::size_t i_length)
{
    std::string text(i_text, kShortTextCapacity);
    text.resize(std::min(i_length, kShortTextCapacity));
    return text;
}

// The display text of an amount below 1000: a whole number, or one rounded decimal digit ("0.#").
std::string FormatUnits(float i_units)
{
    if (i_units == 0.0f)
    {
        return "0";
    }
    const std::int64_t tenths = RoundFloatScaled(i_units, 1);
    const std::int64_t whole = tenths / 10;
    const auto tenth = static_cast<char>('0' + tenths % 10);
    char text[kShortTextCapacity + 1]{};
    char* end = text;
    if (whole < 1000) [[likely]]
    {
        const ThreeDigits& digits = kThreeDigits[static_cast<std::size_t>(whole)];
        std::memcpy(text, digits.m_leading.data(), 4);
        end += digits.m_count;
    }
    else
    {
        // Just under 1000 rounds up to it.
        end = WriteDigits(end, whole);
    }
    end[0] = '.';
    end[1] = tenth;
    end += tenth != '0' ? 2 : 0;
    return ShortText(text, static_cast<std::size_t>(end - text));
}

// The display text of a top group of 1 to 999 (i_top, from 1 up), from its value and the group
// below it: the value's digits, ".dd" from the two leading digits of the group below unless both
// are 0, and the suffix, each copied whole and the end moved by its length.
[[gnu::always_inline]] inline std::string FormatTopGroup(std::uint32_t i_value, std::uint32_t i_below,
                                                         std::size_t i_top)
{
    char text[kShortTextCapacity + 1]{};
    const ThreeDigits& digits = kThreeDigits[i_value];
    std::memcpy(text, digits.m_leading.data(), 4);
    char* end = text + digits.m_count;
    const ThreeDigits& decimals = kThreeDigits[i_below];
    end[0] = '.';
    end[1] = decimals.m_padded[0];
    end[2] = decimals.m_padded[1];
    end += i_below >= 10 ? 3 : 0;
    std::memcpy(end, kPaddedNames[i_top].data(), 8);
    end += kNames[i_top].size();
    return ShortText(text, static_cast<std::size_t>(end - text));
}

// The display text of an amount whose present top group (i_top) is 0: from the highest group that
// is not.
[[gnu::noinline]] std::string FormatBelowZeroTop(const BigNumber& i_number, int i_top)
{
    int top = i_top - 1;
    for (; top >= 1 && i_number.Group(top) == 0.0f; --top)
    {
    }
    if (top < 1)
    {
        return FormatUnits(i_number.Group(0));
    }
    return FormatTopGroup(static_cast<std::uint32_t>(i_number.Group(top)),
                          static_cast<std::uint32_t>(i_number.Group(top - 1)), static_cast<std::size_t>(top));
}
} // namespace

bool BigNumber::CreateFromString(std::string_view i_number)
{
    ResetNumber();
    std::size_t end = i_number.size();
    while (end > 0)
    {
        const std::size_t begin = end >= 3 ? end - 3 : 0;
        if (m_iCount == kGroupCount)
        {
            return false;
        }
        std::uint32_t chunk = 0;
        for (std::size_t i = begin; i < end; ++i)
        {
            const char c = i_number[i];
            if (c < '0' || c > '9')
            {
                return false;
            }
            chunk = chunk * 10 + static_cast<std::uint32_t>(c - '0');
        }
        if (m_iCount == 0)
        {
            m_fUnits = static_cast<float>(chunk);
        }
        else
        {
            const int whole = m_iCount - 1;
            m_limbs[static_cast<std::size_t>(whole / kLimbGroups)] += chunk * kPowers[whole % kLimbGroups];
        }
        ++m_iCount;
        end = begin;
    }
    return true;
}

void BigNumber::CreateFromNumber(const BigNumber& i_number)
{
    *this = i_number;
}

void BigNumber::ResetNumber()
{
    *this = BigNumber();
}

float BigNumber::Group(int i_index) const
{
    if (i_index <= 0 || i_index >= m_iCount)
    {
        return i_index == 0 ? m_fUnits : 0.0f;
    }
    const int whole = i_index - 1;
    return static_cast<float>(m_limbs[static_cast<std::size_t>(whole / kLimbGroups)] / kPowers[whole % kLimbGroups] %
                              1000u);
}

[[gnu::always_inline]] inline void BigNumber::CountCarryPastTop()
{
    // Every group from the count up was zero, so the limb of group m_iCount reaches that group's
    // place value exactly when the group is no longer zero.
    const auto whole = static_cast<std::size_t>(m_iCount - 1);
    const bool carried = m_limbs[kLimbOfWhole[whole]] >= kPlaceValueOfWhole[whole];
    if (m_iCount == kGroupCount)
    {
        if (carried)
        {
            SetToLimit();
        }
        return;
    }
    m_iCount += carried ? 1 : 0;
}

void BigNumber::Add(const BigNumber& i_toAdd)
{
    // Both amounts are normalised, so group 0's sum stays below 1999 and carries at most one, and a
    // limb sum with its carry stays below 2 x 10^18.
    const int count = std::max(m_iCount, i_toAdd.m_iCount);
    const float units = m_fUnits + i_toAdd.m_fUnits;
    const bool unitsCarry = units >= 1000.0f;
    m_fUnits = unitsCarry ? units - 1000.0f : units;
    if (count == 0)
    {
        return;
    }
    m_iCount = count;
    // Limbs are added in pairs (the limbs past both amounts' are zero), and amounts of up to twelve
    // groups add the first pair whatever their count, with no branch on it.
    const int pairs = count <= kSmallLimbs * kLimbGroups ? 1 : (LimbsThrough(count) + 1) / 2;
    std::uint64_t carry = unitsCarry ? 1u : 0u;
    const auto addLimb = [this, &i_toAdd, &carry](std::size_t i_index)
    {
        const std::uint64_t sum = m_limbs[i_index] + i_toAdd.m_limbs[i_index] + carry;
        carry = sum >= kLimbBase ? 1u : 0u;
        m_limbs[i_index] = sum - (carry != 0 ? kLimbBase : 0u);
    };
    for (int j = 0; j < pairs; ++j)
    {
        addLimb(2 * static_cast<std::size_t>(j));
        addLimb(2 * static_cast<std::size_t>(j) + 1);
    }
    CountCarryPastTop();
}

void BigNumber::Substract(const BigNumber& i_toSub)
{
    // A group 0 difference lies in -1000..999, so one borrow of 1000 brings it back.
    const int count = std::max(m_iCount, i_toSub.m_iCount);
    const float difference = m_fUnits - i_toSub.m_fUnits;
    const bool unitsBorrow = difference < 0.0f;
    m_fUnits = unitsBorrow ? difference + 1000.0f : difference;
    if (count == 0)
    {
        return;
    }
    m_iCount = count;
    std::uint64_t borrow = unitsBorrow ? 1u : 0u;
    for (int j = 0; j < LimbsThrough(count); ++j)
    {
        const auto index = static_cast<std::size_t>(j);
        const std::uint64_t taken = i_toSub.m_limbs[index] + borrow;
        borrow = m_limbs[index] < taken ? 1u : 0u;
        m_limbs[index] = m_limbs[index] - taken + (borrow != 0 ? kLimbBase : 0u);
    }
    if (borrow != 0)
    {
        // A borrow out of the top: the amount went below zero.
        m_fUnits = 0.0f;
        m_limbs.fill(0);
    }
}

void BigNumber::Multiply(float i_mul)
{
    // The factor as numerator / 2^shift. Factors from 1/2 to below 16 on amounts of up to
    // kNarrowGroups groups (every play amount and game factor but the rare bonus below a half) take
    // their pass here, where it needs few registers: their numerator over 2^24 is the factor scaled
    // by that power of two, a whole number below 2^28, so the scaling and the conversion are exact
    // (the comparisons fail for NaN). The other amounts, with factors from 2^-11 to below 16 (the
    // numerator over 2^34, below 2^38, from the float's bits), go to the limb pass, and the rest out
    // of line. A negative factor's sign bit keeps it out of the limb range.
    if (static_cast<std::uint32_t>(m_iCount) - 1u < std::uint32_t{kNarrowGroups} && i_mul >= 0.5f && i_mul < 16.0f)
        [[likely]]
    {
        MultiplyNarrow(static_cast<std::uint64_t>(static_cast<std::int64_t>(i_mul * 16'777'216.0f)), i_mul);
        return;
    }
    const auto bits = std::bit_cast<std::uint32_t>(i_mul);
    const std::uint32_t biased = bits >> 23;
    if (biased - 116u <= 14u && m_iCount != 0)
    {
        MultiplyLimbs(std::uint64_t{(bits & 0x7FFFFFu) | 0x800000u} << (biased - 116u), i_mul);
        return;
    }
    MultiplyOther(i_mul);
}

void BigNumber::MultiplyOther(float i_mul)
{
    if (!(i_mul > 0.0f))
    {
        m_fUnits = 0.0f;
        m_limbs.fill(0);
        return;
    }
    if (m_iCount == 0)
    {
        return;
    }
    if (std::isinf(i_mul))
    {
        // Zero groups times infinity are not a number: any amount above zero goes to the limit.
        if (m_fUnits > 0.0f ||
            std::any_of(m_limbs.begin(), m_limbs.end(), [](std::uint64_t i_limb) { return i_limb != 0; }))
        {
            SetToLimit();
        }
        return;
    }
    MultiplyByGroups(i_mul);
}

void BigNumber::MultiplyByGroups(float i_mul)
{
    // Top-down, group by group: a group times a float is exact in a double, and so is a spilled
    // fraction times 1000 (both stay multiples of the factor's lowest bit), so every group above 0
    // ends up a whole number and the fractions reach group 0 without loss.
    GroupFloats work;
    work.m_iCount = m_iCount;
    ReadFloats(work.m_groups);
    if (!work.MultiplyModerate(i_mul))
    {
        work.MultiplyLarge(i_mul);
    }
    if (work.m_groups[0] >= 1000.0f)
    {
        work.NormaliseSmall();
    }
    WriteFloats(std::span<const float>(work.m_groups.data(), static_cast<std::size_t>(work.m_iCount)));
}

template <int t_iShift>
[[gnu::always_inline]] inline std::uint64_t BigNumber::SpillIntoUnits(std::uint64_t i_remainder,
                                                                      std::uint64_t i_numerator, float i_mul)
{
    const float units = m_fUnits;
    const auto unitWhole = static_cast<std::int64_t>(units);
    const std::uint64_t unitValue = i_remainder * 1000 + static_cast<std::uint64_t>(unitWhole) * i_numerator;
    // unitValue / 2^shift is below 17,000; the product below is its quotient by 1000 (as for any
    // value below 2^32) without a 32-bit truncation in between.
    std::uint64_t thousands = ((unitValue >> t_iShift) * 0x10624DD3u) >> 38;
    float product = 0.0f;
    if (static_cast<float>(unitWhole) == units)
    {
        // A whole group 0 adds no fraction: group 0 is what the thousands leave of unitValue, below
        // 2^44, over 2^shift. Rounding that to a float and scaling by the power of two gives the
        // float that FractionalUnits' exact double gives.
        const std::uint64_t leftover = unitValue - thousands * (std::uint64_t{1000} << t_iShift);
        product = static_cast<float>(static_cast<std::int64_t>(leftover)) *
                  std::bit_cast<float>(static_cast<std::uint32_t>(127 - t_iShift) << 23);
    }
    else
    {
        // The fractions (below 1 + 16) may pass the next thousand.
        double unit = FractionalUnits(units, static_cast<std::int64_t>(unitValue), t_iShift, i_mul, thousands);
        if (unit >= 1000.0)
        {
            unit -= 1000.0;
            ++thousands;
        }
        product = static_cast<float>(unit);
    }
    // A group 0 just under 1000 can round up to 1000 as a float.
    if (product >= 1000.0f)
    {
        product -= 1000.0f;
        ++thousands;
    }
    m_fUnits = product;
    return thousands;
}

void BigNumber::MultiplyLimbs(std::uint64_t i_numerator, float i_mul)
{
    // The amount's whole part times the factor, i_numerator / 2^34, as long division from the top
    // limb down over 2^64: the factor is whole + fraction / 2^64, and each limb passes what it
    // leaves (below 2^64) down to the limb below as remainder x 10^18. So a limb's share is the high
    // half of remainder x 10^18 + limb x fraction plus limb x whole, a whole number below
    // 17 x 10^18, and the low half is the remainder passed down: the chain from limb to limb is one
    // multiply and an add, with no shift. The remainder left below limb 0 is the amount's fraction,
    // a multiple of 2^30 as the factor has at most 34 fraction bits. Each share's quotient by 10^18
    // goes to the limb above, whose share is held back one step for it; the limbs cover group
    // m_iCount, the only group a factor below 16 can add, so the top limb's share has none.
    const std::uint64_t whole = i_numerator >> 34;
    const UInt128 fraction = (i_numerator & ((std::uint64_t{1} << 34) - 1)) << 30;
    // The top limb: the one of group m_iCount.
    std::size_t j = kLimbOfWhole[static_cast<std::size_t>(m_iCount) - 1];
    UInt128 value = fraction * m_limbs[j];
    std::uint64_t share = static_cast<std::uint64_t>(value >> 64) + m_limbs[j] * whole;
    while (j-- > 0)
    {
        const std::uint64_t limb = m_limbs[j];
        value = static_cast<UInt128>(static_cast<std::uint64_t>(value)) * kLimbBase + fraction * limb;
        std::uint64_t left = 0;
        StoreLimb(j + 1, share + SplitShare(static_cast<std::uint64_t>(value >> 64) + limb * whole, left));
        share = left;
    }
    StoreLimb(0, share + SpillIntoUnits<34>(static_cast<std::uint64_t>(value) >> 30, i_numerator, i_mul));
    CountCarryPastTop();
}

[[gnu::always_inline]] inline void BigNumber::StoreLimb(std::size_t i_limb, std::uint64_t i_value)
{
    if (i_value < kLimbBase) [[likely]]
    {
        m_limbs[i_limb] = i_value;
        return;
    }
    CarryIntoLimb(i_limb, i_value);
}

void BigNumber::CarryIntoLimb(std::size_t i_limb, std::uint64_t i_value)
{
    m_limbs[i_limb] = i_value - kLimbBase;
    for (std::size_t k = i_limb + 1; k < m_limbs.size() && ++m_limbs[k] == kLimbBase; ++k)
    {
        m_limbs[k] = 0;
    }
}

[[gnu::always_inline]] inline void BigNumber::MultiplyNarrow(std::uint64_t i_numerator, float i_mul)
{
    // MultiplyLimbs over 2^24 (the numerator below 2^28) with what a narrow amount allows: the
    // second limb is below 10^9, so its product and share fit in 64 bits and the share stays below
    // 16 x 10^9; only the first limb carries. The limbs are done first and group 0's thousands
    // added after, so that few values are live at once.
    constexpr int kShift = 24;
    constexpr std::uint64_t kMask = (std::uint64_t{1} << kShift) - 1;
    const std::uint64_t high = m_limbs[1] * i_numerator;
    const UInt128 value =
        static_cast<UInt128>(high & kMask) * kLimbBase + static_cast<UInt128>(m_limbs[0]) * i_numerator;
    // The share (below 17 x 10^18) from the halves in plain shifts.
    const auto share =
        (static_cast<std::uint64_t>(value >> 64) << (64 - kShift)) | (static_cast<std::uint64_t>(value) >> kShift);
    std::uint64_t first = 0;
    const std::uint64_t carry = SplitShare(share, first);
    // What is left of the share and the thousands (at most 18) stay below 2 x 10^18, so the first
    // limb wraps at most once, into the second.
    std::uint64_t limb0 = first + SpillIntoUnits<kShift>(static_cast<std::uint64_t>(value) & kMask, i_numerator, i_mul);
    std::uint64_t limb1 = (high >> kShift) + carry;
    if (limb0 >= kLimbBase)
    {
        limb0 -= kLimbBase;
        ++limb1;
    }
    m_limbs[0] = limb0;
    m_limbs[1] = limb1;
    // The group above the top one (as CountCarryPastTop reads it), on both limbs at once.
    const auto count = static_cast<std::size_t>(m_iCount);
    const UInt128 limbs = (static_cast<UInt128>(limb1) << 64) | limb0;
    const UInt128 place =
        (static_cast<UInt128>(kNarrowPlaceValue.m_high[count]) << 64) | kNarrowPlaceValue.m_low[count];
    m_iCount += limbs >= place ? 1 : 0;
}

void BigNumber::SetToLimit()
{
    m_fUnits = 999.0f;
    m_limbs.fill(kLimbBase - 1);
    m_limbs.back() = kPowers[3] - 1;
    m_iCount = kGroupCount;
}

void BigNumber::ReadFloats(std::span<float> o_groups) const
{
    WholeGroups groups;
    ReadWholeGroups(groups);
    for (int i = 1; i < m_iCount; ++i)
    {
        o_groups[static_cast<std::size_t>(i)] = static_cast<float>(groups[static_cast<std::size_t>(i)]);
    }
    if (m_iCount > 0)
    {
        o_groups[0] = m_fUnits;
    }
}

void BigNumber::WriteFloats(std::span<const float> i_groups)
{
    *this = BigNumber();
    m_iCount = static_cast<std::int32_t>(i_groups.size());
    if (i_groups.empty())
    {
        return;
    }
    m_fUnits = i_groups[0];
    for (int i = 1; i < m_iCount; ++i)
    {
        const int whole = i - 1;
        m_limbs[static_cast<std::size_t>(whole / kLimbGroups)] +=
            static_cast<std::uint64_t>(i_groups[static_cast<std::size_t>(i)]) * kPowers[whole % kLimbGroups];
    }
}

void BigNumber::ReadWholeGroups(WholeGroups& o_groups) const
{
    if (m_iCount == 0)
    {
        return;
    }
    for (int j = 0; j < LimbsThrough(m_iCount); ++j)
    {
        SplitLimb(m_limbs[static_cast<std::size_t>(j)], &o_groups[1 + static_cast<std::size_t>(j) * kLimbGroups]);
    }
}

bool BigNumber::SetGroups(std::span<const float> i_groups)
{
    bool clean = i_groups.size() <= static_cast<std::size_t>(kGroupCount);
    GroupFloats work;
    work.m_iCount = static_cast<int>(std::min(i_groups.size(), static_cast<std::size_t>(kGroupCount)));
    for (int i = 0; i < work.m_iCount; ++i)
    {
        const float value = i_groups[static_cast<std::size_t>(i)];
        if (!std::isfinite(value) || value < 0.0f)
        {
            clean = false;
        }
        else
        {
            work.m_groups[static_cast<std::size_t>(i)] = value;
        }
    }
    // Multiplying by one spills stray fractions down and carries groups of 1000 or more.
    if (work.m_iCount > 0)
    {
        work.MultiplyLarge(1.0f);
        work.NormaliseSmall();
    }
    WriteFloats(std::span<const float>(work.m_groups.data(), static_cast<std::size_t>(work.m_iCount)));
    return clean;
}

std::map<BigNumber::Multiplier, float> BigNumber::StoredForm() const
{
    std::array<float, kGroupCount> groups;
    ReadFloats(groups);
    std::map<Multiplier, float> number;
    for (int i = 0; i < m_iCount; ++i)
    {
        number.emplace_hint(number.end(), static_cast<Multiplier>(i), groups[static_cast<std::size_t>(i)]);
    }
    return number;
}

bool BigNumber::SetStoredForm(const std::map<Multiplier, float>& i_number)
{
    std::array<float, kGroupCount> groups{};
    std::size_t count = 0;
    bool clean = true;
    for (const auto& [index, value] : i_number)
    {
        const auto group = static_cast<std::int32_t>(index);
        if (group < 0 || group >= kGroupCount)
        {
            clean = false;
            continue;
        }
        groups[static_cast<std::size_t>(group)] = value;
        count = std::max(count, static_cast<std::size_t>(group) + 1);
    }
    clean = count == i_number.size() && clean;
    return SetGroups(std::span<const float>(groups.data(), count)) && clean;
}

int BigNumber::RoundedGroups(WholeGroups& o_groups) const
{
    if (m_iCount == 0)
    {
        return 0;
    }
    // The limbs cover group m_iCount, which is zero.
    ReadWholeGroups(o_groups);
    o_groups[0] = static_cast<std::int32_t>(RoundFloatScaled(m_fUnits, 0));
    for (int i = 0; i < m_iCount && o_groups[static_cast<std::size_t>(i)] >= 1000; ++i)
    {
        if (i == kTop)
        {
            // No group above the top one: keep group 0 truncated instead of rounded.
            ReadWholeGroups(o_groups);
            o_groups[0] = static_cast<std::int32_t>(m_fUnits);
            break;
        }
        o_groups[static_cast<std::size_t>(i)] -= 1000;
        ++o_groups[static_cast<std::size_t>(i) + 1];
    }
    for (int i = m_iCount; i >= 0; --i)
    {
        if (o_groups[static_cast<std::size_t>(i)] != 0)
        {
            return i + 1;
        }
    }
    // Only a fraction that rounds to zero: written as one group, as a non-zero float is.
    return m_fUnits != 0.0f ? 1 : 0;
}

std::string BigNumber::FormatToString() const
{
    WholeGroups groups;
    const int count = RoundedGroups(groups);
    std::string text;
    text.reserve(static_cast<std::size_t>(count) * 3);
    for (int i = count - 1; i >= 0; --i)
    {
        AppendThreeDigits(text, groups[static_cast<std::size_t>(i)]);
    }
    return text;
}

bool BigNumber::IsEqual(const BigNumber& i_other) const
{
    // Texts show the whole groups as they are unless group 0 rounds up to 1000 and carries, which
    // needs a group 0 of 999 or more; the same groups and group 0 write the same text.
    if (m_limbs != i_other.m_limbs)
    {
        if (m_fUnits < 999.0f && i_other.m_fUnits < 999.0f)
        {
            return false;
        }
    }
    else if (m_fUnits == i_other.m_fUnits)
    {
        return true;
    }
    // Every written group is exactly three digits, so equal texts mean equal written groups.
    WholeGroups mine;
    WholeGroups theirs;
    const int count = RoundedGroups(mine);
    if (count != i_other.RoundedGroups(theirs))
    {
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        if (mine[static_cast<std::size_t>(i)] != theirs[static_cast<std::size_t>(i)])
        {
            return false;
        }
    }
    return true;
}

std::string BigNumber::FormatToUI() const
{
    const int top = m_iCount - 1;
    if (top < 1)
    {
        return FormatUnits(m_fUnits);
    }
    // Groups at and above the count are zero, so the top group's limb over the place value of the
    // group below the top one is below 10^6: the top group and the one below it. A top group in
    // place 0 has the group below its limb in front instead.
    const auto whole = static_cast<std::size_t>(top - 1);
    const std::size_t limbIndex = kLimbOfWhole[whole];
    const std::size_t place = kPlaceOfWhole[whole];
    const std::uint64_t limb = m_limbs[limbIndex];
    // Selected with masks rather than branches, as the place varies from amount to amount.
    const std::uint64_t inLowestLimb = limbIndex == 0 ? ~std::uint64_t{0} : 0;
    const std::uint64_t atPlaceZero = place == 0 ? ~std::uint64_t{0} : 0;
    const std::uint64_t groupBelow =
        (m_limbs[limbIndex - 1 + (inLowestLimb & 1)] / kPowers[kLimbGroups - 1] & ~inLowestLimb) |
        (static_cast<std::uint64_t>(static_cast<std::int64_t>(m_fUnits)) & inLowestLimb);
    const std::uint64_t pair =
        DivideByGroups(limb + (atPlaceZero & (limb * 999 + groupBelow)), place - (~atPlaceZero & 1));
    const auto value = static_cast<std::uint32_t>(pair / 1000);
    if (value == 0) [[unlikely]]
    {
        return FormatBelowZeroTop(*this, top);
    }
    return FormatTopGroup(value, static_cast<std::uint32_t>(pair % 1000), static_cast<std::size_t>(top));
}

std::vector<float> BigNumber::ToList() const
{
    std::vector<float> groups(static_cast<std::size_t>(m_iCount));
    ReadFloats(groups);
    std::reverse(groups.begin(), groups.end());
    return groups;
}

bool BigNumber::IsInferior(const BigNumber& i_other) const
{
    // Groups are never negative, so a missing group compares as a zero one, and limbs compare as
    // their groups do from the top down.
    for (std::size_t j = kLimbCount; j-- > 0;)
    {
        if (m_limbs[j] != i_other.m_limbs[j])
        {
            return m_limbs[j] < i_other.m_limbs[j];
        }
    }
    return m_fUnits < i_other.m_fUnits;
}

bool operator<(const BigNumber& i_a, const BigNumber& i_b)
{
    return i_a.IsInferior(i_b) && !i_a.IsEqual(i_b);
}

bool operator>(const BigNumber& i_a, const BigNumber& i_b)
{
    return i_b.IsInferior(i_a) && !i_a.IsEqual(i_b);
}

bool operator<=(const BigNumber& i_a, const BigNumber& i_b)
{
    return i_a.IsInferior(i_b) || i_a.IsEqual(i_b);
}

bool operator>=(const BigNumber& i_a, const BigNumber& i_b)
{
    return i_b.IsInferior(i_a) || i_a.IsEqual(i_b);
}

std::string_view BigNumber::SuffixOf(int i_group)
{
    if (i_group <= 0 || i_group > kTop)
    {
        return {};
    }
    return kNames[i_group];
}

std::string_view BigNumber::NameOf(int i_group)
{
    if (i_group < 0 || i_group > kTop)
    {
        return {};
    }
    return kNames[i_group];
}
