#include "platform/form.h"

#include "platform/error_handler.h"
#include "platform/key_hooks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

// Enter and Esc reach the default and cancel buttons only through the
// application-wide filter below: QDialog's own handling (Esc rejects, Enter
// presses an "auto default" button) is switched off, and every push button of
// the window loses its auto-default flag when it is polished, so a focused
// button does not click itself on Shift+Enter either. A key the filter takes
// is consumed at its press; its release still reaches the focused control.

namespace {

bool NoShiftControlAlt(const QKeyEvent& event)
{
    return !(event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

// A button takes Enter or Esc only while it could take the focus: enabled,
// and not hidden with a part of its window (a page that is not shown).
bool Pressable(const QAbstractButton* button)
{
    return button != nullptr && button->isEnabled() && button->isVisibleTo(button->window());
}

}  // namespace

TForm::TForm(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    qApp->installEventFilter(this);
}

TForm::~TForm()
{
    if (QCoreApplication::instance() != nullptr)
        qApp->removeEventFilter(this);
    if (modalLoop_ != nullptr)
        modalLoop_->quit();
}

void TForm::SetModalResult(int result)
{
    modalResult_ = result;
    if (result != 0 && modalLoop_ != nullptr)
        modalLoop_->quit();
}

int TForm::ShowModal()
{
    modalResult_ = 0;
    const Qt::WindowModality oldModality = windowModality();
    if (isVisible())
        hide();  // the modality of a shown window cannot change
    setWindowModality(Qt::ApplicationModal);

    QEventLoop loop;
    modalLoop_ = &loop;
    const QPointer<TForm> self(this);
    show();
    raise();
    activateWindow();

    bool freeAfterwards = false;
    for (;;) {
        if (modalResult_ == 0)
            loop.exec(QEventLoop::DialogExec);
        if (self.isNull())
            return mrCancel;
        if (modalResult_ == 0) {
            // The application is quitting: the showing ends as cancelled.
            modalResult_ = mrCancel;
            break;
        }
        // Closing the showing passes FormClose; caNone (or a failing handler)
        // keeps the window open and the showing running.
        TCloseAction action = TCloseAction::caHide;
        bool completed = false;
        Guarded([&] {
            FormClose(action);
            completed = true;
        });
        if (self.isNull())
            return mrCancel;
        if (!completed || action == TCloseAction::caNone) {
            modalResult_ = 0;
            continue;
        }
        if (modalResult_ == 0)
            continue;  // the handler took the result back
        freeAfterwards = action == TCloseAction::caFree;
        break;
    }

    modalLoop_ = nullptr;
    hide();
    setWindowModality(oldModality);
    const int result = modalResult_;
    if (freeAfterwards)
        deleteLater();
    return result;
}

void TForm::SetDefaultButton(QAbstractButton* button)
{
    if (auto* push = qobject_cast<QPushButton*>(button))
        push->setAutoDefault(false);
    defaultButton_ = button;
}

void TForm::SetCancelButton(QAbstractButton* button)
{
    if (auto* push = qobject_cast<QPushButton*>(button))
        push->setAutoDefault(false);
    cancelButton_ = button;
}

void TForm::FormClose(TCloseAction&) {}

void TForm::closeEvent(QCloseEvent* event)
{
    if (modalLoop_ != nullptr) {
        // A modal showing ends as cancelled unless a result was already set;
        // ShowModal passes FormClose, which may set another result or keep
        // the window open.
        event->ignore();
        if (modalResult_ == 0)
            modalResult_ = mrCancel;
        modalLoop_->quit();
        return;
    }
    TCloseAction action = TCloseAction::caHide;
    bool completed = false;
    const QPointer<TForm> self(this);
    Guarded([&] {
        FormClose(action);
        completed = true;
    });
    if (self.isNull())
        return;
    if (!completed)
        action = TCloseAction::caNone;
    switch (action) {
    case TCloseAction::caNone:
        event->ignore();
        break;
    case TCloseAction::caHide:
        event->accept();
        break;
    case TCloseAction::caFree:
        event->accept();
        deleteLater();
        break;
    case TCloseAction::caMinimize:
        event->ignore();
        showMinimized();
        break;
    }
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    // No dialog handling of Enter and Esc here: those keys act only through
    // eventFilter. Everything else goes on as for any widget.
    if (IsEnterKey(event->key()) || event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::Polish)
        return QDialog::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this)
        return QDialog::eventFilter(watched, event);

    if (type == QEvent::Polish) {
        if (auto* push = qobject_cast<QPushButton*>(widget)) {
            push->setAutoDefault(false);
            push->setDefault(false);
        }
        return QDialog::eventFilter(watched, event);
    }

    auto* key = static_cast<QKeyEvent*>(event);
    if (!NoShiftControlAlt(*key))
        return QDialog::eventFilter(watched, event);
    QAbstractButton* target = nullptr;
    if (IsEnterKey(key->key())) {
        auto* focused = qobject_cast<QPushButton*>(widget);
        if (Pressable(focused))
            target = focused;
        else if (Pressable(defaultButton_))
            target = defaultButton_;
    } else if (key->key() == Qt::Key_Escape) {
        if (Pressable(cancelButton_))
            target = cancelButton_;
    }
    if (target == nullptr)
        return QDialog::eventFilter(watched, event);

    if (type == QEvent::ShortcutOverride) {
        // Claim the key, so that no shortcut and no editor's override takes
        // it before the press arrives here.
        key->accept();
        return true;
    }
    Guarded([&] { target->click(); });
    return true;
}

void CentreWindowOn(QWidget* window, const QRect& area)
{
    if (!area.isValid())
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

void CentreWindowOver(QWidget* window, const QWidget* over)
{
    QRect area;
    if (over != nullptr && over->isVisible())
        area = over->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    CentreWindowOn(window, area);
}

void CentreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen != nullptr)
        CentreWindowOn(window, screen->geometry());
}
