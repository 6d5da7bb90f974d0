#include "main_window/HelpFormUnit.h"

#include "main_window/help_windows.h"
#include "platform/codepage.h"
#include "ui_HelpForm.h"

#include <QFile>
#include <QPushButton>
#include <QShowEvent>

THelpForm* HelpForm = nullptr;

namespace {
constexpr int kClosed = 255;
}  // namespace

// A fixed dialog frame without a system menu or close box, above the other
// windows; "Close" (or Esc, or Enter while it has the focus) is the way out.
THelpForm::THelpForm(QWidget* parent)
    : TForm(parent,
            Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::THelpForm>())
{
    RegisterHelpWindowResources();
    setObjectName(QStringLiteral("HelpForm"));
    ui_->setupUi(this);
    setFixedSize(536, 443);

    QFile text(QStringLiteral(":/help_windows/main_help.txt"));
    if (text.open(QIODevice::ReadOnly)) {
        QByteArray points = text.readAll();
        while (points.endsWith('\n') || points.endsWith('\r'))
            points.chop(1);
        ui_->Memo1->setPlainText(AnsiToQString(points.toStdString()));
    }

    SetCancelButton(ui_->CloseButton);
    ConnectGuarded(ui_->CloseButton, &QPushButton::clicked, &THelpForm::CloseButtonClick);
    ui_->CloseButton->setFocus();
}

THelpForm::~THelpForm() = default;

void THelpForm::CloseButtonClick()
{
    SetModalResult(kClosed);
}

void THelpForm::FormClose(TCloseAction& action)
{
    action = TCloseAction::caHide;
    SetModalResult(kClosed);
}

void THelpForm::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    if (!event->spontaneous())
        CentreOnScreen(this);
}
