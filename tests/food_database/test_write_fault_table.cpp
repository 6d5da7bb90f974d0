// Every road by which the program writes a file, under every fault the file
// layer can give: the open, each byte of the writing, the sync, the close and
// the rename failing with no space, an I/O error or access denied. Afterwards
// every file is byte for byte what it was (or, where the rename already went
// through, the complete new text), no temporary file is left beside it, and
// the food list is as it was.
#include "food_database/food_file_append.h"
#include "food_database/food_list.h"
#include "food_database/import_export.h"
#include "food_list_fixture.h"
#include "platform/errors.h"
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

namespace {

using Lines = std::vector<std::string>;

const std::string kOldPortDat = "Zucchini, raw*1*cup*124*17\r\nApple pie*1*piece*125*237\x1a\r\n";
const std::string kImportFile = "Pear*1*cup*140*57\r\nPlum*1*fruit*66*46\r\n";
const std::string kOldTarget = "Total Calories : 12\r\n\r\n12, Old, 1 cup, 10 Grams\r\n";

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One road of writing: what it writes to, what it leaves on success.
struct WritePath {
    const char* name;
    bool rewrite;  // a whole-file rewrite (temporary file and rename)
    // Runs the write; the files are in place.
    std::function<void(const std::string& portDat, const std::string& target)> run;
    // The file the faults are aimed at.
    bool aimsAtTarget;
};

// One fault: how to set it up for a path and the size of the new text, and
// whether the file may hold the complete new text afterwards.
struct Fault {
    std::string name;
    std::function<void(const std::string& path)> inject;
    bool onlyForRewrite = false;
    bool newTextMayStand = false;
};

class WriteFaultTable : public FoodListFixture {
protected:
    void SetUp() override
    {
        FoodListFixture::SetUp();
        UseFoodList({"Abiyuch, raw*0.5*cup*114*69", "Zucchini, raw*1*cup*124*17"});
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path().toStdString()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

std::vector<Fault> FaultsFor(std::size_t newTextSize)
{
    std::vector<Fault> faults;
    for (const int error : {ENOSPC, EIO, EACCES}) {
        const std::string code = std::to_string(error);
        faults.push_back(
            {"open " + code, [error](const std::string& p) { file_faults::FailOpen(p, error); }});
        // A full disk at every byte of the new text; the other errors at the
        // first, a middle and the last byte.
        std::set<std::size_t> bytes = {0, newTextSize / 2, newTextSize - 1};
        if (error == ENOSPC)
            for (std::size_t k = 0; k < newTextSize; ++k)
                bytes.insert(k);
        for (const std::size_t k : bytes)
            faults.push_back(
                {"write at byte " + std::to_string(k) + " " + code,
                 [k, error](const std::string& p) { file_faults::FailWriteAfter(p, k, error); }});
        faults.push_back(
            {"sync " + code, [error](const std::string& p) { file_faults::FailSync(p, error); }});
        faults.push_back(
            {"close " + code, [error](const std::string& p) { file_faults::FailClose(p, error); }});
        faults.push_back({"rename " + code,
                          [error](const std::string& p) { file_faults::FailRename(p, error); },
                          true});
        faults.push_back({"sync of the folder " + code,
                          [error](const std::string& p) { file_faults::FailSync(p, error, 1); },
                          true, true});
    }
    return faults;
}

TEST_F(WriteFaultTable, EveryWritePathKeepsItsFilesUnderEveryFault)
{
    const std::string portDat = PathOf("portdat.1");
    const std::string target = PathOf("diet.txt");
    const Lines newEntries = {"Quince*1*fruit*92*57"};

    const std::vector<WritePath> paths = {
        {"append of an editor entry to portdat.1", false,
         [&](const std::string& p, const std::string&) { AppendToFoodFile(p, newEntries); }, false},
        {"import into portdat.1", false,
         [&](const std::string& p, const std::string&) {
             int added = 0;
             int rejected = 0;
             ImportUserFoodFile(PathOf("friend.txt"), p, *EditFormUnit::FoodList, added, rejected);
         },
         false},
        {"export to another file", true,
         [](const std::string& p, const std::string& t) { ExportUserFoodFile(p, t); }, true},
        {"export over portdat.1 itself", true,
         [](const std::string& p, const std::string&) { ExportUserFoodFile(p, p); }, false},
        {"save of the calorie list", true,
         [](const std::string&, const std::string& t) {
             WriteLinesReplacing(t, {"Total Calories : 154", "", "154, Pear, 1 cup, 140 Grams"});
         },
         true},
    };

    for (const WritePath& path : paths) {
        // The new text the road writes when nothing fails.
        WriteBytes(portDat, kOldPortDat);
        WriteBytes(target, kOldTarget);
        WriteBytes(PathOf("friend.txt"), kImportFile);
        const std::vector<std::string> foodBefore = FoodLines();
        path.run(portDat, target);
        const std::string aimed = path.aimsAtTarget ? target : portDat;
        const std::string newText = ReadBytes(aimed);
        const std::string oldText = path.aimsAtTarget ? kOldTarget : kOldPortDat;
        ASSERT_NE(newText, oldText) << path.name;
        UseFoodList({"Abiyuch, raw*0.5*cup*114*69", "Zucchini, raw*1*cup*124*17"});

        int failures = 0;
        for (const Fault& fault : FaultsFor(newText.size())) {
            if (fault.onlyForRewrite && !path.rewrite)
                continue;
            SCOPED_TRACE(std::string(path.name) + ", " + fault.name);
            WriteBytes(portDat, kOldPortDat);
            WriteBytes(target, kOldTarget);
            const std::vector<std::string> entries = Entries();
            fault.inject(aimed);
            bool failed = false;
            try {
                path.run(portDat, target);
            } catch (const EInOutError&) {
                failed = true;
            }
            file_faults::Clear();
            const std::string after = ReadBytes(aimed);
            if (failed) {
                ++failures;
                if (fault.newTextMayStand)
                    EXPECT_TRUE(after == oldText || after == newText);
                else
                    EXPECT_EQ(after, oldText);
                EXPECT_EQ(FoodLines(), foodBefore) << "the food list changed";
            } else {
                // A fault the road never met (or, in place, got round).
                EXPECT_EQ(after, newText);
            }
            // The other file is never touched.
            if (path.aimsAtTarget)
                EXPECT_EQ(ReadBytes(portDat), kOldPortDat);
            else
                EXPECT_EQ(ReadBytes(target), kOldTarget);
            EXPECT_EQ(Entries(), entries) << "a temporary file was left";
            UseFoodList({"Abiyuch, raw*0.5*cup*114*69", "Zucchini, raw*1*cup*124*17"});
        }
        EXPECT_GT(failures, 0) << path.name;
    }
}

}  // namespace
