#pragma once
// The case-insensitive text comparison by which every text line list keeps its
// order and finds equal lines.
#include <string_view>

// < 0, 0 or > 0. Letters compare without case; hyphen and apostrophe decide
// only between texts otherwise equal; control characters are ignored; blank,
// then marks, then other symbols, then digits, then letters.
int AnsiCompareText(std::string_view a, std::string_view b);
