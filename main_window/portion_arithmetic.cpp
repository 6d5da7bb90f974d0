/*
 * Splits a food entry into fields, turns them into a Portion, and scales or prints that Portion.
 * ReadPortion calls SplitEntry, then ListedCalories; the result can go to the previews, to Rescale
 * or to the text builders. No state is kept between calls. StoreDouble and WholeCalories check the
 * step from extended values to double and int, and failures leave as exceptions.
 */
#include "main_window/portion_arithmetic.h"

#include <cmath>
#include <limits>

#include "platform/errors.h"
#include "platform/numbers.h"

namespace portion_arithmetic {

namespace {

// Storing an extended value into a double rounds it to 53 bits; a finite
// value beyond the double range does not fit.
double StoreDouble(long double value)
{
    const double stored = static_cast<double>(value);
    // An infinity already in value passes through; only a finite value that the cast made infinite
    // raises the error.
    if (std::isinf(stored) && std::isfinite(value))
        throw EOverflow();
    return stored;
}

// An extended result made whole into the 32-bit calories of a portion.
int WholeCalories(long double value)
{
    // The bounds lie one beyond the int range because a fraction may round back into it:
    // -2147483648.5 becomes -2147483648 and fits, while 2147483647.5 becomes 2147483648 and is
    // caught by the second test.
    if (value >= 2147483648.0L || value <= -2147483649.0L)
        throw EOverflow();
    const std::int64_t whole = RoundHalfEven(value);
    if (whole > std::numeric_limits<int>::max() || whole < std::numeric_limits<int>::min())
        throw EOverflow();
    return static_cast<int>(whole);
}

}  // namespace

// "Abiyuch, raw*0.5*cup*114*69" yields 69, 114, cup and 0.5 from the right. With more than five
// fields, the text between the name and the last four is dropped.
EntryFields SplitEntry(std::string_view entry)
{
    EntryFields fields;
    const size_t firstStar = entry.find('*');
    fields.name = std::string(entry.substr(0, firstStar));

    // The last four fields, taken from the end: each ends where the field to
    // its right begins.
    std::string* fromEnd[] = {&fields.calories, &fields.gramWeight, &fields.measure,
                              &fields.amount};
    size_t end = entry.size();
    for (std::string* field : fromEnd) {
        // After a '*' at index 0 nothing is left to read, and end - 1 would wrap round and search
        // the whole entry again.
        if (end == 0)
            break;
        const size_t star = entry.rfind('*', end - 1);
        if (star == std::string_view::npos)
            break;
        *field = std::string(entry.substr(star + 1, end - star - 1));
        end = star;
    }
    return fields;
}

// 114 g at 69 per 100 g gives 1.14 * 69 = 78.66, so 79.
int ListedCalories(double grams, int caloriesPer100)
{
    const long double q = CheckedDivide(static_cast<long double>(grams), 100.0L);
    const long double p = CheckedMultiply(q, static_cast<long double>(caloriesPer100));
    return WholeCalories(p);
}

Portion ReadPortion(std::string_view entry)
{
    const EntryFields fields = SplitEntry(entry);
    Portion portion;
    const int caloriesPer100 = StrToInt(fields.calories);
    portion.grams = StoreDouble(StrToFloat(fields.gramWeight));
    portion.calories = ListedCalories(portion.grams, caloriesPer100);
    portion.measure = fields.measure;
    portion.amount = StoreDouble(StrToFloat(fields.amount));
    portion.name = fields.name;
    return portion;
}

bool Rescale(Portion& portion, std::string_view gramText)
{
    const long double g = StrToFloat(gramText);
    if (g == static_cast<long double>(portion.grams))
        return false;
    // Formed completely before anything is stored, so that a failure leaves
    // the listed portion.
    const double r = StoreDouble(CheckedDivide(g, static_cast<long double>(portion.grams)));
    const double amount = StoreDouble(CheckedMultiply(static_cast<long double>(portion.amount), r));
    const double grams = StoreDouble(g);
    // Scales the whole calories already listed, not the value per 100 g: 79 at 114 g becomes 158
    // at 228 g, where 69 per 100 g would give 157.
    const int calories =
        WholeCalories(CheckedMultiply(static_cast<long double>(portion.calories), r));
    portion.amount = amount;
    portion.grams = grams;
    portion.calories = calories;
    return true;
}

Preview ScaledPreview(const Portion& portion, double factor)
{
    Preview preview;
    preview.grams = FloatToStr(CheckedMultiply(static_cast<long double>(portion.grams), factor));
    preview.amount = FloatToStr(CheckedMultiply(static_cast<long double>(portion.amount), factor)) +
                     " " + portion.measure;
    preview.calories = std::to_string(
        RoundHalfEven(CheckedMultiply(static_cast<long double>(portion.calories), factor)));
    return preview;
}

Preview UnscaledPreview(const Portion& portion)
{
    return {GramsText(portion.grams), AmountText(portion), std::to_string(portion.calories)};
}

std::string AmountText(const Portion& portion)
{
    return FloatToStr(static_cast<long double>(portion.amount)) + " " + portion.measure;
}

std::string GramsText(double grams)
{
    return FloatToStr(static_cast<long double>(grams));
}

std::vector<std::string> PortionLines(const Portion& portion)
{
    return {portion.name, AmountText(portion), GramsText(portion.grams) + " Grams",
            std::to_string(portion.calories) + " Calories"};
}

// The calories lead the line so that LineCalories can read them back up to the first comma, even
// when the name holds commas.
std::string SelectedItemLine(const Portion& portion)
{
    return std::to_string(portion.calories) + ", " + portion.name + ", " + AmountText(portion) +
           ", " + GramsText(portion.grams) + " Grams";
}

int LineCalories(std::string_view line)
{
    return StrToInt(line.substr(0, line.find(',')));
}

int ChangedTotal(int total, std::int64_t change)
{
    // Summed in 64 bits so that 2147483647 + 1 reaches the range test as 2147483648 instead of
    // overflowing int.
    const std::int64_t result = static_cast<std::int64_t>(total) + change;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        throw EOverflow();
    return static_cast<int>(result);
}

}  // namespace portion_arithmetic
