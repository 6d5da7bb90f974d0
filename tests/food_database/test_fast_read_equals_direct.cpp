// The reading of user food files with prepared NAMEs must give exactly what
// the plain way gives (every line scanning the food list, one sorted insertion
// per accepted line): the same outcome for every line, the same counters and
// the same food list, on generated files of new NAMEs, equal and end-piece
// NAMEs, beginnings and lines equal but for case.
#include "food_database/Unit2.h"
#include "food_database/portdat_reader.h"
#include "food_list_fixture.h"
#include "generated_food_file.h"

#include <gtest/gtest.h>

namespace {

using generated_food_file::Generator;

class FastReadEqualsDirect : public FoodListFixture {};

TEST_F(FastReadEqualsDirect, OnGeneratedFiles)
{
    int outcomes[3] = {0, 0, 0};
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Generator generate(seed);
        std::vector<std::string> heldLines;
        for (int i = 0; i < 150 + 20 * static_cast<int>(seed); ++i)
            heldLines.push_back(generate.Entry(generate.Name()));
        heldLines.push_back("A held line without separators");
        const TStringList held = SortedList(heldLines);
        const HeldNames prepared(held);

        std::vector<std::string> fileLines;
        std::string bytes;
        for (int i = 0; i < 400; ++i) {
            fileLines.push_back(generate.FileLine(held.Lines(), fileLines));
            bytes += fileLines.back();
            if (i < 399 || seed % 2)
                bytes += generate.LineEnd();
        }
        for (const std::string& line : fileLines) {
            const PortDatLineCheck direct = CheckPortDatLine(line, held);
            ASSERT_EQ(CheckPortDatLine(line, prepared), direct) << "line \"" << line << "\"";
            ++outcomes[static_cast<int>(direct)];
        }

        const std::string path = Write("portdat.1", bytes);
        TStringList fastList = held;
        TStringList directList = held;
        int fastAdded = 5, fastRejected = 6, directAdded = 5, directRejected = 6;
        const auto fastAccepted = ReadUserFoodFile(path, held, fastAdded, fastRejected);
        const auto directAccepted = ReadUserFoodFileDirect(path, held, directAdded, directRejected);
        EXPECT_EQ(fastAccepted, directAccepted);
        // Read a small buffer at a time, its lines in runs on several threads.
        for (const UserFoodFileReading reading :
             {UserFoodFileReading{97, 8}, UserFoodFileReading{4096, 300}}) {
            int added = 5, rejected = 6;
            EXPECT_EQ(ReadUserFoodFile(path, held, added, rejected, nullptr, reading),
                      directAccepted)
                << reading.bufferSize;
            EXPECT_EQ(added, directAdded);
            EXPECT_EQ(rejected, directRejected);
        }
        LoadUserFoodFile(path, fastList, fastAdded, fastRejected);
        LoadUserFoodFileDirect(path, directList, directAdded, directRejected);
        EXPECT_EQ(fastAdded, directAdded);
        EXPECT_EQ(fastRejected, directRejected);
        EXPECT_EQ(fastList.Lines(), directList.Lines());
    }
    // The files held every outcome in numbers.
    EXPECT_GT(outcomes[static_cast<int>(PortDatLineCheck::Skipped)], 100);
    EXPECT_GT(outcomes[static_cast<int>(PortDatLineCheck::Rejected)], 1000);
    EXPECT_GT(outcomes[static_cast<int>(PortDatLineCheck::Accepted)], 1000);
}

TEST_F(FastReadEqualsDirect, AgainstTheBuiltInTable)
{
    Unit2::RefillBuiltInFoodTable();
    std::vector<std::string> rows;
    for (int i = 0; i < Unit2::BuiltInFoodTableCount(); ++i)
        rows.push_back(Unit2::BuiltInFoodTableRow(i));
    const TStringList held = SortedList(rows);
    Generator generate(2024);
    std::vector<std::string> fileLines;
    std::string bytes;
    for (int i = 0; i < 600; ++i) {
        fileLines.push_back(generate.FileLine(held.Lines(), fileLines));
        bytes += fileLines.back() + generate.LineEnd();
    }
    const std::string path = Write("portdat.1", bytes);
    TStringList fastList = held;
    TStringList directList = held;
    int fastAdded = 0, fastRejected = 0, directAdded = 0, directRejected = 0;
    LoadUserFoodFile(path, fastList, fastAdded, fastRejected);
    LoadUserFoodFileDirect(path, directList, directAdded, directRejected);
    EXPECT_EQ(fastAdded, directAdded);
    EXPECT_EQ(fastRejected, directRejected);
    EXPECT_GT(fastAdded, 100);
    EXPECT_GT(fastRejected, 100);
    EXPECT_EQ(fastList.Lines(), directList.Lines());
}

}  // namespace
