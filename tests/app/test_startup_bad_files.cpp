// Starting with a portdat.1 that is no food file, or a broken one: the
// program starts, takes the valid lines, shows no error, and stays within
// bounded time and memory.
#include "app/startup.h"
#include "food_database/EditFormUnit.h"
#include "food_database/Unit2.h"
#include "main_window/unit1.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// One test walks a table of makers, each of which puts something different in the place of
// portdat.1, and starts the program once for each. A round makes the file, starts, checks time,
// peak memory, errors and the food count, then releases the program and removes the file so that
// the name is free again. Two known good lines around the bad bytes show that reading got past
// them.
constexpr int BuiltInEntries = 5999;
// Both lines must be well formed and missing from the built-in foods, or the counts of 6000 and
// 6001 below would not come out.
const std::string kFirst = "Zzvalid first*1*cup*100*50";
const std::string kLast = "Zzvalid last*2*oz*56*120";

long PeakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB, so 204800 becomes 200. It is a high-water mark that never
    // falls: the difference of two calls is the growth beyond the earlier peak.
    return usage.ru_maxrss / 1024;
}

std::string RandomBytes(std::size_t size, unsigned seed)
{
    // The standard fixes this generator's output for a given seed, so a failure can be repeated
    // with the same bytes.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() & 0xFF);
        if (c == '\x1a')  // a Ctrl-Z would end the file before the last line
            c = 'z';
    }
    return bytes;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The bad bytes between two valid lines.
std::string Between(const std::string& bad)
{
    // The CR LF behind the bad bytes closes their last line, so that kLast starts a line of its
    // own.
    return kFirst + "\r\n" + bad + "\r\n" + kLast + "\r\n";
}

struct BadFile {
    const char* name;
    std::function<void(const std::filesystem::path& portDat)> make;
    bool validLinesAround;  // the two valid lines are in the file
};

class StartUpWithBadFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.IsValid()); }
    EmptyProgramFolder folder;
    RecordingDialogs dialogs;
};

TEST_F(StartUpWithBadFiles, StartsTakesTheValidLinesAndStaysBounded)
{
    const std::vector<BadFile> files = {
        {"random bytes", [](const auto& p) { WriteFile(p, Between(RandomBytes(1 << 20, 7))); },
         true},
        {"NUL bytes", [](const auto& p) { WriteFile(p, Between(std::string(1 << 20, '\0'))); },
         true},
        {"only CRs", [](const auto& p) { WriteFile(p, Between(std::string(1 << 20, '\r'))); },
         true},
        {"only LFs", [](const auto& p) { WriteFile(p, Between(std::string(1 << 20, '\n'))); },
         true},
        {"a 10 MB line",
         [](const auto& p) { WriteFile(p, Between(std::string(10 << 20, 'n') + "*1*cup*1*1")); },
         true},
        {"a FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, false},
        {"a folder", [](const auto& p) { std::filesystem::create_directory(p); }, false},
        {"a link to /dev/zero",
         [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); }, false},
        {"a long sparse file without a line end",
         [](const auto& p) {
             WriteFile(p, kFirst + "\r\n");
             // Growing the file leaves a hole that reads as NULs and takes hardly any disk space.
             // At 256 MiB, holding it whole would break the 100 MiB limit below.
             std::filesystem::resize_file(p, std::uintmax_t{256} << 20);
         },
         false},
    };
    for (const BadFile& file : files) {
        SCOPED_TRACE(file.name);
        const std::filesystem::path portDat = folder.PortDat();
        file.make(portDat);
        // The counts below are measured against BuiltInEntries, so each start needs the full
        // table.
        Unit2::RefillBuiltInFoodTable();
        // Taken after the maker has run, so the bytes it built in memory are already part of the
        // peak.
        const long memoryBefore = PeakMemoryMiB();
        const auto start = std::chrono::steady_clock::now();

        CreateProgramWindows();

        const auto seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 30.0);
        EXPECT_LT(PeakMemoryMiB() - memoryBefore, 100) << "MiB more at the peak";
        EXPECT_TRUE(dialogs.Errors().empty());
        ASSERT_NE(Form1, nullptr);
        EXPECT_TRUE(Form1->isVisible());
        ASSERT_NE(EditFormUnit::FoodList, nullptr);
        const TStringList& foods = *EditFormUnit::FoodList;
        if (file.validLinesAround) {
            int index = 0;
            EXPECT_TRUE(foods.Find(kFirst, index));
            EXPECT_TRUE(foods.Find(kLast, index));
            // At least, not exactly: the bytes in between may form lines that are taken too.
            EXPECT_GE(foods.Count(), BuiltInEntries + 2);
        } else if (std::string(file.name).find("sparse") != std::string::npos) {
            EXPECT_EQ(foods.Count(), BuiltInEntries + 1);  // the first line, then NULs
        } else {
            EXPECT_EQ(foods.Count(), BuiltInEntries);
        }
        EXPECT_NE(unit1::SearchTerms, nullptr);
        ReleaseProgram();
        // Works for a folder as well as a file, and removes a symbolic link itself, not its
        // target.
        std::filesystem::remove_all(portDat);
        dialogs.shown.clear();
    }
}

}  // namespace
