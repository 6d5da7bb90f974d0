#pragma once
// The text of a saved calorie list. No windows here.
#include <string>
#include <vector>

// "Total Calories : " and the total, an empty line, then the chosen-portions
// lines in their order.
std::vector<std::string> TallyFileLines(int total, const std::vector<std::string>& chosenLines);
