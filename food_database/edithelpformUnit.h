#pragma once
// The food editor's help window: made fresh for every press of the editor's
// "HELP", shown modally and freed by the editor once it closes.
#include "platform/form.h"

#include <memory>

namespace Ui {
class TEditHelpForm;
}

class TEditHelpForm : public TForm {
    Q_OBJECT
public:
    explicit TEditHelpForm(QWidget* owner = nullptr);
    ~TEditHelpForm() override;

    // The window's controls, for its own tests.
    Ui::TEditHelpForm* ui() const { return ui_.get(); }

    // "Close", also pressed by Esc.
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TEditHelpForm> ui_;
};

// The help window while it is shown.
extern TEditHelpForm* EditHelpForm;
