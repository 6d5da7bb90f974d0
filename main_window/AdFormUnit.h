#pragma once
// The "Software Preview" window: seven pages about the maker's programs, with
// pictures, descriptions and web links that the desktop's browser opens. It is
// made afresh for every showing and released by its creator.
#include "platform/form.h"

#include <memory>

namespace Ui {
class TAdForm;
}
class QLabel;

class TAdForm : public TForm {
    Q_OBJECT
public:
    explicit TAdForm(QWidget* parent = nullptr);
    ~TAdForm() override;

    Ui::TAdForm* ui() const { return ui_.get(); }

    // "Close" on the first page.
    void Button1Click();
    // The seven links: each opens the address it shows.
    void StaticText3Click();
    void StaticText5Click();
    void StaticText7Click();
    void StaticText9Click();
    void StaticText11Click();
    void StaticText13Click();
    void StaticText15Click();

protected:
    // Every close, the close box's included, hides the window and ends its
    // showing with 255.
    void FormClose(TCloseAction& action) override;
    void showEvent(QShowEvent* event) override;

private:
    void OpenLink(const QLabel* link);

    std::unique_ptr<Ui::TAdForm> ui_;
};

// The preview window while it is shown; null otherwise.
extern TAdForm* AdForm;
