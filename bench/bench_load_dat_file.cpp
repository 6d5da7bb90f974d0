// Reading a user food file into a FoodList that holds the built-in table: the
// reader with prepared NAMEs at 20,000, 100,000 and 1,000,000 new lines, the
// plain reader (a scan of the list per line, one insertion per line) beside it
// at 20,000, the same load through the window's reader with its progress
// window, and the start-up build of FoodList without a portdat.1.
#include <benchmark/benchmark.h>

#include "scratch_folder.h"

#include "food_database/EditFormUnit.h"
#include "food_database/Unit2.h"
#include "food_database/portdat_reader.h"

#include <QApplication>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

ScratchFolder& Scratch()
{
    static ScratchFolder folder("");
    return folder;
}

const std::vector<std::string>& BuiltInRows()
{
    static const std::vector<std::string> rows = [] {
        Unit2::RefillBuiltInFoodTable();
        std::vector<std::string> all;
        for (int i = 0; i < Unit2::BuiltInFoodTableCount(); ++i)
            all.push_back(Unit2::BuiltInFoodTableRow(i));
        return all;
    }();
    return rows;
}

TStringList BuiltInList()
{
    TStringList list;
    list.SetSorted(true);
    list.AddAll(BuiltInRows());
    return list;
}

// A portdat.1 of count valid lines whose NAMEs are all new (they end in a
// number no built-in NAME ends in), spread over the alphabet, CR LF ends.
std::string PortDatOf(int count)
{
    static std::map<int, std::string> made;
    auto found = made.find(count);
    if (found != made.end())
        return found->second;
    static const char* const words[] = {
        "Apple", "Bread", "Cheese", "Dumpling", "Egg",    "Fish", "Granola", "Ham",    "Ice cream",
        "Jam",   "Kale",  "Lentil", "Muffin",   "Noodle", "Oat",  "Pie",     "Quiche", "Rice",
        "Soup",  "Tart",  "Udon",   "Veal",     "Waffle", "Yam",  "Ziti"};
    static const char* const extras[] = {"homemade", "with vegetables", "grandmother's recipe",
                                         "baked",    "low salt",        "from the market"};
    std::mt19937 random(static_cast<unsigned>(count));
    const std::string path =
        (Scratch().path / ("portdat_" + std::to_string(count) + ".1")).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < count; ++i) {
        out << words[random() % std::size(words)] << ", " << extras[random() % std::size(extras)]
            << ", no. " << i << "*" << (1 + random() % 3) << (random() % 2 ? ".5" : "") << "*cup*"
            << (20 + random() % 400) << "." << (random() % 10) << "*" << (random() % 900) << "\r\n";
    }
    out.close();
    made.emplace(count, path);
    return path;
}

// A progress callback that keeps the bar's arithmetic without a window.
class CountingProgress : public ReadProgress {
public:
    explicit CountingProgress(std::uint64_t size) : step_(std::max<std::uint64_t>(1, size / 200)) {}
    void LineRead(std::size_t length) override
    {
        position_ += length;
        if (position_ - shown_ >= step_) {
            shown_ = position_;
            ++updates_;
        }
    }
    std::uint64_t updates() const { return updates_; }

private:
    std::uint64_t step_;
    std::uint64_t position_ = 0;
    std::uint64_t shown_ = 0;
    std::uint64_t updates_ = 0;
};

template <class Load> void RunLoad(benchmark::State& state, Load&& load)
{
    const int count = static_cast<int>(state.range(0));
    const std::string path = PortDatOf(count);
    const std::uint64_t size = fs::file_size(path);
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<TStringList>(BuiltInList());
        int added = 0;
        int rejected = 0;
        CountingProgress progress(size);
        state.ResumeTiming();
        load(path, *list, added, rejected, progress);
        state.PauseTiming();
        if (added != count || rejected != 0 || list->Count() != 5999 + count)
            state.SkipWithError("the generated lines were not all taken");
        list.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = count;
}

void BM_LoadDatFile(benchmark::State& state)
{
    RunLoad(state, [](const std::string& path, TStringList& list, int& added, int& rejected,
                      CountingProgress& progress) {
        LoadUserFoodFile(path, list, added, rejected, &progress);
    });
}
BENCHMARK(BM_LoadDatFile)->Arg(20000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_LoadDatFileDirect(benchmark::State& state)
{
    RunLoad(state, [](const std::string& path, TStringList& list, int& added, int& rejected,
                      CountingProgress& progress) {
        LoadUserFoodFileDirect(path, list, added, rejected, &progress);
    });
}
BENCHMARK(BM_LoadDatFileDirect)->Arg(20000)->Unit(benchmark::kMillisecond);

// The window's reader, progress window and hourglass included, on Qt's
// offscreen platform: its difference to BM_LoadDatFile is the cost of the bar.
void BM_LoadDatFileWithWindow(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "velmora_bench";
    static char* argv[] = {name, nullptr};
    if (!qApp) {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        new QApplication(argc, argv);  // lives until the program ends
    }
    const int count = static_cast<int>(state.range(0));
    const std::string path = PortDatOf(count);
    for (auto _ : state) {
        state.PauseTiming();
        EditFormUnit::FoodList = std::make_unique<TStringList>(BuiltInList());
        EditFormUnit::AddedCount = 0;
        EditFormUnit::RejectedCount = 0;
        state.ResumeTiming();
        TEditForm::LoadDatFile(path);
        state.PauseTiming();
        if (EditFormUnit::AddedCount != count)
            state.SkipWithError("the generated lines were not all taken");
        EditFormUnit::FoodList.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadDatFileWithWindow)->Arg(100000)->Unit(benchmark::kMillisecond);

// Start-up without a portdat.1: the table copied into a new FoodList.
void BM_StartUp(benchmark::State& state)
{
    const fs::path folder = Scratch().path / "no_portdat";
    fs::create_directories(folder);
    EditFormUnit::ProgramFolder = folder.string();
    for (auto _ : state) {
        state.PauseTiming();
        EditFormUnit::FoodList.reset();
        Unit2::RefillBuiltInFoodTable();
        state.ResumeTiming();
        TEditForm::LoadPortDat();
        state.PauseTiming();
        if (EditFormUnit::FoodList->Count() != 5999)
            state.SkipWithError("the table was not copied");
        state.ResumeTiming();
    }
    EditFormUnit::FoodList.reset();
    EditFormUnit::ProgramFolder.clear();
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

}  // namespace
