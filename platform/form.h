#pragma once
// TForm, the base of every window. ShowModal runs until ModalResult becomes
// non-zero and returns it; every close passes FormClose with its close action;
// the default and cancel buttons take Enter and Esc only with no Shift, Ctrl or
// Alt held and only while enabled and not hidden with a part of the window,
// and a key so taken never reaches the focused control.
#include "platform/error_handler.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>

class QEventLoop;
class QRect;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

// The result a modal window gives when the window system closes it while no
// handler has set one.
constexpr int mrCancel = 2;

class TForm : public QDialog {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TForm() override;

    int ModalResult() const { return modalResult_; }
    // A non-zero result ends a running ShowModal.
    void SetModalResult(int result);
    // Shows the window modally; returns ModalResult once it is non-zero.
    int ShowModal();

    // Enter and Esc act only through these two buttons and a focused push
    // button: QDialog's own handling is off (Esc never rejects by itself) and
    // no push button of the window is an auto-default one. A taken key is
    // consumed at its press; its release still reaches the focused control.
    void SetDefaultButton(QAbstractButton* button);
    void SetCancelButton(QAbstractButton* button);
    QAbstractButton* DefaultButton() const { return defaultButton_; }
    QAbstractButton* CancelButton() const { return cancelButton_; }

protected:
    // Connects a signal of a control to one of the window's handlers, run
    // through Guarded: an error it raises goes to the error box.
    template <class Sender, class Signal, class Form>
    void ConnectGuarded(Sender* sender, Signal signal, void (Form::*handler)())
    {
        Form* const form = static_cast<Form*>(this);
        connect(sender, signal, this,
                [form, handler] { Guarded([form, handler] { (form->*handler)(); }); });
    }

    // Called on every close; the default action is caHide.
    virtual void FormClose(TCloseAction& action);

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int modalResult_ = 0;
    QEventLoop* modalLoop_ = nullptr;
    QPointer<QAbstractButton> defaultButton_;
    QPointer<QAbstractButton> cancelButton_;
};

// Where a window stands when it is shown: its frame centred on an area.
void CentreWindowOn(QWidget* window, const QRect& area);
// Centred on the frame of over when over is given and shown, else on the free
// area of the primary screen.
void CentreWindowOver(QWidget* window, const QWidget* over);
// Centred on the whole of the window's screen.
void CentreOnScreen(QWidget* window);
