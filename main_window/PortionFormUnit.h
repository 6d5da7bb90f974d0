#pragma once
// The portion dialog and the portion it shows, shared with the main window.
#include "platform/form.h"

#include <memory>
#include <string>

namespace Ui {
class TPortionForm;
}

namespace PortionFormUnit {
extern std::string PortionName;
extern double PortionAmount;
extern std::string PortionMeasure;
extern double PortionGrams;
extern int PortionCalories;
}  // namespace PortionFormUnit

class TPortionForm : public TForm {
    Q_OBJECT
public:
    explicit TPortionForm(QWidget* parent = nullptr);
    ~TPortionForm() override;

    Ui::TPortionForm* ui() const { return ui_.get(); }

    void Checkone();

private:
    std::unique_ptr<Ui::TPortionForm> ui_;
};

extern TPortionForm* PortionForm;
