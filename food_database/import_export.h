#pragma once
// Passing food entries between users: the import of another user's food file
// into the food list and portdat.1, and the export of portdat.1 as a sorted
// copy. No window is needed here; the editor window shows the dialogs, the
// progress window and the messages.
#include "food_database/portdat_reader.h"
#include "platform/string_list.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// What an import shows while it reads: made with the file's size once the file
// is known to hold bytes, told of every line read, and released when the
// import ends (so it can stand for the progress window and the hourglass).
using ImportProgressFactory = std::function<std::unique_ptr<ReadProgress>(std::uint64_t size)>;

// Imports the user food file at path. Nothing of that name there: addedCount
// becomes -255; a file of no bytes: addedCount becomes -1; in both cases
// nothing else happens. Otherwise every line goes through the line check
// against foodList as it stands before the import, counted in addedCount or
// rejectedCount; the accepted lines are appended to portDat in file order,
// exactly as read, all or none (portDat is created when missing, and not
// touched when no line was accepted), and only then added to foodList, where a
// line equal to one held is dropped. A file error raises EInOutError; foodList
// and portDat are then as they were before, the counters hold what was counted.
void ImportUserFoodFile(const std::string& path, const std::string& portDat, TStringList& foodList,
                        int& addedCount, int& rejectedCount,
                        const ImportProgressFactory& showProgress = {});

// The message that closes an import with these counters, or nothing when every
// line of the file was skipped (both counters 0).
std::optional<std::string> ImportMessage(int addedCount, int rejectedCount);

// True when portDat names a file that an export can copy.
bool PortDatToExport(const std::string& portDat);

// Writes every line of portDat (a line ends at CR, CR LF or a lone LF; Ctrl-Z
// ends the file) to target, sorted as the food list sorts, lines that compare
// equal kept once (the first of them in the file, with its own letter case),
// each followed by CR LF. portDat is read whole and closed before target is
// written, so target may be portDat itself; target is replaced only once the
// whole copy is written, and keeps what it held when anything fails.
void ExportUserFoodFile(const std::string& portDat, const std::string& target);

// The texts of the export.
extern const char* const kNoPortDatToExportMessage;
extern const char* const kExportQuestion;
std::string ExportedMessage(const std::string& target);
