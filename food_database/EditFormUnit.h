#pragma once
// The food editor's module: the food list and its counters live here.
#include "platform/form.h"
#include "platform/string_list.h"

#include <string>

namespace EditFormUnit {
// Every food entry in memory, built-in and user entries alike, sorted.
extern TStringList* FoodList;
// Lines accepted by the line check; -1 for an empty file, -255 when the file
// was not found when its size was taken.
extern int AddedCount;
extern int RejectedCount;
// The editor's copy of the folder that holds portdat.1.
extern std::string ProgramFolder;
extern int EntryNumber;
}  // namespace EditFormUnit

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
