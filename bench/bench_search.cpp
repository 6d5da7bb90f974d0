// The search over the built-in table and over a food list with many user
// lines, the direct way beside it, and the listing of many hits.
//   velmora_bench --benchmark_filter='BM_Search|BM_ShowResults'
#include "food_database/Unit2.h"
#include "food_search/food_search.h"
#include "main_window/search_results_model.h"
#include "platform/string_list.h"

#include <benchmark/benchmark.h>

#include "offscreen_application.h"

#include <QApplication>
#include <QTreeView>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using food_search::FoodSearch;
using food_search::SearchMethod;

std::vector<std::string> BuiltInLines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < Unit2::BuiltInFoodTableCount(); ++i)
        lines.emplace_back(Unit2::BuiltInFoodTableRow(i));
    return lines;
}

// User lines of the kind people type: a few words of food names, a number
// that keeps the NAMEs apart, the other fields in the usual form.
std::vector<std::string> UserLines(int count)
{
    static const char* const words[] = {
        "apple",    "bread",  "cheese",  "chicken",    "pasta",   "salad",  "tomato", "butter",
        "banana",   "yogurt", "rice",    "beef",       "soup",    "orange", "potato", "pancake",
        "muffin",   "cereal", "milk",    "cookie",     "grilled", "baked",  "fried",  "raw",
        "homemade", "frozen", "low fat", "with sauce", "plain",   "sweet"};
    constexpr int wordCount = sizeof(words) / sizeof(words[0]);
    std::mt19937 random(42);
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string name = "My ";
        const int parts = 2 + static_cast<int>(random() % 4);
        for (int p = 0; p < parts; ++p) {
            if (p > 0)
                name += p == 1 ? ", " : " ";
            name += words[random() % wordCount];
        }
        name += " " + std::to_string(i);
        lines.push_back(name + "*1*serving*" + std::to_string(50 + random() % 400) + "*" +
                        std::to_string(random() % 600));
    }
    return lines;
}

// A sorted food list: the built-in table plus `userLines` user lines.
const TStringList& FoodListWith(int userLines)
{
    static std::vector<std::pair<int, std::unique_ptr<TStringList>>> made;
    for (const auto& [lines, list] : made) {
        if (lines == userLines)
            return *list;
    }
    auto list = std::make_unique<TStringList>();
    list->SetSorted(true);
    list->AddAll(BuiltInLines());
    if (userLines > 0)
        list->AddAll(UserLines(userLines));
    made.emplace_back(userLines, std::move(list));
    return *made.back().second;
}

void RunSearch(benchmark::State& state, const TStringList& foods, const char* text,
               SearchMethod method)
{
    TStringList searchTerms;
    TStringList candidateList;
    TStringList minusWords;
    size_t hits = 0;
    for (auto _ : state) {
        FoodSearch search(searchTerms, candidateList, minusWords, foods, true, {}, method);
        hits = search.DoSearch(text).positions.size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = static_cast<double>(hits);
    state.counters["entries"] = static_cast<double>(foods.Count());
}

// A search's ranked lines shown in the result list: the positions taken
// from the lines, the model filled, the view laid out and painted.
void ShowResults(benchmark::State& state, int hitCount)
{
    OffscreenApplication();
    const TStringList& foods = FoodListWith(hitCount);
    TStringList searchTerms;
    TStringList candidateList;
    TStringList minusWords;
    // Every user NAME begins with "My": at least hitCount hits.
    FoodSearch(searchTerms, candidateList, minusWords, foods, true, {}).DoSearch("my");
    TStringList ranked;
    std::vector<std::string> lines(candidateList.Lines().begin(),
                                   candidateList.Lines().begin() +
                                       std::min(hitCount, candidateList.Count()));
    ranked.AddAll(std::move(lines));

    SearchResultsModel model;
    QTreeView view;
    view.setRootIsDecorated(false);
    view.setUniformRowHeights(true);
    view.setModel(&model);
    view.resize(700, 320);
    view.show();
    model.SetFoodList(&foods);
    for (auto _ : state) {
        model.Clear();
        model.SetPositions(food_search::PositionsOf(ranked));
        view.viewport()->repaint();
    }
    state.counters["rows"] = model.rowCount();
}

const bool registered = [] {
    benchmark::RegisterBenchmark("BM_Search/a/builtin", [](benchmark::State& state) {
        RunSearch(state, FoodListWith(0), "a", SearchMethod::Fast);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SearchDirect/a/builtin", [](benchmark::State& state) {
        RunSearch(state, FoodListWith(0), "a", SearchMethod::Direct);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Search/a/100000", [](benchmark::State& state) {
        RunSearch(state, FoodListWith(100000), "a", SearchMethod::Fast);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Search/peanut butter/100000", [](benchmark::State& state) {
        RunSearch(state, FoodListWith(100000), "peanut butter", SearchMethod::Fast);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ShowResults/100000", [](benchmark::State& state) {
        ShowResults(state, 100000);
    })->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
