#pragma once
// The arithmetic and the texts of a portion: reading a food entry into a
// portion, the listed portion's calories, the previews of the portion dialog,
// the rescale to the weight accepted in it, the portion's text lines and the
// line of the chosen-portions list. No windows here.
//
// Numbers read from text are rounded once to extended precision (long
// double); every product and quotient is formed in extended precision; the
// values kept between steps (amount, grams, a box's factor, the ratio of a
// rescale) are stored as double; calories are made whole with halves going to
// the even neighbour. The order of the operations decides the last digit and
// is kept exactly.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace portion_arithmetic {

// The five fields of a food entry, located from the end of the line: CALORIES
// after the last '*', GRAM WEIGHT, MEASURE and AMOUNT before it, each between
// the next '*' to the left; NAME is the text before the first '*'. A field
// whose '*' is missing is empty (the line check and the built-in table never
// give such lines, apart from one built-in entry without GRAM WEIGHT and
// CALORIES).
struct EntryFields {
    std::string name;
    std::string amount;
    std::string measure;
    std::string gramWeight;
    std::string calories;
};
EntryFields SplitEntry(std::string_view entry);

// A portion: what the portion dialog's module keeps between the main window
// and the dialog.
struct Portion {
    std::string name;
    double amount = 0;
    std::string measure;
    double grams = 0;
    int calories = 0;  // whole kilocalories of the portion, not per 100 g
};

// The listed portion's calories: grams / 100 first, then times the calories
// per 100 g, made whole. Raises EOverflow when the result leaves the 32-bit
// range.
int ListedCalories(double grams, int caloriesPer100);

// Reads an entry into a portion: CALORIES as a whole number, GRAM WEIGHT,
// the listed calories, then AMOUNT, in this order, so the first field that
// is not a number names the error. Raises EConvertError, EOverflow.
Portion ReadPortion(std::string_view entry);

// The rescale after acceptance to the weight in gramText. Nothing changes
// when the weight read equals the stored grams exactly; otherwise the ratio
// (stored as double) scales the amount and the calories, and the grams become
// the weight read. On an error (not a number, division by zero, a portion
// beyond the 32-bit range) the portion is left as it was.
// Returns true when the portion was rescaled.
bool Rescale(Portion& portion, std::string_view gramText);

// The previews the portion dialog shows for a box: gram box text, amount
// label and calorie label.
struct Preview {
    std::string grams;
    std::string amount;  // the amount, a blank and the measure
    std::string calories;
};
// Scaled by a box's factor (the calories made whole after the product).
Preview ScaledPreview(const Portion& portion, double factor);
// The portion as it stands ("x 1").
Preview UnscaledPreview(const Portion& portion);

// Text pieces.
std::string AmountText(const Portion& portion);  // "0.5 cup"
std::string GramsText(double grams);             // "114"
// The portion's four lines: name; amount and measure; "114 Grams";
// "79 Calories".
std::vector<std::string> PortionLines(const Portion& portion);
// "79, Abiyuch, raw, 0.5 cup, 114 Grams"
std::string SelectedItemLine(const Portion& portion);

// The calories of a chosen-portions line: its text up to the first comma,
// read as a whole number. Raises EConvertError.
int LineCalories(std::string_view line);

// The running total changed by a number of calories; raises EOverflow
// rather than leaving the 32-bit range.
int ChangedTotal(int total, std::int64_t change);

}  // namespace portion_arithmetic
