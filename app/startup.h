#pragma once
// The program's entry: the application object, the three lasting windows,
// the message loop and the release of the lists once the loop has ended.

// Creates the main window (its creation builds the food list and shows the
// window at its end), then the portion dialog and the food editor, both
// hidden, as the program's entry does. Needs an application object.
void CreateProgramWindows();

// Runs the message loop until an exit command or the main window's closing
// ends it, then releases the windows and the lists. Gives the loop's result.
int RunProgramLoop();

// Releases the three windows, then FoodList, SearchTerms, MinusWords and
// CandidateList, in that order. Safe to call when some are already gone.
void ReleaseProgram();

// The whole program: application object and title, the real dialogs, the
// windows, the loop.
int RunApplication(int argc, char** argv);
