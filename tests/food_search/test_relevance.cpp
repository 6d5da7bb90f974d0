// The every-word filter, the three scores and the order of the hits.
#include "search_fixture.h"

#include <gtest/gtest.h>

using namespace food_search;
using namespace search_test;

namespace {

std::vector<std::string> Ranked(const TStringList& foods, const std::string& text, bool everyWord,
                                SearchMethod method = SearchMethod::Fast)
{
    SearchRun run(foods);
    run.everyWord = everyWord;
    run.method = method;
    const SearchOutcome outcome = run.Run(text);
    EXPECT_EQ(outcome.result, SearchResult::Hits) << text;
    EXPECT_EQ(outcome.positions, PositionsOf(run.candidateList));
    return LinesOf(run.candidateList);
}

// Seven NAMEs that hold "egg", three of them beginning with it, at scattered
// positions in a list of fillers: one term; those that begin with it first,
// ties in the text order of their positions.
TEST(Relevance, OneTermBeginsWithAndTiesByTheTextOfThePosition)
{
    const TStringList foods =
        FoodListWithAt(4000, {
                                 {188, "Babyfood, cereal, with eggs, strained"},
                                 {349, "Bagels, egg"},
                                 {1281, "Bread, egg"},
                                 {2408, "Egg, whole, raw, fresh"},
                                 {2415, "Eggnog"},
                                 {2420, "Eggplant, raw"},
                                 {3767, "Noodles, egg, dry, enriched"},
                             });
    const std::vector<std::string> expected = {"9799,2408", "9799,2415", "9799,2420", "9999,1281",
                                               "9999,188",  "9999,349",  "9999,3767"};
    for (const SearchMethod method : {SearchMethod::Fast, SearchMethod::Direct}) {
        for (const std::string text : {"Egg", "egg", "EGG", "egg -xyzzy"}) {
            SCOPED_TRACE(text);
            // The box plays no part with one term.
            EXPECT_EQ(Ranked(foods, text, true, method), expected);
            EXPECT_EQ(Ranked(foods, text, false, method), expected);
        }
    }
}

TEST(Relevance, TiesComeInTheTextOrderOfTheirPositions)
{
    std::map<int, std::string> names;
    for (const int position : {1, 2, 10, 11, 100})
        names[position] = "Plain zest";
    const TStringList foods = FoodListWithAt(120, names);
    const std::vector<std::string> expected = {"9999,1", "9999,10", "9999,100", "9999,11",
                                               "9999,2"};
    EXPECT_EQ(Ranked(foods, "zest", true), expected);
    EXPECT_EQ(Ranked(foods, "zest", true, SearchMethod::Direct), expected);
}

// Five NAMEs that hold "peanut", "butter" or both, two of them as the phrase
// "peanut butter", two with "salt", at scattered positions in a list of
// fillers.
const TStringList& PeanutButterFoods()
{
    static const TStringList foods =
        FoodListWithAt(4100, {
                                 {1373, "Butter, with salt"},
                                 {2148, "Cookies, peanut butter, prepared from recipe"},
                                 {3864, "Oil, peanut, salad or cooking"},
                                 {4067, "Peanut butter, smooth style, with salt"},
                                 {4070, "Peanut flour, low fat"},
                             });
    return foods;
}

TEST(Relevance, SeveralTermsCountTermsAndThePhrase)
{
    struct Case {
        std::string text;
        bool everyWord;
        std::vector<std::string> ranked;
    };
    const std::vector<Case> cases = {
        {"Peanut Butter", false, {"9599,2148", "9599,4067", "9999,1373", "9999,3864", "9999,4070"}},
        {"Peanut Butter", true, {"9599,2148", "9599,4067"}},
        {"butter peanut", true, {"9799,2148", "9799,4067"}},
        {"peanut butter salt",
         false,
         {"9699,4067", "9799,1373", "9799,2148", "9999,3864", "9999,4070"}},
        // Extra blanks do not reach the phrase; minus words are left out of it.
        {"peanut   butter", true, {"9599,2148", "9599,4067"}},
        {"peanut -oil butter", false, {"9599,2148", "9599,4067", "9999,1373", "9999,4070"}},
        // A repeated term counts twice and changes no outcome of the filter.
        {"peanut peanut", true, {"9799,2148", "9799,3864", "9799,4067", "9799,4070"}},
        {"salt salt", false, {"9799,1373", "9799,4067"}},
        // Overlapping terms both count.
        {"pea peanut", true, {"9799,2148", "9799,3864", "9799,4067", "9799,4070"}},
        {"peanut pea", false, {"9799,2148", "9799,3864", "9799,4067", "9799,4070"}},
    };
    for (const SearchMethod method : {SearchMethod::Fast, SearchMethod::Direct}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text + (c.everyWord ? " (every word)" : ""));
            EXPECT_EQ(Ranked(PeanutButterFoods(), c.text, c.everyWord, method), c.ranked);
        }
    }
}

TEST(Relevance, PhraseNeedsOneBlankBetweenTheWords)
{
    const TStringList foods = FoodListOf({
        "Egg custards, dry mix",                             // 0
        "Rennin, vanilla, dry  mix, prepared with 2% milk",  // 1
        "Pudding, dry,mix",                                  // 2
        "Egg egg noodles",                                   // 3
    });
    EXPECT_EQ(Ranked(foods, "dry mix", true),
              (std::vector<std::string>{"9599,0", "9799,1", "9799,2"}));
    EXPECT_EQ(Ranked(foods, "egg egg", false), (std::vector<std::string>{"9599,3", "9799,0"}));
}

// From 88 terms on a score can have fewer than four digits and no longer sorts
// by its value; from 98 terms on it can be negative.
TEST(Relevance, ManyTermsGiveShortAndNegativeScores)
{
    const auto repeated = [](const std::string& term, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += (i ? " " : "") + term;
        return text;
    };
    {
        const TStringList foods = FoodListOf({
            "Kale and leek",  // 0: both terms, not the phrase: n = 90
            "Kale, raw",      // 1: the repeated term only: n = 89
            "Leek, raw",      // 2: the other term only: n = 1
        });
        const std::string text = repeated("kale", 89) + " leek";
        const std::vector<std::string> expected = {"1099,1", "999,0", "9999,2"};
        EXPECT_EQ(Ranked(foods, text, false), expected);
        EXPECT_EQ(Ranked(foods, text, false, SearchMethod::Direct), expected);
    }
    {
        // 88 terms: n = 88 gives 1199, with the phrase 999.
        const std::string phrase = repeated("ab", 88);
        const TStringList foods = FoodListOf({"Ab " + phrase.substr(3) + " cd", "Ab, raw"});
        const std::vector<std::string> expected = {"1199,1", "999,0"};
        EXPECT_EQ(Ranked(foods, phrase, true), expected);
        EXPECT_EQ(Ranked(foods, phrase, true, SearchMethod::Direct), expected);
    }
    {
        // 98 terms: the phrase gives 9999 - 9800 - 200 = -1; its "-" is passed
        // over by the comparison, so "-1,0" sorts as "1,0", before "199,1".
        const std::string phrase = repeated("ab", 98);
        const TStringList foods = FoodListOf({phrase, "Ab, raw", "Cd " + phrase});
        const std::vector<std::string> expected = {"-1,0", "-1,2", "199,1"};
        EXPECT_EQ(Ranked(foods, phrase, false), expected);
        EXPECT_EQ(Ranked(foods, phrase, false, SearchMethod::Direct), expected);
    }
}

// SearchTerms is lower-cased in place and stays so until the search ends.
TEST(Relevance, TermsAreLowerCasedInPlace)
{
    const TStringList foods = FoodListOf({"Egg, Whole", "Whole milk"});
    SearchRun run(foods);
    FoodSearch search = run.Search();
    run.searchTerms.Add("EGG");
    run.searchTerms.Add("WhoLE");
    run.candidateList.Add("9999,0");
    run.candidateList.Add("9999,1");
    search.RelevanceSortingArray();
    EXPECT_EQ(LinesOf(run.searchTerms), (std::vector<std::string>{"egg", "whole"}));
    // "egg, whole" holds both terms but not the phrase "egg whole".
    EXPECT_EQ(LinesOf(run.candidateList), (std::vector<std::string>{"9799,0"}));
}

}  // namespace
