#pragma once
// The food editor's module. The food list and its counters it fills are in
// food_list.h.
#include "food_database/food_list.h"
#include "platform/form.h"

#include <string>

class TEditForm : public TForm {
    Q_OBJECT
public:
    explicit TEditForm(QWidget* parent = nullptr);

    // Creates FoodList, copies the built-in table into it and reads portdat.1
    // when it exists. Needs no editor window.
    static void LoadPortDat();
    // Reads one user food file through the line check into FoodList.
    static void LoadDatFile(const std::string& fileName);
};

extern TEditForm* EditForm;
