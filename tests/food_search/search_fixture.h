#pragma once
// Small food lists and a search over them, with every message and every call
// into the window side recorded.
#include "food_search/food_search.h"
#include "platform/string_list.h"

#include <map>
#include <string>
#include <vector>

namespace search_test {

// A food line with the given NAME.
inline std::string Entry(const std::string& name)
{
    return name + "*1*cup*100*50";
}

// A food list holding these NAMEs at positions 0, 1, 2... in this order. The
// search only reads the list by position, so it need not be sorted.
inline TStringList FoodListOf(const std::vector<std::string>& names)
{
    TStringList list;
    for (const std::string& name : names)
        list.Add(Entry(name));
    return list;
}

// A food list of `size` filler entries with the given NAMEs at the given
// positions. The fillers contain no letter of "bfjkqvwxyz" and no digit.
inline TStringList FoodListWithAt(int size, const std::map<int, std::string>& namesAt)
{
    TStringList list;
    for (int position = 0; position < size; ++position) {
        const auto found = namesAt.find(position);
        list.Add(Entry(found != namesAt.end() ? found->second : "Filler, plain"));
    }
    return list;
}

inline std::vector<std::string> LinesOf(const TStringList& list)
{
    return list.Lines();
}

// One search over a food list with its own work lists, and a front end that
// records what the search told it.
struct SearchRun : food_search::SearchFrontEnd {
    TStringList searchTerms;
    TStringList candidateList;
    TStringList minusWords;
    const TStringList& foodList;
    bool everyWord = true;
    food_search::SearchMethod method = food_search::SearchMethod::Fast;

    // What the search told the window, in order: "begins", "message:<text>"
    // ("message(busy):<text>" once the search has begun, under the window's
    // busy cursor).
    std::vector<std::string> calls;
    bool busy = false;

    explicit SearchRun(const TStringList& foods) : foodList(foods) {}

    void SearchBegins() override
    {
        busy = true;
        calls.push_back("begins");
    }
    void ShowMessage(const std::string& text) override
    {
        calls.push_back((busy ? "message(busy):" : "message:") + text);
    }

    food_search::FoodSearch Search()
    {
        return food_search::FoodSearch(searchTerms, candidateList, minusWords, foodList, everyWord,
                                       this, method);
    }

    // A whole search; like the window, the busy cursor ends once the outcome
    // is back.
    food_search::SearchOutcome Run(const std::string& text)
    {
        const food_search::SearchOutcome outcome = Search().DoSearch(text);
        busy = false;
        return outcome;
    }
};

}  // namespace search_test
