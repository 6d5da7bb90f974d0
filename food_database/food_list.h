#pragma once
// The food list and its counters: what the program holds of the built-in
// table and the user food file. Needs no window; the food editor's module
// (EditFormUnit.h) fills them.
#include "platform/string_list.h"

#include <memory>
#include <string>

namespace EditFormUnit {
// Every food entry in memory, built-in and user entries alike, sorted.
extern std::unique_ptr<TStringList> FoodList;
// Lines accepted by the line check; -1 for an empty file, -255 when the file
// was not found when its size was taken.
extern int AddedCount;
extern int RejectedCount;
// The editor's copy of the folder that holds portdat.1.
extern std::string ProgramFolder;
extern int EntryNumber;

// The full name of portdat.1 in ProgramFolder. Raises "File not found" while
// there is no folder (the system reported none at start-up), so that nothing
// outside the program's folder is ever read or written in its place.
std::string PortDatFileName();
}  // namespace EditFormUnit
