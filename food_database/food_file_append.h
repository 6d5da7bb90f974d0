#pragma once
// The one way lines are added to a user food file (portdat.1): all or nothing.
//
// AppendToFoodFile writes the lines, each followed by CR LF, at the end of the
// file at path, creating the file when there is none. Appending follows the
// text file rule: when the last 128 bytes of the file (the whole file, if it is
// shorter) hold a Ctrl-Z, the file ends at the first of them and the writing
// starts there. When the text before the writing point ends in a line that
// has no line end (CR or LF), CR LF goes first, so the first new line is a line
// of its own. The file is synced to disk before the function returns.
//
// On any failure (opening, writing, syncing or closing) the file is put back
// exactly as it was: cut back to its old length with its old last bytes (a
// Ctrl-Z and whatever followed it included), or removed again when the append
// created it. Then the file layer's EInOutError is raised. So a caller adds
// the lines to FoodList only after this returns.
//
// Anything at path that is no regular file (a folder, a pipe, a device) is
// refused with "File access denied" before anything is written.
//
// The lines must hold no CR, LF or Ctrl-Z: each is to be read back as one line.
#include <string>
#include <vector>

void AppendToFoodFile(const std::string& path, const std::vector<std::string>& lines);
