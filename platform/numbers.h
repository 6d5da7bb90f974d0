#pragma once
// Number conversions with "." as the decimal point whatever the locale, and the
// checked extended-precision arithmetic of portions and conversions.
#include <cstdint>
#include <string>
#include <string_view>

// 32-bit whole number: leading blanks, an optional sign, decimal digits and
// nothing after them.
// Throws EConvertError "'%s' is not a valid integer value".
int StrToInt(std::string_view text);

// Decimal text rounded once, correctly, to 80-bit extended precision. Blanks
// around the number are allowed, "." alone reads as 0, an exponent is allowed.
// Throws EConvertError "'%s' is not a valid floating point value".
long double StrToFloat(std::string_view text);

// General format: up to 15 significant digits, trailing zeros and a bare point
// dropped, plain from 0.0001 to below 1E15, otherwise scientific ("1.5E-5").
std::string FloatToStr(long double value);

// The nearest whole number, a half going to the even neighbour.
// Throws EInvalidOp when the value is not finite or out of the 64-bit range.
std::int64_t RoundHalfEven(long double value);

// Extended-precision operations that raise the platform's errors instead of
// giving infinities or NaNs: EZeroDivide for x/0, EInvalidOp for 0/0 and other
// invalid operations, EOverflow when the result does not fit.
long double CheckedDivide(long double dividend, long double divisor);
long double CheckedMultiply(long double a, long double b);
