// The text of a saved calorie list, without a window.
#include "main_window/tally_file.h"

#include <gtest/gtest.h>

namespace {

// Compares the lines built from a total and a list of portions with the expected text, case by
// case, as plain strings without line ends or a file.
TEST(TallyFileLines, TheTotalAnEmptyLineThenTheChosenPortions)
{
    struct Case {
        const char* name;
        int total;
        std::vector<std::string> chosen;
        std::vector<std::string> lines;
    };
    // The total is printed as given and not worked out from the portions: "x" goes with
    // 2147483647. An empty list still gives the heading and the empty line, and the byte E9 passes
    // through unchanged.
    const std::vector<Case> cases = {
        {"three portions",
         154,
         {"79, Abiyuch, raw, 0.5 cup, 114 Grams", "40, Abiyuch, raw, 0.25 cup, 57 Grams",
          "35, Abiyuch, raw, 0.219298245614035 cup, 50 Grams"},
         {"Total Calories : 154", "", "79, Abiyuch, raw, 0.5 cup, 114 Grams",
          "40, Abiyuch, raw, 0.25 cup, 57 Grams",
          "35, Abiyuch, raw, 0.219298245614035 cup, 50 Grams"}},
        {"one portion of no calories",
         0,
         {"0, Water*1*cup*237*0"},
         {"Total Calories : 0", "", "0, Water*1*cup*237*0"}},
        {"no portions", 0, {}, {"Total Calories : 0", ""}},
        {"the largest total", 2147483647, {"x"}, {"Total Calories : 2147483647", "", "x"}},
        {"a line in code page 1252",
         12,
         {"12, Caf\xE9 au lait, 1 cup, 10 Grams"},
         {"Total Calories : 12", "", "12, Caf\xE9 au lait, 1 cup, 10 Grams"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TallyFileLines(c.total, c.chosen), c.lines) << c.name;
}

}  // namespace
