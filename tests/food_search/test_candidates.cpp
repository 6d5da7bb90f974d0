// Which entries become candidates, in which order, and which minus words
// drop them: plain substring tests on the NAME with only A to Z folded.
#include "search_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace food_search;
using namespace search_test;

namespace {

// The candidate lines a search text collects (before any minus word).
std::vector<std::string> Collected(const TStringList& foods, const std::string& text)
{
    SearchRun run(foods);
    FoodSearch search = run.Search();
    std::string searchText = text;
    EXPECT_TRUE(search.parseSearchTerms(searchText));
    EXPECT_TRUE(search.CheckForMinusWords());
    const std::vector<std::string> typed = LinesOf(run.searchTerms);
    search.LoadSearchStringListbySearchTerms();
    EXPECT_EQ(LinesOf(run.searchTerms), typed) << "the terms stay as typed";
    return LinesOf(run.candidateList);
}

// The positions a whole search lists, in position order, both ways.
void ExpectHitsOf(const TStringList& foods, const std::string& text,
                  const std::vector<std::string>& lines)
{
    std::vector<int> expected;
    for (const std::string& line : lines)
        expected.push_back(PositionOfLine(line));
    std::sort(expected.begin(), expected.end());
    for (const SearchMethod method : {SearchMethod::Fast, SearchMethod::Direct}) {
        SearchRun run(foods);
        run.everyWord = false;
        run.method = method;
        std::vector<int> found = run.Run(text).positions;
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected) << (method == SearchMethod::Fast ? "fast" : "direct");
    }
}

TEST(Candidates, ContainmentAndCase)
{
    const TStringList foods = FoodListOf({
        "Eggnog",                   // 0
        "Eggplant, raw",            // 1
        "Veggie burger",            // 2
        "Milk, whole*with a star",  // 3: only the text before the first * is the NAME
        "Cr\xE8me fra\xEE"
        "che",  // 4 (code page 1252)
        "CR\xC8ME BR\xDBL\xC9"
        "E",               // 5
        "Water, tap",      // 6
        "Oil*egg",         // 7: egg only after the *
        "Tea, Earl Grey",  // 8
    });
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"egg", {"9999,0", "9999,1", "9999,2"}},
        {"EGG", {"9999,0", "9999,1", "9999,2"}},
        {"eGg", {"9999,0", "9999,1", "9999,2"}},
        {"star", {}},              // after the NAME's *
        {"whole*with", {}},        // a term cannot reach over the *
        {"cr\xE8me", {"9999,4"}},  // e grave is not folded: only the small letter
        {"CR\xC8ME", {"9999,5"}},  // E grave matches only the capital
        {"Cr\xE8me", {"9999,4"}},  // C folded, e grave as typed
        {"cr\xC8ME", {"9999,5"}},
        {"br\xFBl\xE9"
         "e",
         {}},  // the capitals of the NAME are not folded
        {"grey", {"9999,8"}},
        {"e", {"9999,0", "9999,1", "9999,2", "9999,3", "9999,4", "9999,5", "9999,6", "9999,8"}},
        {",", {"9999,1", "9999,3", "9999,6", "9999,8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Collected(foods, c.text), c.lines);
        ExpectHitsOf(foods, c.text, c.lines);
    }
}

// Candidates of the first term in food list order, then the new ones of the
// second term, and so on; an entry only once.
TEST(Candidates, OrderOfCollectionAndEachEntryOnce)
{
    const TStringList foods = FoodListOf({
        "Eggs, scrambled",  // 0
        "Bread, egg",       // 1
        "Milk, eggnog",     // 2
        "Milk, whole",      // 3
        "Eggs, fried",      // 4
    });
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"egg eggs", {"9999,0", "9999,1", "9999,2", "9999,4"}},
        {"eggs egg", {"9999,0", "9999,4", "9999,1", "9999,2"}},
        {"milk egg", {"9999,2", "9999,3", "9999,0", "9999,1", "9999,4"}},
        {"egg egg", {"9999,0", "9999,1", "9999,2", "9999,4"}},
        {"fried -milk scrambled", {"9999,4", "9999,0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Collected(foods, c.text), c.lines);
    }
}

// The duplicate test answers for the lines of the list as they are.
TEST(Candidates, DupeCheckFollowsTheCandidateList)
{
    const TStringList foods =
        FoodListOf({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"});
    {
        SearchRun run(foods);
        FoodSearch search = run.Search();
        EXPECT_FALSE(search.DupeCheck("0")) << "empty list";
        run.candidateList.Add("9999,1");
        run.candidateList.Add("9799,11");
        EXPECT_TRUE(search.DupeCheck("1"));
        EXPECT_TRUE(search.DupeCheck("11"));
        EXPECT_FALSE(search.DupeCheck("10"));
        EXPECT_FALSE(search.DupeCheck("01")) << "compared as text";
        EXPECT_FALSE(search.DupeCheck("9999"));
        EXPECT_FALSE(search.DupeCheck(""));
        search.LoadSearchStringList("k");  // K at 10 is new
        EXPECT_EQ(LinesOf(run.candidateList),
                  (std::vector<std::string>{"9999,1", "9799,11", "9999,10"}));
        EXPECT_TRUE(search.DupeCheck("10"));
        run.candidateList.Delete(0);
        EXPECT_FALSE(search.DupeCheck("1"));
        search.LoadSearchStringList("b");  // B at 1 again, after its line went
        EXPECT_EQ(LinesOf(run.candidateList),
                  (std::vector<std::string>{"9799,11", "9999,10", "9999,1"}));
        search.LoadSearchStringList("");  // the empty term is contained in nothing
        EXPECT_EQ(run.candidateList.Count(), 3);
    }
}

TEST(Candidates, MinusWords)
{
    const TStringList foods = FoodListOf({
        "Apple pie",           // 0
        "Apples, raw",         // 1
        "Apple, PIECES",       // 2
        "Apple juice",         // 3
        "Applesauce, e-xtra",  // 4
        "Pineapple, raw",      // 5
        "Apple, cr\xE8me",     // 6
    });
    struct Case {
        std::string text;
        std::vector<std::string> lines;       // after the minus words
        std::vector<std::string> minusWords;  // rewritten
    };
    const std::vector<Case> cases = {
        {"apple -pie", {"9999,1", "9999,3", "9999,4", "9999,5", "9999,6"}, {"pie"}},
        {"apple -PiE", {"9999,1", "9999,3", "9999,4", "9999,5", "9999,6"}, {"pie"}},
        {"apple -", {"9999,0", "9999,1", "9999,2", "9999,3", "9999,4", "9999,5", "9999,6"}, {""}},
        {"apple --x", {"9999,0", "9999,1", "9999,2", "9999,3", "9999,5", "9999,6"}, {"-x"}},
        {"apple -raw -juice", {"9999,0", "9999,2", "9999,4", "9999,6"}, {"raw", "juice"}},
        {"apple -CR\xC8ME",
         {"9999,0", "9999,1", "9999,2", "9999,3", "9999,4", "9999,5", "9999,6"},
         {"cr\xC8me"}},
        {"apple -cr\xE8me",
         {"9999,0", "9999,1", "9999,2", "9999,3", "9999,4", "9999,5"},
         {"cr\xE8me"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        {
            SearchRun run(foods);
            FoodSearch search = run.Search();
            std::string text = c.text;
            ASSERT_TRUE(search.parseSearchTerms(text));
            ASSERT_TRUE(search.CheckForMinusWords());
            search.LoadSearchStringListbySearchTerms();
            search.EliminateMinusWords();
            EXPECT_EQ(LinesOf(run.candidateList), c.lines);
            EXPECT_EQ(LinesOf(run.minusWords), c.minusWords);
        }
        ExpectHitsOf(foods, c.text, c.lines);
    }
}

TEST(Candidates, EntriesAtTheEndOfTheListAreFound)
{
    TStringList foods = FoodListWithAt(3000, {{0, "Gravy, first"}, {2999, "Gravy, last"}});
    EXPECT_EQ(Collected(foods, "gravy"), (std::vector<std::string>{"9999,0", "9999,2999"}));
    ExpectHitsOf(foods, "gravy", {"9999,0", "9999,2999"});
}

}  // namespace
