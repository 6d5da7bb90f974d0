/*
 * Defines the shared food list state, with FoodList null until assigned, and builds the portdat.1
 * path from ProgramFolder on each call.
 */
#include "food_database/food_list.h"

#include "platform/errors.h"

#include <cerrno>

namespace EditFormUnit {
std::unique_ptr<TStringList> FoodList;
int AddedCount = 0;
int RejectedCount = 0;
std::string ProgramFolder;
int EntryNumber = 0;

std::string PortDatFileName()
{
    if (ProgramFolder.empty())
        throw EInOutError(ENOENT);
    return ProgramFolder + "/portdat.1";
}
}  // namespace EditFormUnit
