// The search over the built-in table (with a few lines of the input's own
// added now and then): the fast way against the routines one by one, which
// must give the same outcome, lines, order, messages and work lists; and the
// hits against what the search text asks for.
#include "../food_search/search_fixture.h"
#include "food_database/Unit2.h"
#include "food_search/food_search.h"
#include "fuzz_check.h"
#include "platform/ansi_compare.h"
#include "platform/lower_az.h"
#include "platform/string_list.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

using namespace food_search;

namespace {

const TStringList& BuiltIn()
{
    static const TStringList foods = [] {
        TStringList list;
        list.SetSorted(true);
        std::vector<std::string> lines;
        for (int i = 0; i < Unit2::BuiltInFoodTableCount(); ++i)
            lines.push_back(Unit2::BuiltInFoodTableRow(i));
        list.AddAll(std::move(lines));
        return list;
    }();
    return foods;
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : text + ' ') {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

bool Holds(const std::string& name, const std::string& part)
{
    return !part.empty() && name.find(part) != std::string::npos;
}

// The NAMEs of a list's lines, A to Z lowered.
std::vector<std::string> LoweredNames(const TStringList& list)
{
    std::vector<std::string> names;
    for (const std::string& line : list.Lines())
        names.push_back(LowerAZ(NameOf(line)));
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Longer texts add nothing new.
    if (size > 200)
        return 0;
    FuzzedDataProvider input(data, size);
    const bool everyWord = input.ConsumeBool();
    const int added = input.ConsumeIntegralInRange(0, 7) - 4;  // mostly none
    TStringList ownList;
    if (added > 0) {
        ownList = BuiltIn();
        for (int i = 0; i < added; ++i)
            ownList.Add(input.ConsumeRandomLengthString(40) + "*1*cup*100*50");
    }
    const TStringList& whole = added > 0 ? ownList : BuiltIn();
    const std::string text = input.ConsumeRemainingBytesAsString();

    // The routines one by one take time in the square of the candidates; a
    // text that finds more than a few hundred entries is searched in every
    // n-th line of the list, still in the list's order.
    int found = 0;
    {
        std::vector<std::string> lowered;
        for (const std::string& word : Words(text))
            if (word[0] != '-')
                lowered.push_back(LowerAZ(word));
        static const std::vector<std::string> builtInNames = LoweredNames(BuiltIn());
        const std::vector<std::string> ownNames =
            added > 0 ? LoweredNames(whole) : std::vector<std::string>();
        for (const std::string& name : added > 0 ? ownNames : builtInNames)
            found += std::any_of(lowered.begin(), lowered.end(),
                                 [&](const std::string& term) { return Holds(name, term); });
    }
    constexpr int kMostCandidates = 200;
    TStringList thinned;
    if (found > kMostCandidates) {
        const int every = (found + kMostCandidates - 1) / kMostCandidates;
        for (int i = 0; i < whole.Count(); i += every)
            thinned.Add(whole[i]);
    }
    const TStringList& foods = found > kMostCandidates ? thinned : whole;

    search_test::SearchRun fast(foods);
    search_test::SearchRun direct(foods);
    fast.everyWord = direct.everyWord = everyWord;
    direct.method = SearchMethod::Direct;
    const SearchOutcome fastOutcome = fast.Run(text);
    const SearchOutcome directOutcome = direct.Run(text);

    const std::string detail = "text \"" + fuzz::Escaped(text) + "\", every word " +
                               std::to_string(everyWord) + ", added " + std::to_string(added) +
                               ", lines " + std::to_string(foods.Count());
    FUZZ_CHECK(fastOutcome.result == directOutcome.result, detail + ": results differ");
    FUZZ_CHECK(fastOutcome.trailingBlanksCut == directOutcome.trailingBlanksCut, detail);
    FUZZ_CHECK(fastOutcome.positions == directOutcome.positions, detail + ": positions differ");
    FUZZ_CHECK(fast.candidateList.Lines() == direct.candidateList.Lines(),
               detail + ": candidate lines differ");
    FUZZ_CHECK(fast.calls == direct.calls, detail + ": messages differ");
    FUZZ_CHECK(fast.searchTerms.Count() == 0 && fast.minusWords.Count() == 0 &&
                   direct.searchTerms.Count() == 0 && direct.minusWords.Count() == 0,
               detail + ": work lists left full");

    if (fastOutcome.result != SearchResult::Hits)
        return 0;
    // Every hit holds a term, no minus word and, when asked, every term.
    std::vector<std::string> terms;
    std::vector<std::string> minusWords;
    for (const std::string& word : Words(text)) {
        if (word[0] == '-')
            minusWords.push_back(LowerAZ(word.substr(1)));
        else
            terms.push_back(LowerAZ(word));
    }
    std::set<int> seen;
    for (const int position : fastOutcome.positions) {
        FUZZ_CHECK(position >= 0 && position < foods.Count() && seen.insert(position).second,
                   detail + ": position " + std::to_string(position));
        const std::string name = LowerAZ(NameOf(foods[position]));
        int held = 0;
        for (const std::string& term : terms)
            held += Holds(name, term) ? 1 : 0;
        FUZZ_CHECK(held > 0, detail + ": hit \"" + fuzz::Escaped(name) + "\" holds no term");
        FUZZ_CHECK(!everyWord || terms.size() < 2 || held == static_cast<int>(terms.size()),
                   detail + ": hit \"" + fuzz::Escaped(name) + "\" misses a term");
        for (const std::string& word : minusWords)
            FUZZ_CHECK(!Holds(name, word),
                       detail + ": hit \"" + fuzz::Escaped(name) + "\" holds a minus word");
    }
    const std::vector<std::string>& lines = fast.candidateList.Lines();
    for (std::size_t i = 1; i < lines.size(); ++i)
        FUZZ_CHECK(AnsiCompareText(lines[i - 1], lines[i]) < 0, detail + ": lines out of order");
    return 0;
}
