// The food editor's logic: the entry line, the required fields, the refusal of
// entries the next start would not load, the key filters and the converters.
#include "food_database/food_editor.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Bundles the five texts in the order NAME, AMOUNT, MEASURE, GRAM WEIGHT, CALORIES. The braces
// fill EntryFields by position and every part is a string, so two swapped members would still
// compile and only show up as wrong lines in the tests below.
EntryFields Fields(std::string name, std::string amount, std::string measure, std::string grams,
                   std::string calories)
{
    return EntryFields{std::move(name), std::move(amount), std::move(measure), std::move(grams),
                       std::move(calories)};
}

// Five fields make a line with four "*". Only two changes to the typed text are expected: a first
// letter a to z becomes a capital, and an empty MEASURE becomes "-".
TEST(EntryLineTest, JoinsTheFieldsAsTyped)
{
    EXPECT_EQ(EntryLine(Fields("abiyuch, raw", "0.5", "cup", "114", "69")),
              "Abiyuch, raw*0.5*cup*114*69");
    // An empty MEASURE and a single blank must stay distinct: the first gives "*-*", the second "*
    // *". Trimming before the test for empty would merge the two.
    EXPECT_EQ(EntryLine(Fields("pear", "1", "", "140", "57")), "Pear*1*-*140*57");
    EXPECT_EQ(EntryLine(Fields("pear", "1", " ", "140", "57")), "Pear*1* *140*57");
    // Blanks count as text and nothing is trimmed.
    EXPECT_EQ(EntryLine(Fields(" ", " ", "", " ", " ")), " * *-* * ");
}

TEST(EntryLineTest, OnlyAToZBecomeCapitalsAndOnlyTheFirstCharacter)
{
    struct Case {
        std::string name;
        std::string written;
    };
    // "`" and "{" are the characters right before "a" and right after "z", so a range check that
    // is off by one on either side fails here. The e acute literal is split because a hex escape
    // takes in every hex digit that follows, and the "c" of "clair" is one.
    const std::vector<Case> cases = {
        {"a", "A"},
        {"z", "Z"},
        {"apple pie", "Apple pie"},
        {"Apple", "Apple"},
        {"1 egg", "1 egg"},
        {" egg", " egg"},
        {"_egg", "_egg"},
        {"{egg", "{egg"},
        {"`egg", "`egg"},
        {"\xe9"
         "clair",
         "\xe9"
         "clair"},  // e acute stays small
        {"eGG", "EGG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = EntryLine(Fields(c.name, "1", "x", "1", "1"));
        // Cuts the line at its first "*" to get the NAME back. This works because none of the
        // names in the table holds a star.
        EXPECT_EQ(line.substr(0, line.find('*')), c.written);
    }
}

// MEASURE is the one field that may be empty, so it is left empty in every call here. A single
// message serves whichever of the other four is missing, and nullopt means that nothing is.
TEST(RequiredFieldsTest, AnyOfTheFourEmptyGivesTheOneMessage)
{
    const std::string message = "NAME, AMOUNT, GRAM WEIGHT and CALORIES are required fields";
    EXPECT_EQ(MissingRequiredFields(Fields("", "1", "", "1", "1")), message);
    EXPECT_EQ(MissingRequiredFields(Fields("n", "", "", "1", "1")), message);
    EXPECT_EQ(MissingRequiredFields(Fields("n", "1", "", "", "1")), message);
    EXPECT_EQ(MissingRequiredFields(Fields("n", "1", "", "1", "")), message);
    EXPECT_EQ(MissingRequiredFields(Fields("", "", "", "", "")), message);
    EXPECT_EQ(MissingRequiredFields(Fields("n", "1", "", "1", "1")), std::nullopt);
    // A blank counts as filled in at this stage. AMOUNT, GRAM WEIGHT or CALORIES made of blanks is
    // turned down later, by EntryRefusal with its number messages.
    EXPECT_EQ(MissingRequiredFields(Fields(" ", " ", "", " ", " ")), std::nullopt);
}

class EntryRefusalTest : public ::testing::Test {
protected:
    // Builds the line from the same fields that are handed over, so the checks on single fields
    // and those on the finished line see one entry. nullopt means the entry is taken; otherwise
    // the result is the text for the user.
    static std::optional<std::string> Refusal(const EntryFields& fields)
    {
        return EntryRefusal(fields, EntryLine(fields), BuiltInFoodList());
    }
};

// The clash tests below lean on real rows of this table. If its first row or its size changes,
// this test says so directly, before the refusals are searched for a cause.
TEST_F(EntryRefusalTest, TheListIsTheBuiltInTable)
{
    EXPECT_EQ(BuiltInFoodList().Count(), 5999);
    EXPECT_EQ(BuiltInFoodList()[0], "Abiyuch, raw*0.5*cup*114*69");
}

TEST_F(EntryRefusalTest, EntriesTheNextStartLoadsAreTaken)
{
    // The last entry marks the limit of the NAME rule: "Crackers" is the beginning of "Crackers,
    // crispbread, rye", and a shared beginning is no clash. Only an equal NAME or one that forms
    // the end of another is refused.
    const std::vector<EntryFields> taken = {
        Fields("abiyuch, stewed", "0.5", "cup", "114", "69"),
        Fields("Pear jam, homemade", "1", "", "20", "250"),     // MEASURE "-"
        Fields("Pear jam, homemade", "1", " ", "20.5", "250"),  // a blank MEASURE
        Fields(" ", "1", "x", "1", "1"),                        // a NAME of blanks
        Fields("Crackers", "1", "cracker", "10", "366"),        // begins built-in NAMEs
    };
    for (const EntryFields& fields : taken) {
        SCOPED_TRACE(EntryLine(fields));
        EXPECT_EQ(Refusal(fields), std::nullopt);
    }
}

TEST_F(EntryRefusalTest, SaysWhatIsWrong)
{
    struct Case {
        EntryFields fields;
        std::string message;
    };
    const std::string star = "NAME and MEASURE cannot hold a *";
    const std::string amount = "AMOUNT must be a number, such as 2 or 0.5";
    const std::string grams = "GRAM WEIGHT must be a number, such as 114 or 28.5";
    const std::string calories = "CALORIES must be a whole number, such as 69";
    const std::string breaks = "An entry cannot hold a line break or a Ctrl-Z";
    // Nearly every row spoils one field and leaves the rest valid, so the message shows which
    // check answered. Signs and exponents are no numbers here ("-1", "1e3"), nor is a lone ".".
    // CALORIES refuses the point that GRAM WEIGHT takes. "1\n" in AMOUNT must give the line break
    // message, not the one about numbers.
    const std::vector<Case> cases = {
        {Fields("pear*jam", "1", "x", "1", "1"), star},
        {Fields("pear", "1", "cup*", "1", "1"), star},
        {Fields("pear", "1", "*", "1", "1"), star},
        {Fields("pear", " ", "x", "1", "1"), amount},
        {Fields("pear", ".", "x", "1", "1"), amount},
        {Fields("pear", "1.2.3", "x", "1", "1"), amount},
        {Fields("pear", "-1", "x", "1", "1"), amount},
        {Fields("pear", "1", "x", "  ", "1"), grams},
        {Fields("pear", "1", "x", ".", "1"), grams},
        {Fields("pear", "1", "x", "1e3", "1"), grams},
        {Fields("pear", "1", "x", "1", " "), calories},
        {Fields("pear", "1", "x", "1", "6.5"), calories},
        {Fields("pear", "1", "x", "1", "12a"), calories},
        {Fields("pear\njam", "1", "x", "1", "1"), breaks},
        {Fields("pear", "1", "x\r", "1", "1"), breaks},
        {Fields("pear\x1a", "1", "x", "1", "1"), breaks},
        {Fields("pear", "1\n", "x", "1", "1"), breaks},
        // Fields the line check takes, but a line longer than it reads.
        {Fields(std::string(5000, 'z'), "1", "x", "1", "1"),
         "This entry could not be loaded at the next start, so it is not saved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EntryLine(c.fields));
        EXPECT_EQ(Refusal(c.fields), c.message);
    }
}

// The comparison ignores case, while the message quotes both spellings: the NAME as the line would
// hold it and the NAME already in the table. "Crispbread, rye" clashes because it is the tail of
// "Crackers, crispbread, rye".
TEST_F(EntryRefusalTest, ANameThatEqualsOrEndsABuiltInNameNamesThatEntry)
{
    struct Case {
        std::string typed;
        std::string written;  // the NAME as the line holds it
        std::string clashesWith;
    };
    const std::vector<Case> cases = {
        {"abiyuch, raw", "Abiyuch, raw", "Abiyuch, raw"},  // the first row, typed again
        {"ABIYUCH, RAW", "ABIYUCH, RAW", "Abiyuch, raw"},
        {"crispbread, rye", "Crispbread, rye", "Crackers, crispbread, rye"},  // an end piece
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The other four fields are valid, so the NAME is the only thing left to refuse.
        EXPECT_EQ(Refusal(Fields(c.typed, "1", "x", "1", "1")),
                  "The NAME \"" + c.written + "\" equals or ends the NAME of the entry \"" +
                      c.clashesWith + "\" in the Calorie Database: please choose another NAME");
    }
}

TEST(EditorKeyFilterTest, EachBoxTakesItsCharacters)
{
    struct Case {
        EditorBox box;
        const char* name;
        bool decimalPoint;
        bool everything;
    };
    // Where everything is true the decimalPoint flag has no effect. OUNCES and TOTAL CALORIES take
    // whole numbers only, like CALORIES.
    const Case boxes[] = {
        {EditorBox::Name, "NAME", true, true},
        {EditorBox::Measure, "MEASURE", true, true},
        {EditorBox::Amount, "AMOUNT", true, false},
        {EditorBox::Grams, "GRAM WEIGHT", true, false},
        {EditorBox::Calories, "CALORIES", false, false},
        {EditorBox::Ounces, "OUNCES", false, false},
        {EditorBox::TotalCalories, "TOTAL CALORIES", false, false},
    };
    for (const Case& c : boxes) {
        SCOPED_TRACE(c.name);
        // Starts at 1 because '\0' is the answer for a swallowed key: for code 0, kept and
        // swallowed would look the same.
        for (int code = 1; code < 256; ++code) {
            const char key = static_cast<char>(code);
            const bool digit = key >= '0' && key <= '9';
            // Backspace and Enter pass in every box. The box text is "12", which holds no point
            // yet, so a "." is still welcome in AMOUNT and GRAM WEIGHT.
            const bool kept = c.everything || digit || key == '\b' || key == '\r' ||
                              (key == '.' && c.decimalPoint);
            EXPECT_EQ(FilterEditorKey(c.box, key, "12"), kept ? key : '\0') << "code " << code;
        }
        // A "." while the box holds one, wherever the selection is.
        EXPECT_EQ(FilterEditorKey(c.box, '.', "0.5"), c.everything ? '.' : '\0');
    }
    // Ctrl+C, Ctrl+V and Ctrl+X go through in the text boxes only.
    for (char key : {'\x03', '\x16', '\x18'}) {
        EXPECT_EQ(FilterEditorKey(EditorBox::Name, key, ""), key);
        EXPECT_EQ(FilterEditorKey(EditorBox::Amount, key, ""), '\0');
        EXPECT_EQ(FilterEditorKey(EditorBox::Ounces, key, ""), '\0');
    }
}

TEST(EditorConvertersTest, OuncesToGrams)
{
    EXPECT_EQ(OuncesToGrams("1"), "28");
    EXPECT_EQ(OuncesToGrams("12"), "340");
    // The table of results implies 28.3495 grams to the ounce, so this is 28349.5, a tie that goes
    // up to the even 28350. The tie for 3000 goes down, and together they rule out plain rounding
    // up.
    EXPECT_EQ(OuncesToGrams("1000"), "28350");
    EXPECT_EQ(OuncesToGrams("3000"), "85048");  // 85048.5 to the even neighbour
    EXPECT_EQ(OuncesToGrams("0"), "0");
}

TEST(EditorConvertersTest, TotalCaloriesToCaloriesPer100Grams)
{
    // 79 calories in 114 grams are 69.3 per 100 grams, rounded to 69.
    EXPECT_EQ(TotalCaloriesPer100Grams("79", "114"), "69");
    EXPECT_EQ(TotalCaloriesPer100Grams("5", "200"), "2");     // 2.5 to the even neighbour
    EXPECT_EQ(TotalCaloriesPer100Grams("21", "56"), "38");    // exactly 37.5 in extended steps
    // On paper this is 237.5 too, and its even neighbour would be 238. The expected 237 depends on
    // the precision and order of the steps, so regrouping the multiplication and division can
    // break it.
    EXPECT_EQ(TotalCaloriesPer100Grams("171", "72"), "237");  // just under 237.5
    EXPECT_EQ(TotalCaloriesPer100Grams("100", "28.5"), "351");
}

TEST(EditorConvertersTest, NumberErrorsCarryThePlatformsTexts)
{
    // Runs one conversion and returns the text of the platform error it raised. "no error" equals
    // none of the expected texts, so a conversion that wrongly succeeds fails the comparison.
    const auto text = [](const std::function<void()>& action) -> std::string {
        try {
            action();
        } catch (const EPlatformError& error) {
            return error.Message();
        }
        return "no error";
    };
    EXPECT_EQ(text([] { TotalCaloriesPer100Grams("100", "0"); }),
              "Floating point division by zero");
    EXPECT_EQ(text([] { TotalCaloriesPer100Grams("100", "0.0"); }),
              "Floating point division by zero");
    // A lone "." gets the division error and not the "not a valid floating point value" text: it
    // is read as zero.
    EXPECT_EQ(text([] { TotalCaloriesPer100Grams("100", "."); }),
              "Floating point division by zero");
    // Zero divided by zero has a text of its own, so the dividend matters as well as the divisor.
    EXPECT_EQ(text([] { TotalCaloriesPer100Grams("0", "0"); }), "Invalid floating point operation");
    EXPECT_EQ(text([] { TotalCaloriesPer100Grams("12a", "100"); }),
              "'12a' is not a valid floating point value");
    EXPECT_EQ(text([] { TotalCaloriesPer100Grams("100", "x"); }),
              "'x' is not a valid floating point value");
    EXPECT_EQ(text([] { OuncesToGrams("a1"); }), "'a1' is not a valid floating point value");
    // Beyond a 64-bit whole number.
    EXPECT_EQ(text([] { OuncesToGrams("1000000000000000000"); }),
              "Invalid floating point operation");
    // Both inputs are small, but the quotient is not: the limit applies to the result that has to
    // be rounded to a whole number.
    EXPECT_EQ(text([] { TotalCaloriesPer100Grams("1", "0.00000000000000000001"); }),
              "Invalid floating point operation");
}

}  // namespace
