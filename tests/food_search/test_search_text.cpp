// The search text: blanks, the text written back, terms as typed, minus words.
#include "search_fixture.h"

#include <gtest/gtest.h>

using namespace food_search;
using namespace search_test;

namespace {

struct TextCase {
    std::string text;
    bool parsed;                          // parseSearchTerms gives true
    std::string trimmed;                  // the text afterwards
    std::vector<std::string> terms;       // SearchTerms after CheckForMinusWords
    std::vector<std::string> minusWords;  // MinusWords after CheckForMinusWords
    bool termLeft;                        // CheckForMinusWords gives true
    std::vector<std::string> messages;
};

TEST(SearchText, SplitsTrimsAndMovesMinusWords)
{
    const std::string blanksOnly = std::string("message:") + kBlanksOnlyMessage;
    const std::string onlyMinus = std::string("message:") + kOnlyMinusWordsMessage;
    const std::vector<TextCase> cases = {
        {"x", true, "x", {"x"}, {}, true, {}},
        {" x", true, " x", {"x"}, {}, true, {}},
        {"   x", true, "   x", {"x"}, {}, true, {}},
        {"egg   ", true, "egg", {"egg"}, {}, true, {}},
        {"  egg", true, "  egg", {"egg"}, {}, true, {}},
        {"  egg  ", true, "  egg", {"egg"}, {}, true, {}},
        {"Egg  salad egg", true, "Egg  salad egg", {"Egg", "salad", "egg"}, {}, true, {}},
        {"EGG Egg", true, "EGG Egg", {"EGG", "Egg"}, {}, true, {}},
        {"peanut-butter", true, "peanut-butter", {"peanut-butter"}, {}, true, {}},
        // Only the blank separates: a tab is part of the word.
        {"egg\tsalad", true, "egg\tsalad", {"egg\tsalad"}, {}, true, {}},
        {"egg\t", true, "egg\t", {"egg\t"}, {}, true, {}},
        {"egg -", true, "egg -", {"egg"}, {"-"}, true, {}},
        {"apple -Pie --x", true, "apple -Pie --x", {"apple"}, {"-Pie", "--x"}, true, {}},
        {"-egg milk -egg", true, "-egg milk -egg", {"milk"}, {"-egg", "-egg"}, true, {}},
        {"-egg", true, "-egg", {}, {"-egg"}, false, {onlyMinus}},
        {"-egg -milk", true, "-egg -milk", {}, {"-egg", "-milk"}, false, {onlyMinus}},
        {"-", true, "-", {}, {"-"}, false, {onlyMinus}},
        {" ", false, " ", {}, {}, false, {blanksOnly}},
        {"    ", false, "    ", {}, {}, false, {blanksOnly}},
    };
    const TStringList foods = FoodListOf({"Egg"});
    for (const TextCase& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        SearchRun run(foods);
        FoodSearch search = run.Search();
        std::string text = c.text;
        ASSERT_EQ(search.parseSearchTerms(text), c.parsed);
        EXPECT_EQ(text, c.trimmed);
        if (c.parsed) {
            EXPECT_EQ(search.CheckForMinusWords(), c.termLeft);
        }
        EXPECT_EQ(LinesOf(run.searchTerms), c.terms);
        EXPECT_EQ(LinesOf(run.minusWords), c.minusWords);
        EXPECT_EQ(run.calls, c.messages);
    }
}

// The window is told to cut its box's text only when it ended in a blank, and
// the search runs on the text as cut.
TEST(SearchText, WritesBackOnlyATextThatEndedInABlank)
{
    const TStringList foods = FoodListOf({"Egg, whole", "Salad, egg"});
    struct Case {
        std::string text;
        bool cut;                    // the trailing blanks were cut
        std::vector<int> positions;  // what the search found
    };
    const std::vector<Case> cases = {
        {"egg", false, {0, 1}},      {"egg   ", true, {0, 1}},
        {"  egg", false, {0, 1}},    {"  egg ", true, {0, 1}},
        {"egg  -salad ", true, {0}}, {"   ", false, {}},  // blanks only: nothing is written back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        SearchRun run(foods);
        const SearchOutcome outcome = run.Run(c.text);
        EXPECT_EQ(outcome.trailingBlanksCut, c.cut);
        EXPECT_EQ(outcome.positions, c.positions);
    }
}

}  // namespace
