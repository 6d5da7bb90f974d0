#include "food_database/EditFormUnit.h"

#include "food_database/ProgressFormUnit.h"
#include "food_database/Unit2.h"
#include "food_database/portdat_reader.h"
#include "platform/busy_cursor.h"

#include <filesystem>
#include <memory>
#include <system_error>

TEditForm* EditForm = nullptr;

TEditForm::TEditForm(QWidget* parent) : TForm(parent)
{
    setWindowTitle(QStringLiteral("Add entries to the Calorie Database"));
}

void TEditForm::LoadPortDat()
{
    using namespace EditFormUnit;
    // A list made before (by an earlier start) is released here.
    FoodList = std::make_unique<TStringList>();
    FoodList->SetSorted(true);
    // The table is stored in the list's own order, so every row lands behind
    // the last line.
    const int rows = Unit2::BuiltInFoodTableCount();
    for (int row = 0; row < rows; ++row) {
        FoodList->Add(Unit2::BuiltInFoodTableRow(row));
        Unit2::EmptyBuiltInFoodTableRow(row);
    }
    // Without a folder there is no portdat.1 to read; start-up has already
    // shown why.
    if (ProgramFolder.empty())
        return;
    const std::string portDat = PortDatFileName();
    std::error_code error;
    if (std::filesystem::is_regular_file(portDat, error))
        LoadDatFile(portDat);
}

void TEditForm::LoadDatFile(const std::string& fileName)
{
    using namespace EditFormUnit;
    const auto size = LookUpFileSize(fileName);
    if (!size) {
        AddedCount = -255;
        return;
    }
    if (*size == 0) {
        AddedCount = -1;
        return;
    }
    // Declared in this order so that on every road out the progress window
    // goes first, then the cursor returns to normal.
    BusyCursor busy;
    auto progressForm = std::make_unique<TProgressForm>();
    progressForm->raise();
    ProgressBarFeed feed(progressForm->ProgressBar(), *size);
    LoadUserFoodFile(fileName, *FoodList, AddedCount, RejectedCount, &feed);
    feed.Finish();
}
