/*
 * Turns values into text under composite format strings, with number layout worked out on decimal
 * digits. FormatArgs scans the string, ParseItem cuts out one item, and FormatValue picks the
 * route for the kind of value the argument holds. Numbers become a Decimal, and ParseStandard then
 * decides between the letter formats in StandardText and the placeholder patterns in CustomText.
 * Rounding has to come before the text writers, because they print digits and pad with zeros but
 * do not round. A format that does not fit travels back as nullopt, and FormatArgs then copies the
 * item unchanged.
 */
#include "engine/text/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine::text
{
namespace
{
// Digits taken from a double or float before a format rounds it further. GeneralText also gets
// them as the limit above which it changes to exponent notation.
constexpr int kDoubleDigits = 15;
constexpr int kFloatDigits = 7;
// The largest precision ParseStandard can return, as it accepts at most three digits. FromDouble
// sizes its buffer from it, so the two must change together.
constexpr int kMaxPrecision = 999;
// Bounds the padding one item can ask for; ParseItem rejects a wider item, which then stays in the
// output as text.
constexpr int kMaxWidth = 100000;
constexpr int kMaxIndex = 1000000;

// A decimal value 0.d1d2d3... x 10^scale with significant digits only
// (no leading or trailing zeros); zero has no digits.
struct Decimal
{
    // Kept false for zero, so that a value rounded away does not print as "-0".
    bool m_bNegative = false;
    std::string m_digits;
    // Number of digits before the decimal point, negative when zeros follow the point. 123.45 is
    // "12345" with scale 3, and 0.05 is "5" with scale -1.
    int m_iScale = 0;

    bool IsZero() const { return m_digits.empty(); }
};

// Dropping zeros at the end leaves the scale alone, because the digits are read as a fraction:
// 1200 is "12" with scale 4. When nothing remains, the scale goes back to 0 so that zero has a
// single form.
void StripTrailingZeros(Decimal& io_n)
{
    while (!io_n.m_digits.empty() && io_n.m_digits.back() == '0')
    {
        io_n.m_digits.pop_back();
    }
    if (io_n.m_digits.empty())
    {
        io_n.m_iScale = 0;
    }
}

Decimal FromMagnitude(bool i_bNegative, std::uint64_t i_magnitude)
{
    Decimal n;
    n.m_bNegative = i_bNegative;
    n.m_digits = std::to_string(i_magnitude);
    // Taken before the zeros are stripped, while the digit count still equals the number of
    // integer digits.
    n.m_iScale = static_cast<int>(n.m_digits.size());
    if (i_magnitude == 0)
    {
        n.m_digits.clear();
        n.m_iScale = 0;
    }
    StripTrailingZeros(n);
    if (n.IsZero())
    {
        n.m_bNegative = false;
    }
    return n;
}

// Parses "d.ddde[+-]x" (or "de[+-]x") as written by printf/to_chars.
Decimal FromScientific(bool i_bNegative, std::string_view i_text)
{
    Decimal n;
    n.m_bNegative = i_bNegative;
    const std::size_t e = i_text.find_first_of("eE");
    // Without an exponent, e is npos and substr takes the whole text.
    const std::string_view mantissa = i_text.substr(0, e);
    for (char c : mantissa)
    {
        // Keeping just the digits drops the decimal separator whatever character it is, which
        // matters because snprintf takes it from the C locale.
        if (c >= '0' && c <= '9')
        {
            n.m_digits.push_back(c);
        }
    }
    int exponent = 0;
    if (e != std::string_view::npos)
    {
        std::string_view expText = i_text.substr(e + 1);
        // from_chars reads a leading minus but rejects a plus, and the exponent would then stay 0.
        if (!expText.empty() && expText.front() == '+')
        {
            expText.remove_prefix(1);
        }
        std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    }
    // Leading zeros only appear for zero itself.
    std::size_t lead = 0;
    while (lead < n.m_digits.size() && n.m_digits[lead] == '0')
    {
        ++lead;
    }
    n.m_digits.erase(0, lead);
    // The text has one digit before the point and Decimal has none, so the scale is one higher:
    // "1.25e+02" becomes "125" with scale 3.
    n.m_iScale = exponent + 1;
    StripTrailingZeros(n);
    if (n.IsZero())
    {
        n.m_bNegative = false;
    }
    return n;
}

// The value's first i_digits significant digits, correctly rounded.
Decimal FromDouble(double i_value, int i_digits)
{
    // The longest request is E999 with 1000 digits; the extra 32 bytes hold the point, the
    // exponent and the terminator.
    char buffer[kMaxPrecision + 32];
    // "%.*e" counts the digits after the point, hence one less than i_digits. The sign is passed
    // on separately, so the magnitude alone is printed.
    const int len = std::snprintf(buffer, sizeof(buffer), "%.*e", i_digits - 1, std::fabs(i_value));
    return FromScientific(std::signbit(i_value), std::string_view(buffer, static_cast<std::size_t>(len)));
}

// The shortest digits that read back as the same double or float.
template <typename T>
Decimal FromShortest(T i_value)
{
    char buffer[64];
    // T is kept as it is on purpose: 0.1f yields the single digit 1, while the same value widened
    // to double would need many more digits to read back.
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(i_value), std::chars_format::scientific);
    return FromScientific(std::signbit(i_value),
                          std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// Keeps i_pos digits, rounding half away from zero; zero clears the sign.
void Round(Decimal& io_n, int i_pos)
{
    // i_pos counts from the first significant digit. A negative one means the value is below a
    // tenth of the last kept place, so it cannot round up: 0.05 to no decimals gives -1 and
    // becomes zero.
    if (i_pos < 0)
    {
        io_n = Decimal{};
        return;
    }
    // There is nothing to cut, and the writers supply the missing zeros through DigitAt.
    if (static_cast<std::size_t>(i_pos) >= io_n.m_digits.size())
    {
        return;
    }
    // With i_pos 0 the first digit alone decides: 0.5 to no decimals becomes 1, and 0.4 becomes
    // zero.
    const bool bUp = io_n.m_digits[static_cast<std::size_t>(i_pos)] >= '5';
    io_n.m_digits.resize(static_cast<std::size_t>(i_pos));
    if (bUp)
    {
        int i = i_pos;
        // A carry passes through nines, which turn into trailing zeros and are dropped. 9.996 to
        // two decimals keeps "999" and rounds up, so i reaches 0, the digits become "1" and the
        // scale goes from 1 to 2, giving 10.00.
        while (i > 0 && io_n.m_digits[static_cast<std::size_t>(i - 1)] == '9')
        {
            --i;
        }
        if (i == 0)
        {
            io_n.m_digits = "1";
            ++io_n.m_iScale;
        }
        else
        {
            io_n.m_digits.resize(static_cast<std::size_t>(i));
            ++io_n.m_digits[static_cast<std::size_t>(i - 1)];
        }
    }
    // Cutting can expose zeros: "1004" kept to three digits is "100", which must be stored as "1".
    StripTrailingZeros(io_n);
    if (io_n.IsZero())
    {
        io_n.m_bNegative = false;
    }
}

// Positions outside the stored digits read as '0'. This fills both the zeros between the point and
// the first digit, where the index is negative, and those after the last stored digit.
char DigitAt(const Decimal& i_n, int i_index)
{
    return i_index >= 0 && static_cast<std::size_t>(i_index) < i_n.m_digits.size()
               ? i_n.m_digits[static_cast<std::size_t>(i_index)]
               : '0';
}

// Integer digits, then i_decimals fraction digits; the value must
// already be rounded to that many decimals.
std::string FixedText(const Decimal& i_n, int i_decimals, bool i_bGroup)
{
    std::string out;
    if (i_n.m_bNegative)
    {
        out.push_back('-');
    }
    if (i_n.m_iScale <= 0)
    {
        out.push_back('0');
    }
    else
    {
        for (int i = 0; i < i_n.m_iScale; ++i)
        {
            out.push_back(DigitAt(i_n, i));
            // Integer digits still to come. In 1234567 a comma follows the 1 (six left) and the 4
            // (three left).
            const int remaining = i_n.m_iScale - 1 - i;
            if (i_bGroup && remaining > 0 && remaining % 3 == 0)
            {
                out.push_back(',');
            }
        }
    }
    if (i_decimals > 0)
    {
        out.push_back('.');
        for (int k = 0; k < i_decimals; ++k)
        {
            // The first decimal sits at index m_iScale. For 0.05 that is -1, which reads as '0',
            // and the next index gives the 5.
            out.push_back(DigitAt(i_n, i_n.m_iScale + k));
        }
    }
    return out;
}

// i_minDigits pads but does not cut: with a minimum of 3, exponent 5 is written as 005. A minus is
// written regardless of i_bPlus.
void AppendExponent(std::string& io_out, int i_exponent, char i_expChar, int i_minDigits, bool i_bPlus)
{
    io_out.push_back(i_expChar);
    if (i_exponent < 0)
    {
        io_out.push_back('-');
        i_exponent = -i_exponent;
    }
    else if (i_bPlus)
    {
        io_out.push_back('+');
    }
    const std::string digits = std::to_string(i_exponent);
    for (int i = static_cast<int>(digits.size()); i < i_minDigits; ++i)
    {
        io_out.push_back('0');
    }
    io_out.append(digits);
}

std::string ScientificText(const Decimal& i_n, int i_decimals, char i_expChar, int i_minExpDigits)
{
    std::string out;
    if (i_n.m_bNegative)
    {
        out.push_back('-');
    }
    out.push_back(DigitAt(i_n, 0));
    if (i_decimals > 0)
    {
        out.push_back('.');
        for (int k = 1; k <= i_decimals; ++k)
        {
            out.push_back(DigitAt(i_n, k));
        }
    }
    // One digit stands before the point, so the exponent is the scale less one. Zero has scale 0
    // and would otherwise show an exponent of -1.
    AppendExponent(out, i_n.IsZero() ? 0 : i_n.m_iScale - 1, i_expChar, i_minExpDigits, true);
    return out;
}

// General format: plain notation unless the exponent is beyond the
// precision or below -5; the digits must already be rounded.
std::string GeneralText(const Decimal& i_n, int i_maxDigits, char i_expChar)
{
    std::string out;
    if (i_n.m_bNegative)
    {
        out.push_back('-');
    }
    if (i_n.IsZero())
    {
        out.push_back('0');
        return out;
    }
    const int digitCount = static_cast<int>(i_n.m_digits.size());
    // 0.0001 has scale -3 and stays plain, while 0.00001 has scale -4 and becomes 1E-05. At the
    // upper end with 15 digits, a 15-digit integer is plain and 1E+15, with scale 16, is not.
    if (i_n.m_iScale > i_maxDigits || i_n.m_iScale < -3)
    {
        out.push_back(i_n.m_digits[0]);
        if (digitCount > 1)
        {
            out.push_back('.');
            out.append(i_n.m_digits, 1);
        }
        AppendExponent(out, i_n.m_iScale - 1, i_expChar, 2, true);
        return out;
    }
    if (i_n.m_iScale <= 0)
    {
        out.append("0.");
        out.append(static_cast<std::size_t>(-i_n.m_iScale), '0');
        out.append(i_n.m_digits);
        return out;
    }
    // DigitAt restores the zeros that were stripped, so "12" with scale 4 prints as 1200.
    for (int i = 0; i < i_n.m_iScale; ++i)
    {
        out.push_back(DigitAt(i_n, i));
    }
    if (digitCount > i_n.m_iScale)
    {
        out.push_back('.');
        out.append(i_n.m_digits, static_cast<std::size_t>(i_n.m_iScale));
    }
    return out;
}

// ---- Custom numeric formats ----

// The start of section i_section (0 positive, 1 negative, 2 zero), or 0
// when that section is missing or empty.
std::size_t FindSection(std::string_view i_format, int i_section)
{
    // 0 doubles as the fallback result for the other sections; CustomText relies on that to know
    // when it has to write the minus itself.
    if (i_section == 0)
    {
        return 0;
    }
    std::size_t src = 0;
    while (src < i_format.size())
    {
        const char ch = i_format[src++];
        if (ch == '\'' || ch == '"')
        {
            // A semicolon inside quotes or after a backslash does not separate sections.
            // CustomText scans quotes and backslashes the same way, and the two must agree on
            // where a section ends.
            while (src < i_format.size() && i_format[src++] != ch)
            {
            }
        }
        else if (ch == '\\')
        {
            if (src < i_format.size())
            {
                ++src;
            }
        }
        else if (ch == ';')
        {
            // Counts separators down until the wanted section begins.
            if (--i_section != 0)
            {
                continue;
            }
            // An empty section falls back to the first: with "0.00;;zero" a negative value uses
            // "0.00".
            if (src < i_format.size() && i_format[src] != ';')
            {
                return src;
            }
            return 0;
        }
    }
    return 0;
}

// Needs a '0', or a sign followed by a '0'. Any other 'E' in a custom format is ordinary text.
bool IsExponentStart(std::string_view i_format, std::size_t i_src)
{
    // i_src is just past 'E'/'e'.
    if (i_src < i_format.size() && i_format[i_src] == '0')
    {
        return true;
    }
    return i_src + 1 < i_format.size() && (i_format[i_src] == '+' || i_format[i_src] == '-') &&
           i_format[i_src + 1] == '0';
}

// Reads the chosen section twice: the loop below counts placeholders, scales and rounds, and the
// second scan writes the result. Both scans must treat quotes, escapes and exponents alike, or the
// counts would not match the placeholders met while writing.
std::string CustomText(Decimal i_n, std::string_view i_format)
{
    std::size_t section = FindSection(i_format, i_n.IsZero() ? 2 : (i_n.m_bNegative ? 1 : 0));
    int digitCount = 0;
    int decimalPos = -1;
    // The largest int stands for "no '0' placeholder seen".
    int firstDigit = 0x7FFFFFFF;
    int lastDigit = 0;
    bool bScientific = false;
    bool bThousandSeps = false;
    // Repeats at most once: rounding to zero may select another section, and a zero value skips
    // the rounding step on the next turn.
    for (;;)
    {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = 0x7FFFFFFF;
        lastDigit = 0;
        bScientific = false;
        bThousandSeps = false;
        // Number of placeholders seen at the last comma. It shows later whether another
        // placeholder came after that comma.
        int thousandPos = -1;
        int thousandCount = 0;
        int scaleAdjust = 0;
        std::size_t src = section;
        while (src < i_format.size())
        {
            const char ch = i_format[src++];
            if (ch == ';')
            {
                break;
            }
            switch (ch)
            {
            case '#':
                ++digitCount;
                break;
            case '0':
                if (firstDigit == 0x7FFFFFFF)
                {
                    firstDigit = digitCount;
                }
                ++digitCount;
                lastDigit = digitCount;
                break;
            case '.':
                if (decimalPos < 0)
                {
                    decimalPos = digitCount;
                }
                break;
            case ',':
                // Commas between placeholders group; commas right
                // before the point (or the end) divide by 1000 each.
                if (digitCount > 0 && decimalPos < 0)
                {
                    if (thousandPos >= 0)
                    {
                        // In "0,," both commas sit after one placeholder, so the count reaches 2
                        // and the scale drops by 6: 1234567 prints as 1. In "#,0" a placeholder
                        // follows the comma, so it means grouping.
                        if (thousandPos == digitCount)
                        {
                            ++thousandCount;
                            break;
                        }
                        bThousandSeps = true;
                    }
                    thousandPos = digitCount;
                    thousandCount = 1;
                }
                break;
            case '%':
                // Multiplying by 100 is just a shift of the scale, so no digits change: 0.25 under
                // "0%" prints 25%.
                scaleAdjust += 2;
                break;
            case '\'':
            case '"':
                while (src < i_format.size() && i_format[src++] != ch)
                {
                }
                break;
            case '\\':
                if (src < i_format.size())
                {
                    ++src;
                }
                break;
            case 'E':
            case 'e':
                if (IsExponentStart(i_format, src))
                {
                    // The zeros of the exponent are stepped over here, so they do not count as
                    // digit placeholders.
                    while (++src < i_format.size() && i_format[src] == '0')
                    {
                    }
                    bScientific = true;
                }
                break;
            default:
                break;
            }
        }
        // Without a point, all placeholders belong to the integer part.
        if (decimalPos < 0)
        {
            decimalPos = digitCount;
        }
        if (thousandPos >= 0)
        {
            if (thousandPos == decimalPos)
            {
                scaleAdjust -= thousandCount * 3;
            }
            else
            {
                bThousandSeps = true;
            }
        }
        if (!i_n.IsZero())
        {
            i_n.m_iScale += scaleAdjust;
            // In scientific form all placeholders hold significant digits. Otherwise the integer
            // digits stay and the placeholders after the point limit the decimals: 1.256 under
            // "0.##" keeps 1 + 3 - 1 = 3 digits and becomes 1.26.
            Round(i_n, bScientific ? digitCount : i_n.m_iScale + digitCount - decimalPos);
            // 0.001 under "0.00;-0.00;zero" rounds to zero here, so the third section takes over
            // and has to be counted afresh.
            if (i_n.IsZero())
            {
                const std::size_t zeroSection = FindSection(i_format, 2);
                if (zeroSection != section)
                {
                    section = zeroSection;
                    continue;
                }
            }
        }
        break;
    }

    // Changes both from placeholder counts into distances from the point. "#00.0#" gives
    // firstDigit 2, so at least two integer digits appear, and lastDigit -1, so at least one
    // decimal does.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    // Position of the digit to be written next: 1 is the units digit, 0 the first decimal, -1 the
    // second.
    int digPos = 0;
    int adjust = 0;
    if (bScientific)
    {
        digPos = decimalPos;
    }
    else
    {
        digPos = i_n.m_iScale > decimalPos ? i_n.m_iScale : decimalPos;
        // Positive when the value has more integer digits than the pattern has places, negative
        // when it has fewer. 1234 under "0.0" gives 3, and 5 under "000" gives -2.
        adjust = i_n.m_iScale - decimalPos;
    }

    std::string out;
    // The negative section supplies its own sign as text, so the minus is added just when the
    // first section serves a negative value.
    if (i_n.m_bNegative && section == 0)
    {
        out.push_back('-');
    }
    std::size_t cur = 0;
    auto hasDigit = [&] { return cur < i_n.m_digits.size(); };
    // i_digPos is the position of the digit just written, so i_digPos - 1 integer digits are still
    // to come. The units digit and the decimals never get a comma.
    auto groupAfter = [&](int i_digPos)
    {
        if (bThousandSeps && i_digPos > 1 && (i_digPos - 1) % 3 == 0)
        {
            out.push_back(',');
        }
    };
    bool bDecimalWritten = false;
    std::size_t src = section;
    while (src < i_format.size())
    {
        char ch = i_format[src++];
        if (ch == ';')
        {
            break;
        }
        // The point counts as a placeholder here, so that ".00" still shows the integer part of
        // 12.5 as 12.50.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.'))
        {
            // Integer digits beyond the placeholders go at the first one.
            while (adjust > 0)
            {
                out.push_back(hasDigit() ? i_n.m_digits[cur++] : '0');
                groupAfter(digPos);
                --digPos;
                --adjust;
            }
        }
        switch (ch)
        {
        case '#':
        case '0':
        {
            char digit = '\0';
            // The value has no digit for this place yet. A zero appears from the first '0'
            // placeholder onwards, and after the point as well: 0.05 prints as 0.05 under "0.00"
            // and as .05 under "#.##".
            if (adjust < 0)
            {
                ++adjust;
                digit = digPos <= firstDigit ? '0' : '\0';
            }
            else
            {
                // Stored digits come first, then zeros down to the last '0' placeholder: 1.5 is
                // 1.50 under "0.00" but 1.5 under "0.##".
                digit = hasDigit() ? i_n.m_digits[cur++] : (digPos > lastDigit ? '0' : '\0');
            }
            if (digit != '\0')
            {
                out.push_back(digit);
                groupAfter(digPos);
            }
            --digPos;
            break;
        }
        case '.':
            // digPos is 0 once the integer places are done; a second point is dropped.
            if (digPos != 0 || bDecimalWritten)
            {
                break;
            }
            // The point needs a decimal to follow it, either a mandatory one or a digit still
            // left, so 3 under "0.##" prints as 3 without a point.
            if (lastDigit < 0 || (decimalPos < digitCount && hasDigit()))
            {
                out.push_back('.');
                bDecimalWritten = true;
            }
            break;
        case ',':
            break;
        case '\'':
        case '"':
            while (src < i_format.size() && i_format[src] != ch)
            {
                out.push_back(i_format[src++]);
            }
            if (src < i_format.size())
            {
                ++src;
            }
            break;
        case '\\':
            if (src < i_format.size())
            {
                out.push_back(i_format[src++]);
            }
            break;
        case 'E':
        case 'e':
        {
            if (bScientific && IsExponentStart(i_format, src))
            {
                bool bPlus = false;
                int minDigits = 0;
                if (i_format[src] == '0')
                {
                    ++minDigits;
                }
                else if (i_format[src] == '+')
                {
                    bPlus = true;
                }
                // The first step passes the sign or the zero already counted above.
                while (++src < i_format.size() && i_format[src] == '0')
                {
                    ++minDigits;
                }
                minDigits = std::min(minDigits, 10);
                // decimalPos digits stand before the point, so the exponent makes up the rest.
                // 1234 under "0.00E+00" rounds to "123" with scale 4, and 4 - 1 gives 1.23E+03.
                AppendExponent(out, i_n.IsZero() ? 0 : i_n.m_iScale - decimalPos, ch, minDigits, bPlus);
                // The exponent is written once; a later one in the section is copied as text.
                bScientific = false;
            }
            else
            {
                out.push_back(ch);
                if (src < i_format.size() && (i_format[src] == '+' || i_format[src] == '-'))
                {
                    out.push_back(i_format[src++]);
                }
                // These zeros are copied rather than left to the placeholder case, which would
                // spend digits of the value on them.
                while (src < i_format.size() && i_format[src] == '0')
                {
                    out.push_back(i_format[src++]);
                }
            }
            break;
        }
        default:
            out.push_back(ch);
            break;
        }
    }
    return out;
}

// ---- Standard formats ----

struct StandardSpec
{
    char m_cLetter = 'G';
    // -1 means no precision was given, which differs from 0: "F" writes two decimals and "F0"
    // none.
    int m_iPrecision = -1;
};

// "X", "X2": a letter and up to three digits; nullopt for a custom
// format. An empty format is the general one.
std::optional<StandardSpec> ParseStandard(std::string_view i_format)
{
    if (i_format.empty())
    {
        return StandardSpec{};
    }
    const char letter = i_format[0];
    // Here nullopt is not an error; the callers pass such a format on to CustomText. A single
    // unknown letter does count as standard and is turned down later.
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')))
    {
        return std::nullopt;
    }
    const std::string_view digits = i_format.substr(1);
    // Keeps the precision within kMaxPrecision.
    if (digits.size() > 3)
    {
        return std::nullopt;
    }
    int precision = -1;
    if (!digits.empty())
    {
        precision = 0;
        for (char c : digits)
        {
            if (c < '0' || c > '9')
            {
                return std::nullopt;
            }
            precision = precision * 10 + (c - '0');
        }
    }
    return StandardSpec{letter, precision};
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Formats a decimal with a standard letter. i_n holds all the digits
// the value has (integers) or the value's default precision (floats).
std::optional<std::string> StandardText(Decimal i_n, StandardSpec i_spec, int i_defaultGeneralDigits)
{
    const int p = i_spec.m_iPrecision;
    switch (Upper(i_spec.m_cLetter))
    {
    case 'F':
    case 'N':
    {
        const int decimals = p < 0 ? 2 : p;
        // Integer digits plus decimals is the count to keep: 1234.565 with two decimals keeps 4 +
        // 2 digits and gives 1234.57. A value far below the last decimal makes the sum negative,
        // and Round returns zero.
        Round(i_n, i_n.m_iScale + decimals);
        return FixedText(i_n, decimals, Upper(i_spec.m_cLetter) == 'N');
    }
    case 'P':
    {
        const int decimals = p < 0 ? 2 : p;
        // Zero must keep scale 0, or FixedText would write two integer zeros.
        if (!i_n.IsZero())
        {
            i_n.m_iScale += 2;
        }
        Round(i_n, i_n.m_iScale + decimals);
        return FixedText(i_n, decimals, true) + " %";
    }
    case 'E':
    {
        const int decimals = p < 0 ? 6 : p;
        Round(i_n, decimals + 1);
        return ScientificText(i_n, decimals, i_spec.m_cLetter, 3);
    }
    case 'G':
    {
        int maxDigits = p;
        // "G0" is treated like "G" without a precision. Otherwise rounding comes first and
        // GeneralText chooses the notation: 12345 with "G3" has scale 5 above 3 and gives
        // 1.23E+04.
        if (maxDigits <= 0)
        {
            maxDigits = i_defaultGeneralDigits;
        }
        else
        {
            Round(i_n, maxDigits);
        }
        return GeneralText(i_n, maxDigits, i_spec.m_cLetter == 'g' ? 'e' : 'E');
    }
    default:
        return std::nullopt;
    }
}

// Takes the value twice: the sign and magnitude serve decimal output, while i_rawBits with i_bits
// gives hexadecimal its two's complement pattern.
std::optional<std::string> FormatInteger(bool i_bNegative, std::uint64_t i_magnitude, std::uint64_t i_rawBits,
                                         int i_bits, std::string_view i_format)
{
    const std::optional<StandardSpec> spec = ParseStandard(i_format);
    const Decimal n = FromMagnitude(i_bNegative, i_magnitude);
    if (!spec)
    {
        return CustomText(n, i_format);
    }
    switch (Upper(spec->m_cLetter))
    {
    case 'D':
    {
        std::string digits = std::to_string(i_magnitude);
        // The sign is not counted in the precision, so -5 with "D3" is -005.
        if (spec->m_iPrecision > static_cast<int>(digits.size()))
        {
            digits.insert(0, static_cast<std::size_t>(spec->m_iPrecision) - digits.size(), '0');
        }
        return i_bNegative ? "-" + digits : digits;
    }
    case 'X':
    {
        std::uint64_t bits = i_rawBits;
        // A negative narrow value arrives sign-extended to 64 bits; the mask cuts it back, so a
        // 32-bit -1 prints as FFFFFFFF. Width 64 must skip this, since shifting by 64 is
        // undefined.
        if (i_bits < 64)
        {
            bits &= (std::uint64_t{1} << i_bits) - 1;
        }
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof(buffer), bits, 16);
        std::string hex(buffer, result.ptr);
        // to_chars writes lower-case hexadecimal digits, which already suits 'x'.
        if (spec->m_cLetter == 'X')
        {
            for (char& c : hex)
            {
                c = Upper(c);
            }
        }
        if (spec->m_iPrecision > static_cast<int>(hex.size()))
        {
            hex.insert(0, static_cast<std::size_t>(spec->m_iPrecision) - hex.size(), '0');
        }
        return hex;
    }
    case 'R':
        // 64 exceeds the 20 digits a 64-bit integer can have, so this does not turn to exponent
        // notation.
        return StandardText(n, StandardSpec{'G', -1}, 64);
    default:
        // General without precision writes every digit.
        return StandardText(n, *spec, 64);
    }
}

template <typename T>
std::optional<std::string> FormatFloating(T i_value, std::string_view i_format)
{
    constexpr bool kSingle = std::is_same_v<T, float>;
    constexpr int kDigits = kSingle ? kFloatDigits : kDoubleDigits;
    // NaN and infinity have no digits for FromScientific to read, so they are answered before the
    // format is even looked at.
    if (std::isnan(i_value))
    {
        return std::string("NaN");
    }
    if (std::isinf(i_value))
    {
        return std::string(i_value > 0 ? "Infinity" : "-Infinity");
    }
    const std::optional<StandardSpec> spec = ParseStandard(i_format);
    if (!spec)
    {
        return CustomText(FromDouble(static_cast<double>(i_value), kDigits), i_format);
    }
    const char letter = Upper(spec->m_cLetter);
    if (letter == 'R' || (letter == 'G' && spec->m_iPrecision <= 0))
    {
        // May hold more than kDigits digits, and they are all written; kDigits just selects the
        // notation here.
        Decimal n = FromShortest(i_value);
        n.m_bNegative = n.m_bNegative && !n.IsZero();
        return GeneralText(n, kDigits, spec->m_cLetter == 'g' || spec->m_cLetter == 'r' ? 'e' : 'E');
    }
    if (letter != 'F' && letter != 'N' && letter != 'P' && letter != 'E' && letter != 'G')
    {
        return std::nullopt;
    }
    // F, N and P start from this many digits even when more decimals are asked for, and the rest
    // are zeros. G and E raise it below when their precision needs more.
    int digits = kDigits;
    if (letter == 'G' && spec->m_iPrecision > kDigits)
    {
        digits = spec->m_iPrecision;
    }
    // E writes one digit before the point in addition to its precision.
    if (letter == 'E' && spec->m_iPrecision + 1 > kDigits)
    {
        digits = spec->m_iPrecision + 1;
    }
    // The value is rounded twice. 2.675 is stored as slightly less, but at 15 digits it reads
    // 2.675 again, so "F2" gives 2.68.
    return StandardText(FromDouble(static_cast<double>(i_value), digits), *spec, kDigits);
}

std::string_view BoolText(bool i_b)
{
    return i_b ? "True" : "False";
}

struct ItemParse
{
    std::size_t m_end = 0; // one past the closing brace
    int m_iIndex = 0;
    // Positive aligns right, negative aligns left, and 0 adds no padding.
    int m_iWidth = 0;
    // A copy rather than a view, because doubled braces shrink to one. Empty when the item has no
    // format part.
    std::string m_sFormat;
};

// Parses "{index[,width][:format]}" starting at the '{'.
std::optional<ItemParse> ParseItem(std::string_view i_text, std::size_t i_start)
{
    ItemParse item;
    std::size_t pos = i_start + 1;
    auto skipSpaces = [&]
    {
        while (pos < i_text.size() && i_text[pos] == ' ')
        {
            ++pos;
        }
    };
    // Needs at least one digit and checks the limit after each, so value cannot overflow however
    // long the digit run is.
    auto readNumber = [&](int i_max, int& o_value)
    {
        if (pos >= i_text.size() || i_text[pos] < '0' || i_text[pos] > '9')
        {
            return false;
        }
        long value = 0;
        while (pos < i_text.size() && i_text[pos] >= '0' && i_text[pos] <= '9')
        {
            value = value * 10 + (i_text[pos] - '0');
            if (value > i_max)
            {
                return false;
            }
            ++pos;
        }
        o_value = static_cast<int>(value);
        return true;
    };
    // Spaces are accepted after the index but not before it, so "{ 0}" is no item.
    if (!readNumber(kMaxIndex, item.m_iIndex))
    {
        return std::nullopt;
    }
    skipSpaces();
    if (pos < i_text.size() && i_text[pos] == ',')
    {
        ++pos;
        skipSpaces();
        bool bLeft = false;
        if (pos < i_text.size() && i_text[pos] == '-')
        {
            bLeft = true;
            ++pos;
        }
        if (!readNumber(kMaxWidth, item.m_iWidth))
        {
            return std::nullopt;
        }
        if (bLeft)
        {
            item.m_iWidth = -item.m_iWidth;
        }
        skipSpaces();
    }
    if (pos < i_text.size() && i_text[pos] == ':')
    {
        ++pos;
        for (;;)
        {
            // The text ended before a closing brace, so FormatArgs treats the opening brace as
            // plain text.
            if (pos >= i_text.size())
            {
                return std::nullopt;
            }
            const char ch = i_text[pos];
            if (ch == '{')
            {
                if (pos + 1 < i_text.size() && i_text[pos + 1] == '{')
                {
                    item.m_sFormat.push_back('{');
                    pos += 2;
                    continue;
                }
                return std::nullopt;
            }
            if (ch == '}')
            {
                // A pair of closing braces is read as an escape before a single one can end the
                // item. In "{0:D2}}}" the format is therefore "D2}".
                if (pos + 1 < i_text.size() && i_text[pos + 1] == '}')
                {
                    item.m_sFormat.push_back('}');
                    pos += 2;
                    continue;
                }
                break;
            }
            item.m_sFormat.push_back(ch);
            ++pos;
        }
    }
    if (pos >= i_text.size() || i_text[pos] != '}')
    {
        return std::nullopt;
    }
    item.m_end = pos + 1;
    return item;
}
} // namespace

std::optional<std::string> FormatValue(const FormatArg& i_arg, std::string_view i_format)
{
    return std::visit(
        [&](const auto& i_value) -> std::optional<std::string>
        {
            using T = std::decay_t<decltype(i_value)>;
            if constexpr (std::is_same_v<T, FormatArg::Null>)
            {
                // Empty text is a valid result, unlike nullopt, so the item is replaced and still
                // padded to its width.
                return std::string();
            }
            else if constexpr (std::is_same_v<T, bool>)
            {
                return std::string(BoolText(i_value));
            }
            else if constexpr (std::is_same_v<T, char>)
            {
                return std::string(1, i_value);
            }
            else if constexpr (std::is_same_v<T, FormatArg::Signed>)
            {
                const bool bNegative = i_value.m_iValue < 0;
                // Subtracting in unsigned arithmetic also works for the smallest 64-bit value,
                // whose magnitude does not fit the signed type.
                const std::uint64_t magnitude = bNegative
                                                    ? std::uint64_t{0} - static_cast<std::uint64_t>(i_value.m_iValue)
                                                    : static_cast<std::uint64_t>(i_value.m_iValue);
                return FormatInteger(bNegative, magnitude, static_cast<std::uint64_t>(i_value.m_iValue),
                                     i_value.m_iBits, i_format);
            }
            else if constexpr (std::is_same_v<T, FormatArg::Unsigned>)
            {
                return FormatInteger(false, i_value.m_iValue, i_value.m_iValue, i_value.m_iBits, i_format);
            }
            else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
            {
                return FormatFloating(i_value, i_format);
            }
            else
            {
                // Both string kinds end here. As with bool and char, the format is ignored.
                return std::string(i_value);
            }
        },
        i_arg.Get());
}

std::string FormatArgs(std::string_view i_format, std::span<const FormatArg> i_args)
{
    std::string out;
    out.reserve(i_format.size() + 16);
    std::size_t pos = 0;
    while (pos < i_format.size())
    {
        const char ch = i_format[pos];
        if (ch == '}')
        {
            // "}}" is a brace; a lone one stays as it is.
            out.push_back('}');
            pos += (pos + 1 < i_format.size() && i_format[pos + 1] == '}') ? 2 : 1;
            continue;
        }
        if (ch != '{')
        {
            out.push_back(ch);
            ++pos;
            continue;
        }
        // Must be tested before ParseItem: "{{0}}" has to come out as {0} and not as a brace
        // around the argument.
        if (pos + 1 < i_format.size() && i_format[pos + 1] == '{')
        {
            out.push_back('{');
            pos += 2;
            continue;
        }
        const std::optional<ItemParse> item = ParseItem(i_format, pos);
        if (!item)
        {
            // Not an item: the brace is text, and scanning goes on after it.
            out.push_back('{');
            // Moves on by one character, so a real item further on is still found: "{x {0}" keeps
            // "{x " and formats the 0.
            ++pos;
            continue;
        }
        // Kept for the two fallbacks below, which write the item exactly as it stood.
        const std::string_view itemText = i_format.substr(pos, item->m_end - pos);
        pos = item->m_end;
        if (static_cast<std::size_t>(item->m_iIndex) >= i_args.size())
        {
            out.append(itemText);
            continue;
        }
        const std::optional<std::string> text =
            FormatValue(i_args[static_cast<std::size_t>(item->m_iIndex)], item->m_sFormat);
        if (!text)
        {
            out.append(itemText);
            continue;
        }
        const int width = item->m_iWidth < 0 ? -item->m_iWidth : item->m_iWidth;
        // The width is a minimum counted in chars of the string; longer text is not cut. 42 with
        // "{0,5}" gets three spaces in front.
        const std::size_t pad =
            static_cast<std::size_t>(width) > text->size() ? static_cast<std::size_t>(width) - text->size() : 0;
        if (item->m_iWidth > 0)
        {
            out.append(pad, ' ');
        }
        out.append(*text);
        if (item->m_iWidth < 0)
        {
            out.append(pad, ' ');
        }
    }
    return out;
}
} // namespace engine::text
