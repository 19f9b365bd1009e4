#include "game/economy/BigNumber.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
constexpr std::string_view kNames[BigNumber::kGroupCount] = {
    "U",   "K",   "M",   "B",   "T",   "AA",  "BB",  "CC",  "DD",  "EE",  "FF",  "GG",  "HH",    "II",  "JJ",
    "KK",  "LL",  "MM",  "NN",  "OO",  "PP",  "QQ",  "RR",  "SS",  "TT",  "UU",  "VV",  "WW",    "XX",  "YY",
    "ZZ",  "AAA", "BBB", "CCC", "DDD", "EEE", "FFF", "GGG", "HHH", "III", "JJJ", "KKK", "LLL",   "MMM", "NNN",
    "OOO", "PPP", "QQQ", "RRR", "SSS", "TTT", "UUU", "VVV", "WWW", "XXX", "YYY", "ZZZ", "Limit",
};

constexpr int kTop = BigNumber::kGroupCount - 1;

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

bool BigNumber::CreateFromString(std::string_view i_number)
{
    ResetNumber();
    // Zero every block the chunks can fill, so the padding above the last chunk is zero too.
    const std::size_t chunks = std::min((i_number.size() + 2) / 3, static_cast<std::size_t>(kGroupCount));
    std::fill_n(m_groups.begin(),
                std::max((chunks + kBlock - 1) / kBlock * kBlock, static_cast<std::size_t>(kSmallBlocks * kBlock)),
                0.0f);
    std::size_t end = i_number.size();
    while (end > 0)
    {
        const std::size_t begin = end >= 3 ? end - 3 : 0;
        if (m_iCount == kGroupCount)
        {
            return false;
        }
        std::int32_t chunk = 0;
        for (std::size_t i = begin; i < end; ++i)
        {
            const char c = i_number[i];
            if (c < '0' || c > '9')
            {
                return false;
            }
            chunk = chunk * 10 + (c - '0');
        }
        m_groups[m_iCount++] = static_cast<float>(chunk);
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
    m_iCount = 0;
    std::fill_n(m_groups.begin(), kSmallBlocks * kBlock, 0.0f);
}

void BigNumber::ClearPadding() noexcept
{
    const int end = std::max((m_iCount + kBlock - 1) / kBlock * kBlock, kSmallBlocks * kBlock);
    std::fill(m_groups.begin() + m_iCount, m_groups.begin() + end, 0.0f);
}

#if defined(__SSE2__)
namespace
{
constexpr int kLanes = 4;

// For the carries into four groups (bits 0-3) and into the group above them (bit 4): what each
// group gains, +1 for a carry in and -1000 for a carry out.
alignas(16) constexpr auto kCarryAdjustments = []
{
    std::array<std::array<float, kLanes>, 32> table{};
    for (std::size_t bits = 0; bits < table.size(); ++bits)
    {
        for (std::size_t lane = 0; lane < kLanes; ++lane)
        {
            table[bits][lane] =
                static_cast<float>((bits >> lane) & 1u) - 1000.0f * static_cast<float>((bits >> (lane + 1)) & 1u);
        }
    }
    return table;
}();

// Adds i_other's blocks to io_groups's over i_blocks blocks (blocks past an operand's own count
// of blocks are read as zero; with t_iFixed above 0, exactly t_iFixed blocks of both) and returns
// the carry into every group as a bit mask. Both amounts
// are normalised, so a group sum stays below 1999 and takes at most one carry of 1000. Sums of
// 1000 or more generate a carry and sums of exactly 999 pass one on; the carries then come from
// one integer addition over the two masks, with no branch per group.
template <int t_iFixed>
std::uint64_t AddBlocks(float* io_groups, const float* i_other, int i_mine, int i_theirs, int i_blocks)
{
    if constexpr (t_iFixed > 0)
    {
        i_mine = t_iFixed;
        i_theirs = t_iFixed;
        i_blocks = t_iFixed;
    }
    alignas(16) static constexpr float kZeroBlock[kLanes] = {};
    constexpr int kMaxBlocks = 16;
    __m128 sums[kMaxBlocks];
    std::uint64_t generate = 0;
    std::uint64_t propagate = 0;
    const __m128 thousand = _mm_set1_ps(1000.0f);
    const __m128 nines = _mm_set1_ps(999.0f);
    for (int b = 0; b < i_blocks; ++b)
    {
        const float* left = b < i_mine ? io_groups + b * kLanes : kZeroBlock;
        const float* right = b < i_theirs ? i_other + b * kLanes : kZeroBlock;
        const __m128 sum = _mm_add_ps(_mm_load_ps(left), _mm_load_ps(right));
        sums[b] = sum;
        generate |= static_cast<std::uint64_t>(_mm_movemask_ps(_mm_cmpge_ps(sum, thousand))) << (b * kLanes);
        propagate |= static_cast<std::uint64_t>(_mm_movemask_ps(_mm_cmpeq_ps(sum, nines))) << (b * kLanes);
    }
    const std::uint64_t carries = ((generate << 1) + propagate) ^ propagate;
    // A group wraps exactly when it carries into the next one, so the carries into a block's
    // four groups and into the group after them give its whole adjustment.
    for (int b = 0; b < i_blocks; ++b)
    {
        const std::size_t adjustment = (carries >> (b * kLanes)) & 0x1Fu;
        _mm_store_ps(io_groups + b * kLanes, _mm_add_ps(sums[b], _mm_load_ps(kCarryAdjustments[adjustment].data())));
    }
    return carries;
}
} // namespace
#endif

void BigNumber::Add(const BigNumber& i_toAdd)
{
    int count = std::max(m_iCount, i_toAdd.m_iCount);
#if defined(__SSE2__)
    constexpr int kSmall = kSmallBlocks * kLanes;
    if (count <= kSmall)
    {
        // The first blocks are always kept whole, so small amounts take a fixed, unrolled pass. A
        // carry out of group 11 starts the block after them; a carry out of a lower group is already
        // in place. The block after is written either way: an address that depends on the data
        // would hold up the loads of the next operation on the same amount.
        const std::uint64_t carries = AddBlocks<kSmallBlocks>(m_groups.data(), i_toAdd.m_groups.data(), 0, 0, 0);
        const auto carryOut = static_cast<std::int32_t>((carries >> count) & 1u);
        const auto startsBlock = static_cast<std::int32_t>((carries >> kSmall) & 1u);
        _mm_store_ps(&m_groups[kSmall], _mm_set_ss(static_cast<float>(startsBlock)));
        m_iCount = count + carryOut;
        return;
    }
    const int mine = (m_iCount + kLanes - 1) / kLanes;
    const int theirs = (i_toAdd.m_iCount + kLanes - 1) / kLanes;
    const std::uint64_t carries =
        AddBlocks<0>(m_groups.data(), i_toAdd.m_groups.data(), mine, theirs, std::max(mine, theirs));
    // A carry out of the top group adds one group of 1. Where the count is a whole number of blocks
    // that group starts a new block, written whole; otherwise the last block written already holds
    // it, and the write goes to the last block of the storage, which nothing reads before writing.
    const auto carryOut = static_cast<std::int32_t>((carries >> count) & 1u);
    if (count == kGroupCount && carryOut != 0)
    {
        SetToLimit();
        return;
    }
    const int next = count % kLanes == 0 ? count : kStorage - kLanes;
    _mm_store_ps(&m_groups[static_cast<std::size_t>(next)], _mm_set_ss(static_cast<float>(carryOut)));
    m_iCount = count + carryOut;
#else
    // A group sum with its carry stays below 2000, so one carry of 1000 brings it back into range.
    float carry = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const float sum =
            (i < m_iCount ? m_groups[i] : 0.0f) + (i < i_toAdd.m_iCount ? i_toAdd.m_groups[i] : 0.0f) + carry;
        carry = sum >= 1000.0f ? 1.0f : 0.0f;
        m_groups[i] = sum - carry * 1000.0f;
    }
    m_iCount = count;
    if (carry != 0.0f)
    {
        if (count == kGroupCount)
        {
            SetToLimit();
            return;
        }
        m_groups[m_iCount++] = carry;
    }
    ClearPadding();
#endif
}

void BigNumber::Substract(const BigNumber& i_toSub)
{
    for (int i = m_iCount; i < i_toSub.m_iCount; ++i)
    {
        m_groups[i] = 0.0f;
    }
    if (i_toSub.m_iCount > m_iCount)
    {
        m_iCount = i_toSub.m_iCount;
        ClearPadding();
    }
    // A group difference with its borrow lies in -1000..999, so one borrow of 1000 brings it back.
    float borrow = 0.0f;
    int i = 0;
    for (; i < i_toSub.m_iCount; ++i)
    {
        const float difference = m_groups[i] - i_toSub.m_groups[i] - borrow;
        borrow = difference < 0.0f ? 1.0f : 0.0f;
        m_groups[i] = difference + borrow * 1000.0f;
    }
    for (; borrow != 0.0f && i < m_iCount; ++i)
    {
        const float difference = m_groups[i] - borrow;
        borrow = difference < 0.0f ? 1.0f : 0.0f;
        m_groups[i] = difference + borrow * 1000.0f;
    }
    if (borrow != 0.0f)
    {
        // The highest group went negative: the amount went below zero.
        for (int k = 0; k < m_iCount; ++k)
        {
            m_groups[k] = 0.0f;
        }
    }
}

void BigNumber::NormaliseSmall()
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
            ClearPadding();
        }
        m_groups[i + 1] += 1.0f;
    }
}

void BigNumber::Multiply(float i_mul)
{
    if (!(i_mul > 0.0f))
    {
        for (int i = 0; i < m_iCount; ++i)
        {
            m_groups[i] = 0.0f;
        }
        return;
    }
    if (m_iCount == 0)
    {
        return;
    }
    // Top-down in double: a group times a float is exact in a double, and so is a spilled
    // fraction times 1000 (both stay multiples of the factor's lowest bit), so every group
    // above 0 ends up a whole number and the fractions reach group 0 without loss.
    if (std::isinf(i_mul))
    {
        // Zero groups times infinity are not a number: any amount above zero goes to the limit.
        for (int i = 0; i < m_iCount; ++i)
        {
            if (m_groups[i] > 0.0f)
            {
                SetToLimit();
                return;
            }
        }
        return;
    }
    if (!MultiplyModerate(i_mul))
    {
        MultiplyLarge(i_mul);
    }
    // A group 0 just under 1000 can round up to 1000 as a float.
    if (m_groups[0] >= 1000.0f)
    {
        NormaliseSmall();
    }
}

bool BigNumber::MultiplyModerate(float i_mul)
{
    // The factor as numerator / 2^shift with a numerator below 2^40. The amount times the numerator,
    // divided by 2^shift from the top group down, is exact in int64: each remainder moves down a
    // group as remainder x 1000, so every group above 0 ends up a whole number and all fractions reach
    // group 0 without loss.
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
    if (biased <= 130 && shift <= 34)
    {
        if (m_iCount <= kSmallMultiplyBlocks * 3)
        {
            MultiplyBlocks<kSmallMultiplyBlocks>(static_cast<std::uint64_t>(numerator), shift, i_mul);
        }
        else
        {
            MultiplyBlocks<0>(static_cast<std::uint64_t>(numerator), shift, i_mul);
        }
        return true;
    }
    const std::int64_t mask = (std::int64_t{1} << shift) - 1;

    std::array<std::int64_t, kGroupCount + 1> whole;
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
        if (k == kGroupCount)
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
    ClearPadding();
    return true;
}

namespace
{
constexpr int kBlockGroups = 3;
constexpr std::uint64_t kBlockBase = 1'000'000'000;

// Three whole groups as one base-10^9 digit.
std::uint64_t ReadBlock(const float* i_groups)
{
    return static_cast<std::uint64_t>(static_cast<std::int32_t>(i_groups[0])) +
           static_cast<std::uint64_t>(static_cast<std::int32_t>(i_groups[1])) * 1000u +
           static_cast<std::uint64_t>(static_cast<std::int32_t>(i_groups[2])) * 1000000u;
}

void WriteBlock(float* o_groups, std::uint32_t i_value)
{
    const std::uint32_t thousands = i_value / 1000u;
    const std::uint32_t millions = thousands / 1000u;
    o_groups[0] = static_cast<float>(static_cast<std::int32_t>(i_value - thousands * 1000u));
    o_groups[1] = static_cast<float>(static_cast<std::int32_t>(thousands - millions * 1000u));
    o_groups[2] = static_cast<float>(static_cast<std::int32_t>(millions));
}
} // namespace

template <int t_iFixed>
void BigNumber::MultiplyBlocks(std::uint64_t i_numerator, int i_shift, float i_mul)
{
    // The same exact spill as MultiplyModerate over base-10^9 digits of groups 1 and up; with a
    // numerator below 2^24 and a shift of at most 34 every step fits in 64 bits. The blocks cover
    // group m_iCount too, which is the only group a factor below 16 can add, so the carry never
    // leaves the top block. With t_iFixed above 0 (amounts of up to 3 x t_iFixed groups, at most
    // the twelve kept whole) exactly t_iFixed blocks, unrolled.
    const int count = m_iCount;
    int blocks = t_iFixed;
    if constexpr (t_iFixed > 0)
    {
        static_assert(t_iFixed * kBlockGroups <= kSmallBlocks * kBlock);
        // The last block reads group 3 x t_iFixed, which may be the first slot past the kept blocks.
        std::fill_n(m_groups.begin() + kSmallBlocks * kBlock, kBlock, 0.0f);
    }
    else
    {
        blocks = (count + kBlockGroups - 1) / kBlockGroups;
        // The blocks reach at most two groups past the count; the block of slots after the padding
        // is zeroed first so that every slot read is known.
        const int padded = (count + kBlock - 1) / kBlock * kBlock;
        std::fill_n(m_groups.begin() + padded, kBlock, 0.0f);
    }
    const std::uint64_t mask = (std::uint64_t{1} << i_shift) - 1;
    std::array<std::uint64_t, (kStorage - 1) / kBlockGroups> whole;
    std::uint64_t remainder = 0;
    for (int b = blocks - 1; b >= 0; --b)
    {
        const std::uint64_t value =
            remainder * kBlockBase + ReadBlock(&m_groups[1 + static_cast<std::size_t>(b) * kBlockGroups]) * i_numerator;
        whole[static_cast<std::size_t>(b)] = value >> i_shift;
        remainder = value & mask;
    }
    const auto unitWhole = static_cast<std::int64_t>(m_groups[0]);
    const double unitFraction = static_cast<double>(m_groups[0]) - static_cast<double>(unitWhole);
    const auto unitValue =
        static_cast<std::int64_t>(remainder) * 1000 + unitWhole * static_cast<std::int64_t>(i_numerator);
    const auto unitMask = static_cast<std::int64_t>(mask);
    const double scale = std::bit_cast<double>(static_cast<std::uint64_t>(1023 - i_shift) << 52);
    const std::int64_t unitInteger = unitValue >> i_shift;
    double unit = static_cast<double>(unitInteger) + static_cast<double>(unitValue & unitMask) * scale +
                  unitFraction * static_cast<double>(i_mul);
    // The carry is floor(unit / 1000). The fractions added to the integer part stay below 1 + 16, so
    // it is the integer part's thousands or one more; taking whole thousands off a double below 2^52
    // is exact, so both steps leave the same group 0 as one subtraction would.
    auto carry = static_cast<std::uint64_t>(unitInteger) / 1000u;
    unit -= static_cast<double>(carry) * 1000.0;
    const bool over = unit >= 1000.0;
    unit -= over ? 1000.0 : 0.0;
    carry += over ? 1u : 0u;
    m_groups[0] = static_cast<float>(unit);
    for (int b = 0; b < blocks; ++b)
    {
        const std::uint64_t value = whole[static_cast<std::size_t>(b)] + carry;
        carry = value / kBlockBase;
        WriteBlock(&m_groups[1 + static_cast<std::size_t>(b) * kBlockGroups],
                   static_cast<std::uint32_t>(value - carry * kBlockBase));
    }
    if (count == kGroupCount && m_groups[kGroupCount] != 0.0f)
    {
        SetToLimit();
        return;
    }
    m_iCount = count + static_cast<std::int32_t>(m_groups[static_cast<std::size_t>(count)] != 0.0f);
}

void BigNumber::MultiplyLarge(float i_mul)
{
    // The same spill in double, with carries in double for factors whose products pass int64.
    std::array<double, kGroupCount> work;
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
    ClearPadding();
}

void BigNumber::SetToLimit()
{
    std::fill_n(m_groups.begin(), kGroupCount, 999.0f);
    std::fill(m_groups.begin() + kGroupCount, m_groups.end(), 0.0f);
    m_iCount = kGroupCount;
}

bool BigNumber::SetGroups(std::span<const float> i_groups)
{
    bool clean = i_groups.size() <= static_cast<std::size_t>(kGroupCount);
    m_iCount = static_cast<std::int32_t>(std::min(i_groups.size(), static_cast<std::size_t>(kGroupCount)));
    for (int i = 0; i < m_iCount; ++i)
    {
        const float value = i_groups[static_cast<std::size_t>(i)];
        if (!std::isfinite(value) || value < 0.0f)
        {
            m_groups[i] = 0.0f;
            clean = false;
        }
        else
        {
            m_groups[i] = value;
        }
    }
    ClearPadding();
    // Multiplying by one spills stray fractions down and carries groups of 1000 or more.
    if (m_iCount > 0)
    {
        MultiplyLarge(1.0f);
        NormaliseSmall();
    }
    return clean;
}

std::map<BigNumber::Multiplier, float> BigNumber::StoredForm() const
{
    std::map<Multiplier, float> number;
    for (int i = 0; i < m_iCount; ++i)
    {
        number.emplace_hint(number.end(), static_cast<Multiplier>(i), m_groups[i]);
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

int BigNumber::RoundedGroups(std::array<std::int32_t, kGroupCount + 1>& o_groups) const
{
    if (m_iCount == 0)
    {
        return 0;
    }
    for (int i = 1; i < m_iCount; ++i)
    {
        o_groups[i] = static_cast<std::int32_t>(m_groups[i]);
    }
    o_groups[m_iCount] = 0;
    o_groups[0] = static_cast<std::int32_t>(RoundFloatScaled(m_groups[0], 0));
    for (int i = 0; i < m_iCount && o_groups[i] >= 1000; ++i)
    {
        if (i == kTop)
        {
            // No group above the top one: keep group 0 truncated instead of rounded.
            o_groups[0] = static_cast<std::int32_t>(m_groups[0]);
            for (int k = 1; k < m_iCount; ++k)
            {
                o_groups[k] = static_cast<std::int32_t>(m_groups[k]);
            }
            break;
        }
        o_groups[i] -= 1000;
        ++o_groups[i + 1];
    }
    for (int i = m_iCount; i >= 0; --i)
    {
        if (o_groups[i] != 0)
        {
            return i + 1;
        }
    }
    // Only a fraction that rounds to zero: written as one group, as a non-zero float is.
    return m_groups[0] != 0.0f ? 1 : 0;
}

std::string BigNumber::FormatToString() const
{
    std::array<std::int32_t, kGroupCount + 1> groups;
    const int count = RoundedGroups(groups);
    std::string text;
    text.reserve(static_cast<std::size_t>(count) * 3);
    for (int i = count - 1; i >= 0; --i)
    {
        AppendThreeDigits(text, groups[i]);
    }
    return text;
}

bool BigNumber::IsEqual(const BigNumber& i_other) const
{
    // Every written group is exactly three digits, so equal texts mean equal written groups.
    std::array<std::int32_t, kGroupCount + 1> mine;
    std::array<std::int32_t, kGroupCount + 1> theirs;
    const int count = RoundedGroups(mine);
    if (count != i_other.RoundedGroups(theirs))
    {
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        if (mine[i] != theirs[i])
        {
            return false;
        }
    }
    return true;
}

std::string BigNumber::FormatToUI() const
{
    int top = m_iCount - 1;
    while (top >= 0 && m_groups[top] == 0.0f)
    {
        --top;
    }
    if (top < 0)
    {
        return "0";
    }
    // At most three digits, a point, two decimals and a five-letter suffix.
    char text[16];
    char* end = text;
    if (top == 0)
    {
        // "0.#": a whole number, or one rounded decimal digit.
        const std::int64_t tenths = RoundFloatScaled(m_groups[0], 1);
        end = WriteDigits(end, tenths / 10);
        if (tenths % 10 != 0)
        {
            *end++ = '.';
            *end++ = static_cast<char>('0' + tenths % 10);
        }
        return std::string(text, end);
    }
    end = WriteDigits(end, static_cast<std::int64_t>(m_groups[top]));
    const auto decimals = static_cast<std::int32_t>(m_groups[top - 1]) / 10;
    if (decimals != 0)
    {
        *end++ = '.';
        *end++ = static_cast<char>('0' + decimals / 10);
        *end++ = static_cast<char>('0' + decimals % 10);
    }
    const std::string_view suffix = kNames[top];
    end = std::copy(suffix.begin(), suffix.end(), end);
    return std::string(text, end);
}

std::vector<float> BigNumber::ToList() const
{
    return std::vector<float>(m_groups.rend() - m_iCount, m_groups.rend());
}

bool BigNumber::IsInferior(const BigNumber& i_other) const
{
    for (int i = kTop; i >= 0; --i)
    {
        const bool mine = i < m_iCount;
        const bool theirs = i < i_other.m_iCount;
        if (mine && theirs)
        {
            if (m_groups[i] != i_other.m_groups[i])
            {
                return m_groups[i] < i_other.m_groups[i];
            }
        }
        else if (mine && m_groups[i] > 0.0f)
        {
            return false;
        }
        else if (theirs && i_other.m_groups[i] > 0.0f)
        {
            return true;
        }
    }
    return false;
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
