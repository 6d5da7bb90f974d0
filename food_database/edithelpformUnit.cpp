/*
 * Builds the editor's help window at a fixed size in the system's tooltip colour, ends its modal
 * run from the button, and places it afresh each time the program shows it.
 */
#include "food_database/edithelpformUnit.h"

#include "food_database/EditFormUnit.h"
#include "platform/error_handler.h"
#include "ui_EditHelpForm.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

TEditHelpForm* EditHelpForm = nullptr;

TEditHelpForm::TEditHelpForm(QWidget* owner)
    : TForm(owner,
            Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TEditHelpForm>())
{
    setObjectName(QStringLiteral("EditHelpForm"));
    ui_->setupUi(this);
    setFixedSize(536, 433);

    const QColor tooltip = QGuiApplication::palette().color(QPalette::ToolTipBase);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, tooltip);
    setPalette(colours);
    setAutoFillBackground(true);
    QPalette text = ui_->Memo1->palette();
    text.setColor(QPalette::Base, tooltip);
    ui_->Memo1->setPalette(text);
    ui_->Memo1->viewport()->setCursor(Qt::ArrowCursor);

    SetCancelButton(ui_->Button1);
    ConnectGuarded(ui_->Button1, &QPushButton::clicked, &TEditHelpForm::Button1Click);
}

TEditHelpForm::~TEditHelpForm()
{
    // The opener resets the pointer after ShowModal; this covers an exception that skips that
    // step, and leaves a pointer to another window alone.
    if (EditHelpForm == this)
        EditHelpForm = nullptr;
}

void TEditHelpForm::Button1Click()
{
    SetModalResult(255);
}

void TEditHelpForm::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    // A spontaneous show comes from the window system, as on a restore; centring again would undo
    // a move by the user.
    if (event->spontaneous())
        return;
    // Centred on the main window, as the editor opened, wherever the user has
    // moved the editor since.
    const QWidget* over = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    // CentredOn gives nullptr when the editor opened centred on the screen, and that is passed on.
    if (const auto* editor = qobject_cast<const TEditForm*>(over))
        over = editor->CentredOn();
    CentreWindowOver(this, over);
}
