#pragma once
// The folder a test starts the program in: an empty temporary folder made the
// current one (so no portdat.1 is read unless the test writes one), with the
// built-in table refilled, as every start takes its rows out of it. When it
// goes, it releases FoodList and returns to the folder that was current before.
//
// Declare it as the fixture's first member, so that it is made before and
// removed after everything else of the fixture (windows included):
//
//     class SomeWindowTest : public ::testing::Test {
//     protected:
//         void SetUp() override { ASSERT_TRUE(folder.IsValid()); ... }
//         EmptyProgramFolder folder;
//         std::unique_ptr<TForm1> form;
//     };
#include "food_database/EditFormUnit.h"
#include "food_database/Unit2.h"

#include <QTemporaryDir>

#include <filesystem>

class EmptyProgramFolder {
public:
    EmptyProgramFolder() : oldFolder_(std::filesystem::current_path())
    {
        if (folder_.isValid())
            std::filesystem::current_path(Path());
        Unit2::RefillBuiltInFoodTable();
    }
    ~EmptyProgramFolder()
    {
        EditFormUnit::FoodList.reset();
        std::filesystem::current_path(oldFolder_);
    }
    EmptyProgramFolder(const EmptyProgramFolder&) = delete;
    EmptyProgramFolder& operator=(const EmptyProgramFolder&) = delete;

    // False when no temporary folder could be made; the test should stop then.
    bool IsValid() const { return folder_.isValid(); }
    std::filesystem::path Path() const { return folder_.path().toStdString(); }
    std::filesystem::path PortDat() const { return Path() / "portdat.1"; }

private:
    std::filesystem::path oldFolder_;
    QTemporaryDir folder_;
};
