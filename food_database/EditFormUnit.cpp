#include "food_database/EditFormUnit.h"

#include "food_database/ProgressFormUnit.h"
#include "food_database/Unit2.h"
#include "food_database/edithelpformUnit.h"
#include "food_database/food_editor.h"
#include "food_database/food_file_append.h"
#include "food_database/portdat_reader.h"
#include "platform/busy_cursor.h"
#include "platform/codepage.h"
#include "platform/error_handler.h"
#include "platform/key_hooks.h"
#include "ui_EditForm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

TEditForm* EditForm = nullptr;

namespace {

constexpr int kClosed = 255;

std::string TextOf(const QLineEdit* box)
{
    return QStringToAnsi(box->text());
}

}  // namespace

TEditForm::TEditForm(QWidget* parent)
    : TForm(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                        Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TEditForm>())
{
    setObjectName(QStringLiteral("EditForm"));
    ui_->setupUi(this);
    setFixedSize(536, 433);

    // The background, and the sample's, in the system's tooltip colour.
    QPalette colours = palette();
    const QColor tooltip = QGuiApplication::palette().color(QPalette::ToolTipBase);
    colours.setColor(QPalette::Window, tooltip);
    setPalette(colours);
    setAutoFillBackground(true);
    QPalette sample = ui_->Memo1->palette();
    sample.setColor(QPalette::Base, tooltip);
    ui_->Memo1->setPalette(sample);
    ui_->Memo1->viewport()->setCursor(Qt::ArrowCursor);

    OpenDialog.title = "Locat the PORTDAT file to import";
    OpenDialog.fileName = "PORTDAT";
    OpenDialog.filter = "PORTDAT.1|portdat.*";
    OpenDialog.pathMustExist = true;
    OpenDialog.fileMustExist = true;
    SaveDialog.title = "Location to Save PORTDAT";
    SaveDialog.fileName = "PORTDAT.1";
    SaveDialog.filter = "PORTDAT.1|portdat.*";
    SaveDialog.overwritePrompt = true;
    SaveDialog.pathMustExist = true;

    const std::pair<QPushButton*, void (TEditForm::*)()> buttons[] = {
        {ui_->EnterButton, &TEditForm::EnterButtonClick},
        {ui_->ClearButton, &TEditForm::ClearButtonClick},
        {ui_->OunceConvertButton, &TEditForm::OunceConvertButtonClick},
        {ui_->TotalCaloriesConvertButton, &TEditForm::TotalCaloriesConvertButtonClick},
        {ui_->ExitButton, &TEditForm::ExitButtonClick},
        {ui_->Button1, &TEditForm::Button1Click},
        {ui_->ImportButton, &TEditForm::ImportButtonClick},
        {ui_->ExportButton, &TEditForm::ExportButtonClick},
    };
    for (const auto& [button, handler] : buttons)
        ConnectGuarded(button, &QPushButton::clicked, handler);

    const std::pair<QLineEdit*, void (TEditForm::*)(char&)> boxes[] = {
        {ui_->TitleEdit, &TEditForm::TitleEditKeyPress},
        {ui_->AmountEdit, &TEditForm::AmountEditKeyPress},
        {ui_->MeasureEdit, &TEditForm::MeasureEditKeyPress},
        {ui_->GramEdit, &TEditForm::GramEditKeyPress},
        {ui_->CaloriesEdit, &TEditForm::CaloriesEditKeyPress},
        {ui_->OunceEdit, &TEditForm::OunceEditKeyPress},
        {ui_->TotalCaloriesEdit, &TEditForm::TotalCaloriesEditKeyPress},
    };
    for (const auto& [box, handler] : boxes)
        SetOnKeyPress(box, [this, handler = handler](char& key) { (this->*handler)(key); });
}

TEditForm::~TEditForm()
{
    if (EditForm == this)
        EditForm = nullptr;
}

void TEditForm::ShowForNewEntries(const std::string& programFolder)
{
    EditFormUnit::EntryNumber = 1;
    EditFormUnit::ProgramFolder = programFolder;
    ShowModal();
}

void TEditForm::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    if (event->spontaneous())
        return;
    // Centred on the main window, which is the active one when it opens the
    // editor (on the screen when there is none).
    const QWidget* opener = QApplication::activeWindow();
    centredOn_ = opener != this ? opener : nullptr;
    CentreWindowOver(this, centredOn_);
}

// --- saving an entry

void TEditForm::DoEditCode()
{
    using namespace EditFormUnit;
    EntryFields fields;
    fields.name = TextOf(ui_->TitleEdit);
    fields.amount = TextOf(ui_->AmountEdit);
    fields.measure = TextOf(ui_->MeasureEdit);
    fields.grams = TextOf(ui_->GramEdit);
    fields.calories = TextOf(ui_->CaloriesEdit);
    if (const auto missing = MissingRequiredFields(fields)) {
        Dialogs::Current().ShowMessage(*missing);
        return;
    }
    // An entry the next start would not load is not written: it would be in
    // the searches of this run only.
    const std::string line = EntryLine(fields);
    if (const auto refusal = EntryRefusal(fields, line, BuiltInFoodList())) {
        Dialogs::Current().ShowMessage(*refusal);
        return;
    }

    {
        BusyCursor busy;
        // The file first: the list takes the line only once it is safely on
        // disk. A failure leaves both as they were, and the boxes and labels
        // too, so the entry can be saved again.
        AppendToFoodFile(PortDatFileName(), {line});
        FoodList->Add(line);

        ui_->MessageLabel->setText(AnsiToQString("Saved " + fields.name));
        ++EntryNumber;
        ui_->EntryNumberLabel->setText(
            AnsiToQString("Entry Number " + std::to_string(EntryNumber)));
        DoClearcode();
        ui_->TitleEdit->setFocus();
    }
}

void TEditForm::DoClearcode()
{
    for (QLineEdit* box : {ui_->TitleEdit, ui_->AmountEdit, ui_->MeasureEdit, ui_->GramEdit,
                           ui_->CaloriesEdit, ui_->TotalCaloriesEdit, ui_->OunceEdit})
        box->clear();
}

void TEditForm::EnterButtonClick()
{
    DoEditCode();
}

void TEditForm::ClearButtonClick()
{
    DoClearcode();
}

// --- key filters: Enter saves from every box

namespace {

void FilterKey(TEditForm& form, EditorBox box, const QLineEdit* edit, char& key)
{
    key = FilterEditorKey(box, key, TextOf(edit));
    if (key == '\r') {
        key = '\0';
        form.DoEditCode();
    }
}

}  // namespace

void TEditForm::TitleEditKeyPress(char& key)
{
    FilterKey(*this, EditorBox::Name, ui_->TitleEdit, key);
}

void TEditForm::AmountEditKeyPress(char& key)
{
    FilterKey(*this, EditorBox::Amount, ui_->AmountEdit, key);
}

void TEditForm::MeasureEditKeyPress(char& key)
{
    FilterKey(*this, EditorBox::Measure, ui_->MeasureEdit, key);
}

void TEditForm::GramEditKeyPress(char& key)
{
    FilterKey(*this, EditorBox::Grams, ui_->GramEdit, key);
}

void TEditForm::CaloriesEditKeyPress(char& key)
{
    FilterKey(*this, EditorBox::Calories, ui_->CaloriesEdit, key);
}

void TEditForm::OunceEditKeyPress(char& key)
{
    FilterKey(*this, EditorBox::Ounces, ui_->OunceEdit, key);
}

void TEditForm::TotalCaloriesEditKeyPress(char& key)
{
    FilterKey(*this, EditorBox::TotalCalories, ui_->TotalCaloriesEdit, key);
}

// --- the converters

void TEditForm::OunceConvertButtonClick()
{
    const std::string ounces = TextOf(ui_->OunceEdit);
    if (ounces.empty())
        return;
    ui_->GramEdit->setText(AnsiToQString(OuncesToGrams(ounces)));
}

void TEditForm::TotalCaloriesConvertButtonClick()
{
    const std::string total = TextOf(ui_->TotalCaloriesEdit);
    if (total.empty())
        return;
    const std::string grams = TextOf(ui_->GramEdit);
    if (grams.empty()) {
        Dialogs::Current().ShowMessage("You must enter a GRAM WEIGHT (or convert an OUNCE WEIGHT) "
                                       "before you can complete this step.");
        return;
    }
    ui_->CaloriesEdit->setText(AnsiToQString(TotalCaloriesPer100Grams(total, grams)));
}

// --- closing and help

void TEditForm::ExitButtonClick()
{
    SetModalResult(kClosed);
}

void TEditForm::FormClose(TCloseAction& action)
{
    action = TCloseAction::caHide;
    SetModalResult(kClosed);
}

void TEditForm::Button1Click()
{
    // A fresh help window for every press, gone once it is closed.
    auto help = std::make_unique<TEditHelpForm>(this);
    EditHelpForm = help.get();
    help->ShowModal();
    EditHelpForm = nullptr;
}

// The import and the export are in EditFormUnit_import_export.cpp.

void TEditForm::LoadPortDat()
{
    using namespace EditFormUnit;
    // A list made before (by an earlier start) is released here.
    FoodList = std::make_unique<TStringList>();
    FoodList->SetSorted(true);
    // The table is stored in the list's own order, so its rows go in as one
    // run behind the last line, with nothing to search or move.
    const int rows = Unit2::BuiltInFoodTableCount();
    std::vector<std::string> table;
    table.reserve(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        table.push_back(Unit2::BuiltInFoodTableRow(row));
        Unit2::EmptyBuiltInFoodTableRow(row);
    }
    FoodList->AddAll(std::move(table));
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
