#pragma once
// The current folder as the system reports it.
#include <string>

// Raises EInOutError with the system's error number when there is none to
// report, as when the folder was removed after it was entered.
std::string CurrentFolder();
