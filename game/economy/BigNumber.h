#pragma once

#include "engine/nrbf/NrbfFormat.h"

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A non-negative decimal amount of up to 58 base-1000 groups (174 digits): the game's gold.
// Group k counts its value times 1000^k. The groups present always run unbroken from group 0
// upward; after every operation groups 1 and up are whole numbers in 0..999 and only group 0 may
// keep a fraction. So only group 0 is held as a float; groups 1 and up are held exactly as
// base-10^18 limbs of six groups each (limb 0 holds groups 1 to 6), in which add, subtract and
// multiply run a limb at a time with no conversion. Every group still reads, and is stored, as its
// float. Groups at and above the count are zero. Copies are independent (held by value).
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
    BigNumber() noexcept = default;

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
    float Group(int i_index) const;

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
    static constexpr int kLimbGroups = 6;
    // Ten limbs hold groups 1 to 60; groups 58 and up only ever hold a carry out of the top group,
    // which clamps the amount to the limit.
    static constexpr int kLimbCount = 10;
    static constexpr std::uint64_t kLimbBase = 1'000'000'000'000'000'000;
    // Amounts of up to twelve groups add two limbs in a fixed pass, with no branch on their count.
    static constexpr int kSmallLimbs = 2;
    // Amounts of up to ten groups: the second limb is below 10^9, so it times a numerator below 2^28
    // fits in 64 bits.
    static constexpr int kNarrowGroups = 10;
    // Groups 0 to 60 as integers, the whole groups at their indices.
    using WholeGroups = std::array<std::int32_t, 1 + kLimbCount * kLimbGroups>;

    // The limbs holding groups 1 up to group i_count (for i_count of 1 or more): the groups of an
    // amount of i_count groups and the one group a carry or a factor below 16 can add.
    static int LimbsThrough(int i_count) { return (i_count - 1) / kLimbGroups + 1; }
    // After an operation that can add at most the group just above the top one: counts that group
    // when it is not zero, or clamps to the limit when it is past group 57.
    void CountCarryPastTop();
    // Factors from 2^-11 to below 16 (i_numerator / 2^34) on amounts of one group or more: the
    // exact spill over the limbs, in integers.
    void MultiplyLimbs(std::uint64_t i_numerator, float i_mul);
    // Sets a limb that MultiplyLimbs computed (below 2 x 10^18), carrying one into the limbs above
    // where it is 10^18 or more.
    void StoreLimb(std::size_t i_limb, std::uint64_t i_value);
    // The rare case of StoreLimb: a value of 10^18 or more carries one into the limbs above, which
    // are already done.
    [[gnu::noinline]] void CarryIntoLimb(std::size_t i_limb, std::uint64_t i_value);
    // The same for factors from 1/2 to below 16 (i_numerator / 2^24) on amounts of 1 to
    // kNarrowGroups groups.
    void MultiplyNarrow(std::uint64_t i_numerator, float i_mul);
    // Group 0 of that spill from the remainder that the limbs leave (below 2^t_iShift, in
    // thousandths): sets group 0 and returns the thousands it carries into group 1 (at most 18).
    template <int t_iShift>
    std::uint64_t SpillIntoUnits(std::uint64_t i_remainder, std::uint64_t i_numerator, float i_mul);
    // Every factor and amount that neither MultiplyNarrow nor MultiplyLimbs takes.
    [[gnu::noinline]] void MultiplyOther(float i_mul);
    // The other factors: the exact spill group by group, in int64 or double.
    void MultiplyByGroups(float i_mul);
    // Clamps to the largest amount: 58 groups of 999.
    void SetToLimit();
    // The present groups as floats into o_groups (at least m_iCount long), and back from them
    // (groups 1 and up whole numbers in 0..999).
    void ReadFloats(std::span<float> o_groups) const;
    void WriteFloats(std::span<const float> i_groups);
    // Groups 1 up to group m_iCount (and the rest of its limb); group 0 is left alone.
    void ReadWholeGroups(WholeGroups& o_groups) const;
    // Group 0 rounded to a whole number and carried upward into a scratch copy; the number of
    // groups to write (the leading groups whose float is 0 dropped).
    int RoundedGroups(WholeGroups& o_groups) const;

    std::array<std::uint64_t, kLimbCount> m_limbs{};
    float m_fUnits = 0.0f;
    std::int32_t m_iCount = 0;
};
