/*
 * Turns text into numbers and back without regard to the locale, and does arithmetic that throws
 * where a plain operator would give an infinity or a NaN. The two readers check the syntax
 * character by character and quote the whole text when they refuse it. StrToFloat passes a cleaned
 * copy to the C library, while FloatToStr takes rounded digits from the standard library and lays
 * them out itself.
 */
#include "platform/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

#include "platform/errors.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The "C" locale made once, so that reading numbers never depends on the
// locale the application set for the C library.
locale_t ClassicLocale()
{
    // Made on the first call and kept for the life of the process, so it is never freed.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

[[noreturn]] void NotAFloat(std::string_view text)
{
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

[[noreturn]] void NotAnInteger(std::string_view text)
{
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

}  // namespace

int StrToInt(std::string_view text)
{
    // Leading blanks, an optional sign and decimal digits, nothing after them.
    size_t i = 0;
    // Only the space character counts as a blank; a tab is refused as a non-digit.
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Empty text, blanks alone and a bare sign all end here.
    if (i == text.size())
        NotAnInteger(text);
    std::int64_t value = 0;
    // The limit is on the magnitude, which may be one larger below zero: "-2147483648" is read,
    // "2147483648" is refused.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            NotAnInteger(text);
        // Testing after each digit keeps the value within ten digits before the next
        // multiplication, so even a very long number cannot overflow the 64 bits.
        value = value * 10 + (text[i] - '0');
        if (value > limit)
            NotAnInteger(text);
    }
    return static_cast<int>(negative ? -value : value);
}

long double StrToFloat(std::string_view text)
{
    // Checked here rather than by strtold, which would also take hexadecimal
    // numbers, "inf" and "nan".
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    std::string number;
    // A plus sign is dropped, so number stays empty unless the sign was a minus; the case of the
    // lone point below relies on that.
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            number += '-';
        ++i;
    }
    bool anyDigit = false;
    bool point = false;
    std::string mantissa;
    while (i < n && IsDigit(text[i])) {
        mantissa += text[i++];
        anyDigit = true;
    }
    if (i < n && text[i] == '.') {
        point = true;
        mantissa += text[i++];
        while (i < n && IsDigit(text[i])) {
            mantissa += text[i++];
            anyDigit = true;
        }
    }
    // Refuses "", "-" and "e5", but lets "5.", ".5" and "." go on.
    if (!anyDigit && !point)
        NotAFloat(text);
    std::string exponent;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        exponent += 'e';
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            exponent += text[i++];
        bool exponentDigit = false;
        while (i < n && IsDigit(text[i])) {
            exponent += text[i++];
            exponentDigit = true;
        }
        if (!exponentDigit)
            NotAFloat(text);
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        NotAFloat(text);
    // strtold_l would convert nothing from a lone point, so its zero is given here, with the sign
    // kept.
    if (!anyDigit)  // "." alone, with or without a sign or an exponent
        return number.empty() ? 0.0L : -0.0L;

    // " +1.50E3 " has become "1.50e3" by now.
    number += mantissa;
    number += exponent;
    char* end = nullptr;
    // Only overflow is refused; a number too small for the type comes back as whatever tiny value
    // or zero strtold_l gives.
    const long double value = strtold_l(number.c_str(), &end, ClassicLocale());
    if (end != number.c_str() + number.size() || std::isinf(value))
        NotAFloat(text);  // beyond the range of the extended type
    return value;
}

std::string FloatToStr(long double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Taken early so that negative zero gives "0" and not "-0".
    if (value == 0)
        return "0";

    // 15 significant digits, correctly rounded: d.dddddddddddddde[+-]x
    char buffer[64];
    // 14 digits after the point and one before it make the 15; the longest result fits the buffer
    // well, so the error code is not looked at.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));

    std::string out;
    size_t i = 0;
    if (text[i] == '-') {
        out += '-';
        ++i;
    }
    std::string digits;
    for (; i < text.size() && text[i] != 'e'; ++i)
        if (text[i] != '.')
            digits += text[i];
    // The exponent is the one after rounding: 999999999999999.9 arrives as 1.00000000000000e+15
    // and is written "1E15".
    const int exponent = std::atoi(std::string(text.substr(i + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            out += "0.";
            // 0.00012 has digits "12" and exponent -4, so three zeros go between the point and the
            // digits.
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            // Digits before the point: 1234.5 has exponent 3, so "12345" is cut after four; 1200
            // has only "12" left and gets its two zeros back.
            const size_t whole = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= whole) {
                out += digits;
                out.append(whole - digits.size(), '0');
            } else {
                out += digits.substr(0, whole);
                out += '.';
                out += digits.substr(whole);
            }
        }
    } else {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
    }
    return out;
}

std::int64_t RoundHalfEven(long double value)
{
    // A NaN would pass both range comparisons below, as each is false for it.
    if (!std::isfinite(value))
        throw EInvalidOp();
    // The half goes to the even neighbour through the current rounding mode, which is the default
    // one unless changed: 2.5 gives 2, 3.5 gives 4.
    const long double whole = nearbyintl(value);
    // The 64-bit range is [-2^63, 2^63); both bounds are exact in long double.
    if (whole < -9223372036854775808.0L || whole >= 9223372036854775808.0L)
        throw EInvalidOp();
    return static_cast<std::int64_t>(whole);
}

long double CheckedDivide(long double dividend, long double divisor)
{
    if (std::isnan(dividend) || std::isnan(divisor))
        throw EInvalidOp();
    // Negative zero counts as zero here too.
    if (divisor == 0) {
        if (dividend == 0)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    const long double result = dividend / divisor;
    if (std::isnan(result))
        throw EInvalidOp();
    // An infinite dividend over a finite divisor also ends here; infinity over infinity is a NaN
    // and was thrown above.
    if (std::isinf(result))
        throw EOverflow();
    return result;
}

long double CheckedMultiply(long double a, long double b)
{
    if (std::isnan(a) || std::isnan(b))
        throw EInvalidOp();
    const long double result = a * b;
    // Zero times infinity gives a NaN although neither operand is one.
    if (std::isnan(result))
        throw EInvalidOp();
    if (std::isinf(result))
        throw EOverflow();
    return result;
}
