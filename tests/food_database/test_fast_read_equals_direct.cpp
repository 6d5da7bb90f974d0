// The reading of user food files with prepared NAMEs must give exactly what
// the plain way gives (every line scanning the food list, one sorted insertion
// per accepted line): the same outcome for every line, the same counters and
// the same FoodList, on generated files of new NAMEs, equal and end-piece
// NAMEs, beginnings and lines equal but for case.
#include "food_database/EditFormUnit.h"
#include "food_database/Unit2.h"
#include "food_database/portdat_reader.h"
#include "food_list_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

const char* const kWords[] = {
    "Apple", "raw",     "cooked", "Bread",    "rye",       "crispbread", "Crackers", "whole",
    "milk",  "low fat", "Cheese", "cheddar",  "boiled",    "with salt",  "Beef",     "ground",
    "Pork",  "Ye",      "e",      "Rye",      "dried",     "frozen",     "Caf\xE9",  "CAF\xC9",
    "co-op", "fish",    "oil",    "Fish oil", "cod liver", "juice"};

class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::string Name()
    {
        std::string name = kWords[Below(std::size(kWords))];
        for (int i = Below(4); i > 0; --i) {
            name += Below(2) ? ", " : " ";
            name += kWords[Below(std::size(kWords))];
        }
        return name;
    }

    std::string Recase(std::string text)
    {
        for (char& c : text) {
            if (Below(3) == 0) {
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
                else if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
            }
        }
        return text;
    }

    std::string Entry(const std::string& name)
    {
        static const char* const amounts[] = {"1", "0.5", ".25", "2.", "1.5", "12"};
        static const char* const measures[] = {"cup", "oz", "tbsp", "fl oz", "-"};
        return name + "*" + amounts[Below(6)] + "*" + measures[Below(5)] + "*" +
               std::to_string(1 + Below(500)) + (Below(4) ? "" : ".5") + "*" +
               std::to_string(Below(900));
    }

    static std::string NameOf(const std::string& line) { return line.substr(0, line.find('*')); }

    // One line of a user food file, of a kind picked at random, relative to
    // the held lines and to the lines already in the file.
    std::string FileLine(const std::vector<std::string>& held, const std::vector<std::string>& file)
    {
        const std::string heldName = NameOf(held[Below(held.size())]);
        switch (Below(9)) {
        case 0:
            return Entry(Name());  // most likely new
        case 1:
            return Entry(Recase(heldName));  // equal NAME
        case 2:
            return Entry(Recase(heldName.substr(Below(heldName.size()))));  // end piece
        case 3:
            return Entry(heldName.substr(0, 1 + Below(heldName.size())));  // beginning
        case 4:
            return Entry(Name() + " " + heldName);  // continues a held NAME in front
        case 5:
            return file.empty() ? Entry(Name()) : Recase(file[Below(file.size())]);
        case 6:
            return file.empty() ? Entry(Name()) : Entry(NameOf(file[Below(file.size())]));
        case 7: {
            static const char* const bad[] = {
                "",           "*",           "x*1*cup*1",     "x*1*cup*1*",     "x*1*c*p*1*1",
                "*1*cup*1*1", "x*.*cup*1*1", "x*1*cup*1*1.5", "x*1..2*cup*1*1", "x*1**1*1"};
            return bad[Below(std::size(bad))];
        }
        default:
            return Recase(held[Below(held.size())]);  // a held line itself
        }
    }

    std::string LineEnd()
    {
        static const char* const ends[] = {"\r\n", "\n", "\r"};
        return ends[Below(3)];
    }

private:
    std::mt19937 random_;
};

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
        LoadUserFoodFile(path, fastList, fastAdded, fastRejected);
        LoadUserFoodFileDirect(path, directList, directAdded, directRejected);
        EXPECT_EQ(fastAdded, directAdded);
        EXPECT_EQ(fastRejected, directRejected);
        EXPECT_EQ(fastList.Lines(), directList.Lines());

        // The window's reader takes the same road.
        delete EditFormUnit::FoodList;
        EditFormUnit::FoodList = new TStringList(held);
        EditFormUnit::AddedCount = 5;
        EditFormUnit::RejectedCount = 6;
        TEditForm::LoadDatFile(path);
        int added = 5, rejected = 6;
        TStringList expected = held;
        LoadUserFoodFileDirect(path, expected, added, rejected);
        EXPECT_EQ(EditFormUnit::AddedCount, added);
        EXPECT_EQ(EditFormUnit::RejectedCount, rejected);
        EXPECT_EQ(FoodLines(), expected.Lines());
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
