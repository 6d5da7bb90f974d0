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

// One search over a food list with its own work lists.
struct SearchRun {
    TStringList searchTerms;
    TStringList candidateList;
    TStringList minusWords;
    const TStringList& foodList;
    bool everyWord = true;
    food_search::SearchMethod method = food_search::SearchMethod::Fast;

    // What the search asked of the window, in order: "busy", "clear",
    // "message:<text>" ("message(busy):<text>" while busy), "writeback:<text>",
    // "hits", "end".
    std::vector<std::string> calls;
    bool busy = false;

    explicit SearchRun(const TStringList& foods) : foodList(foods) {}

    food_search::FoodSearch Search()
    {
        return food_search::FoodSearch(
            searchTerms, candidateList, minusWords, foodList, everyWord,
            [this](const std::string& text) {
                calls.push_back((busy ? "message(busy):" : "message:") + text);
            },
            method);
    }

    food_search::SearchOutcome Run(const std::string& text)
    {
        food_search::SearchFrontEnd frontEnd;
        frontEnd.startBusy = [this] {
            busy = true;
            calls.push_back("busy");
        };
        frontEnd.clearShownResults = [this] { calls.push_back("clear"); };
        frontEnd.writeBackText = [this](const std::string& t) {
            calls.push_back("writeback:" + t);
        };
        frontEnd.showHits = [this](const std::vector<int>&) {
            calls.push_back(busy ? "hits" : "hits(not busy)");
        };
        frontEnd.endBusy = [this] {
            busy = false;
            calls.push_back("end");
        };
        return Search().DoSearch(text, frontEnd);
    }
};

}  // namespace search_test
