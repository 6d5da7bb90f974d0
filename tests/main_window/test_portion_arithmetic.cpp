// The portion arithmetic and texts, without windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main_window/portion_arithmetic.h"
#include "platform/errors.h"

namespace {

using namespace portion_arithmetic;

const char* const kAbiyuch = "Abiyuch, raw*0.5*cup*114*69";

// The message of the platform error that an action raises, or "" for none.
template <class Action> std::string ErrorOf(Action&& action)
{
    try {
        action();
    } catch (const EPlatformError& error) {
        return error.what();
    }
    return "";
}

TEST(SplitEntry, FieldsFromTheEndOfTheLine)
{
    struct Case {
        const char* entry;
        EntryFields fields;
    };
    const std::vector<Case> cases = {
        {"Abiyuch, raw*0.5*cup*114*69", {"Abiyuch, raw", "0.5", "cup", "114", "69"}},
        // A '*' inside NAME: NAME from the front, the rest from the end.
        {"Pie*apple*1*slice*125*237", {"Pie", "1", "slice", "125", "237"}},
        // The built-in entry without GRAM WEIGHT and CALORIES.
        {"Juice, canned*1*container", {"Juice, canned", "", "", "1", "container"}},
        {"Nothing", {"Nothing", "", "", "", ""}},
        {"", {"", "", "", "", ""}},
        {"A*1*-*0*0", {"A", "1", "-", "0", "0"}},
    };
    for (const Case& c : cases) {
        const EntryFields f = SplitEntry(c.entry);
        EXPECT_EQ(f.name, c.fields.name) << c.entry;
        EXPECT_EQ(f.amount, c.fields.amount) << c.entry;
        EXPECT_EQ(f.measure, c.fields.measure) << c.entry;
        EXPECT_EQ(f.gramWeight, c.fields.gramWeight) << c.entry;
        EXPECT_EQ(f.calories, c.fields.calories) << c.entry;
    }
}

TEST(ListedCalories, DivisionByHundredFirstThenHalvesToEven)
{
    struct Case {
        double grams;
        int calories;
        int listed;
    };
    const std::vector<Case> cases = {
        {114, 69, 79},   // 78.66
        {250, 85, 212},  // 212.5 goes to the even neighbour
        {249, 50, 124},  // 124.5 in extended precision (double would give 125)
        {30, 395, 119},  // 30 / 100 lies just above 0.3 (double would give 118)
        {30, 355, 107},  // 106.5 + a little
        {28.35, 159, 45}, {0, 300, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListedCalories(c.grams, c.calories), c.listed) << c.grams << " g, " << c.calories;
}

// Half a cup of abiyuch, 114 g at 69 kcal per 100 g.
TEST(ReadPortion, ListedPortionOfHalfACupOfAbiyuch)
{
    const Portion p = ReadPortion(kAbiyuch);
    EXPECT_EQ(p.name, "Abiyuch, raw");
    EXPECT_EQ(p.amount, 0.5);
    EXPECT_EQ(p.measure, "cup");
    EXPECT_EQ(p.grams, 114);
    EXPECT_EQ(p.calories, 79);
    EXPECT_EQ(PortionLines(p),
              (std::vector<std::string>{"Abiyuch, raw", "0.5 cup", "114 Grams", "79 Calories"}));
}

TEST(ReadPortion, FieldsThatAreNotNumbers)
{
    struct Case {
        const char* entry;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"Juice, canned*1*container", "'container' is not a valid integer value"},
        {"Bread*1*slice*25*2.5", "'2.5' is not a valid integer value"},
        {"Bread*1*slice*25,5*250", "'25,5' is not a valid floating point value"},
        {"Bread*one*slice*25*250", "'one' is not a valid floating point value"},
        // CALORIES is read before GRAM WEIGHT.
        {"Bread*1*slice*x*y", "'y' is not a valid integer value"},
        // So large a portion does not fit the calories: refused, not wrapped.
        {"Lard*1*tub*1E9*902", "Floating point overflow"},
        {"Lard*1*tub*1E400*902", "Floating point overflow"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf([&] { ReadPortion(c.entry); }), c.error) << c.entry;
}

// Half a cup of abiyuch (114 g, 79 kcal) chosen as listed, at 50 percent, at
// x 2 and at typed weights of 50 and 0: the dialog's boxes, then the accepted
// gram box text.
TEST(Rescale, HalfACupOfAbiyuchAtEachKindOfChoice)
{
    struct Case {
        const char* choice;  // "x1", a box's factor, or "" for a typed weight
        double factor;
        const char* typed;
        const char* gramBox;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"x1", 0, "", "114", "79, Abiyuch, raw, 0.5 cup, 114 Grams"},
        {"50 percent", 0.5, "", "57", "40, Abiyuch, raw, 0.25 cup, 57 Grams"},
        {"x 2", 2, "", "228", "158, Abiyuch, raw, 1 cup, 228 Grams"},
        {"", 0, "50", "50", "35, Abiyuch, raw, 0.219298245614035 cup, 50 Grams"},
        {"", 0, "0", "0", "0, Abiyuch, raw, 0 cup, 0 Grams"},
    };
    for (const Case& c : cases) {
        Portion p = ReadPortion(kAbiyuch);
        std::string gramBox;
        if (std::string(c.choice) == "x1")
            gramBox = UnscaledPreview(p).grams;
        else if (*c.choice)
            gramBox = ScaledPreview(p, c.factor).grams;
        else
            gramBox = c.typed;
        EXPECT_EQ(gramBox, c.gramBox) << c.choice << c.typed;
        Rescale(p, gramBox);
        EXPECT_EQ(SelectedItemLine(p), c.line) << c.choice << c.typed;
    }

    Portion half = ReadPortion(kAbiyuch);
    Rescale(half, "57");
    EXPECT_EQ(PortionLines(half),
              (std::vector<std::string>{"Abiyuch, raw", "0.25 cup", "57 Grams", "40 Calories"}));
}

TEST(Rescale, WeightThatDoubleCannotHold)
{
    // 28.35 g at 159 kcal per 100 g lists 45.
    const Portion listed = ReadPortion("Cheese*1*oz*28.35*159");
    ASSERT_EQ(listed.calories, 45);

    // Accepted as opened: the gram box's number read in extended precision
    // differs from the stored double, but nothing shown changes.
    Portion asOpened = listed;
    Rescale(asOpened, UnscaledPreview(listed).grams);
    EXPECT_EQ(SelectedItemLine(asOpened), "45, Cheese, 1 oz, 28.35 Grams");
    EXPECT_EQ(PortionLines(asOpened), PortionLines(listed));

    // "10 percent" previews 2.835 g and 5 kcal; the accepted portion is 4,
    // the ratio lying just below 0.1.
    const Preview tenth = ScaledPreview(listed, 0.1);
    EXPECT_EQ(tenth.grams, "2.835");
    EXPECT_EQ(tenth.calories, "5");
    Portion accepted = listed;
    EXPECT_TRUE(Rescale(accepted, tenth.grams));
    EXPECT_EQ(accepted.calories, 4);
    EXPECT_EQ(SelectedItemLine(accepted), "4, Cheese, 0.1 oz, 2.835 Grams");
}

TEST(Rescale, ErrorsLeaveTheListedPortion)
{
    struct Case {
        const char* entry;
        const char* gramBox;
        const char* error;
    };
    const std::vector<Case> cases = {
        {kAbiyuch, "abc", "'abc' is not a valid floating point value"},
        {"Water*1*cup*0*0", "5", "Floating point division by zero"},
        // A typed weight so large that the calories do not fit 32 bits.
        {kAbiyuch, "9999999999999", "Floating point overflow"},
    };
    for (const Case& c : cases) {
        const Portion listed = ReadPortion(c.entry);
        Portion p = listed;
        EXPECT_EQ(ErrorOf([&] { Rescale(p, c.gramBox); }), c.error) << c.gramBox;
        EXPECT_EQ(SelectedItemLine(p), SelectedItemLine(listed));
    }

    // A GRAM WEIGHT of 0 accepted with 0 is a portion of 0 calories.
    Portion zero = ReadPortion("Water*1*cup*0*0");
    EXPECT_FALSE(Rescale(zero, "0"));
    EXPECT_EQ(SelectedItemLine(zero), "0, Water, 1 cup, 0 Grams");
}

// Half a cup of abiyuch (114 g, 79 kcal) under the boxes with a factor.
TEST(ScaledPreview, HalfACupOfAbiyuchUnderTheBoxes)
{
    struct Case {
        double factor;
        Preview preview;
    };
    const std::vector<Case> cases = {
        {0.5, {"57", "0.25 cup", "40"}},
        {0.1, {"11.4", "0.05 cup", "8"}},
        {3, {"342", "1.5 cup", "237"}},
    };
    const Portion p = ReadPortion(kAbiyuch);
    for (const Case& c : cases) {
        const Preview got = ScaledPreview(p, c.factor);
        EXPECT_EQ(got.grams, c.preview.grams) << c.factor;
        EXPECT_EQ(got.amount, c.preview.amount) << c.factor;
        EXPECT_EQ(got.calories, c.preview.calories) << c.factor;
    }
    const Preview x1 = UnscaledPreview(p);
    EXPECT_EQ(x1.grams, "114");
    EXPECT_EQ(x1.amount, "0.5 cup");
    EXPECT_EQ(x1.calories, "79");
}

TEST(ScaledPreview, CaloriesFollowTheExtendedProductOfTheFactor)
{
    struct Case {
        int calories;
        double factor;  // the double nearest to the decimal
        const char* shown;
    };
    const std::vector<Case> cases = {
        {45, 0.1, "5"},   // just above 4.5
        {5, 0.1, "1"},    // just above 0.5
        {25, 0.3, "7"},   // just below 7.5
        {45, 0.9, "41"},  // just above 40.5
        {77, 0.5, "38"},  // exactly 38.5: the even neighbour
    };
    for (const Case& c : cases) {
        Portion p;
        p.calories = c.calories;
        EXPECT_EQ(ScaledPreview(p, c.factor).calories, c.shown) << c.calories << " " << c.factor;
    }
}

TEST(TallyNumbers, LineCaloriesAndTotal)
{
    EXPECT_EQ(LineCalories("40, Abiyuch, raw, 0.25 cup, 57 Grams"), 40);
    EXPECT_EQ(LineCalories("158, Pie, apple, 1 slice, 125 Grams"), 158);
    EXPECT_EQ(ChangedTotal(154, -40), 114);
    EXPECT_EQ(ChangedTotal(2147483000, 647), 2147483647);
    EXPECT_EQ(ErrorOf([] { ChangedTotal(2147483000, 648); }), "Floating point overflow");
}

}  // namespace
