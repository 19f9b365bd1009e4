/*
 * Tests BigNumber, an amount held as 58 groups of three digits with a float fraction in group 0,
 * through parsing, text forms, comparison, arithmetic and stored forms. Hand-picked cases pin down
 * rounding, carries, borrows and the clamp at 174 digits. Random and edge cases run the same
 * operation on Exact, a plain integer implementation, and compare the digit strings and short
 * display forms. ExpectExactProduct does this for factors with a fraction, by turning the float
 * into an exact numerator over a power of two.
 */
#include "game/economy/BigNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
// Uses EXPECT because the ASSERT macros need a function returning void; after a failed parse the
// test goes on with whatever the number then holds.
BigNumber Parse(const std::string& i_text)
{
    BigNumber number;
    EXPECT_TRUE(number.CreateFromString(i_text)) << i_text;
    return number;
}

// Groups are given least significant first, so {12, 7} is 7,012. The check also demands that
// SetGroups accepts the input, which rules out negative or non-finite groups and more than 58 of
// them.
BigNumber FromGroups(std::vector<float> i_groups)
{
    BigNumber number;
    EXPECT_TRUE(number.SetGroups(i_groups));
    return number;
}

// Exact non-negative integers in base 10^9, least significant limb first: the oracle.
struct Exact
{
    // Nine decimal digits leave room in 64 bits for the intermediate values: a limb times a factor
    // below 2^24 stays under 1.7 x 10^16, and a remainder below 2^32 times the base stays under
    // 4.3 x 10^18.
    static constexpr std::uint64_t kBase = 1'000'000'000;
    // The top limb is nonzero once Trim has run, and zero is the empty vector. IsZero, Compare and
    // Digits depend on this, so code that builds limbs must end with Trim.
    std::vector<std::uint64_t> m_limbs;

    static Exact FromText(const std::string& i_text)
    {
        Exact value;
        for (std::size_t end = i_text.size(); end > 0;)
        {
            // Cuts from the right, so the last chunk may be shorter: "1234567890" gives the limbs
            // 234567890 and 1.
            const std::size_t begin = end >= 9 ? end - 9 : 0;
            value.m_limbs.push_back(std::stoull(i_text.substr(begin, end - begin)));
            end = begin;
        }
        // Leading zeros can leave zero limbs on top; "000" becomes a single zero limb here and
        // then the empty vector.
        value.Trim();
        return value;
    }

    void Trim()
    {
        while (!m_limbs.empty() && m_limbs.back() == 0)
        {
            m_limbs.pop_back();
        }
    }

    bool IsZero() const { return m_limbs.empty(); }

    std::string Digits() const
    {
        if (m_limbs.empty())
        {
            return "0";
        }
        std::string text = std::to_string(m_limbs.back());
        // The top limb is already written without padding, so the loop starts one below it. The
        // test before the decrement lets the unsigned index reach 0 without wrapping.
        for (std::size_t i = m_limbs.size() - 1; i-- > 0;)
        {
            const std::string limb = std::to_string(m_limbs[i]);
            // Lower limbs need their leading zeros back: the limbs {5, 1} read "1000000005", not
            // "15".
            text += std::string(9 - limb.size(), '0') + limb;
        }
        return text;
    }

    // The digit string left-padded to whole groups of three; "" for zero.
    std::string GroupText() const
    {
        if (IsZero())
        {
            return "";
        }
        std::string digits = Digits();
        // The outer remainder turns a padding of three into none: four digits get two zeros,
        // "1050" to "001050", while six digits stay as they are.
        return std::string((3 - digits.size() % 3) % 3, '0') + digits;
    }

    // The short display form of a whole amount.
    std::string UiText() const
    {
        if (IsZero())
        {
            return "0";
        }
        const std::string text = GroupText();
        const std::size_t groups = text.size() / 3;
        const int top = std::stoi(text.substr(0, 3));
        if (groups == 1)
        {
            return std::to_string(top);
        }
        // Takes the group below the top one and cuts it to two decimals without rounding: 1,050
        // gives 050, then 5, shown as "1.05K", while 1,005 gives 0 and shows "1K".
        const int decimals = std::stoi(text.substr(3, 3)) / 10;
        std::string suffix = SuffixName(static_cast<int>(groups - 1));
        if (decimals == 0)
        {
            return std::to_string(top) + suffix;
        }
        // The zero in front of a single decimal digit keeps 1.05 apart from 1.5, and a trailing
        // zero is kept, so 1,500 shows "1.50K".
        return std::to_string(top) + "." + (decimals < 10 ? "0" : "") + std::to_string(decimals) + suffix;
    }

    // Takes a group index from 0 to 57. Groups 5 to 30 are AA to ZZ and groups 31 to 56 are AAA to
    // ZZZ, so group 32 is "BBB".
    static std::string SuffixName(int i_group)
    {
        static const char* const kFirst[] = {"", "K", "M", "B", "T"};
        if (i_group < 5)
        {
            return kFirst[i_group];
        }
        // Must come before the letter arithmetic, where 57 - 31 = 26 would step past 'Z'.
        if (i_group == 57)
        {
            return "Limit";
        }
        const int letter = i_group <= 30 ? i_group - 5 : i_group - 31;
        return std::string(i_group <= 30 ? 2 : 3, static_cast<char>('A' + letter));
    }

    // Returns -1, 0 or 1. The number of limbs decides first, which is valid just for trimmed
    // values; otherwise the highest limb that differs decides.
    friend int Compare(const Exact& i_a, const Exact& i_b)
    {
        if (i_a.m_limbs.size() != i_b.m_limbs.size())
        {
            return i_a.m_limbs.size() < i_b.m_limbs.size() ? -1 : 1;
        }
        for (std::size_t i = i_a.m_limbs.size(); i-- > 0;)
        {
            if (i_a.m_limbs[i] != i_b.m_limbs[i])
            {
                return i_a.m_limbs[i] < i_b.m_limbs[i] ? -1 : 1;
            }
        }
        return 0;
    }

    friend Exact operator+(const Exact& i_a, const Exact& i_b)
    {
        Exact sum;
        std::uint64_t carry = 0;
        // Running on while a carry is left adds the new top limb: 999,999,999 + 1 gives the limbs
        // {0, 1}.
        for (std::size_t i = 0; i < std::max(i_a.m_limbs.size(), i_b.m_limbs.size()) || carry; ++i)
        {
            std::uint64_t limb = carry;
            limb += i < i_a.m_limbs.size() ? i_a.m_limbs[i] : 0;
            limb += i < i_b.m_limbs.size() ? i_b.m_limbs[i] : 0;
            sum.m_limbs.push_back(limb % kBase);
            carry = limb / kBase;
        }
        sum.Trim();
        return sum;
    }

    // i_a - i_b for i_a >= i_b.
    friend Exact operator-(const Exact& i_a, const Exact& i_b)
    {
        Exact difference = i_a;
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < difference.m_limbs.size(); ++i)
        {
            // Signed, because the result can go below zero. For 10^9 - 1 the low limb is -1, which
            // becomes 999,999,999 with a borrow of 1, and the upper limb becomes 0 and is trimmed.
            // A borrow left after the top limb is dropped, hence the condition on the operands.
            std::int64_t limb = static_cast<std::int64_t>(difference.m_limbs[i]) - borrow -
                                static_cast<std::int64_t>(i < i_b.m_limbs.size() ? i_b.m_limbs[i] : 0);
            borrow = limb < 0 ? 1 : 0;
            difference.m_limbs[i] = static_cast<std::uint64_t>(limb + borrow * static_cast<std::int64_t>(kBase));
        }
        difference.Trim();
        return difference;
    }

    // Times a factor below 2^24.
    Exact Times(std::uint64_t i_factor) const
    {
        Exact product;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < m_limbs.size() || carry; ++i)
        {
            // The carry out of a limb stays below the factor, so below 2^24, and what is left
            // after the top limb fits in one more limb.
            const std::uint64_t limb = (i < m_limbs.size() ? m_limbs[i] * i_factor : 0) + carry;
            product.m_limbs.push_back(limb % kBase);
            carry = limb / kBase;
        }
        product.Trim();
        return product;
    }

    // Divided by 2^i_shift (at most 32): the quotient, with the remainder in o_remainder.
    Exact DividedByPowerOfTwo(int i_shift, std::uint64_t& o_remainder) const
    {
        const std::uint64_t divisor = std::uint64_t{1} << i_shift;
        Exact quotient;
        quotient.m_limbs.resize(m_limbs.size());
        std::uint64_t remainder = 0;
        // Long division from the top limb down. The remainder is smaller than the divisor, so the
        // quotient digit stays below the base: 1,000,001 / 2 gives 500,000 and remainder 1.
        for (std::size_t i = m_limbs.size(); i-- > 0;)
        {
            const std::uint64_t current = remainder * kBase + m_limbs[i];
            quotient.m_limbs[i] = current / divisor;
            remainder = current % divisor;
        }
        quotient.Trim();
        o_remainder = remainder;
        return quotient;
    }
};

// Returns 1 to i_maxDigits digits. Leading zeros can occur, and so can a text of zeros alone, so
// the parsers meet those forms too.
std::string RandomDigits(std::mt19937_64& io_random, std::size_t i_maxDigits)
{
    std::uniform_int_distribution<std::size_t> length(1, i_maxDigits);
    std::uniform_int_distribution<int> digit(0, 9);
    std::string text(length(io_random), '0');
    for (char& c : text)
    {
        c = static_cast<char>('0' + digit(io_random));
    }
    // Strings of nines exercise the carries.
    if (io_random() % 8 == 0)
    {
        // Fills the leading half, rounded down, so a single digit is left unchanged.
        std::fill(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(text.size() / 2), '9');
    }
    return text;
}
} // namespace

// Zero is the amount without groups. Its digit string is empty, which sets it apart from a small
// fraction that prints as "000".
TEST(BigNumber, ZeroHasEmptyDigitsAndShowsZero)
{
    BigNumber zero;
    EXPECT_EQ(zero.FormatToString(), "");
    EXPECT_EQ(zero.FormatToUI(), "0");
    EXPECT_TRUE(zero.IsEqual(BigNumber()));
    EXPECT_TRUE(Parse("").IsEqual(zero));
    EXPECT_TRUE(Parse("000").IsEqual(zero));
    EXPECT_EQ(zero.GroupCount(), 0);
}

TEST(BigNumber, ParsesThreeDigitChunksFromTheRight)
{
    const BigNumber number = Parse("1050");
    ASSERT_EQ(number.GroupCount(), 2);
    EXPECT_EQ(number.Group(0), 50.0f);
    EXPECT_EQ(number.Group(1), 1.0f);

    BigNumber bad;
    // The chunk "456" is read before "12a" fails, and the number keeps it after the failure.
    EXPECT_FALSE(bad.CreateFromString("12a456"));
    EXPECT_EQ(bad.FormatToString(), "456");
    // The rightmost chunk is "-50"; a sign inside a chunk is refused rather than read as a
    // negative group.
    EXPECT_FALSE(bad.CreateFromString("1-50"));
    // 58 groups of three hold 174 digits, so 175 need a group that does not exist.
    EXPECT_FALSE(bad.CreateFromString(std::string(175, '1')));
    EXPECT_TRUE(bad.CreateFromString(std::string(174, '9')));
    EXPECT_EQ(bad.FormatToUI(), "999.99Limit");
}

TEST(BigNumber, TextForms)
{
    struct Case
    {
        const char* m_input;
        const char* m_digits;
        const char* m_ui;
    };
    // The digit string is padded to whole groups, while the display form is cut, not rounded:
    // 12,345,678 shows "12.34M". A 3 with fifteen zeros has its top digit in group 5, the first of
    // the double letters, and zeros in front of the text add no groups.
    const Case cases[] = {
        {"5", "005", "5"},
        {"999", "999", "999"},
        {"1000", "001000", "1K"},
        {"1005", "001005", "1K"},
        {"1010", "001010", "1.01K"},
        {"1050", "001050", "1.05K"},
        {"1500", "001500", "1.50K"},
        {"999900", "999900", "999.90K"},
        {"12345678", "012345678", "12.34M"},
        {"3000000000000000", "003000000000000000", "3AA"},
        {"0001050", "001050", "1.05K"},
    };
    for (const Case& c : cases)
    {
        const BigNumber number = Parse(c.m_input);
        EXPECT_EQ(number.FormatToString(), c.m_digits) << c.m_input;
        EXPECT_EQ(number.FormatToUI(), c.m_ui) << c.m_input;
    }
}

TEST(BigNumber, EverySuffixFromKToLimit)
{
    for (int group = 1; group < BigNumber::kGroupCount; ++group)
    {
        const std::string suffix = Exact::SuffixName(group);
        EXPECT_EQ(BigNumber::SuffixOf(group), suffix);
        // Puts the 1 in the group under test and 050 in the one below; the zeros fill the
        // remaining groups.
        const BigNumber number = Parse("1050" + std::string(3 * static_cast<std::size_t>(group - 1), '0'));
        EXPECT_EQ(number.FormatToUI(), "1.05" + suffix) << group;
        EXPECT_EQ(Parse("7" + std::string(3 * static_cast<std::size_t>(group), '0')).FormatToUI(), "7" + suffix);
        // The largest top group over the largest group below, and a top group over a group below 10.
        const std::string nines(3 * static_cast<std::size_t>(group) + 3, '9');
        EXPECT_EQ(Parse(nines).FormatToUI(), "999.99" + suffix) << group;
        EXPECT_EQ(Parse("42009" + std::string(3 * static_cast<std::size_t>(group - 1), '9')).FormatToUI(),
                  "42" + suffix)
            << group;
    }
    EXPECT_EQ(BigNumber::SuffixOf(0), "");
    // The name of group 0 differs from its suffix, which is empty so that amounts below 1,000 show
    // no letters.
    EXPECT_EQ(BigNumber::NameOf(0), "U");
    EXPECT_EQ(BigNumber::NameOf(30), "ZZ");
    EXPECT_EQ(BigNumber::NameOf(56), "ZZZ");
}

// An amount below 1,000 shows one decimal at most, while its digit string is rounded to a whole
// number. Rounding up to 1000 in the display form does not switch to K.
TEST(BigNumber, FractionsInGroupZero)
{
    BigNumber three = Parse("3");
    three.Multiply(1.1f);
    EXPECT_EQ(three.GroupCount(), 1);
    EXPECT_NEAR(three.Group(0), 3.3f, 1e-6f);
    EXPECT_EQ(three.FormatToUI(), "3.3");
    EXPECT_EQ(three.FormatToString(), "003");

    // "000" and "0.#" round half away from zero on the float's seven significant digits.
    EXPECT_EQ(FromGroups({12.6f}).FormatToString(), "013");
    EXPECT_EQ(FromGroups({7.5f}).FormatToUI(), "7.5");
    EXPECT_EQ(FromGroups({0.35f}).FormatToUI(), "0.4");
    EXPECT_EQ(FromGroups({7.96f}).FormatToUI(), "8");
    EXPECT_EQ(FromGroups({999.96f}).FormatToUI(), "1000");
    EXPECT_EQ(FromGroups({0.3f}).FormatToString(), "000");
    // The digit strings are "000" and "", so an amount of 0.3 is not equal to zero although it
    // rounds to it.
    EXPECT_FALSE(FromGroups({0.3f}).IsEqual(BigNumber()));
}

TEST(BigNumber, RoundingCarriesInsteadOfWritingFourDigits)
{
    // 5,999.6: group 0 rounds to 1000, which carries into group 1.
    BigNumber amount = Parse("5999");
    amount.Add(FromGroups({0.6f}));
    EXPECT_EQ(amount.FormatToString(), "006000");
    // The display form cuts the groups as they are held, 5 and 999.6, while the digit string
    // rounds first; the two can therefore disagree just below a whole thousand.
    EXPECT_EQ(amount.FormatToUI(), "5.99K");
    EXPECT_TRUE(amount.IsEqual(Parse("6000")));

    // The rounding carry passes through both groups of 999 and opens a fourth one.
    BigNumber nines = FromGroups({999.5f, 999.0f, 999.0f});
    EXPECT_EQ(nines.FormatToString(), "001000000000");
    EXPECT_TRUE(FromGroups({999.5f}).IsEqual(Parse("1000")));
}

TEST(BigNumber, EqualMeansEqualDigitStrings)
{
    // Amounts whose values differ compare equal when their digit strings do, and only then.
    struct Case
    {
        std::vector<float> m_a;
        std::vector<float> m_b;
        bool m_equal;
    };
    const std::vector<float> limit(BigNumber::kGroupCount, 999.0f);
    // With 999 in the 57 groups above, rounding 999.7 up would need a group past the top.
    std::vector<float> limitWithFraction = limit;
    limitWithFraction[0] = 999.7f;
    // Equality follows the rounded digits: 5.2 and 5.4 both print "005", 5.6 prints "006". A zero
    // group on top adds nothing to the string, so it does not matter.
    const Case cases[] = {
        {{5.2f}, {5.4f}, true},
        {{5.2f}, {5.6f}, false},
        {{0.3f}, {0.4f}, true},
        {{0.3f}, {0.6f}, false},
        {{0.3f}, {}, false},
        {{0.0f}, {}, true},
        {{12.0f, 7.0f}, {12.4f, 7.0f}, true},
        {{12.0f, 7.0f}, {13.0f, 7.0f}, false},
        {{12.0f, 7.0f}, {12.0f, 8.0f}, false},
        {{12.0f, 7.0f}, {12.0f, 7.0f, 0.0f}, true},
        // Group 0 rounding up to 1000 carries into the groups above, which then differ.
        {{999.6f, 1.0f}, {0.0f, 2.0f}, true},
        {{999.6f, 1.0f}, {0.4f, 2.0f}, true},
        {{999.4f, 1.0f}, {0.0f, 2.0f}, false},
        {{999.7f, 999.0f}, {0.0f, 0.0f, 1.0f}, true},
        {{999.0f, 1.0f}, {0.0f, 2.0f}, false},
        {{999.5f}, {0.0f, 1.0f}, true},
        // Past the top group the carry is dropped: group 0 is truncated instead.
        {limitWithFraction, limit, true},
    };
    for (const Case& c : cases)
    {
        const BigNumber a = FromGroups(c.m_a);
        const BigNumber b = FromGroups(c.m_b);
        EXPECT_EQ(a.IsEqual(b), c.m_equal) << a.FormatToString() << " and " << b.FormatToString();
        // Asked both ways round, since the two operands may have different group counts.
        EXPECT_EQ(b.IsEqual(a), c.m_equal) << a.FormatToString() << " and " << b.FormatToString();
        EXPECT_EQ(a.FormatToString() == b.FormatToString(), c.m_equal) << a.FormatToString();
    }
}

TEST(BigNumber, AddCarries)
{
    BigNumber number = Parse("999");
    number.Add(Parse("1"));
    ASSERT_EQ(number.GroupCount(), 2);
    EXPECT_EQ(number.Group(0), 0.0f);
    EXPECT_EQ(number.Group(1), 1.0f);
    EXPECT_EQ(number.FormatToUI(), "1K");

    BigNumber ripple = Parse("999999999");
    ripple.Add(Parse("1"));
    EXPECT_EQ(ripple.FormatToString(), "001000000000");

    // Carries rippling into a new group at and around block edges of four groups.
    for (const std::size_t nines : {11u, 12u, 15u, 16u, 33u, 36u, 45u, 48u, 51u})
    {
        // A count of nines divisible by three opens a new group; 11 and 16 instead turn the top
        // group from 99 to 100 and from 9 to 10.
        BigNumber sum = Parse(std::string(nines, '9'));
        sum.Add(Parse("1"));
        EXPECT_EQ(sum.FormatToString(), Exact::FromText("1" + std::string(nines, '0')).GroupText()) << nines;
        // Adds the long amount to the short one, so the target has to grow while the carry runs.
        BigNumber reversed = Parse("1");
        reversed.Add(Parse(std::string(nines, '9')));
        EXPECT_TRUE(reversed.IsEqual(sum)) << nines;
    }
}

TEST(BigNumber, CarriesAndBorrowsCrossLimbEdges)
{
    // Groups 1 and up are held six to a limb: group 7 starts the second limb, group 55 the last.
    for (const std::size_t digits : {18u, 21u, 30u, 33u, 39u, 57u, 165u, 171u})
    {
        const std::string nines(digits, '9');
        const std::string power = "1" + std::string(digits, '0');
        // The digit count divides by three, so the 1 stands alone in a new top group: 21 digits
        // give 8 groups with the 1 in group 7.
        const int groups = static_cast<int>(digits / 3) + 1;

        BigNumber sum = Parse(nines);
        sum.Add(Parse("1"));
        EXPECT_EQ(sum.FormatToString(), Exact::FromText(power).GroupText()) << digits;
        EXPECT_EQ(sum.GroupCount(), groups) << digits;
        EXPECT_EQ(sum.Group(groups - 1), 1.0f) << digits;
        EXPECT_EQ(sum.Group(groups - 2), 0.0f) << digits;

        BigNumber reloaded;
        // Reloading what was stored has to give back the same groups, including the zero groups
        // below the top.
        EXPECT_TRUE(reloaded.SetStoredForm(sum.StoredForm()));
        EXPECT_EQ(reloaded.StoredForm(), sum.StoredForm()) << digits;

        BigNumber difference = Parse(power);
        difference.Substract(Parse("1"));
        EXPECT_EQ(difference.FormatToString(), Exact::FromText(nines).GroupText()) << digits;
        // The result has one digit fewer, yet the emptied top group still counts; the digit string
        // leaves it out.
        EXPECT_EQ(difference.GroupCount(), groups) << digits;

        // 5 x 10^(digits - 1) times 2 is the same power of ten as the sum, so both ways of
        // carrying must meet in the same amount.
        BigNumber product = Parse("5" + std::string(digits - 1, '0'));
        product.Multiply(2.0f);
        EXPECT_TRUE(product.IsEqual(sum)) << digits;
        EXPECT_EQ(product.GroupCount(), groups) << digits;
        EXPECT_FALSE(product < sum);
        EXPECT_TRUE(Parse(nines) < product);
    }
}

TEST(BigNumber, SubtractBorrowsAndStopsAtZero)
{
    BigNumber number = Parse("1000500");
    // 500 - 600 borrows from group 1, which is 0 and borrows from group 2 in turn: the groups
    // become 900, 999 and 0.
    number.Substract(Parse("600"));
    EXPECT_EQ(number.FormatToString(), "999900");
    EXPECT_EQ(number.FormatToUI(), "999.90K");

    BigNumber small = Parse("500");
    small.Substract(Parse("600"));
    EXPECT_EQ(small.FormatToUI(), "0");
    EXPECT_EQ(small.FormatToString(), "");

    // The top groups are equal, so the shortfall appears in group 0 alone and still has to empty
    // the whole amount.
    BigNumber below = Parse("1200");
    below.Substract(Parse("1500"));
    EXPECT_TRUE(below.IsEqual(BigNumber()));

    BigNumber shorter = Parse("5");
    shorter.Substract(Parse("1000000"));
    EXPECT_TRUE(shorter.IsEqual(BigNumber()));
}

TEST(BigNumber, MultiplySpillsFractionsDown)
{
    BigNumber number = Parse("1500");
    // Group 1 becomes 1.5 and its half is worth 500 in group 0. With 500 x 1.5 = 750 that makes
    // 1,250, so 1 carries back up and the result is 2,250.
    number.Multiply(1.5f);
    EXPECT_EQ(number.FormatToString(), "002250");
    EXPECT_EQ(number.FormatToUI(), "2.25K");

    // 1,000,001 x 0.5 = 500,000.5: group 2's fraction reaches group 1 and group 1's reaches group 0.
    BigNumber spill = Parse("1000001");
    spill.Multiply(0.5f);
    // The text reads 500001 because the half in group 0 rounds up; the groups checked next hold
    // 500 and 0.5.
    EXPECT_EQ(spill.FormatToString(), "500001");
    EXPECT_EQ(spill.Group(1), 500.0f);
    EXPECT_NEAR(spill.Group(0), 0.5f, 1e-6f);

    BigNumber big = Parse("999" + std::string(30, '9'));
    big.Multiply(1000.0f);
    EXPECT_EQ(big.FormatToString(), "999" + std::string(30, '9') + "000");

    BigNumber zero = Parse("123456");
    // A negative factor and NaN both give zero, whereas an infinite factor clamps to the largest
    // amount in a later test.
    zero.Multiply(-2.0f);
    EXPECT_EQ(zero.FormatToUI(), "0");
    BigNumber notANumber = Parse("123456");
    notANumber.Multiply(std::nanf(""));
    EXPECT_EQ(notANumber.FormatToUI(), "0");
}

TEST(BigNumber, GroupZeroRoundingUpToAThousandCarries)
{
    // 909,090,889,386,894,716,200.0761 x 1.1 lies within half a float step below 10^21: group 0
    // rounds up to 1000, which carries through the six groups of 999 above it into a new group 7.
    BigNumber amount = Parse("909090889386894716000");
    // The text supplies the whole upper groups and leaves group 0 at 000, so adding the float sets
    // group 0 to exactly that value.
    amount.Add(FromGroups({200.0760955810547f}));
    amount.Multiply(1.1f);
    EXPECT_EQ(amount.FormatToString(), "001" + std::string(21, '0'));
    EXPECT_EQ(amount.GroupCount(), 8);
    // The carry has to happen in the stored groups and not just in the text, so group 0 really
    // holds 0.
    EXPECT_EQ(amount.Group(0), 0.0f);

    // The same just below 10^174: the carry passes the top group and the amount clamps.
    BigNumber top = Parse("9999998807907246600717711363111571894696725047025078889718188081003656267683950938707478"
                          "20049784177567460826938053734534533675368586138655407589029361125306948982840897698000");
    top.Add(FromGroups({295.39080810546875f}));
    top.Multiply(1.00000012f);
    EXPECT_EQ(top.FormatToString(), std::string(174, '9'));
    EXPECT_EQ(top.Group(0), 999.0f);
}

TEST(BigNumber, CarryOutOfTheTopGroupClampsToTheLargestAmount)
{
    BigNumber top = Parse(std::string(174, '9'));
    top.Add(Parse("1"));
    EXPECT_EQ(top.FormatToString(), std::string(174, '9'));

    // The 5 already stands in the top group, so a factor of 1000 moves it past the end.
    BigNumber times = Parse("5" + std::string(171, '0'));
    times.Multiply(1000.0f);
    EXPECT_EQ(times.FormatToString(), std::string(174, '9'));

    BigNumber infinite = Parse("1");
    infinite.Multiply(INFINITY);
    EXPECT_EQ(infinite.FormatToString(), std::string(174, '9'));
}

TEST(BigNumber, ComparisonIgnoresPresentZeroGroups)
{
    const BigNumber five = Parse("5");
    // Same value as five, but built with a zero group above it; a comparison by group count alone
    // would call it larger.
    const BigNumber fiveWithZeroTop = FromGroups({5.0f, 0.0f});
    EXPECT_FALSE(five.IsInferior(fiveWithZeroTop));
    EXPECT_FALSE(fiveWithZeroTop.IsInferior(five));
    EXPECT_TRUE(five.IsEqual(fiveWithZeroTop));
    EXPECT_TRUE(five >= fiveWithZeroTop);
    EXPECT_TRUE(five <= fiveWithZeroTop);
    EXPECT_FALSE(five < fiveWithZeroTop);
    EXPECT_FALSE(five > fiveWithZeroTop);

    EXPECT_TRUE(Parse("999") < Parse("1000"));
    EXPECT_TRUE(Parse("2000") > Parse("1999"));
    EXPECT_FALSE(BigNumber() < BigNumber());
}

TEST(BigNumber, CopiesAreIndependent)
{
    BigNumber original = Parse("1050");
    BigNumber copy;
    copy.CreateFromNumber(original);
    original.Add(Parse("1000000"));
    EXPECT_EQ(copy.FormatToString(), "001050");
    EXPECT_EQ(original.FormatToString(), "001001050");
    // ToList gives the top group first, the reverse of the order SetGroups takes.
    EXPECT_EQ(original.ToList(), (std::vector<float>{1.0f, 1.0f, 50.0f}));
}

TEST(BigNumber, StoredGroupsAreClampedAndNormalised)
{
    BigNumber number;
    // False reports that a group had to be changed: -1 becomes 0 and the others stay, which gives
    // 2,000,001.
    EXPECT_FALSE(number.SetGroups(std::vector<float>{1.0f, -1.0f, 2.0f}));
    EXPECT_EQ(number.FormatToString(), "002000001");
    // Here infinity becomes zero like NaN; it does not clamp to the largest amount as it does in
    // Multiply.
    EXPECT_FALSE(number.SetGroups(std::vector<float>{std::nanf(""), INFINITY}));
    EXPECT_TRUE(number.IsEqual(BigNumber()));
    EXPECT_FALSE(number.SetGroups(std::vector<float>(59, 1.0f)));
    EXPECT_EQ(number.GroupCount(), 58);

    // A fraction above group 0 spills down; a group of 1000 or more carries.
    EXPECT_TRUE(number.SetGroups(std::vector<float>{0.0f, 1.5f, 2500.0f}));
    // 1.5 in group 1 leaves 1 and sends 500 down; 2500 in group 2 leaves 500 and sends 2 up.
    EXPECT_EQ(number.FormatToString(), "002500001500");

    // The stored dictionary may have gaps or indices beyond the top group.
    using M = BigNumber::Multiplier;
    EXPECT_FALSE(number.SetStoredForm({{M::U, 5.0f}, {M::M, 7.0f}, {static_cast<M>(99), 1.0f}}));
    EXPECT_EQ(number.FormatToString(), "007000005");
    // The gap at K comes back as an explicit 0, and the entry with index 99 is gone.
    EXPECT_EQ(number.StoredForm(), (std::map<M, float>{{M::U, 5.0f}, {M::K, 0.0f}, {M::M, 7.0f}}));
}

TEST(BigNumber, RandomCasesMatchExactArithmetic)
{
    // The fixed seed repeats the same cases from run to run; another standard library may draw
    // other digits, because the distributions are not specified exactly.
    std::mt19937_64 random(20261227);
    for (int i = 0; i < 400; ++i)
    {
        // 171 digits fill 57 groups, so a sum of two such amounts still fits in 58 and the clamp
        // stays out of the comparison.
        const std::string aText = RandomDigits(random, 171);
        // Every fourth pair has a second amount of at most six digits, so carries and borrows have
        // to run up through a long first one.
        const std::string bText = RandomDigits(random, i % 4 == 0 ? 6 : 171);
        const Exact a = Exact::FromText(aText);
        const Exact b = Exact::FromText(bText);
        const int order = Compare(a, b);

        BigNumber sum = Parse(aText);
        sum.Add(Parse(bText));
        EXPECT_EQ(sum.FormatToString(), (a + b).GroupText()) << aText << " + " << bText;
        EXPECT_EQ(sum.FormatToUI(), (a + b).UiText()) << aText << " + " << bText;

        BigNumber difference = Parse(aText);
        difference.Substract(Parse(bText));
        // Exact cannot go below zero, so the order is checked first; BigNumber stops at zero in
        // the same cases.
        const Exact expected = order >= 0 ? a - b : Exact();
        EXPECT_EQ(difference.FormatToString(), expected.GroupText()) << aText << " - " << bText;
        EXPECT_EQ(difference.FormatToUI(), expected.UiText()) << aText << " - " << bText;

        const BigNumber left = Parse(aText);
        // Two random texts hardly ever match, so every fifth round compares an amount with itself
        // to cover equality.
        const BigNumber right = Parse(i % 5 == 0 ? aText : bText);
        const int actualOrder = i % 5 == 0 ? 0 : order;
        EXPECT_EQ(left < right, actualOrder < 0) << aText << " ? " << bText;
        EXPECT_EQ(left > right, actualOrder > 0);
        EXPECT_EQ(left <= right, actualOrder <= 0);
        EXPECT_EQ(left >= right, actualOrder >= 0);
        EXPECT_EQ(left.IsEqual(right), actualOrder == 0);
    }
}

namespace
{
// The product of the amount in i_text and i_factor against the exact product, in digits, the groups
// above group 0 and the short display form.
void ExpectExactProduct(const std::string& i_text, float i_factor)
{
    // The factor as an exact fraction numerator / 2^shift.
    int shift = 0;
    // Finds the smallest shift that makes the factor whole; scaling by a power of two is exact.
    // 1.5 gives shift 1 and numerator 3, and 0.1f gives shift 27 and numerator 13421773.
    while (std::ldexp(static_cast<double>(i_factor), shift) !=
           std::floor(std::ldexp(static_cast<double>(i_factor), shift)))
    {
        ++shift;
    }
    // Keeps the shift within what DividedByPowerOfTwo accepts. A failure leaves just this
    // function, and the caller's loop goes on.
    ASSERT_LE(shift, 32);
    const auto numerator = static_cast<std::uint64_t>(std::ldexp(static_cast<double>(i_factor), shift));

    std::uint64_t remainder = 0;
    // Multiplying before dividing keeps the product exact: 3 x 1.5 is 9 / 2, so whole is 4, the
    // remainder 1 and the fraction 0.5, for which both "004" and "005" are accepted.
    Exact whole = Exact::FromText(i_text).Times(numerator).DividedByPowerOfTwo(shift, remainder);
    const double fraction = std::ldexp(static_cast<double>(remainder), -shift);

    BigNumber product = Parse(i_text);
    product.Multiply(i_factor);

    // Group 0 is a float: where the exact fraction is within its precision of one half,
    // either rounding is right.
    std::vector<std::string> accepted;
    if (fraction > 0.4999 && fraction < 0.5001)
    {
        accepted = {whole.GroupText(), (whole + Exact::FromText("1")).GroupText()};
    }
    else
    {
        accepted = {(fraction >= 0.5 ? whole + Exact::FromText("1") : whole).GroupText()};
    }
    // A product below one still has a fraction in group 0 and prints "000", while the exact whole
    // part is zero and prints nothing: 1 x 0.1 is such a case.
    if (accepted[0].empty() && remainder != 0)
    {
        accepted[0] = "000";
    }
    const std::string actual = product.FormatToString();
    EXPECT_NE(std::find(accepted.begin(), accepted.end(), actual), accepted.end())
        << i_text << " x " << i_factor << " gave " << actual << ", expected " << accepted[0];
    // Group 0 alone may keep a fraction; one left higher up should have been spilled down.
    for (int group = 1; group < product.GroupCount(); ++group)
    {
        EXPECT_EQ(product.Group(group), std::floor(product.Group(group))) << i_text << " x " << i_factor;
    }
    // Below 1,000 the display form shows a decimal of the fraction, which UiText does not know, so
    // it is compared from 1,000 up.
    if (whole.m_limbs.size() > 1 || (!whole.IsZero() && whole.m_limbs[0] >= 1000))
    {
        EXPECT_EQ(product.FormatToUI(), whole.UiText()) << i_text << " x " << i_factor;
    }
}
} // namespace

TEST(BigNumber, RandomProductsMatchExactArithmetic)
{
    const float factors[] = {1.5f, 1.1f, 1.07f, 1.15f, 2.0f, 3.0f, 0.5f, 0.75f, 0.1f, 7.25f, 1000.0f};
    std::mt19937_64 random(7);
    for (int i = 0; i < 600; ++i)
    {
        // 168 digits times the largest factor, 1000, make 171 digits, well short of the clamp.
        ExpectExactProduct(RandomDigits(random, 168), factors[static_cast<std::size_t>(i) % std::size(factors)]);
    }
}

TEST(BigNumber, ProductsJustPastWholeLimbsMatchExactArithmetic)
{
    // Repeated digits times factors just off a whole number put many limbs' shares just past a
    // multiple of 10^18, where the quotient read from a share's top bits is one short and the carry
    // into the limb above makes it up; amounts of 7 groups or more, up to the top limb.
    const float factors[] = {1.0000001f, 1.001f, 2.0000002f, 1.9999999f, 0.50000006f, 15.999999f};
    for (const float factor : factors)
    {
        // These counts are 7, 13, 19, 31, 43, 55 and 57 whole groups. For the first six, a product
        // that grows by a group enters the first group of the next limb.
        for (const std::size_t digits : {21u, 39u, 57u, 93u, 129u, 165u, 171u})
        {
            for (const char digit : {'9', '6', '3', '1'})
            {
                ExpectExactProduct(std::string(digits, digit), factor);
            }
        }
    }
}

TEST(BigNumber, ProductsAtTheEdgesOfTheShortAmountPassMatchExactArithmetic)
{
    // Amounts of 1 to 11 groups times the factors on either side of 1/2 and of 16, where short
    // amounts change pass; nines grow by a group at every count, ones do not.
    const float factors[] = {std::nextafter(0.5f, 0.0f), 0.5f, 1.0f, std::nextafter(16.0f, 0.0f), 16.0f};
    for (const float factor : factors)
    {
        for (std::size_t digits = 1; digits <= 33; ++digits)
        {
            for (const char digit : {'9', '1'})
            {
                // A single 1 times the float just below one half gives about 0.49999997, so here
                // both roundings, "000" and "001", are accepted.
                ExpectExactProduct(std::string(digits, digit), factor);
            }
        }
    }
}

TEST(BigNumber, ReusedAmountsMatchExactArithmetic)
{
    // Amounts that shrink through copies and assignments and then grow again, so that what an
    // earlier, longer amount left in the storage would show in the results.
    std::mt19937_64 random(99);
    BigNumber amount = Parse(std::string(171, '9'));
    Exact expected = Exact::FromText(std::string(171, '9'));
    for (int i = 0; i < 300; ++i)
    {
        // Every third text may have 171 digits and the others at most 36, so the amount keeps
        // switching between long and short.
        const std::string text = RandomDigits(random, i % 3 == 0 ? 171 : 36);
        const BigNumber other = Parse(text);
        switch (i % 4)
        {
        case 0:
            // Often replaces a long amount with a shorter one; the old upper groups must not
            // reappear when later steps make it grow.
            amount = other;
            expected = Exact::FromText(text);
            break;
        case 1:
        {
            // Grows a copy of the new amount by the old one and assigns it back, so copying,
            // adding and assigning are tested in a row.
            BigNumber copy = other;
            copy.Add(amount);
            amount = copy;
            expected = expected + Exact::FromText(text);
            break;
        }
        case 2:
            // Whole factors keep the amount free of fractions, so the digits must match exactly
            // without a rounding allowance.
            amount.Multiply(i % 8 == 2 ? 2.0f : 3.0f);
            expected = expected.Times(i % 8 == 2 ? 2 : 3);
            break;
        default:
            amount.Add(other);
            expected = expected + Exact::FromText(text);
            break;
        }
        // Past 174 digits BigNumber clamps while Exact keeps growing, so both restart from the
        // latest text.
        if (expected.GroupText().size() > 174)
        {
            amount = other;
            expected = Exact::FromText(text);
        }
        // Each step builds on the one before, so the test stops at the first mismatch instead of
        // repeating it in the later rounds.
        ASSERT_EQ(amount.FormatToString(), expected.GroupText()) << i << ": " << text;
        EXPECT_EQ(amount.FormatToUI(), expected.UiText()) << i;
    }
}
