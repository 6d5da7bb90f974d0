#pragma once
// The portion dialog and the portion it shows, shared with the main window.
#include "main_window/portion_arithmetic.h"
#include "platform/form.h"

#include <memory>
#include <optional>
#include <string>

namespace Ui {
class TPortionForm;
}
class QCheckBox;
struct KeyRelease;

namespace PortionFormUnit {
extern std::string PortionName;
extern double PortionAmount;
extern std::string PortionMeasure;
extern double PortionGrams;
extern int PortionCalories;

// The five variables as one portion, and the portion put into them.
portion_arithmetic::Portion SharedPortion();
void SetSharedPortion(const portion_arithmetic::Portion& portion);
}  // namespace PortionFormUnit

class TPortionForm : public TForm {
    Q_OBJECT
public:
    explicit TPortionForm(QWidget* parent = nullptr);
    ~TPortionForm() override;

    // What another window asks of the dialog: shows the listed portion (made
    // the shared portion) with "x 1" checked and waits until the user accepts
    // or cancels. Gives back the accepted portion, rescaled to the weight in
    // the gram box, or nothing when cancelled. Raises the errors of the
    // rescale.
    std::optional<portion_arithmetic::Portion>
    ShowPortion(const portion_arithmetic::Portion& listed);

    // The dialog's controls, for its own tests.
    Ui::TPortionForm* ui() const { return ui_.get(); }

    // Leaves "x 1" as the only checked box with "Accept" enabled.
    void Checkone();

    // --- handlers
    void AcceptButtonClick();
    void BitBtn2Click();
    void CheckBox10Click();
    void CheckBox20Click();
    void CheckBox30Click();
    void CheckBox40Click();
    void CheckBox50Click();
    void CheckBox60Click();
    void CheckBox70Click();
    void CheckBox80Click();
    void CheckBox90Click();
    void CheckBoxx1Click();
    void CheckBoxx2Click();
    void CheckBoxx3Click();
    void CheckBoxx4Click();
    void CheckBoxx5Click();
    void GramEditKeyPress(char& key);
    void GramEditKeyUp(const KeyRelease& release);

    // --- routines of the handlers
    // Shows the portion scaled by a box's factor.
    void CalcGram(double factor);
    // Checks "x 1" when no box is checked.
    void CheckCheck1();
    // Unchecks every box but "x 1".
    void CheckOneUncheckAll();

protected:
    // A close by the window system is a cancel.
    void FormClose(TCloseAction& action) override;
    void showEvent(QShowEvent* event) override;

private:
    // The rule of the thirteen boxes with a factor.
    void BoxRule(QCheckBox* box, double factor);
    // Puts a preview into the gram box and the labels and enables "Accept".
    void ShowPreview(const portion_arithmetic::Preview& preview);

    std::unique_ptr<Ui::TPortionForm> ui_;
};

extern TPortionForm* PortionForm;
