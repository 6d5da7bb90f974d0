// Number conversions and checked extended arithmetic.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/numbers.h"

namespace {

TEST(FloatToStr, GeneralFormatWithFifteenDigits)
{
    struct Case {
        long double value;
        const char* text;
    };
    // Values are rounded to 15 significant digits, trailing zeros go, and the notation is chosen
    // after rounding. 999999999999999 fits in 15 digits and stays plain, while 1E15 would need 16
    // and takes an exponent. At the small end 0.0001 is still plain and 0.00005 becomes 5E-5.
    // Negative zero loses its sign.
    const std::vector<Case> cases = {
        {0.5L, "0.5"},
        {0.25L, "0.25"},
        {57.0L, "57"},
        {2.835L, "2.835"},
        {0.5L * static_cast<double>(50.0L / 114.0L), "0.219298245614035"},
        {1E15L, "1E15"},
        {999999999999999.0L, "999999999999999"},
        {999999999999999.9L, "1E15"},  // rounds to 16 digits before the point
        {1.5E-5L, "1.5E-5"},
        {0.0001L, "0.0001"},
        {0.00009999999999999999L, "0.0001"},  // rounds up into plain notation
        {0.00005L, "5E-5"},
        {123456789012345680.0L, "1.23456789012346E17"},
        {1E100L, "1E100"},
        {1.25E-300L, "1.25E-300"},
        {-0.5L, "-0.5"},
        {-1.5E-5L, "-1.5E-5"},
        {0.0L, "0"},
        {-0.0L, "0"},
        {100.0L, "100"},
        {1234.5L, "1234.5"},
        {1.0L / 3.0L, "0.333333333333333"},
        {2.0L / 3.0L, "0.666666666666667"},
        {0.1L + 0.2L, "0.3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStr(c.value), c.text) << "value " << static_cast<double>(c.value);
}

TEST(FloatToStr, NotFiniteValues)
{
    // Infinity carries a sign only when negative, and all three names are in capitals.
    EXPECT_EQ(FloatToStr(std::numeric_limits<long double>::infinity()), "INF");
    EXPECT_EQ(FloatToStr(-std::numeric_limits<long double>::infinity()), "-INF");
    EXPECT_EQ(FloatToStr(std::numeric_limits<long double>::quiet_NaN()), "NAN");
}

TEST(RoundHalfEven, NearestWholeNumberHalvesToEven)
{
    struct Case {
        long double value;
        std::int64_t whole;
    };
    // Exact halves go to the even neighbour: 212.5 gives 212 but 39.5 gives 40. The two products
    // are halves on paper, 118.5 and 124.5, so the tiny error of the extended calculation decides
    // them. The last two rows are the ends of the 64-bit range; the upper one needs a long double
    // with a 64-bit significand, as fewer bits would round it to 2^63.
    const std::vector<Case> cases = {
        {78.66L, 79},
        {39.5L, 40},
        {212.5L, 212},
        {0.5L, 0},
        {1.5L, 2},
        {-2.5L, -2},
        {-2.6L, -3},
        {0.49999999999999999L, 0},
        // Extended precision keeps what double precision would lose.
        {(30.0L / 100.0L) * 395.0L, 119},
        {(249.0L / 100.0L) * 50.0L, 124},
        {-9223372036854775808.0L, std::numeric_limits<std::int64_t>::min()},
        {9223372036854775807.0L, std::numeric_limits<std::int64_t>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundHalfEven(c.value), c.whole) << "value " << static_cast<double>(c.value);

    // The same products in double precision come out on the other side.
    EXPECT_EQ(std::nearbyint((30.0 / 100.0) * 395.0), 118.0);
    // In double the first product lands on the tie 118.5 and goes to the even 118, while this one
    // ends just above 124.5 and goes to 125. nearbyint follows the current rounding mode, so both
    // lines count on the default, nearest with halves to even.
    EXPECT_EQ(std::nearbyint((249.0 / 100.0) * 50.0), 125.0);
}

TEST(RoundHalfEven, OutOfRangeOrNotFiniteIsInvalid)
{
    // Next to 2^63 extended values are 2 apart, so -9223372036854775810 is the first one below the
    // range; a literal ending in 809 would round back to the valid minimum.
    const std::vector<long double> values = {
        9223372036854775808.0L,   // 2^63
        -9223372036854775810.0L,  // below -2^63
        1E30L,
        std::numeric_limits<long double>::infinity(),
        -std::numeric_limits<long double>::infinity(),
        std::numeric_limits<long double>::quiet_NaN(),
    };
    for (long double value : values) {
        try {
            RoundHalfEven(value);
            // Reached only when the call returns normally. An exception of another type is not
            // caught here and fails the test through the framework.
            ADD_FAILURE() << "no error for " << static_cast<double>(value);
        } catch (const EInvalidOp& error) {
            EXPECT_EQ(error.Message(), "Invalid floating point operation");
        }
    }
}

TEST(StrToFloat, ReadsDecimalText)
{
    struct Case {
        const char* text;
        long double value;
    };
    // Blanks are allowed on both sides, digits may be missing before or after the point, and a
    // lone point reads as 0. 1e-5000 is smaller than any extended value above zero and gives 0.
    const std::vector<Case> cases = {
        {" 12 ", 12.0L},  {".5", 0.5L},        {"5.", 5.0L}, {".", 0.0L},       {"1e3", 1000.0L},
        {"1E3", 1000.0L}, {"2.5e-3", 2.5E-3L}, {"+7", 7.0L}, {"-7.25", -7.25L}, {"0", 0.0L},
        {"  0.1", 0.1L},  {"1e-5000", 0.0L},  // underflow is no error
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToFloat(c.text), c.value) << "text '" << c.text << "'";
}

TEST(StrToFloat, RoundsOnceToExtendedPrecision)
{
    // 0.1 is not 0.1 in double; read as extended it is the nearest extended value.
    EXPECT_EQ(StrToFloat("0.1"), 0.1L);
    // Reading through double first would give exactly the right-hand value, so the difference
    // proves there is no such detour.
    EXPECT_NE(StrToFloat("0.1"), static_cast<long double>(0.1));
    // Halfway between 1 and the next extended value: a tie goes to the even one.
    EXPECT_EQ(StrToFloat("1.00000000000000000005421010862427522170037264004349708557128906250"),
              1.0L);
    // The text is one unit in its last digit above the tie, which is enough to round up to the
    // next extended value. A reader that cut off the later digits would see the tie and return 1.
    EXPECT_EQ(StrToFloat("1.00000000000000000005421010862427522170037264004349708557128906251"),
              1.0L + std::numeric_limits<long double>::epsilon());
}

TEST(StrToFloat, RejectsWhatIsNotANumber)
{
    // Several of these would pass strtold: hexadecimal, "inf", "nan", a leading tab, and "12a" or
    // "1e" up to the first bad character. Here the whole text must be a decimal number, and only
    // blanks are skipped. Overflow as in "1e5000" is an error, unlike underflow.
    const std::vector<std::string> texts = {
        "",   " ",   "abc", "1,5",   "--1", "+-1", "0x10", "inf",    "nan", "-inf",
        "1e", "1e+", "e5",  "1.2.3", "1 2", "12a", "\t12", "1e5000", "+",   "-",
    };
    for (const std::string& text : texts) {
        try {
            const long double value = StrToFloat(text);
            ADD_FAILURE() << "'" << text << "' read as " << static_cast<double>(value);
        } catch (const EConvertError& error) {
            // The message quotes the text unchanged, blanks included, so " " is reported as ' '.
            EXPECT_EQ(error.Message(), "'" + text + "' is not a valid floating point value");
        }
    }
}

TEST(StrToInt, ReadsWholeNumbers)
{
    struct Case {
        const char* text;
        int value;
    };
    // Leading zeros do not mean octal. The minimum is written as a subtraction because 2147483648
    // does not fit an int, so negating it would not be an int expression.
    const std::vector<Case> cases = {
        {"23", 23},
        {"  23", 23},
        {"+23", 23},
        {"-23", -23},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToInt(c.text), c.value) << "text '" << c.text << "'";
}

TEST(StrToInt, RejectsWhatIsNotAWholeNumber)
{
    // A trailing blank is refused here, although StrToFloat accepts one. The long numbers lie one
    // past each end of the int range, and one lies beyond 64 bits too, so overflow must be noticed
    // and not wrapped.
    const std::vector<std::string> texts = {
        "",    " ",   "-",          "container",   "1.5",
        "1e3", "12a", "2147483648", "-2147483649", "99999999999999999999",
        "--1", "23 ", "1 2",
    };
    for (const std::string& text : texts) {
        try {
            const int value = StrToInt(text);
            ADD_FAILURE() << "'" << text << "' read as " << value;
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(), "'" + text + "' is not a valid integer value");
        }
    }
}

TEST(CheckedArithmetic, RaisesThePlatformErrors)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double huge = std::numeric_limits<long double>::max();

    EXPECT_EQ(CheckedDivide(1.0L, 4.0L), 0.25L);
    EXPECT_EQ(CheckedMultiply(2.5L, 4.0L), 10.0L);
    EXPECT_EQ(CheckedDivide(0.0L, 5.0L), 0.0L);
    // min() is the smallest normal positive value; its square is far below even the smallest
    // subnormal one and becomes 0.
    const long double tiny = std::numeric_limits<long double>::min();
    EXPECT_EQ(CheckedMultiply(tiny, tiny), 0.0L);  // underflow is no error

    // A nonzero number over zero is a division by zero whatever its sign, while 0/0 and anything
    // with NaN is an invalid operation.
    EXPECT_THROW(CheckedDivide(5.0L, 0.0L), EZeroDivide);
    EXPECT_THROW(CheckedDivide(-5.0L, 0.0L), EZeroDivide);
    EXPECT_THROW(CheckedDivide(0.0L, 0.0L), EInvalidOp);
    EXPECT_THROW(CheckedDivide(nan, 1.0L), EInvalidOp);
    EXPECT_THROW(CheckedDivide(1.0L, nan), EInvalidOp);
    EXPECT_THROW(CheckedDivide(inf, inf), EInvalidOp);
    // Dividing by 0.5 doubles the largest value, so a division can overflow as well.
    EXPECT_THROW(CheckedDivide(huge, 0.5L), EOverflow);
    EXPECT_THROW(CheckedMultiply(huge, 2.0L), EOverflow);
    EXPECT_THROW(CheckedMultiply(0.0L, inf), EInvalidOp);
    EXPECT_THROW(CheckedMultiply(nan, 1.0L), EInvalidOp);

    try {
        CheckedDivide(1.0L, 0.0L);
    } catch (const EPlatformError& error) {
        // The message is read through the common base class and has no closing full stop at this
        // level.
        EXPECT_EQ(error.Message(), "Floating point division by zero");
    }
    try {
        CheckedMultiply(huge, huge);
    } catch (const EPlatformError& error) {
        EXPECT_EQ(error.Message(), "Floating point overflow");
    }
}

// The application object sets the C library's locale from the user's
// settings; the conversions must keep "." as the decimal point all the same.
// Run by CommaLocaleFromTheApplication below, the fixture finds the locale the
// application object of the test program set from LC_ALL and changes nothing;
// run alone, it sets a comma locale itself.
constexpr const char* kLocaleFromApplication = "VELMORA_LOCALE_FROM_APPLICATION";

// The child process started at the end of the file selects this fixture's test by name, so
// renaming either means changing that filter too.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The C library may overwrite the returned string on a later setlocale call, so it is
        // copied. It is saved before any return because TearDown runs after a skipped or failed
        // SetUp as well.
        saved_ = std::setlocale(LC_ALL, nullptr);
        if (std::getenv(kLocaleFromApplication) != nullptr) {
            // A fatal failure here keeps the test body from running under a locale that would
            // prove nothing.
            ASSERT_STREQ(std::localeconv()->decimal_point, ",")
                << "the application object did not set the locale " << saved_;
            return;
        }
        // Locale names and installed sets differ between systems; the first one that loads and
        // really uses a comma is kept.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                                 "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8", "ru_RU.UTF-8"}) {
            if (std::setlocale(LC_ALL, name) &&
                std::string(std::localeconv()->decimal_point) == ",")
                return;
        }
        // A locale that loaded but had no comma may still be in force, so the saved one is put
        // back before skipping.
        std::setlocale(LC_ALL, saved_.c_str());
        GTEST_SKIP() << "no locale with a comma as decimal point is installed";
    }
    // The C locale belongs to the whole process and would otherwise carry over into later tests.
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

    std::string saved_;
};

TEST_F(CommaLocale, ConversionsStillUseThePoint)
{
    // With a comma locale strtod stops at the point and returns 1; a result of 1.5 would mean the
    // checks below run without the condition they are about.
    EXPECT_EQ(std::strtod("1.5", nullptr), 1.0);  // the locale really is in force
    EXPECT_EQ(StrToFloat("1.5"), 1.5L);
    EXPECT_EQ(StrToFloat(" 2.25e1 "), 22.5L);
    EXPECT_THROW(StrToFloat("1,5"), EConvertError);
    EXPECT_EQ(FloatToStr(1.5L), "1.5");
    EXPECT_EQ(FloatToStr(1.5E-5L), "1.5E-5");
    EXPECT_EQ(FloatToStr(0.5L * static_cast<double>(50.0L / 114.0L)), "0.219298245614035");
}

// The same checks in a test program started under LC_ALL=de_DE.UTF-8, whose
// QApplication sets that locale before any test runs.
TEST(CommaLocaleFromTheApplication, ConversionsStillUseThePoint)
{
    // newlocale only probes whether the locale exists and leaves the process's own locale alone,
    // so the object is freed at once.
    if (const locale_t german =
            newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr)))
        freelocale(german);
    else
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/install-deps.sh makes it)";

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks LANG and the other LC_ variables that the child inherits with the copied
    // environment.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    // The fixture looks only at whether this variable is present, not at its value.
    environment.insert(QString::fromLatin1(kLocaleFromApplication), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The program starts itself again. The filter admits the fixture's test alone, so the child
    // cannot reach this test and start further children.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=CommaLocale.ConversionsStillUseThePoint")});
    // -1 waits without a time limit; false also covers a child that never started.
    ASSERT_TRUE(child.waitForFinished(-1)) << "the test program could not be run";
    const std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output;
    // A skipped test exits with code 0 as well, so only this line shows that the one test really
    // ran and passed.
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

}  // namespace
