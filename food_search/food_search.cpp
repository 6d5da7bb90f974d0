/*
 * Turns a search text into ranked lines of the form "score,position". DoSearch splits the text
 * into terms and minus words held in shared work lists, then hands over to one of two ranking
 * paths that settle the same tests: one walk with numeric scores and packed sort keys, or a chain
 * of routines that rewrites the candidate list step by step. A lower score means a better hit, so
 * an ascending sort puts the best first. The chain depends on its order: minus words lose their
 * dash once, and terms are lower-cased before anything counts them. A hit's positions are read
 * back from the finished lines.
 */
#include "food_search/food_search.h"

#include "platform/ansi_compare.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <utility>

namespace food_search {
namespace {

std::string PositionText(int position)
{
    return std::to_string(position);
}

std::string CandidateLine(int score, std::string_view positionText)
{
    std::string line = std::to_string(score);
    line += ',';
    line.append(positionText);
    return line;
}

// Gives the same text as the overload above without building a separate position string. Two ints
// of up to 11 characters and the comma need 23 bytes; ending the score's range at 16 leaves room
// for the comma and the position.
std::string CandidateLine(int score, int position)
{
    char text[32];
    char* end = std::to_chars(text, text + 16, score).ptr;
    *end++ = ',';
    end = std::to_chars(end, text + sizeof text, position).ptr;
    return std::string(text, end);
}

// The score of a candidate line: the whole number before its first comma.
int ScoreOfLine(std::string_view line)
{
    // Without a comma the whole line is taken as the number. Text that does not begin with a
    // number leaves the score at 0.
    const size_t comma = line.find(',');
    const std::string_view text = line.substr(0, comma);
    int score = 0;
    std::from_chars(text.data(), text.data() + text.size(), score);
    return score;
}

// A key that orders candidate lines as the list's comparison does. For text
// made of digits and commas that comparison goes character by character with
// the comma before every digit and a line before every longer line it begins.
// Each character takes four bits, the first one the highest, unused ones zero:
// comma 1, digits 2 to 11. Gives false for a line the key cannot carry (more
// than 16 characters, a "-", any other character); those lines are left to
// the list's own sort.
bool PackKey(std::string_view line, std::uint64_t& key)
{
    // An empty line must be turned away here: its shift below would be by 64 bits, which is
    // undefined for a 64-bit value.
    if (line.empty() || line.size() > 16)
        return false;
    std::uint64_t packed = 0;
    bool valid = true;
    for (const char c : line) {
        // The subtraction is unsigned, so characters below '0', the comma and "-" among them, wrap
        // to large values and fail the single test for less than 10.
        const unsigned digit = static_cast<unsigned char>(c) - static_cast<unsigned>('0');
        valid &= digit < 10 || c == ',';
        // Any character that is no digit gets the comma's code, but valid is then false unless it
        // was a comma, and the caller must not use the key.
        packed = packed << 4 | (digit < 10 ? digit + 2 : 1);
    }
    // Moves the first character to the top four bits, so that keys of lines of different length
    // compare from the left. "9799,12" packs to B9BB134 in hexadecimal and is shifted by 36 bits;
    // "9799,1" has a zero where the other has its last 4, and so sorts before it.
    key = packed << (4 * (16 - line.size()));
    return valid;
}

// Reads four bits at a time from the top. Code 0 is given to no character, so the first one marks
// the end of the line; a line of 16 characters ends by the length limit instead.
std::string UnpackKey(std::uint64_t key)
{
    char text[16];
    size_t length = 0;
    for (; length < 16; ++length, key <<= 4) {
        const auto code = static_cast<unsigned>(key >> 60);
        if (code == 0)
            break;
        text[length] = code == 1 ? ',' : static_cast<char>('0' + code - 2);
    }
    return std::string(text, length);
}

// Sorts the keys ascending: one counting pass per byte, least significant
// first, leaving out the bytes in which all keys agree.
void RadixSort(std::vector<std::uint64_t>& keys)
{
    if (keys.size() < 64) {
        std::sort(keys.begin(), keys.end());
        return;
    }
    // The counts for all eight bytes are taken in one go. They stay right through the later passes
    // because a pass moves keys but changes none.
    std::vector<std::array<std::uint32_t, 256>> counts(8);
    for (auto& count : counts)
        count.fill(0);
    for (const std::uint64_t key : keys) {
        for (int byte = 0; byte < 8; ++byte)
            ++counts[static_cast<size_t>(byte)][(key >> (8 * byte)) & 0xFF];
    }
    std::vector<std::uint64_t> other(keys.size());
    for (int byte = 0; byte < 8; ++byte) {
        auto& count = counts[static_cast<size_t>(byte)];
        // One bucket holding all the keys means this byte cannot alter the order, so the copy is
        // spared. Short lines leave their low bytes zero and gain from this.
        if (std::find(count.begin(), count.end(), keys.size()) != count.end())
            continue;  // all agree
        // Turns each count into the index where its bucket begins: counts 3, 0, 2 become 0, 3, 3.
        std::uint32_t start = 0;
        for (std::uint32_t& c : count) {
            const std::uint32_t n = c;
            c = start;
            start += n;
        }
        // Keys are placed in the order they stand, which keeps the order made by the lower bytes
        // among keys that agree in this one. The whole sort rests on that.
        for (const std::uint64_t key : keys)
            other[count[(key >> (8 * byte)) & 0xFF]++] = key;
        keys.swap(other);
    }
}

// Reads the lines just ahead of a walk into the cache, so the walk does not
// wait for each one in turn.
constexpr int kPrefetchDistance = 16;
void PrefetchLine(const TStringList& list, int index)
{
    // Near the end of the walk the index runs past the list, hence the test. The prefetch is only
    // a hint and changes no result.
    if (index < list.Count())
        __builtin_prefetch(list[index].data());
}

}  // namespace

std::string_view NameOf(std::string_view line)
{
    return line.substr(0, line.find('*'));
}

// A plain search would find the empty text everywhere. Because of the first test a minus word of
// "-" alone, empty once its dash is cut, drops no entry.
bool Contains(std::string_view text, std::string_view part)
{
    return !part.empty() && text.find(part) != std::string_view::npos;
}

// Gives -1 when there is no comma or no number follows it; "9999,42" gives 42.
int PositionOfLine(std::string_view line)
{
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos)
        return -1;
    int position = -1;
    std::from_chars(line.data() + comma + 1, line.data() + line.size(), position);
    return position;
}

std::vector<int> PositionsOf(const TStringList& candidates)
{
    std::vector<int> positions;
    positions.reserve(static_cast<size_t>(candidates.Count()));
    for (const std::string& line : candidates.Lines())
        positions.push_back(PositionOfLine(line));
    return positions;
}

void SortCandidateLines(std::vector<std::string>& lines)
{
    // Each key stands for exactly one line and gives it back.
    std::vector<std::uint64_t> keys(lines.size());
    for (size_t index = 0; index < lines.size(); ++index) {
        // One line that cannot be packed sends the whole set to the text comparison, so the two
        // ways of ordering never mix. The lines are still untouched at this point. A negative
        // score causes this: 98 contained terms and the phrase give 9999 - 9800 - 200 = -1.
        if (!PackKey(lines[index], keys[index])) {
            std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
                return AnsiCompareText(a, b) < 0;
            });
            return;
        }
    }
    RadixSort(keys);
    for (size_t index = 0; index < lines.size(); ++index)
        lines[index] = UnpackKey(keys[index]);
}

// The lists are held by reference, so they must outlive this object, and a search changes the
// caller's own lists.
FoodSearch::FoodSearch(TStringList& searchTerms, TStringList& candidateList,
                       TStringList& minusWords, const TStringList& foodList, bool everyWord,
                       SearchFrontEnd* frontEnd, SearchMethod method)
    : searchTerms_(searchTerms), candidateList_(candidateList), minusWords_(minusWords),
      foodList_(foodList), everyWord_(everyWord), frontEnd_(frontEnd), method_(method)
{}

void FoodSearch::ShowMessage(const std::string& text)
{
    if (frontEnd_)
        frontEnd_->ShowMessage(text);
}

// The view may lie in nameBuffer_, which the next call overwrites; callers finish with one NAME
// before asking for another.
std::string_view FoodSearch::LowerNameAt(int position)
{
    return LowerAZInto(NameOf(foodList_[position]), nameBuffer_);
}

SearchOutcome FoodSearch::DoSearch(std::string_view text)
{
    SearchOutcome outcome;
    // Returns before the lists are touched, so the candidates of an earlier search stay as they
    // are.
    if (text.empty()) {
        outcome.result = SearchResult::EmptyBox;
        ShowMessage(kEmptyBoxMessage);
        return outcome;
    }
    if (frontEnd_)
        frontEnd_->SearchBegins();

    // The terms and minus words are emptied on every road out of the search.
    struct EndOfSearch {
        TStringList& searchTerms;
        TStringList& minusWords;
        ~EndOfSearch()
        {
            searchTerms.Clear();
            minusWords.Clear();
        }
    } endOfSearch{searchTerms_, minusWords_};

    DoSearchInit();
    std::string searchText(text);
    // Works on a copy, whose length then tells whether blanks were cut: "egg  " goes from 5 to 3.
    // A text of blanks only is left whole, so the flag stays false for it.
    const bool parsed = parseSearchTerms(searchText);
    outcome.trailingBlanksCut = searchText.size() != text.size();
    if (!parsed) {
        outcome.result = SearchResult::BlanksOnly;
    } else if (!CheckForMinusWords()) {
        outcome.result = SearchResult::OnlyMinusWords;
    } else {
        outcome.result = method_ == SearchMethod::Fast ? RankInOneWalk() : RankStepByStep();
    }
    // CandidateList is not among the lists emptied on return, so its ranked lines remain for the
    // caller.
    if (outcome.result == SearchResult::Hits)
        outcome.positions = PositionsOf(candidateList_);
    return outcome;
}

// Each stage runs only while candidates remain, and the first stage to leave none decides the
// message and the result.
SearchResult FoodSearch::RankStepByStep()
{
    LoadSearchStringListbySearchTerms();
    if (candidateList_.Count() == 0) {
        ShowMessage(kNoEntriesMessage);
        return SearchResult::NoEntries;
    }
    if (minusWords_.Count() > 0) {
        EliminateMinusWords();
        if (candidateList_.Count() == 0) {
            ShowMessage(kMinusWordsRemovedAllMessage);
            return SearchResult::MinusWordsRemovedAll;
        }
    }
    RelevanceSortingArray();
    if (candidateList_.Count() == 0)
        return SearchResult::EveryWordRemovedAll;  // its message is shown
    SortCandidates();
    return SearchResult::Hits;
}

// The same outcome as the routines one by one. Which entries are candidates,
// which of them a minus word drops, which the every-word filter keeps and what
// each scores is decided by the entry's own NAME alone, so one walk over the
// food list settles all of it; the order in which the routines would collect
// the candidates does not matter, as the sort orders distinct lines fully.
SearchResult FoodSearch::RankInOneWalk()
{
    std::vector<std::string> terms;
    for (const std::string& term : searchTerms_.Lines())
        terms.push_back(LowerAZ(term));
    std::vector<std::string> minusWords;
    // Cutting the first character is sound because CheckForMinusWords puts only words that begin
    // with "-" in this list. It also guarantees at least one term, so k is 1 or more.
    for (const std::string& word : minusWords_.Lines())
        minusWords.push_back(LowerAZ(std::string_view(word).substr(1)));
    const int k = static_cast<int>(terms.size());
    std::string searchPhrase;
    for (int i = 0; i < k; ++i) {
        if (i > 0)
            searchPhrase += ' ';
        searchPhrase += terms[static_cast<size_t>(i)];
    }

    struct Candidate {
        int position;
        int contained;  // terms the NAME contains, counted per entry of SearchTerms
        bool minusWord;
        bool phraseOrBeginning;  // k = 1: begins with the term; k >= 2: holds the phrase
    };
    std::vector<Candidate> candidates;
    bool anyWithoutMinusWord = false;
    const int count = foodList_.Count();
    // Each position is visited once, so no duplicate test is needed here, unlike in
    // LoadSearchStringList.
    for (int position = 0; position < count; ++position) {
        PrefetchLine(foodList_, position + kPrefetchDistance);
        const std::string_view name = LowerNameAt(position);
        int contained = 0;
        for (const std::string& term : terms)
            contained += Contains(name, term) ? 1 : 0;
        if (contained == 0)
            continue;
        bool minusWord = false;
        for (const std::string& word : minusWords)
            minusWord = minusWord || Contains(name, word);
        // Kept apart from the every-word filter so that an empty result can be put down to the
        // minus words or to that filter, each with its own message.
        anyWithoutMinusWord = anyWithoutMinusWord || !minusWord;
        const bool phraseOrBeginning =
            k == 1 ? name.substr(0, terms[0].size()) == terms[0] : Contains(name, searchPhrase);
        candidates.push_back({position, contained, minusWord, phraseOrBeginning});
    }

    if (candidates.empty()) {
        ShowMessage(kNoEntriesMessage);
        return SearchResult::NoEntries;
    }
    // The lists are rewritten at the same points as in the step-by-step path: minus words only
    // once there are candidates, terms only once some survive the minus words. Both paths thus
    // show a message with the lists in the same state.
    if (!minusWords.empty()) {
        for (int i = 0; i < minusWords_.Count(); ++i)
            minusWords_.Put(i, minusWords[static_cast<size_t>(i)]);
        if (!anyWithoutMinusWord) {
            ShowMessage(kMinusWordsRemovedAllMessage);
            return SearchResult::MinusWordsRemovedAll;
        }
    }
    for (int i = 0; i < searchTerms_.Count(); ++i)
        searchTerms_.Put(i, terms[static_cast<size_t>(i)]);
    const bool everyWord = k >= 2 && everyWord_;

    std::vector<std::string> lines;
    for (const Candidate& candidate : candidates) {
        if (candidate.minusWord || (everyWord && candidate.contained != k))
            continue;
        // For the terms "chicken soup", a NAME holding the phrase scores 9999 - 200 - 200 = 9599,
        // one holding both words apart 9799, and one holding a single word stays at 9999.
        int score = kStartScore;
        if (k == 1) {
            if (candidate.phraseOrBeginning)
                score -= kFirstWordAmount;
        } else {
            if (candidate.contained >= 2)
                score -= kWordCountAmount * candidate.contained;
            if (candidate.phraseOrBeginning)
                score -= kExactPhraseAmount;
        }
        lines.push_back(CandidateLine(score, candidate.position));
    }
    if (lines.empty()) {
        ShowMessage(kEveryWordRemovedAllMessage);
        return SearchResult::EveryWordRemovedAll;
    }
    SortCandidateLines(lines);
    candidateList_.AddAll(std::move(lines));
    return SearchResult::Hits;
}

void FoodSearch::DoSearchInit()
{
    searchTerms_.Clear();
    minusWords_.Clear();
    candidateList_.Clear();
}

// Only the blank separates words; a tab stays inside its word. " -egg  milk " gives "-egg" and
// "milk".
bool FoodSearch::parseSearchTerms(std::string& text)
{
    const size_t last = text.find_last_not_of(' ');
    if (last == std::string::npos) {
        ShowMessage(kBlanksOnlyMessage);
        return false;
    }
    text.erase(last + 1);
    size_t at = 0;
    while (at < text.size()) {
        const size_t begin = text.find_first_not_of(' ', at);
        if (begin == std::string::npos)
            break;
        size_t end = text.find(' ', begin);
        if (end == std::string::npos)
            end = text.size();
        searchTerms_.Add(text.substr(begin, end - begin));
        at = end;
    }
    return true;
}

// Only a leading "-" counts, so "diet-cola" stays a term. The remaining terms are gathered aside,
// because the list must not change while it is being walked, and keep their order.
bool FoodSearch::CheckForMinusWords()
{
    std::vector<std::string> kept;
    for (const std::string& term : searchTerms_.Lines()) {
        if (!term.empty() && term[0] == '-') {
            minusWords_.Add(term);
        } else {
            kept.push_back(term);
        }
    }
    if (kept.size() != static_cast<size_t>(searchTerms_.Count())) {
        searchTerms_.Clear();
        searchTerms_.AddAll(std::move(kept));
    }
    if (searchTerms_.Count() == 0) {
        ShowMessage(kOnlyMinusWordsMessage);
        return false;
    }
    return true;
}

void FoodSearch::LoadSearchStringListbySearchTerms()
{
    for (int i = 0; i < searchTerms_.Count(); ++i)
        LoadSearchStringList(LowerAZ(searchTerms_[i]));
}

// The term must already be lower-cased, as the NAMEs are and the test minds case. An entry that
// several terms match gets its line from the first of them.
void FoodSearch::LoadSearchStringList(std::string_view term)
{
    const int count = foodList_.Count();
    for (int position = 0; position < count; ++position) {
        if (!Contains(LowerNameAt(position), term))
            continue;
        const std::string text = PositionText(position);
        if (!DupeCheck(text))
            candidateList_.Add(CandidateLine(kStartScore, text));
    }
}

bool FoodSearch::DupeCheck(std::string_view positionText)
{
    for (const std::string& line : candidateList_.Lines()) {
        const size_t comma = line.find(',');
        // Compares all the text after the comma, so position 1 is not mistaken for the 12 in
        // "9999,12".
        if (comma != std::string::npos && std::string_view(line).substr(comma + 1) == positionText)
            return true;
    }
    return false;
}

template <class Keep> void FoodSearch::KeepCandidates(Keep keep)
{
    int index = 0;
    while (index < candidateList_.Count()) {
        if (keep(PositionOfLine(candidateList_[index]))) {
            ++index;
        } else {
            // The index stays put after a deletion, since the next line has moved into its place.
            candidateList_.Delete(index);
        }
    }
}

// Must run once per search: a second run would cut a letter, making "gg" of "egg". The test for an
// empty word keeps substr from throwing.
void FoodSearch::EliminateMinusWords()
{
    for (int i = 0; i < minusWords_.Count(); ++i) {
        const std::string& word = minusWords_[i];
        minusWords_.Put(i, LowerAZ(std::string_view(word).substr(word.empty() ? 0 : 1)));
    }
    for (int i = 0; i < minusWords_.Count() && candidateList_.Count() > 0; ++i) {
        const std::string word = minusWords_[i];
        KeepCandidates([&](int position) { return !Contains(LowerNameAt(position), word); });
    }
}

int FoodSearch::CountContainedTerms(std::string_view name) const
{
    int contained = 0;
    for (const std::string& term : searchTerms_.Lines()) {
        if (Contains(name, term))
            ++contained;
    }
    return contained;
}

// Lower-casing comes first because the filter, the counts and the phrase all compare with
// lower-cased NAMEs. The phrase joins the terms with one blank each, however many were typed
// between them.
void FoodSearch::RelevanceSortingArray()
{
    for (int i = 0; i < searchTerms_.Count(); ++i)
        searchTerms_.Put(i, LowerAZ(searchTerms_[i]));
    std::string searchPhrase;
    for (int i = 0; i < searchTerms_.Count(); ++i) {
        if (i > 0)
            searchPhrase += ' ';
        searchPhrase += searchTerms_[i];
    }
    const int k = searchTerms_.Count();
    if (k >= 2 && everyWord_)
        BooleanAndcheck();
    if (candidateList_.Count() == 0) {
        ShowMessage(kEveryWordRemovedAllMessage);
        return;
    }
    if (k == 1) {
        FirstWordCheck();
    } else if (k >= 2) {
        UniqueWordCount();
        ExactPhraseMatch(searchPhrase);
    }
}

void FoodSearch::BooleanAndcheck()
{
    const int k = searchTerms_.Count();
    KeepCandidates([&](int position) { return CountContainedTerms(LowerNameAt(position)) == k; });
}

// Rewrites the score and carries the position text over unchanged: lowering "9999,42" by 200 gives
// "9799,42". Amounts from successive calls add up, as each starts from the score the line then
// has.
template <class Amount> void FoodSearch::LowerScores(Amount amount)
{
    const int count = candidateList_.Count();
    for (int index = 0; index < count; ++index) {
        const std::string& line = candidateList_[index];
        const int lowerBy = amount(PositionOfLine(line));
        if (lowerBy == 0)
            continue;
        const size_t comma = line.find(',');
        candidateList_.Put(index, CandidateLine(ScoreOfLine(line) - lowerBy,
                                                std::string_view(line).substr(comma + 1)));
    }
}

// Tests the first characters, not a whole word: "egg" also favours a NAME that begins with
// "eggplant".
void FoodSearch::FirstWordCheck()
{
    if (searchTerms_.Count() == 0)
        return;
    const std::string term = searchTerms_[0];
    LowerScores([&](int position) {
        const std::string_view name = LowerNameAt(position);
        // Begins with the term: its first occurrence is at the first character.
        return Contains(name, term) && name.find(term) == 0 ? kFirstWordAmount : 0;
    });
}

// Three contained terms lower the score by 300. A single one earns nothing, so such a line keeps
// its score.
void FoodSearch::UniqueWordCount()
{
    LowerScores([&](int position) {
        const int contained = CountContainedTerms(LowerNameAt(position));
        return contained >= 2 ? kWordCountAmount * contained : 0;
    });
}

// The phrase may stand anywhere in the NAME and must come lower-cased. Its amount is added to what
// UniqueWordCount took off.
void FoodSearch::ExactPhraseMatch(std::string_view searchPhrase)
{
    const std::string phrase(searchPhrase);
    LowerScores([&](int position) {
        return Contains(LowerNameAt(position), phrase) ? kExactPhraseAmount : 0;
    });
}

// Positions are ordered as text among equal scores, so "9999,10" comes before "9999,9".
void FoodSearch::SortCandidates()
{
    candidateList_.Sort();
}

}  // namespace food_search
