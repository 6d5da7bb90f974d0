#pragma once
// The main help window: nine numbered points on using the main window, and
// "Close". It is made afresh for every showing and released by its creator.
#include "platform/form.h"

#include <memory>

namespace Ui {
class THelpForm;
}

class THelpForm : public TForm {
    Q_OBJECT
public:
    explicit THelpForm(QWidget* parent = nullptr);
    ~THelpForm() override;

    Ui::THelpForm* ui() const { return ui_.get(); }

    void CloseButtonClick();

protected:
    // Every close hides the window and ends its showing with 255.
    void FormClose(TCloseAction& action) override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::THelpForm> ui_;
};

// The help window while it is shown; null otherwise.
extern THelpForm* HelpForm;
