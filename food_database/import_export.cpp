/*
 * Moves user food entries into and out of portdat.1. An import sizes the file, checks its lines,
 * appends the accepted ones to portdat.1 and last adds them to the list. Its outcome travels in
 * the two counters, which ImportMessage turns into text; a negative addedCount marks an import
 * that stopped before reading. An export collects the lines in a sorted list, then replaces the
 * target.
 */
#include "food_database/import_export.h"

#include "food_database/food_file_append.h"
#include "platform/text_file.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

const char* const kNoPortDatToExportMessage =
    "You do not have a portdat.1 file to save at this time.  Try the export feature after you "
    "have added items to the Database";
// The lone CR is the line break of the box.
const char* const kExportQuestion =
    "The portdat.1 file is found in the program folder\rWould you like to save it to a more "
    "convenient location?";

void ImportUserFoodFile(const std::string& path, const std::string& portDat, TStringList& foodList,
                        int& addedCount, int& rejectedCount,
                        const ImportProgressFactory& showProgress)
{
    const auto size = LookUpFileSize(path);
    if (!size) {
        addedCount = -255;
        return;
    }
    // A folder, pipe or device also comes back as size 0, so it ends here without being opened.
    if (*size == 0) {
        addedCount = -1;
        return;
    }
    std::unique_ptr<ReadProgress> progress;
    if (showProgress)
        progress = showProgress(*size);
    // Reading adds to the counters without resetting them, so they must be 0 on entry. The list
    // stays unchanged meanwhile: two equal new lines both count as accepted and both reach
    // portDat.
    std::vector<std::string> accepted =
        ReadUserFoodFile(path, foodList, addedCount, rejectedCount, progress.get());
    if (accepted.empty())
        return;
    // Must precede AddAll: a failed append throws here with the list untouched, and the move below
    // gives the lines away.
    AppendToFoodFile(portDat, accepted);
    foodList.AddAll(std::move(accepted));
}

std::optional<std::string> ImportMessage(int addedCount, int rejectedCount)
{
    if (addedCount > 0)
        return "Import completed.  " + std::to_string(addedCount) + " entries were added, with " +
               std::to_string(rejectedCount) +
               " incorrectly formatted or duplicate entries that were rejected.";
    if (addedCount == 0 && rejectedCount > 0)
        return std::string(
            "The import file did not contain any valid database entries, or the entries were all "
            "duplicates of already existing entries.  No data was added to the database.");
    if (addedCount == -255)
        return std::string(
            "The import was not completed because the computer reported a file error.");
    if (addedCount == -1)
        return std::string("The import was not completed because the file contained no data.");
    return std::nullopt;
}

bool PortDatToExport(const std::string& portDat)
{
    // Only a regular file: a folder or a pipe of that name is no food file,
    // and opening a pipe would wait for a writer that never comes.
    std::error_code error;
    // With an error code passed, a missing file gives false instead of an exception.
    return std::filesystem::is_regular_file(portDat, error);
}

void ExportUserFoodFile(const std::string& portDat, const std::string& target)
{
    TStringList sorted;
    sorted.SetSorted(true);
    {
        std::vector<std::string> lines;
        TextFileReader reader(portDat, LineEnds::CarriageReturnOrLf);
        std::string line;
        // No line check here: lines an import would reject or skip are exported too.
        while (reader.ReadLine(line))
            lines.push_back(line);
        reader.Close();
        // The same as adding them one by one: of equal lines the first stays.
        sorted.AddAll(std::move(lines));
    }
    WriteLinesReplacing(target, sorted.Lines());
}

std::string ExportedMessage(const std::string& target)
{
    return "The portdat.1 file has been saved as \r" + target;
}
