// The start-up build of FoodList: the built-in table copied in its order and
// emptied, then portdat.1 from the program folder when it is a file there.
#include "food_database/EditFormUnit.h"
#include "food_database/Unit2.h"
#include "food_list_fixture.h"
#include "platform/errors.h"
#include "progress_window_watcher.h"
#include "support/file_faults.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

using EditFormUnit::AddedCount;
using EditFormUnit::FoodList;
using EditFormUnit::RejectedCount;

class LoadPortDatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        Unit2::RefillBuiltInFoodTable();
        for (int i = 0; i < Unit2::BuiltInFoodTableCount(); ++i)
            builtIn.push_back(Unit2::BuiltInFoodTableRow(i));
        FoodList.reset();
        AddedCount = 0;
        RejectedCount = 0;
        EditFormUnit::ProgramFolder = folder.path().toStdString();
    }
    void TearDown() override
    {
        file_faults::Clear();
        FoodList.reset();
        AddedCount = 0;
        RejectedCount = 0;
        EditFormUnit::ProgramFolder.clear();
        Unit2::RefillBuiltInFoodTable();
    }
    std::string PortDat() const { return EditFormUnit::ProgramFolder + "/portdat.1"; }
    bool TableEmptied() const
    {
        for (int i = 0; i < Unit2::BuiltInFoodTableCount(); ++i)
            if (!Unit2::BuiltInFoodTableRow(i).empty())
                return false;
        return true;
    }

    QTemporaryDir folder;
    std::vector<std::string> builtIn;
};

TEST_F(LoadPortDatTest, WithoutPortDatTheListIsTheTableInItsOrder)
{
    ProgressWindowWatcher watcher;
    TEditForm::LoadPortDat();
    ASSERT_NE(FoodList, nullptr);
    EXPECT_TRUE(FoodList->Sorted());
    ASSERT_EQ(FoodList->Count(), 5999);
    EXPECT_EQ(FoodList->Strings(0), "Abiyuch, raw*0.5*cup*114*69");
    EXPECT_EQ(FoodList->Lines(), builtIn);
    EXPECT_TRUE(TableEmptied());
    EXPECT_EQ(watcher.shown, 0);
    EXPECT_FALSE(BusyCursorShown());
    EXPECT_EQ(AddedCount, 0);
    EXPECT_EQ(RejectedCount, 0);
}

// A second load (a second start in one process) makes a new list in place of
// the first, which is released with it (a leak shows under the leak checker).
TEST_F(LoadPortDatTest, ASecondLoadReplacesTheFirstList)
{
    TEditForm::LoadPortDat();
    ASSERT_NE(FoodList, nullptr);
    FoodList->Add("Zz test entry*1*cup*100*1");
    Unit2::RefillBuiltInFoodTable();
    TEditForm::LoadPortDat();
    ASSERT_NE(FoodList, nullptr);
    EXPECT_EQ(FoodList->Lines(), builtIn);
}

TEST_F(LoadPortDatTest, AFolderNamedPortDatIsNoFile)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir("portdat.1"));
    ProgressWindowWatcher watcher;
    TEditForm::LoadPortDat();
    EXPECT_EQ(FoodList->Lines(), builtIn);
    EXPECT_EQ(watcher.shown, 0);
    EXPECT_EQ(AddedCount, 0);  // not even the mark of an empty file
}

TEST_F(LoadPortDatTest, ReadsPortDatAgainstTheBuiltInEntries)
{
    WriteBytes(PortDat(),
               "Bread, rye*1*oz*28.35*259\r\n"            // a built-in row copied: a duplicate
               "Crispbread, rye*1*cracker*10*366\r\n"     // ends a built-in NAME
               "abiyuch, RAW*1*cup*228*69\r\n"            // a built-in NAME in another case
               "Crackers, crispbread*1*cracker*10*366\n"  // only begins one: accepted
               "Grandma's stew*1.5*bowl*350.5*120\n"      // fractions where allowed
               "Grandma's stew*1*cup*240*120\n"           // the same NAME again: accepted too
               "Pie*1*slice*100*2.5\n");                  // a fraction in CALORIES
    ProgressWindowWatcher watcher;
    TEditForm::LoadPortDat();
    EXPECT_EQ(AddedCount, 3);
    EXPECT_EQ(RejectedCount, 4);
    EXPECT_EQ(watcher.shown, 1);
    EXPECT_FALSE(ProgressWindowWatcher::AnyProgressWindowLeft());
    EXPECT_FALSE(BusyCursorShown());
    std::vector<std::string> expected = builtIn;
    expected.push_back("Crackers, crispbread*1*cracker*10*366");
    expected.push_back("Grandma's stew*1.5*bowl*350.5*120");
    expected.push_back("Grandma's stew*1*cup*240*120");
    EXPECT_EQ(FoodList->Lines(), SortedList(expected).Lines());
}

TEST_F(LoadPortDatTest, APortDatThatCannotBeReadLeavesTheBuiltInEntries)
{
    WriteBytes(PortDat(), "Grandma's stew*1*cup*240*120\r\n");
    file_faults::FailOpen(PortDat(), EACCES);
    ProgressWindowWatcher watcher;
    EXPECT_THROW(TEditForm::LoadPortDat(), EInOutError);
    EXPECT_EQ(watcher.shown, 1);
    EXPECT_FALSE(ProgressWindowWatcher::AnyProgressWindowLeft());
    EXPECT_FALSE(BusyCursorShown());
    ASSERT_NE(FoodList, nullptr);
    EXPECT_EQ(FoodList->Lines(), builtIn);
    EXPECT_EQ(AddedCount, 0);
    EXPECT_EQ(RejectedCount, 0);
}

}  // namespace
