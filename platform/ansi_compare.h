#pragma once
// The case-insensitive text comparison by which every text line list keeps its
// order and finds equal lines.
#include <cstddef>
#include <string_view>

// < 0, 0 or > 0. Letters compare without case; hyphen and apostrophe decide
// only between texts otherwise equal; control characters are ignored; blank,
// then marks, then other symbols, then digits, then letters.
int AnsiCompareText(std::string_view a, std::string_view b);

// Writes the first-level key of text, from the character at from on, to key:
// one byte, never 0, for each character that the first level weighs, at most
// room of them. Moves from past the characters it used and gives the number
// of bytes written, fewer than room only at the end of the text. When the
// keys of two texts differ, comparing them byte by byte (a key that ends
// first being less) orders the texts as AnsiCompareText does; when they are
// equal, AnsiCompareText decides.
std::size_t AnsiSortKey(std::string_view text, std::size_t& from, unsigned char* key,
                        std::size_t room);
