/*
 * Turns the texts of the editor's boxes into one food line, decides whether that line may be
 * saved, filters typed keys and does the two conversions. The editor asks for missing fields
 * first, then builds the line, then asks for a refusal. The verdict comes from the line check of
 * portdat_reader; the tests after it only choose the message. The one thing kept between calls is
 * the sorted built-in list.
 */
#include "food_database/food_editor.h"

#include "food_database/Unit2.h"
#include "food_database/portdat_reader.h"
#include "platform/numbers.h"

#include <memory>

namespace {

// The grams of one ounce, as the extended value nearest to 28.3495.
constexpr long double kGramsPerOunce = 28.3495L;

bool HoldsLineBreaker(std::string_view text)
{
    // A line break would split the entry in two; 0x1a is Ctrl-Z, the end-of-file mark of DOS text
    // files.
    return text.find_first_of("\r\n\x1a") != std::string_view::npos;
}

// Whether the line check takes the field as the given one of a line whose
// other fields it takes: the field tests of the reading itself.
enum class Field { Amount, Grams, Calories };
bool LineCheckTakes(Field field, std::string_view text)
{
    // Amount "0.5" is tried as "N*0.5*m*1*1", so a refusal can only come from the field under
    // test.
    std::string line = "N*";
    line += field == Field::Amount ? text : std::string_view("1");
    line += "*m*";
    line += field == Field::Grams ? text : std::string_view("1");
    line += "*";
    line += field == Field::Calories ? text : std::string_view("1");
    return CheckPortDatLineFields(line) == PortDatLineCheck::Accepted;
}

std::string NameOf(const std::string& line)
{
    return line.substr(0, line.find('*'));
}

}  // namespace

std::string EntryLine(const EntryFields& fields)
{
    std::string line;
    // The 5 covers four separators and the "-" that stands for an empty measure.
    line.reserve(fields.name.size() + fields.amount.size() + fields.measure.size() +
                 fields.grams.size() + fields.calories.size() + 5);
    line += fields.name;
    // Only a to z are raised: "apple", "1", no measure, "150" and "52" give "Apple*1*-*150*52".
    if (!line.empty() && line[0] >= 'a' && line[0] <= 'z')
        line[0] = static_cast<char>(line[0] - 32);
    line += '*';
    line += fields.amount;
    line += '*';
    line += fields.measure.empty() ? std::string("-") : fields.measure;
    line += '*';
    line += fields.grams;
    line += '*';
    line += fields.calories;
    return line;
}

std::optional<std::string> MissingRequiredFields(const EntryFields& fields)
{
    // Looked at in this order; the message is the same for each.
    for (const std::string* field : {&fields.name, &fields.amount, &fields.calories, &fields.grams})
        if (field->empty())
            return "NAME, AMOUNT, GRAM WEIGHT and CALORIES are required fields";
    return std::nullopt;
}

const TStringList& BuiltInFoodList()
{
    static const std::unique_ptr<TStringList> list = [] {
        auto built = std::make_unique<TStringList>();
        built->SetSorted(true);
        const int rows = Unit2::BuiltInFoodTableCount();
        // Start-up empties the table's slots, so the shipped text is read; BuiltInFoodTableRow
        // would give empty names here.
        for (int row = 0; row < rows; ++row)
            built->Add(std::string(Unit2::ShippedBuiltInFoodTableRow(row)));
        return built;
    }();
    return *list;
}

std::optional<std::string> EntryRefusal(const EntryFields& fields, const std::string& line,
                                        const TStringList& builtInList)
{
    // Must come before the line check, whose acceptance returns at once.
    if (HoldsLineBreaker(line))
        return "An entry cannot hold a line break or a Ctrl-Z";
    if (CheckPortDatLine(line, builtInList) == PortDatLineCheck::Accepted)
        return std::nullopt;

    // Refused: say why.
    if (fields.name.find('*') != std::string::npos || fields.measure.find('*') != std::string::npos)
        return "NAME and MEASURE cannot hold a *";
    if (!LineCheckTakes(Field::Amount, fields.amount))
        return "AMOUNT must be a number, such as 2 or 0.5";
    if (!LineCheckTakes(Field::Grams, fields.grams))
        return "GRAM WEIGHT must be a number, such as 114 or 28.5";
    if (!LineCheckTakes(Field::Calories, fields.calories))
        return "CALORIES must be a whole number, such as 69";
    std::string_view name;
    // With the fields in order, the built-in list is asked which entry clashes; without a hit the
    // general message below is given.
    if (CheckPortDatLineFields(line, &name) == PortDatLineCheck::Accepted) {
        if (const auto hit = DuplicateTestHit(name, builtInList))
            return "The NAME \"" + std::string(name) +
                   "\" equals or ends the NAME of the entry \"" + NameOf(*hit) +
                   "\" in the Calorie Database: please choose another NAME";
    }
    return "This entry could not be loaded at the next start, so it is not saved";
}

// Returns the key to pass on, or '\0' for a refused one. Name and Measure let even a '*' through,
// which EntryRefusal catches on saving.
char FilterEditorKey(EditorBox box, char key, std::string_view boxText)
{
    switch (box) {
    case EditorBox::Name:
    case EditorBox::Measure:
        return key;
    case EditorBox::Amount:
    case EditorBox::Grams:
        // One ".", whatever part of the text is selected.
        if (key == '.')
            return boxText.find('.') == std::string_view::npos ? key : '\0';
        break;
    case EditorBox::Calories:
    case EditorBox::Ounces:
    case EditorBox::TotalCalories:
        break;
    }
    // Enter has to pass, because the caller saves the entry on '\r'.
    if ((key >= '0' && key <= '9') || key == '\b' || key == '\r')
        return key;
    return '\0';
}

std::string OuncesToGrams(std::string_view ounces)
{
    // "4" gives 113.398, shown as "113".
    const long double grams = CheckedMultiply(StrToFloat(ounces), kGramsPerOunce);
    return std::to_string(RoundHalfEven(grams));
}

std::string TotalCaloriesPer100Grams(std::string_view totalCalories, std::string_view grams)
{
    const long double total = StrToFloat(totalCalories);
    const long double weight = StrToFloat(grams);
    // A total of 150 in 60 grams is 150 / 0.6, so "250".
    const long double per100 = CheckedDivide(total, CheckedDivide(weight, 100.0L));
    return std::to_string(RoundHalfEven(per100));
}
