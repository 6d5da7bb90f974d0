#pragma once
// What the food editor does without its window: the entry line a save writes,
// the required fields, the check that a new entry will load again at the next
// start, the key filters of its seven boxes and its two converters.
#include "platform/string_list.h"

#include <optional>
#include <string>
#include <string_view>

// The five boxes of an entry, as typed.
struct EntryFields {
    std::string name;
    std::string amount;
    std::string measure;
    std::string grams;
    std::string calories;
};

// The FoodEntry line of the entry: NAME*AMOUNT*MEASURE*GRAM WEIGHT*CALORIES,
// every field as typed, except that a first character "a" to "z" of NAME is
// written as its capital and an empty MEASURE as "-".
std::string EntryLine(const EntryFields& fields);

// "NAME, AMOUNT, GRAM WEIGHT and CALORIES are required fields" when one of
// them holds no character at all; nothing when all four are filled.
std::optional<std::string> MissingRequiredFields(const EntryFields& fields);

// The built-in table as a food list: what the line check compares a user
// entry with while portdat.1 is read at start-up. Made on the first call.
const TStringList& BuiltInFoodList();

// Why the entry line would not be loaded when portdat.1 is next read, as the
// message the user is shown, or nothing when it would be. The verdict is the
// line check of the reading itself, against builtInList; the message names the
// field at fault, or the entry whose NAME the new NAME equals or ends. A line
// end or a Ctrl-Z inside a field, which would cut the line when it is read,
// is refused as well.
std::optional<std::string> EntryRefusal(const EntryFields& fields, const std::string& line,
                                        const TStringList& builtInList);

// The seven boxes, by what they take.
enum class EditorBox { Name, Amount, Measure, Grams, Calories, Ounces, TotalCalories };

// The typed key as the box's filter leaves it, '\0' when dropped. NAME and
// MEASURE take every character. The number boxes take digits, Backspace and
// Enter (CR) and drop every other character, control characters included;
// AMOUNT and GRAM WEIGHT also take a "." while boxText holds none.
char FilterEditorKey(EditorBox box, char key, std::string_view boxText);

// OUNCES to GRAM WEIGHT: the ounces times 28.3495 in extended precision,
// made whole (a half to the even neighbour). Raises the platform's errors of
// reading and rounding.
std::string OuncesToGrams(std::string_view ounces);

// TOTAL CALORIES of GRAM WEIGHT grams to CALORIES per 100 grams: T / (G / 100),
// each division in extended precision, made whole (a half to the even
// neighbour). Raises the platform's errors of reading, division and rounding.
std::string TotalCaloriesPer100Grams(std::string_view totalCalories, std::string_view grams);
