#pragma once

#include "engine/nrbf/NrbfFormat.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A non-negative decimal amount of up to 58 base-1000 groups (174 digits): the game's gold.
// Group k counts its float times 1000^k. The groups present always run unbroken from group 0
// upward; after every operation groups 1 and up are whole numbers in 0..999 and only group 0 may
// keep a fraction. Copies are independent (the groups are held by value). The storage slots from the
// count up to the next multiple of four, and at least up to slot 12, are always zero; slots beyond
// those are never read. So the arithmetic runs over whole blocks of four groups, and a copy of an
// amount of up to twelve groups moves just three blocks.
class BigNumber
{
public:
    // Group indices; the names are the display suffixes.
    enum class Multiplier : std::int32_t
    {
        U,
        K,
        M,
        B,
        T,
        AA,
        BB,
        CC,
        DD,
        EE,
        FF,
        GG,
        HH,
        II,
        JJ,
        KK,
        LL,
        MM,
        NN,
        OO,
        PP,
        QQ,
        RR,
        SS,
        TT,
        UU,
        VV,
        WW,
        XX,
        YY,
        ZZ,
        AAA,
        BBB,
        CCC,
        DDD,
        EEE,
        FFF,
        GGG,
        HHH,
        III,
        JJJ,
        KKK,
        LLL,
        MMM,
        NNN,
        OOO,
        PPP,
        QQQ,
        RRR,
        SSS,
        TTT,
        UUU,
        VVV,
        WWW,
        XXX,
        YYY,
        ZZZ,
        Limit,
        Noof,
    };

    static constexpr int kGroupCount = static_cast<int>(Multiplier::Noof);

    // Zero.
    BigNumber() noexcept : m_groups{} {}
    BigNumber(const BigNumber& i_other) noexcept : m_iCount(i_other.m_iCount) { CopyGroups(i_other); }
    BigNumber& operator=(const BigNumber& i_other) noexcept
    {
        m_iCount = i_other.m_iCount;
        CopyGroups(i_other);
        return *this;
    }

    // Parses a decimal digit string from its right end in chunks of three ("1050" gives
    // group 0 = 50, group 1 = 1; "" gives zero). False, with the chunks to the right of the bad
    // one kept, when a chunk holds anything but digits or the text has more than 174 digits.
    bool CreateFromString(std::string_view i_number);
    void CreateFromNumber(const BigNumber& i_number);
    void ResetNumber();

    void Add(const BigNumber& i_toAdd);
    // The exact difference; zero when i_toSub is larger.
    void Substract(const BigNumber& i_toSub);
    // Multiplies by a float factor; fractions of every group spill down to group 0. A factor that
    // is not above 0 (or not a number) gives zero.
    void Multiply(float i_mul);

    // Every present group from the top down as three digits ("001050" for 1,050), leading zero
    // groups skipped; "" for zero. Group 0 is rounded half away from zero, carrying into the
    // groups above, so no group is ever written with four digits.
    std::string FormatToString() const;
    // The short display form: "1.05K", "12.34M", "999", "3.3", "0".
    std::string FormatToUI() const;
    // Present group floats, highest group first.
    std::vector<float> ToList() const;

    // Strict less-than by groups, from the top group down.
    bool IsInferior(const BigNumber& i_other) const;
    // Equal digit strings (FormatToString).
    bool IsEqual(const BigNumber& i_other) const;

    friend bool operator<(const BigNumber& i_a, const BigNumber& i_b);
    friend bool operator>(const BigNumber& i_a, const BigNumber& i_b);
    friend bool operator<=(const BigNumber& i_a, const BigNumber& i_b);
    friend bool operator>=(const BigNumber& i_a, const BigNumber& i_b);

    // The present groups, group 0 first.
    int GroupCount() const { return m_iCount; }
    float Group(int i_index) const { return i_index >= 0 && i_index < m_iCount ? m_groups[i_index] : 0.0f; }
    std::span<const float> Groups() const { return {m_groups.data(), static_cast<std::size_t>(m_iCount)}; }

    // Replaces the amount with stored groups (group 0 first); fractions above group 0 spill down and
    // the groups are normalised. False when something had to be clamped: a negative or non-finite
    // value counts as 0, groups beyond the 58th are dropped.
    bool SetGroups(std::span<const float> i_groups);

    // Stored form: class "BigNumber" with the one member m_number, a Dictionary`2 from
    // BigNumber+Multiplier to float. Reading fills gaps with zero groups, ignores indices outside
    // the 58 groups and clamps values as SetGroups does.
    static constexpr engine::nrbf::TypeName NrbfType{"BigNumber", engine::nrbf::kGameLibrary};
    friend constexpr engine::nrbf::TypeName NrbfEnumType(Multiplier)
    {
        return {"BigNumber+Multiplier", engine::nrbf::kGameLibrary};
    }
    template <class A>
    void NrbfMembers(A& io_a)
    {
        if constexpr (A::IsReading())
        {
            std::map<Multiplier, float> number;
            io_a.Member("m_number", number);
            SetStoredForm(number);
        }
        else
        {
            io_a.Member("m_number", StoredForm());
        }
    }
    std::map<Multiplier, float> StoredForm() const;
    bool SetStoredForm(const std::map<Multiplier, float>& i_number);

    // The suffix of a group ("" for group 0, "K", …, "ZZZ", "Limit").
    static std::string_view SuffixOf(int i_group);
    // The enumeration name of a group ("U", "K", …, "Limit"); "" outside 0..57.
    static std::string_view NameOf(int i_group);

private:
    // Carries a group 0 of 1000 or more (every group below 2000) upward.
    void NormaliseSmall();
    // False, changing nothing, for factors too large or too small for its int64 arithmetic.
    bool MultiplyModerate(float i_mul);
    // MultiplyModerate for factors from 2^-11 to below 16, three groups at a time.
    template <int t_iFixed>
    void MultiplyBlocks(std::uint64_t i_numerator, int i_shift, float i_mul);
    static constexpr int kSmallMultiplyBlocks = 2;
    void MultiplyLarge(float i_mul);
    // Clamps to the largest amount: 58 groups of 999.
    void SetToLimit();
    // Group 0 rounded to a whole number and carried upward into a scratch copy; the number of
    // groups to write (the leading groups whose float is 0 dropped).
    int RoundedGroups(std::array<std::int32_t, kGroupCount + 1>& o_groups) const;

    // Room for whole blocks of four (add) and three (multiply) groups past the top one.
    static constexpr int kStorage = 64;

    static constexpr int kBlock = 4;
    static constexpr int kSmallBlocks = 3;

    // The blocks in use, in 16-byte moves (a whole-object copy becomes string moves, which the block
    // loads that follow cannot forward from). Amounts of up to twelve groups copy a fixed three
    // blocks, so the common case takes no data-dependent branch.
    void CopyGroups(const BigNumber& i_other) noexcept
    {
        std::memmove(&m_groups[0], &i_other.m_groups[0], kBlock * sizeof(float));
        std::memmove(&m_groups[kBlock], &i_other.m_groups[kBlock], kBlock * sizeof(float));
        std::memmove(&m_groups[2 * kBlock], &i_other.m_groups[2 * kBlock], kBlock * sizeof(float));
        static_assert(kSmallBlocks == 3);
        if (m_iCount > kSmallBlocks * kBlock)
        {
            std::memmove(&m_groups[kSmallBlocks * kBlock], &i_other.m_groups[kSmallBlocks * kBlock],
                         (kStorage - kSmallBlocks * kBlock) * sizeof(float));
        }
    }
    // Zeroes the slots from the count up to the next multiple of four, and at least up to slot 12.
    void ClearPadding() noexcept;

    alignas(16) std::array<float, kStorage> m_groups;
    std::int32_t m_iCount = 0;
};
