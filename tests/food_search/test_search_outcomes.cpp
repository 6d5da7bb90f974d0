// Every way a search can end: its message, shown once the search has begun,
// what the search told the window and the work lists afterwards.
#include "search_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace food_search;
using namespace search_test;

namespace {

// The place in this list is the position the cases expect after the comma, so adding or reordering
// foods changes the expected results. "Veggie burger" holds "egg" inside a word, which makes
// position 4 a hit for "egg". No food holds both "egg" and "milk", so that pair fails the
// every-word filter.
const TStringList& Foods()
{
    static const TStringList foods = FoodListOf({
        "Egg, whole, raw",  // 0
        "Eggnog",           // 1
        "Salad, egg",       // 2
        "Milk, whole",      // 3
        "Veggie burger",    // 4
    });
    return foods;
}

struct OutcomeCase {
    std::string text;
    bool everyWord;
    SearchResult result;
    // Compared whole and in order, so an extra call fails the case as much as a missing one.
    std::vector<std::string> calls;
    // Each entry is "score,position" in rank order; empty for every ending other than Hits.
    std::vector<std::string> candidatesAfter;
    std::vector<int> positions;
};

// The form a message takes once "begins" has been recorded. The empty box ends before that, so its
// case spells out the plain "message:" form instead.
std::string Busy(const char* message)
{
    return std::string("message(busy):") + message;
}

TEST(SearchOutcomes, EachEndHasItsMessageAndEmptiesTheTermLists)
{
    // Scores depend on the number of terms. "Egg" alone gives 9799 to positions 0 and 1, which
    // begin with it, and 9999 to 2 and 4. "egg xyzzy" without the every-word filter gives all four
    // 9999, since a beginning counts only for a single term. In "egg -nog -" the "-nog" drops
    // Eggnog at position 1, while the lone "-" drops nothing.
    const std::vector<OutcomeCase> cases = {
        {"", true, SearchResult::EmptyBox, {std::string("message:") + kEmptyBoxMessage}, {}, {}},
        {"   ", true, SearchResult::BlanksOnly, {"begins", Busy(kBlanksOnlyMessage)}, {}, {}},
        {"-egg -milk",
         true,
         SearchResult::OnlyMinusWords,
         {"begins", Busy(kOnlyMinusWordsMessage)},
         {},
         {}},
        {"-", true, SearchResult::OnlyMinusWords, {"begins", Busy(kOnlyMinusWordsMessage)}, {}, {}},
        {"xyzzy", true, SearchResult::NoEntries, {"begins", Busy(kNoEntriesMessage)}, {}, {}},
        {"xyzzy -egg", false, SearchResult::NoEntries, {"begins", Busy(kNoEntriesMessage)}, {}, {}},
        {"egg -EGG",
         true,
         SearchResult::MinusWordsRemovedAll,
         {"begins", Busy(kMinusWordsRemovedAllMessage)},
         {},
         {}},
        // The first minus word removes everything; the second finds an empty list.
        {"whole -whole -xyzzy",
         true,
         SearchResult::MinusWordsRemovedAll,
         {"begins", Busy(kMinusWordsRemovedAllMessage)},
         {},
         {}},
        {"egg xyzzy",
         true,
         SearchResult::EveryWordRemovedAll,
         {"begins", Busy(kEveryWordRemovedAllMessage)},
         {},
         {}},
        {"egg milk",
         true,
         SearchResult::EveryWordRemovedAll,
         {"begins", Busy(kEveryWordRemovedAllMessage)},
         {},
         {}},
        {"egg xyzzy",
         false,
         SearchResult::Hits,
         {"begins"},
         {"9999,0", "9999,1", "9999,2", "9999,4"},
         {0, 1, 2, 4}},
        {"Egg",
         true,
         SearchResult::Hits,
         {"begins"},
         {"9799,0", "9799,1", "9999,2", "9999,4"},
         {0, 1, 2, 4}},
        {"egg   ",
         true,
         SearchResult::Hits,
         {"begins"},
         {"9799,0", "9799,1", "9999,2", "9999,4"},
         {0, 1, 2, 4}},
        {"egg -nog -",
         true,
         SearchResult::Hits,
         {"begins"},
         {"9799,0", "9999,2", "9999,4"},
         {0, 2, 4}},
        // One remaining candidate is scored and listed.
        {"nog", true, SearchResult::Hits, {"begins"}, {"9999,1"}, {1}},
    };
    // The texts word for word, two blanks after a full stop where they stand.
    const std::map<SearchResult, std::string> messages = {
        {SearchResult::EmptyBox,
         "Enter Search terms into the Box to the left of the Search Button"},
        {SearchResult::BlanksOnly, "Enter Search Terms into the box to left of the Search button."},
        {SearchResult::OnlyMinusWords,
         "Error : At least one search term must not begin with the minus sign"},
        {SearchResult::NoEntries, "No entries were found that matched your Search Terms.  Check "
                                  "your spelling, or try another Search."},
        {SearchResult::MinusWordsRemovedAll, "No entries were found that matched your Search Terms "
                                             "and which did not contain the words you specified "
                                             "using the minus sign."},
        {SearchResult::EveryWordRemovedAll, "No results were found that matched all your search "
                                            "terms.  You can uncheck the box to repeat the search "
                                            "to allow partial matches of the words on your list."},
        {SearchResult::Hits, ""},
    };
    // Both methods must meet the same expectations, down to the order of calls and hits.
    for (const SearchMethod method : {SearchMethod::Fast, SearchMethod::Direct}) {
        for (const OutcomeCase& c : cases) {
            SCOPED_TRACE("text \"" + c.text + "\" every word " + std::to_string(c.everyWord) +
                         (method == SearchMethod::Fast ? " fast" : " direct"));
            // A new run for each case, so no list or recorded call carries over from the one
            // before.
            SearchRun run(Foods());
            run.everyWord = c.everyWord;
            run.method = method;
            const SearchOutcome outcome = run.Run(c.text);
            EXPECT_EQ(outcome.result, c.result);
            EXPECT_EQ(run.calls, c.calls);
            // The expected calls are built from the message constants and would follow a changed
            // constant unnoticed. This second check compares with the literal texts. A result
            // without an entry in the map makes at() throw.
            if (c.result != SearchResult::Hits) {
                const std::string shown =
                    c.result == SearchResult::EmptyBox ? "message:" : "message(busy):";
                EXPECT_NE(
                    std::find(run.calls.begin(), run.calls.end(), shown + messages.at(c.result)),
                    run.calls.end());
            }
            // Only this case has trailing blanks cut. "   " also ends in a blank, but it ends as
            // BlanksOnly with nothing cut.
            EXPECT_EQ(outcome.trailingBlanksCut, c.text == "egg   ");
            EXPECT_EQ(LinesOf(run.searchTerms), std::vector<std::string>());
            EXPECT_EQ(LinesOf(run.minusWords), std::vector<std::string>());
            EXPECT_EQ(LinesOf(run.candidateList), c.candidatesAfter);
            EXPECT_EQ(outcome.positions, c.positions);
        }
    }
}

// An empty box changes nothing; any other search empties what the one before
// left, also when it ends with a message.
TEST(SearchOutcomes, OnlyAnEmptyBoxKeepsThePreviousResults)
{
    // One run serves the whole test, because what one search leaves for the next is what is being
    // tested.
    SearchRun run(Foods());
    ASSERT_EQ(run.Run("egg").result, SearchResult::Hits);
    const std::vector<std::string> ranked = LinesOf(run.candidateList);
    ASSERT_EQ(ranked.size(), 4u);

    // The record grows from search to search; without this the "begins" of the first search would
    // still be in it.
    run.calls.clear();
    EXPECT_EQ(run.Run("").result, SearchResult::EmptyBox);
    EXPECT_EQ(LinesOf(run.candidateList), ranked);
    EXPECT_EQ(run.calls, std::vector<std::string>{std::string("message:") + kEmptyBoxMessage});

    // These texts end in five different ways, in the order of the enders in the table above. "egg
    // milk" finds nothing only with the every-word filter on, which this test leaves at the
    // fixture's starting value.
    for (const std::string text : {"   ", "-egg", "xyzzy", "egg -egg", "egg milk"}) {
        SCOPED_TRACE(text);
        // Refills the candidate list each time; otherwise the check for an empty list would pass
        // on what the previous text had already emptied.
        ASSERT_EQ(run.Run("egg").result, SearchResult::Hits);
        EXPECT_NE(run.Run(text).result, SearchResult::Hits);
        EXPECT_EQ(run.candidateList.Count(), 0);
        EXPECT_EQ(run.searchTerms.Count(), 0);
        EXPECT_EQ(run.minusWords.Count(), 0);
    }
}

// A message that fails still leaves the terms and minus words empty.
TEST(SearchOutcomes, TheTermListsAreEmptiedWhenAMessageThrows)
{
    struct ThrowingRun : SearchRun {
        using SearchRun::SearchRun;
        // Throws instead of recording, so the message never shows up in calls.
        void ShowMessage(const std::string&) override { throw std::runtime_error("box failed"); }
    };
    for (const char* text : {"xyzzy", "egg -egg", "egg xyzzy", "-egg"}) {
        SCOPED_TRACE(text);
        ThrowingRun run(Foods());
        EXPECT_THROW(run.Run(text), std::runtime_error);
        // "begins" alone shows that the exception came after the search had started.
        EXPECT_EQ(run.calls, std::vector<std::string>{"begins"});
        // Emptying the lists only after the message returns would fail here, as the exception
        // skips any such step.
        EXPECT_EQ(run.searchTerms.Count(), 0);
        EXPECT_EQ(run.minusWords.Count(), 0);
    }
}

}  // namespace
