// Import of a friend's food file of new entries into a FoodList that holds the
// built-in table, the append to portdat.1 included; and the export of a
// portdat.1 as its sorted copy.
#include <benchmark/benchmark.h>

#include "scratch_folder.h"

#include "food_database/Unit2.h"
#include "food_database/import_export.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One folder shared by both benchmarks, made at the first call and kept until the program ends, so
// paths built from it stay valid between rounds.
ScratchFolder& Scratch()
{
    static ScratchFolder folder("impexp_");
    return folder;
}

TStringList BuiltInList()
{
    // The rows are copied out of the table once, at the first call; later calls build their list
    // from this copy and don't touch the table again.
    static const std::vector<std::string> rows = [] {
        Unit2::RefillBuiltInFoodTable();
        std::vector<std::string> all;
        for (int i = 0; i < Unit2::BuiltInFoodTableCount(); ++i)
            all.push_back(Unit2::BuiltInFoodTableRow(i));
        return all;
    }();
    TStringList list;
    // Set before the rows go in, so that the list is already a sorted one when AddAll fills it.
    list.SetSorted(true);
    list.AddAll(rows);
    return list;
}

// A food file of count valid lines in random order whose NAMEs are all new
// (they end in a number no built-in NAME ends in), CR LF ends.
std::string FoodFileOf(const std::string& name, int count)
{
    static const char* const words[] = {"Apple", "Bread",  "Cheese", "Dumpling", "Egg",
                                        "Fish",  "Noodle", "Oat",    "Pie",      "Rice",
                                        "Soup",  "Tart",   "Waffle", "Yam",      "Ziti"};
    static const char* const extras[] = {"homemade", "with vegetables", "baked", "low salt"};
    // Seeded with count, so the same count gives the same file in every run and times can be
    // compared.
    std::mt19937 random(static_cast<unsigned>(count));
    const std::string path = (Scratch().path / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // A line looks like "Pie, baked, no. 7*2*cup*135*410"; the running number i keeps two lines
    // from sharing a NAME even when the random words repeat.
    for (int i = 0; i < count; ++i)
        out << words[random() % std::size(words)] << ", " << extras[random() % std::size(extras)]
            << ", no. " << i << "*" << (1 + random() % 3) << "*cup*" << (20 + random() % 400) << "*"
            << (random() % 900) << "\r\n";
    // The stream is closed on leaving the function, so the caller finds the file complete on disk.
    return path;
}

// Only adds up the lengths, which keeps the cost of a progress window out of the measured time.
class CountingProgress : public ReadProgress {
public:
    void LineRead(std::size_t length) override { read_ += length; }

private:
    std::uint64_t read_ = 0;
};

void BM_Import(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string friendFile = FoodFileOf("friend.1", count);
    const std::string portDat = (Scratch().path / "portdat.1").string();
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<TStringList>(BuiltInList());
        // The import adds to both the list and this file, so each round needs a fresh list and no
        // file left from the round before.
        fs::remove(portDat);
        int added = 0;
        int rejected = 0;
        state.ResumeTiming();
        ImportUserFoodFile(friendFile, portDat, *list, added, rejected,
                           [](std::uint64_t) { return std::make_unique<CountingProgress>(); });
        state.PauseTiming();
        // For 100,000 lines the list must end at 105,999; the file sizes agree only because
        // portdat.1 was missing at the start.
        if (added != count || rejected != 0 || list->Count() != 5999 + count ||
            fs::file_size(portDat) != fs::file_size(friendFile))
            state.SkipWithError("the generated lines were not all taken");
        list.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = count;
}
BENCHMARK(BM_Import)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string portDat = FoodFileOf("portdat_export.1", count);
    const std::string target = (Scratch().path / "PORTDAT.1").string();
    for (auto _ : state) {
        ExportUserFoodFile(portDat, target);
        state.PauseTiming();
        // Sorting moves lines but keeps their bytes, so equal sizes show that nothing was dropped;
        // the order itself isn't checked.
        if (fs::file_size(target) != fs::file_size(portDat))
            state.SkipWithError("the export lost lines");
        state.ResumeTiming();
    }
    state.counters["lines"] = count;
}
BENCHMARK(BM_Export)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
