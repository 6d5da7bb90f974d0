#pragma once
// The food search without a window: the search text is split into terms and
// minus words, the entries of the food list whose NAME contains a term become
// candidates, candidates with a minus word are dropped, the rest are filtered
// (every word), scored and ordered.
//
// The work lists are text line lists:
//   SearchTerms    the words of the search text that do not begin with "-"
//   MinusWords     the words that do
//   CandidateList  one line per candidate: "<score>,<position>", the score
//                  starting at 9999 and lowered for more relevant hits, the
//                  position the entry's index in the food list
// The food list is only read.
#include "platform/lower_az.h"
#include "platform/string_list.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace food_search {

// The search's own messages, shown in a plain message box.
inline constexpr const char* kEmptyBoxMessage =
    "Enter Search terms into the Box to the left of the Search Button";
inline constexpr const char* kBlanksOnlyMessage =
    "Enter Search Terms into the box to left of the Search button.";
inline constexpr const char* kOnlyMinusWordsMessage =
    "Error : At least one search term must not begin with the minus sign";
inline constexpr const char* kNoEntriesMessage =
    "No entries were found that matched your Search Terms.  Check your spelling, or try another "
    "Search.";
inline constexpr const char* kMinusWordsRemovedAllMessage =
    "No entries were found that matched your Search Terms and which did not contain the words you "
    "specified using the minus sign.";
inline constexpr const char* kEveryWordRemovedAllMessage =
    "No results were found that matched all your search terms.  You can uncheck the box to repeat "
    "the "
    "search to allow partial matches of the words on your list.";

// The score every candidate starts with, and the amounts by which it is
// lowered for more relevant hits; the fast and the direct search share them.
inline constexpr int kStartScore = 9999;
// One term: the NAME begins with it.
inline constexpr int kFirstWordAmount = 200;
// Two terms or more: per term the NAME contains, when it contains two or more.
inline constexpr int kWordCountAmount = 100;
// Two terms or more: the NAME holds the terms as one phrase.
inline constexpr int kExactPhraseAmount = 200;

// The NAME of a food list line: its text before the first "*" (the whole line
// when it holds none).
std::string_view NameOf(std::string_view line);
// The plain substring test: the empty text is contained in nothing.
bool Contains(std::string_view text, std::string_view part);
// The FoodPosition of a candidate line: the decimal number after its first
// comma.
int PositionOfLine(std::string_view line);
// The positions of all lines, in list order.
std::vector<int> PositionsOf(const TStringList& candidates);
// Orders candidate lines as the list's sort orders them (for lines of digits
// and commas, character by character with the comma before the digits and a
// line before every longer line it begins), in time linear in their number.
// The lines must differ from each other, as lines with distinct positions do.
void SortCandidateLines(std::vector<std::string>& lines);

// How a whole search finds and ranks its hits; both give the same lines in
// the same order, the same messages and the same work lists. Direct runs the
// routines below one by one, as they are written: one walk over the food list
// per term with a scan of the candidates for every new one, lines deleted one
// at a time, scores rewritten step by step, the list's own sort. Fast walks
// the food list once and settles every test on each NAME in that walk, keeps
// the scores as numbers and orders the lines by packed keys: its cost grows
// with the size of the food list and the number of hits, not their product.
enum class SearchMethod { Fast, Direct };

// How one search ended.
enum class SearchResult {
    EmptyBox,              // nothing typed: nothing else happened
    BlanksOnly,            // kBlanksOnlyMessage
    OnlyMinusWords,        // kOnlyMinusWordsMessage
    NoEntries,             // kNoEntriesMessage
    MinusWordsRemovedAll,  // kMinusWordsRemovedAllMessage
    EveryWordRemovedAll,   // kEveryWordRemovedAllMessage
    Hits,                  // CandidateList holds the ranked lines
};

struct SearchOutcome {
    SearchResult result = SearchResult::EmptyBox;
    // The search text ended in blanks, which were cut before the search: the
    // window cuts them from its box too.
    bool trailingBlanksCut = false;
    // The ranked FoodPositions of the hits (CandidateList holds their lines),
    // for the window to list.
    std::vector<int> positions;
};

// The window around a search: the one way by which the search tells it
// something while it runs. What it found comes back in its SearchOutcome.
class SearchFrontEnd {
public:
    virtual ~SearchFrontEnd() = default;
    // The search has begun (the text was not empty): the busy cursor is to be
    // shown until the window has listed the outcome, and the results and the
    // result text shown so far are to be emptied.
    virtual void SearchBegins() = 0;
    // Shows a message and returns when the user has closed it.
    virtual void ShowMessage(const std::string& text) = 0;
};

class FoodSearch {
public:
    // The front end (not owned) may be nullptr: nothing is shown then.
    FoodSearch(TStringList& searchTerms, TStringList& candidateList, TStringList& minusWords,
               const TStringList& foodList, bool everyWord, SearchFrontEnd* frontEnd,
               SearchMethod method = SearchMethod::Fast);

    // One whole search of the given search text (code page 1252). Ends with
    // SearchTerms and MinusWords empty, on every road.
    SearchOutcome DoSearch(std::string_view text);

    // Empties the three work lists.
    void DoSearchInit();
    // Checks the search text, cuts its trailing blanks (text is changed in
    // place) and fills SearchTerms with its words as typed. False after the
    // message for a text of blanks only.
    bool parseSearchTerms(std::string& text);
    // Moves the terms that begin with "-" to MinusWords. False after its
    // message when no term is left.
    bool CheckForMinusWords();

    // Candidates of every term, in the order of SearchTerms.
    void LoadSearchStringListbySearchTerms();
    // Candidates of one lower-cased term, in food list order, each entry once.
    void LoadSearchStringList(std::string_view term);
    // True when a line of CandidateList carries this position (decimal text).
    bool DupeCheck(std::string_view positionText);
    // Drops the candidates whose NAME contains a minus word; MinusWords is
    // rewritten without the "-" and lower-cased.
    void EliminateMinusWords();

    // Lower-cases SearchTerms, filters (every word, from two terms on, when
    // asked for) and scores. Shows its message when the filter left nothing.
    void RelevanceSortingArray();
    void BooleanAndcheck();
    void FirstWordCheck();
    void UniqueWordCount();
    void ExactPhraseMatch(std::string_view searchPhrase);
    // The sort of CandidateList: the list's own sort of whole lines.
    void SortCandidates();

private:
    void ShowMessage(const std::string& text);
    // The finding and ranking of DoSearch, once the terms are parsed: the
    // routines one by one (Direct), or all of it in one walk (Fast).
    SearchResult RankStepByStep();
    SearchResult RankInOneWalk();
    // The lower-cased NAME of the entry at a position; valid until the next
    // call.
    std::string_view LowerNameAt(int position);
    // Deletes the candidate lines for which keep(position) is false, walking
    // from the first line.
    template <class Keep> void KeepCandidates(Keep keep);
    // Lowers the score of the lines whose position gets an amount.
    template <class Amount> void LowerScores(Amount amount);
    int CountContainedTerms(std::string_view name) const;

    TStringList& searchTerms_;
    TStringList& candidateList_;
    TStringList& minusWords_;
    const TStringList& foodList_;
    bool everyWord_;
    SearchFrontEnd* frontEnd_;
    SearchMethod method_;
    std::string nameBuffer_;
};

}  // namespace food_search
