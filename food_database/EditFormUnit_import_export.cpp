// The food editor's "Import" and "Export": the file dialogs, the question,
// the progress window and the messages around the import and the export of
// user food files (import_export.h does the work).
#include "food_database/EditFormUnit.h"

#include "food_database/ProgressFormUnit.h"
#include "food_database/import_export.h"
#include "platform/busy_cursor.h"
#include "platform/dialogs.h"

#include <memory>
#include <optional>

namespace {

// The hourglass and the progress window, owned by the editor, while an import
// reads its file. The window goes before the hourglass.
class ImportProgressWindow : public ReadProgress {
public:
    ImportProgressWindow(QWidget* owner, std::uint64_t size)
        : form_(std::make_unique<TProgressForm>(owner)), feed_(form_->ProgressBar(), size)
    {
        form_->raise();
    }
    ~ImportProgressWindow() override { feed_.Finish(); }
    void LineRead(std::size_t length) override { feed_.LineRead(length); }

private:
    BusyCursor busy_;
    std::unique_ptr<TProgressForm> form_;
    ProgressBarFeed feed_;
};

}  // namespace

void TEditForm::ImportButtonClick()
{
    using namespace EditFormUnit;
    const std::optional<std::string> chosen = Dialogs::Current().OpenFile(OpenDialog);
    if (!chosen)
        return;
    OpenDialog.fileName = *chosen;  // offered again the next time
    AddedCount = 0;
    RejectedCount = 0;
    loadimportdatfile(*chosen);
    if (const std::optional<std::string> message = ImportMessage(AddedCount, RejectedCount))
        Dialogs::Current().ShowMessage(*message);
}

void TEditForm::loadimportdatfile(const std::string& fileName)
{
    using namespace EditFormUnit;
    const std::string portDat = PortDatFileName();
    ImportUserFoodFile(fileName, portDat, *FoodList, AddedCount, RejectedCount,
                       [this](std::uint64_t size) -> std::unique_ptr<ReadProgress> {
                           return std::make_unique<ImportProgressWindow>(this, size);
                       });
}

void TEditForm::ExportButtonClick()
{
    // Without a program folder there is no portdat.1 either.
    if (EditFormUnit::ProgramFolder.empty() || !PortDatToExport(EditFormUnit::PortDatFileName())) {
        Dialogs::Current().ShowMessage(kNoPortDatToExportMessage);
        return;
    }
    if (!Dialogs::Current().Confirm(kExportQuestion))
        return;
    const std::optional<std::string> chosen = Dialogs::Current().SaveFile(SaveDialog);
    if (!chosen)
        return;
    SaveDialog.fileName = *chosen;  // offered again the next time
    ExportUserFoodFile(EditFormUnit::PortDatFileName(), *chosen);
    Dialogs::Current().ShowMessage(ExportedMessage(*chosen));
}
