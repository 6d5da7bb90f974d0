#include "food_database/food_list.h"

namespace EditFormUnit {
TStringList* FoodList = nullptr;
int AddedCount = 0;
int RejectedCount = 0;
std::string ProgramFolder;
int EntryNumber = 0;
}  // namespace EditFormUnit
