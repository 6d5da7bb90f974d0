/*
 * Shows one listed portion in a modal dialog and gives back a copy rescaled to the weight left in
 * the gram box. The listed values wait in five namespace variables, from which every preview is
 * worked out afresh. One check box stays on at a time: checking one unchecks the rest, and
 * unchecking the last falls back to "x 1". This runs through nested toggled signals, so the new
 * box must be on before the others go off. A box only fills in the weight; the text decides the
 * result.
 */
#include "main_window/PortionFormUnit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

#include "main_window/unit1.h"
#include "platform/codepage.h"
#include "platform/error_handler.h"
#include "platform/key_hooks.h"
#include "ui_PortionForm.h"

namespace PortionFormUnit {
// These still hold the listed portion after the dialog ends, accepted or not; the new weight goes
// only into the copy that ShowPortion returns.
std::string PortionName;
double PortionAmount = 0;
std::string PortionMeasure;
double PortionGrams = 0;
int PortionCalories = 0;

portion_arithmetic::Portion SharedPortion()
{
    portion_arithmetic::Portion portion;
    portion.name = PortionName;
    portion.amount = PortionAmount;
    portion.measure = PortionMeasure;
    portion.grams = PortionGrams;
    portion.calories = PortionCalories;
    return portion;
}

// A field added to the portion needs a line here and in SharedPortion, or the previews and Rescale
// get its default value.
void SetSharedPortion(const portion_arithmetic::Portion& portion)
{
    PortionName = portion.name;
    PortionAmount = portion.amount;
    PortionMeasure = portion.measure;
    PortionGrams = portion.grams;
    PortionCalories = portion.calories;
}
}  // namespace PortionFormUnit

TPortionForm* PortionForm = nullptr;

namespace {
constexpr int kAccepted = 255;
// ShowPortion tests for this value alone, so any other result counts as an acceptance.
constexpr int kCancelled = -1;
}  // namespace

TPortionForm::TPortionForm(QWidget* parent)
    : TForm(parent,
            Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TPortionForm>())
{
    setObjectName("PortionForm");
    ui_->setupUi(this);
    setFixedSize(485, 401);

    SetDefaultButton(ui_->AcceptButton);
    SetCancelButton(ui_->BitBtn2);

    ConnectGuarded(ui_->AcceptButton, &QPushButton::clicked, &TPortionForm::AcceptButtonClick);
    ConnectGuarded(ui_->BitBtn2, &QPushButton::clicked, &TPortionForm::BitBtn2Click);

    // Every box's notification arrives synchronously whenever its state
    // changes, from a click or from code alike; the box handlers rely on it.
    const std::pair<QCheckBox*, void (TPortionForm::*)()> boxes[] = {
        {ui_->CheckBox10, &TPortionForm::CheckBox10Click},
        {ui_->CheckBox20, &TPortionForm::CheckBox20Click},
        {ui_->CheckBox30, &TPortionForm::CheckBox30Click},
        {ui_->CheckBox40, &TPortionForm::CheckBox40Click},
        {ui_->CheckBox50, &TPortionForm::CheckBox50Click},
        {ui_->CheckBox60, &TPortionForm::CheckBox60Click},
        {ui_->CheckBox70, &TPortionForm::CheckBox70Click},
        {ui_->CheckBox80, &TPortionForm::CheckBox80Click},
        {ui_->CheckBox90, &TPortionForm::CheckBox90Click},
        {ui_->CheckBoxx1, &TPortionForm::CheckBoxx1Click},
        {ui_->CheckBoxx2, &TPortionForm::CheckBoxx2Click},
        {ui_->CheckBoxx3, &TPortionForm::CheckBoxx3Click},
        {ui_->CheckBoxx4, &TPortionForm::CheckBoxx4Click},
        {ui_->CheckBoxx5, &TPortionForm::CheckBoxx5Click},
    };
    // Unlike clicked, toggled also fires for setChecked from code, and it stays silent when the
    // state does not change. Unchecking a box that is already off therefore runs no handler, and
    // the nested calls come to an end.
    for (const auto& [box, handler] : boxes)
        ConnectGuarded(box, &QCheckBox::toggled, handler);

    SetOnKeyPress(ui_->GramEdit, [this](char& key) { GramEditKeyPress(key); });
    SetOnKeyUp(ui_->GramEdit, [this](const KeyRelease& release) { GramEditKeyUp(release); });
}

TPortionForm::~TPortionForm() = default;

std::optional<portion_arithmetic::Portion>
TPortionForm::ShowPortion(const portion_arithmetic::Portion& listed)
{
    namespace pa = portion_arithmetic;
    // Has to come before Checkone: the "x 1" handler it can set off builds its preview from these
    // variables.
    PortionFormUnit::SetSharedPortion(listed);
    const std::vector<std::string> lines = pa::PortionLines(listed);
    ui_->CalorieLabel->setText(QString::number(listed.calories));
    ui_->Memo->clear();
    for (size_t i = 0; i < 3; ++i)
        ui_->Memo->appendPlainText(AnsiToQString(lines[i]));
    // Weight, amount and calories are set directly because Checkone brings no preview when "x 1"
    // is already checked, as after an earlier showing that ended on it.
    ui_->GramEdit->setText(AnsiToQString(pa::GramsText(listed.grams)));
    ui_->GramEdit->setEnabled(true);
    ui_->Memo->appendPlainText(AnsiToQString(lines[3]));
    ui_->AmountLabel->setText(AnsiToQString(pa::AmountText(listed)));
    Checkone();

    if (ShowModal() == kCancelled)
        return std::nullopt;
    // The dialog never writes the shared portion: it is still the listed one.
    pa::Portion accepted = PortionFormUnit::SharedPortion();
    // The text counts, not the checked box: with "x 2" on and 150 typed over its weight, the
    // portion is rescaled to 150.
    pa::Rescale(accepted, QStringToAnsi(ui_->GramEdit->text()));
    return accepted;
}

void TPortionForm::AcceptButtonClick()
{
    SetModalResult(kAccepted);
}

void TPortionForm::BitBtn2Click()
{
    SetModalResult(kCancelled);
}

void TPortionForm::FormClose(TCloseAction& action)
{
    // The window system can close the dialog although it has no close box;
    // that is a cancel, never an acceptance.
    if (ModalResult() == 0 || ModalResult() == mrCancel)
        SetModalResult(kCancelled);
    TForm::FormClose(action);
}

void TPortionForm::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimising;
    // centring then would move a dialog the user has placed elsewhere.
    if (event->spontaneous())
        return;
    // Centred on the main window (on the screen when there is none).
    const QWidget* over = Form1;
    if ((over == nullptr || !over->isVisible()) && parentWidget() != nullptr)
        over = parentWidget()->window();
    CentreWindowOver(this, over);
}

void TPortionForm::ShowPreview(const portion_arithmetic::Preview& preview)
{
    ui_->GramEdit->setText(AnsiToQString(preview.grams));
    ui_->AmountLabel->setText(AnsiToQString(preview.amount));
    ui_->CalorieLabel->setText(AnsiToQString(preview.calories));
    // An emptied gram box has disabled "Accept". Text set from code brings no key release, so
    // GramEditKeyUp would not enable it again.
    ui_->AcceptButton->setEnabled(true);
}

// The dialog only reads the shared portion; it never writes it.
void TPortionForm::CalcGram(double factor)
{
    // Starts from the listed portion each time: "50 percent" followed by "x 2" gives twice the
    // listed weight, not the listed weight itself.
    ShowPreview(portion_arithmetic::ScaledPreview(PortionFormUnit::SharedPortion(), factor));
}

// Runs on both changes of a box. The factor matters only when it is checked; an unchecking just
// lets CheckCheck1 see whether another box is still on.
void TPortionForm::BoxRule(QCheckBox* box, double factor)
{
    if (box->isChecked()) {
        // The other boxes in a fixed order, "10 percent" standing in the
        // place of the box itself. Each unchecking runs that box's handler
        // before the next one.
        QCheckBox* const order[] = {
            ui_->CheckBox20, ui_->CheckBox30, ui_->CheckBox40, ui_->CheckBox50, ui_->CheckBox60,
            ui_->CheckBox70, ui_->CheckBox80, ui_->CheckBox90, ui_->CheckBoxx1, ui_->CheckBoxx2,
            ui_->CheckBoxx3, ui_->CheckBoxx4, ui_->CheckBoxx5,
        };
        // For CheckBox20, CheckBox10 goes off first, then CheckBox30 and onwards; for CheckBox10
        // no entry matches and all thirteen go off as listed. If CheckBox50 was on, its handler
        // takes the else branch, where CheckCheck1 finds the new box checked and returns.
        for (QCheckBox* other : order)
            (other == box ? ui_->CheckBox10 : other)->setChecked(false);
        CalcGram(factor);
    } else {
        CheckCheck1();
    }
}

void TPortionForm::CheckBox10Click()
{
    BoxRule(ui_->CheckBox10, 0.1);
}
void TPortionForm::CheckBox20Click()
{
    BoxRule(ui_->CheckBox20, 0.2);
}
void TPortionForm::CheckBox30Click()
{
    BoxRule(ui_->CheckBox30, 0.3);
}
void TPortionForm::CheckBox40Click()
{
    BoxRule(ui_->CheckBox40, 0.4);
}
void TPortionForm::CheckBox50Click()
{
    BoxRule(ui_->CheckBox50, 0.5);
}
void TPortionForm::CheckBox60Click()
{
    BoxRule(ui_->CheckBox60, 0.6);
}
void TPortionForm::CheckBox70Click()
{
    BoxRule(ui_->CheckBox70, 0.7);
}
void TPortionForm::CheckBox80Click()
{
    BoxRule(ui_->CheckBox80, 0.8);
}
void TPortionForm::CheckBox90Click()
{
    BoxRule(ui_->CheckBox90, 0.9);
}
void TPortionForm::CheckBoxx2Click()
{
    BoxRule(ui_->CheckBoxx2, 2);
}
void TPortionForm::CheckBoxx3Click()
{
    BoxRule(ui_->CheckBoxx3, 3);
}
void TPortionForm::CheckBoxx4Click()
{
    BoxRule(ui_->CheckBoxx4, 4);
}
void TPortionForm::CheckBoxx5Click()
{
    BoxRule(ui_->CheckBoxx5, 5);
}

void TPortionForm::CheckBoxx1Click()
{
    if (ui_->CheckBoxx1->isChecked()) {
        CheckOneUncheckAll();
        // Read from the listed portion, so a weight typed or scaled before is replaced.
        ShowPreview(portion_arithmetic::UnscaledPreview(PortionFormUnit::SharedPortion()));
    } else {
        CheckCheck1();
    }
}

void TPortionForm::CheckCheck1()
{
    const QCheckBox* const order[] = {
        ui_->CheckBox10, ui_->CheckBox20, ui_->CheckBox30, ui_->CheckBox40, ui_->CheckBox50,
        ui_->CheckBox60, ui_->CheckBox70, ui_->CheckBox80, ui_->CheckBox90, ui_->CheckBoxx1,
        ui_->CheckBoxx2, ui_->CheckBoxx3, ui_->CheckBoxx4, ui_->CheckBoxx5,
    };
    for (const QCheckBox* box : order)
        if (box->isChecked())
            return;
    // Sets off CheckBoxx1Click inside the current handler. A click on "x 1" while it is the only
    // box on thus turns it straight back on and shows the unscaled preview.
    ui_->CheckBoxx1->setChecked(true);
}

// Both callers check "x 1" first. Otherwise switching off the last checked box would make
// CheckCheck1 check it and run its handler in the middle of this loop.
void TPortionForm::CheckOneUncheckAll()
{
    QCheckBox* const order[] = {
        ui_->CheckBox20, ui_->CheckBox30, ui_->CheckBox40, ui_->CheckBox50, ui_->CheckBox60,
        ui_->CheckBox70, ui_->CheckBox80, ui_->CheckBox90, ui_->CheckBox10, ui_->CheckBoxx2,
        ui_->CheckBoxx3, ui_->CheckBoxx4, ui_->CheckBoxx5,
    };
    for (QCheckBox* box : order)
        box->setChecked(false);
}

void TPortionForm::Checkone()
{
    // If "x 1" was off, this line alone runs CheckBoxx1Click, which unchecks the rest and enables
    // "Accept". If it was already on, no signal comes and the two lines below do that work.
    ui_->CheckBoxx1->setChecked(true);
    ui_->AcceptButton->setEnabled(true);
    CheckOneUncheckAll();
}

void TPortionForm::GramEditKeyPress(char& key)
{
    const bool digit = key >= '0' && key <= '9';
    if (!digit && key != '.' && key != '\r' && key != '\b') {
        key = '\0';
        return;
    }
    const QString text = ui_->GramEdit->text();
    // One point only, also when the one there is selected and would be
    // replaced.
    if (key == '.' && text.contains('.')) {
        key = '\0';
        return;
    }
    // The test is on the text, not its value: an empty box, "." and "0" cancel, while "0.5"
    // accepts.
    if (key == '\r') {
        // Enter reaches the box only while "Accept" is disabled, or with
        // Shift, Ctrl or Alt held.
        if (text.isEmpty() || text == "." || text == "0")
            SetModalResult(kCancelled);
        else
            SetModalResult(kAccepted);
    }
}

void TPortionForm::GramEditKeyUp(const KeyRelease&)
{
    QLineEdit* const box = ui_->GramEdit;
    if (box->text().isEmpty()) {
        ui_->AcceptButton->setEnabled(false);
        return;
    }
    ui_->AcceptButton->setEnabled(true);
    // ".5" becomes "0.5" with the cursor at position 3, so typing goes on behind the last digit.
    if (box->text().startsWith('.')) {
        box->setText("0" + box->text());
        box->setCursorPosition(static_cast<int>(box->text().size()));
    }
}
