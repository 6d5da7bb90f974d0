/*
 * Builds the lines in memory and returns them; the two extra places reserved are the total and the
 * empty line.
 */
#include "main_window/tally_file.h"

std::vector<std::string> TallyFileLines(int total, const std::vector<std::string>& chosenLines)
{
    std::vector<std::string> lines;
    lines.reserve(chosenLines.size() + 2);
    lines.push_back("Total Calories : " + std::to_string(total));
    lines.emplace_back();
    lines.insert(lines.end(), chosenLines.begin(), chosenLines.end());
    return lines;
}
