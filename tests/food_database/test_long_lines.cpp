// Lines of user food files beyond the line bound: rejected and counted, with
// the lines around them read as usual, and never held whole in memory.
#include "food_database/portdat_reader.h"
#include "food_list_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <sys/resource.h>

namespace {

class Lengths : public ReadProgress {
public:
    void LineRead(std::size_t length) override { lengths.push_back(length); }
    std::vector<std::size_t> lengths;
};

long PeakMemoryKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class LongLineTest : public FoodListFixture {};

TEST_F(LongLineTest, ALineBeyondTheBoundIsRejectedAndTheLinesAroundItAreRead)
{
    const std::string longName(10 << 20, 'n');
    const std::string path = Write("portdat.1", "Pear*1*cup*140*57\r\n" + longName +
                                                    "*1*cup*140*57\r\nPlum*1*fruit*66*46");
    int added = 0;
    int rejected = 0;
    Lengths progress;
    const std::vector<std::string> accepted =
        ReadUserFoodFile(path, *EditFormUnit::FoodList, added, rejected, &progress);
    EXPECT_EQ(accepted, (std::vector<std::string>{"Pear*1*cup*140*57", "Plum*1*fruit*66*46"}));
    EXPECT_EQ(added, 2);
    EXPECT_EQ(rejected, 1);
    // The bar still moves by each line's whole length.
    EXPECT_EQ(progress.lengths, (std::vector<std::size_t>{17, longName.size() + 13, 18}));
}

TEST_F(LongLineTest, AHugeFileWithoutALineEndIsReadInBoundedMemory)
{
    // 256 MiB of NUL bytes that take no room on the disk.
    const std::string path = PathOf("portdat.1");
    const std::uint64_t size = std::uint64_t{256} << 20;
    WriteBytes(path, "");
    std::filesystem::resize_file(path, size);
    const long before = PeakMemoryKiB();
    int added = 0;
    int rejected = 0;
    Lengths progress;
    EXPECT_TRUE(
        ReadUserFoodFile(path, *EditFormUnit::FoodList, added, rejected, &progress).empty());
    EXPECT_EQ(rejected, 1);
    EXPECT_EQ(progress.lengths, std::vector<std::size_t>{size});
    EXPECT_LT(PeakMemoryKiB() - before, 64 * 1024) << "KiB more at the peak";
}

}  // namespace
