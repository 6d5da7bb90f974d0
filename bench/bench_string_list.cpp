// The text line list at the sizes of a large user food file: one bulk
// insertion of 1,000,000 lines into a list of 6,000, and the sort of 1,000,000
// search score lines.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "platform/string_list.h"

namespace {

// Food entry lines of mixed case, some of them repeated, so the comparison
// meets common starts, equal lines and case variants.
std::vector<std::string> EntryLines(size_t count, unsigned seed)
{
    static const char* const words[] = {"Apple",  "apples", "Bread",   "egg",     "Eggnog", "raw",
                                        "cooked", "Cheese", "cheddar", "low-fat", "Milk",   "whole",
                                        "Beef",   "ground", "Juice",   "orange"};
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> word(0, std::size(words) - 1);
    std::uniform_int_distribution<int> wordCount(1, 5);
    std::uniform_int_distribution<int> number(1, 999);
    std::uniform_int_distribution<int> upper(0, 7);
    std::vector<std::string> lines;
    lines.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        std::string line;
        for (int w = wordCount(random); w > 0; --w) {
            if (!line.empty())
                line += ", ";
            line += words[word(random)];
        }
        if (upper(random) == 0)
            for (char& c : line)
                c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        line += "*1*cup*" + std::to_string(number(random)) + "*" + std::to_string(number(random));
        lines.push_back(std::move(line));
    }
    return lines;
}

void BM_StringListAddAll(benchmark::State& state)
{
    const std::vector<std::string> held = EntryLines(6000, 1);
    const std::vector<std::string> added = EntryLines(static_cast<size_t>(state.range(0)), 2);
    TStringList base;
    base.SetSorted(true);
    base.AddAll(held);
    int count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TStringList list = base;
        std::vector<std::string> lines = added;
        state.ResumeTiming();
        list.AddAll(std::move(lines));
        count = list.Count();
        benchmark::DoNotOptimize(count);
        state.PauseTiming();
        list = TStringList();  // the release is not part of the insertion
        state.ResumeTiming();
    }
    state.counters["held"] = base.Count();
    state.counters["after"] = count;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StringListAddAll)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Score lines as the search sorts them: four-digit scores and positions.
void BM_StringListSortScoreLines(benchmark::State& state)
{
    std::mt19937 random(3);
    std::uniform_int_distribution<int> score(0, 3);
    std::uniform_int_distribution<int> position(0, 999999);
    const int scores[] = {9999, 9799, 9599, 9499};
    TStringList base;
    for (int64_t i = 0; i < state.range(0); ++i)
        base.Add(std::to_string(scores[score(random)]) + "," + std::to_string(position(random)));
    for (auto _ : state) {
        state.PauseTiming();
        TStringList list = base;
        state.ResumeTiming();
        list.Sort();
        benchmark::DoNotOptimize(list.Lines().data());
        state.PauseTiming();
        list = TStringList();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StringListSortScoreLines)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
