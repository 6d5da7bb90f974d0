#pragma once
// Where the help and preview windows open: centred on the screen.
class QWidget;

// Moves a window that is about to show to the middle of its screen.
void CentreOnScreen(QWidget* window);

// Registers the resources of the help and preview windows (their text and
// pictures), which live in the program's library.
void RegisterHelpWindowResources();
