#pragma once
// The application title, which captions the message boxes and the error box:
// the program file's name up to its first ".", its first character as stored
// and the rest with A to Z lowered.
#include <string>

std::string ApplicationTitle();
void SetApplicationTitleFromProgramPath(const std::string& programPath);
