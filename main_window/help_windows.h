#pragma once
// What the help and preview windows share.

// Registers the resources of the help and preview windows (their text and
// pictures), which live in the program's library.
void RegisterHelpWindowResources();
