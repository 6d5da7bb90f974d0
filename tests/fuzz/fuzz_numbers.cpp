// Number reading and writing against models written out here: the grammar of
// whole and decimal numbers, the value of a whole number, the general format
// of FloatToStr (digits from the C library's own correctly rounded printf),
// the round trip of a written number, and rounding halves to even. Errors may
// only be the platform's, with its texts byte for byte.
#include "fuzz_check.h"
#include "platform/errors.h"
#include "platform/numbers.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string Show(long double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.21Lg", value);
    return text;
}

// Leading blanks, an optional sign, digits only after it, within 32 bits.
std::optional<std::int64_t> ModelInteger(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
        if (value > (std::int64_t{1} << 32))
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return value;
}

void CheckStrToInt(const std::string& text)
{
    const std::optional<std::int64_t> model = ModelInteger(text);
    const std::string detail = "StrToInt \"" + fuzz::Escaped(text) + "\"";
    try {
        const int value = StrToInt(text);
        FUZZ_CHECK(model && *model == value, detail + " gave " + std::to_string(value));
    } catch (const EConvertError& error) {
        FUZZ_CHECK(!model, detail + " refused");
        FUZZ_CHECK(error.Message() == "'" + text + "' is not a valid integer value",
                   detail + ": " + fuzz::Escaped(error.Message()));
    }
}

// What the grammar of a decimal number says of a text: not a number, a
// number (with the decimal exponent of its leading digit, saturated), or
// digits only (whole, with their value when below 2^63).
struct FloatGrammar {
    bool number = false;
    bool anyDigit = false;
    long magnitude = 0;  // the power of ten of the leading non-zero digit
    bool zero = true;
    std::optional<std::uint64_t> whole;
};

FloatGrammar ModelFloat(const std::string& text)
{
    FloatGrammar g;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    const bool sign = i < n && (text[i] == '+' || text[i] == '-');
    if (sign)
        ++i;
    long intDigits = 0;  // significant digits before the point
    long leadingZerosAfterPoint = 0;
    bool point = false;
    std::uint64_t value = 0;
    bool valueFits = true;
    const std::size_t digitsStart = i;
    while (i < n && IsDigit(text[i])) {
        g.anyDigit = true;
        if (text[i] != '0' || !g.zero) {
            g.zero = false;
            ++intDigits;
        }
        if (value > (UINT64_MAX - 9) / 10)
            valueFits = false;
        else
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
        ++i;
    }
    const bool onlyDigits = i > digitsStart;
    if (i < n && text[i] == '.') {
        point = true;
        ++i;
        while (i < n && IsDigit(text[i])) {
            g.anyDigit = true;
            if (g.zero && text[i] == '0')
                ++leadingZerosAfterPoint;
            else
                g.zero = false;
            ++i;
        }
    }
    if (!g.anyDigit && !point)
        return g;
    long exponent = 0;
    bool hasExponent = false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        hasExponent = true;
        ++i;
        bool negative = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';
        bool digit = false;
        while (i < n && IsDigit(text[i])) {
            digit = true;
            if (exponent < 100000000)
                exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (!digit)
            return g;
        exponent = negative ? -exponent : exponent;
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        return g;
    g.number = true;
    g.magnitude = (intDigits > 0 ? intDigits - 1 : -leadingZerosAfterPoint - 1) + exponent;
    if (onlyDigits && !point && !hasExponent && valueFits && value < (std::uint64_t{1} << 63) &&
        !(sign && text[digitsStart - 1] == '-'))
        g.whole = value;
    return g;
}

// FloatToStr's general format, from the 15 significant digits printf gives.
std::string ModelFloatToStr(long double value)
{
    if (value == 0)
        return "0";
    char text[64];
    std::snprintf(text, sizeof text, "%.14Le", value);
    std::string s = text;
    std::string out;
    std::size_t i = 0;
    if (s[0] == '-') {
        out = "-";
        i = 1;
    }
    std::string digits;
    for (; s[i] != 'e'; ++i)
        if (s[i] != '.')
            digits += s[i];
    const int exponent = std::atoi(s.c_str() + i + 1);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    if (exponent < -4 || exponent >= 15) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        return out + "E" + std::to_string(exponent);
    }
    if (exponent < 0)
        return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole)
        return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

// A finite value, written and read back: the text is the model's, reads
// back within half a unit of its 15th digit, and is written the same again.
void CheckWritten(long double value)
{
    const std::string written = FloatToStr(value);
    const std::string detail = "FloatToStr(" + Show(value) + ") = \"" + written + "\"";
    FUZZ_CHECK(written == ModelFloatToStr(value), detail + ", model " + ModelFloatToStr(value));
    long double back = 0;
    try {
        back = StrToFloat(written);
    } catch (const EConvertError&) {
        FUZZ_CHECK(false, detail + " does not read back");
    }
    const long double error = std::fabs(back - value);
    const long double bound = std::fabs(value) * 5.0001e-15L + LDBL_TRUE_MIN;
    FUZZ_CHECK(error <= bound, detail + " reads back as " + Show(back));
    FUZZ_CHECK(FloatToStr(back) == written, detail + " is written again as " + FloatToStr(back));
    const long double rounded = std::fabs(back);
    const bool plain = written.find('E') == std::string::npos;
    FUZZ_CHECK(plain == (rounded >= 0.0001L && rounded < 1e15L) || value == 0,
               detail + ": plain or scientific");
}

void CheckStrToFloat(const std::string& text)
{
    const FloatGrammar model = ModelFloat(text);
    const std::string detail = "StrToFloat \"" + fuzz::Escaped(text) + "\"";
    long double value = 0;
    try {
        value = StrToFloat(text);
    } catch (const EConvertError& error) {
        FUZZ_CHECK(error.Message() == "'" + text + "' is not a valid floating point value",
                   detail + ": " + fuzz::Escaped(error.Message()));
        // A number of the grammar is refused only beyond the range of the
        // extended type, about 1.19E4932.
        FUZZ_CHECK(!model.number || (!model.zero && model.magnitude >= 4932), detail + " refused");
        return;
    }
    FUZZ_CHECK(model.number, detail + " read as " + Show(value));
    FUZZ_CHECK(std::isfinite(value), detail + " gave " + Show(value));
    FUZZ_CHECK(!model.zero || value == 0, detail + " gave " + Show(value));
    FUZZ_CHECK(model.zero || model.magnitude <= 4932, detail + " accepted beyond the range");
    if (model.whole)
        FUZZ_CHECK(value == static_cast<long double>(*model.whole),
                   detail + " gave " + Show(value));
    CheckWritten(value);
}

// Half to even, from floor and the fraction, which is exact in binary.
void CheckRound(long double value)
{
    const std::string detail = "RoundHalfEven(" + Show(value) + ")";
    std::optional<long double> model;
    if (std::isfinite(value)) {
        long double r = std::floor(value);
        const long double fraction = value - r;
        if (fraction > 0.5L || (fraction == 0.5L && std::fmod(r, 2.0L) != 0))
            r += 1;
        if (r >= -9223372036854775808.0L && r < 9223372036854775808.0L)
            model = r;
    }
    try {
        const std::int64_t rounded = RoundHalfEven(value);
        FUZZ_CHECK(model && static_cast<long double>(rounded) == *model,
                   detail + " gave " + std::to_string(rounded));
    } catch (const EInvalidOp& error) {
        FUZZ_CHECK(!model, detail + " refused");
        FUZZ_CHECK(error.Message() == "Invalid floating point operation", detail);
    }
}

// A value of the extended type from the input: any finite value with a
// 64-bit significand, an infinity or a NaN.
long double ValueOf(FuzzedDataProvider& input)
{
    const int kind = input.ConsumeIntegralInRange(0, 9);
    const std::uint64_t significand = input.ConsumeIntegral<std::uint64_t>();
    const bool negative = input.ConsumeBool();
    long double value;
    if (kind == 0) {
        value = INFINITY;
    } else if (kind == 1) {
        value = NAN;
    } else if (kind < 5) {
        // Near whole numbers and halves, and near 2^63.
        const int shift = input.ConsumeIntegralInRange(-4, 66);
        value = std::ldexp(static_cast<long double>(significand >> 4), shift - 60);
    } else {
        const int exponent = input.ConsumeIntegralInRange(-16445, 16320);
        value = std::ldexp(static_cast<long double>(significand), exponent);
    }
    return negative ? -value : value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    FuzzedDataProvider input(data, size);
    switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
        CheckStrToInt(input.ConsumeRemainingBytesAsString());
        break;
    case 1:
        CheckStrToFloat(input.ConsumeRemainingBytesAsString());
        break;
    default: {
        const long double value = ValueOf(input);
        CheckRound(value);
        if (std::isfinite(value))
            CheckWritten(value);
        else
            FUZZ_CHECK(FloatToStr(value) == (std::isnan(value) ? "NAN"
                                             : value < 0       ? "-INF"
                                                               : "INF"),
                       "FloatToStr of " + Show(value));
        break;
    }
    }
    return 0;
}
