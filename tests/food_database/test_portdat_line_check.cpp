// The line check that admits the lines of user food files: the field tests
// and the duplicate test against the food list, in both of its forms (the
// scan of the list and the prepared NAMEs).
#include "food_database/portdat_reader.h"
#include "food_list_fixture.h"

#include <gtest/gtest.h>

namespace {

using enum PortDatLineCheck;

const char* OutcomeName(PortDatLineCheck outcome)
{
    switch (outcome) {
    case Skipped:
        return "Skipped";
    case Rejected:
        return "Rejected";
    case Accepted:
        return "Accepted";
    }
    return "?";
}

struct LineCase {
    std::string line;
    PortDatLineCheck expected;
};

// What the food list holds while the cases are checked.
const std::vector<std::string> kHeld = {
    "Abiyuch, raw*0.5*cup*114*69",
    "Apples, raw, with skin*1*cup*125*52",
    "Crackers, crispbread, rye*1*cracker*10*366",
    "Caf\xE9 au lait*1*cup*240*30",
    "Yogurt, vanilla*0.5*container",  // a held line may lack fields
    "Odd line without separators",
};

const std::vector<LineCase> kCases = {
    // the count of `*`
    {"Pear*1*cup*140*57", Accepted},
    {"", Skipped},
    {"*", Skipped},
    {"Pear*1*cup*140", Skipped},        // three
    {"Pear*1*cup*140*5*7", Skipped},    // five
    {"Pear*1*c*p*140*57", Skipped},     // a `*` inside MEASURE
    {"Pear*1*cup*140*57*", Skipped},    // five, the last at the end
    {"Pear*1*cup*140*", Skipped},       // four, but the last character is one
    {"Pear*1*cup*140*57\n", Rejected},  // a line end left in CALORIES
    // empty fields
    {"****1", Rejected},
    {"*1*cup*140*57", Rejected},
    {"Pear**cup*140*57", Rejected},
    {"Pear*1**140*57", Rejected},
    {"Pear*1*cup**57", Rejected},
    // non-digits in the numbers
    {"Pear*one*cup*140*57", Rejected},
    {"Pear*1*cup*14O*57", Rejected},
    {"Pear*1*cup*140*5x", Rejected},
    {"Pear* 1*cup*140*57", Rejected},
    {"Pear*1*cup*140*57 ", Rejected},
    {"Pear*-1*cup*140*57", Rejected},
    {"Pear*+1*cup*140*57", Rejected},
    {"Pear*1e2*cup*140*57", Rejected},
    {"Pear*1,5*cup*140*57", Rejected},
    // fractions in AMOUNT and GRAM WEIGHT, never in CALORIES
    {"Pear*1.5*cup*140*57", Accepted},
    {"Pear*.5*cup*140*57", Accepted},
    {"Pear*5.*cup*140*57", Accepted},
    {"Pear*0.083*cup*30.2*57", Accepted},
    {"Pear*1*cup*.2*57", Accepted},
    {"Pear*.*cup*140*57", Rejected},
    {"Pear*1..2*cup*140*57", Rejected},
    {"Pear*1.2.3*cup*140*57", Rejected},
    {"Pear*1*cup*.*57", Rejected},
    {"Pear*1*cup*1..2*57", Rejected},
    {"Pear*1*cup*140*1.5", Rejected},
    {"Pear*1*cup*140*.", Rejected},
    // NAME and MEASURE are not examined
    {"Pear (1\" slice), 100% ripe!*1*1tsp*140*57", Accepted},
    {" *1* *1*0", Accepted},
    {"-*1*-*1*0", Accepted},
    // duplicates: equal NAMEs, in any case of A to Z
    {"Abiyuch, raw*1*cup*228*69", Rejected},
    {"ABIYUCH, RAW*1*cup*228*69", Rejected},
    {"abiyuch, raw*2*oz*56*70", Rejected},
    // duplicates: end pieces of a held NAME
    {"Crispbread, rye*1*cracker*10*366", Rejected},
    {"CRISPBREAD, RYE*1*cracker*10*366", Rejected},
    {"rye*1*cup*100*300", Rejected},
    {"e*1*cup*100*300", Rejected},
    {", raw*1*cup*100*300", Rejected},
    {"vanilla*1*cup*100*300", Rejected},
    // no duplicates: beginnings, pieces in the middle, longer NAMEs
    {"Crackers*1*cracker*10*366", Accepted},
    {"Crackers, crispbread*1*cracker*10*366", Accepted},
    {"Apples, raw*1*cup*125*52", Accepted},
    {"crispbread*1*cracker*10*366", Accepted},
    {"Rye crackers, crispbread, rye*1*cracker*10*366", Accepted},
    {"s, crispbread, ry*1*cracker*10*366", Accepted},
    // only A to Z are lowered: an accented capital is another letter here
    {"CAF\xC9 AU LAIT*1*cup*240*30", Accepted},
    {"CAF\xE9 AU LAIT*1*cup*240*30", Rejected},
    // a held line without any `*` has no NAME to end
    {"without separators*1*cup*1*1", Accepted},
    {"Odd line without separators*1*cup*1*1", Accepted},
};

TEST(PortDatLineCheck, TableOfLines)
{
    const TStringList held = SortedList(kHeld);
    const HeldNames prepared(held);
    for (const LineCase& c : kCases) {
        SCOPED_TRACE("line \"" + c.line + "\"");
        EXPECT_STREQ(OutcomeName(CheckPortDatLine(c.line, held)), OutcomeName(c.expected));
        EXPECT_STREQ(OutcomeName(CheckPortDatLine(c.line, prepared)), OutcomeName(c.expected));
    }
}

TEST(PortDatLineCheck, FieldTestsComeBeforeTheDuplicateTest)
{
    // A held NAME with bad numbers is rejected by the field tests, a held NAME
    // with a skipped form is skipped: the first test that decides wins.
    const TStringList held = SortedList(kHeld);
    EXPECT_EQ(CheckPortDatLine("Abiyuch, raw*1*cup*228", held), Skipped);
    EXPECT_EQ(CheckPortDatLine("Abiyuch, raw*x*cup*228*1", held), Rejected);
    std::string_view name;
    EXPECT_EQ(CheckPortDatLineFields("Abiyuch, raw*1*cup*228*69", &name), Accepted);
    EXPECT_EQ(name, "Abiyuch, raw");
}

TEST(PortDatLineCheck, AnEmptyFoodListHoldsNoDuplicate)
{
    const TStringList empty = SortedList({});
    const HeldNames prepared(empty);
    EXPECT_EQ(CheckPortDatLine("Abiyuch, raw*1*cup*228*69", empty), Accepted);
    EXPECT_EQ(CheckPortDatLine("Abiyuch, raw*1*cup*228*69", prepared), Accepted);
}

// A line of exactly the given length whose NAME takes up what the rest leaves.
std::string LineOfLength(size_t length)
{
    const std::string rest = "*1*cup*140*57";
    return std::string(length - rest.size(), 'n') + rest;
}

TEST(PortDatLineCheck, ALineLongerThanTheBoundIsRejectedWhateverItHolds)
{
    const TStringList empty = SortedList({});
    const HeldNames prepared(empty);
    const std::vector<LineCase> cases = {
        {LineOfLength(MaxPortDatLineLength), Accepted},
        {LineOfLength(MaxPortDatLineLength + 1), Rejected},
        {LineOfLength(1 << 20), Rejected},
        // Counted as rejected even where its form alone would be skipped.
        {std::string(MaxPortDatLineLength + 1, 'x'), Rejected},
        {std::string(MaxPortDatLineLength, 'x'), Skipped},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line.size());
        EXPECT_STREQ(OutcomeName(CheckPortDatLineFields(c.line)), OutcomeName(c.expected));
        EXPECT_STREQ(OutcomeName(CheckPortDatLine(c.line, empty)), OutcomeName(c.expected));
        EXPECT_STREQ(OutcomeName(CheckPortDatLine(c.line, prepared)), OutcomeName(c.expected));
    }
}

}  // namespace
