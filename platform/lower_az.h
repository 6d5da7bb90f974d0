#pragma once
// Lowering as the search and the line check of the food files fold case: the
// letters A to Z become a to z, one byte for one; every other byte, the
// letters of the upper half included, stays.
#include <string>
#include <string_view>

inline char LowerAZ(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAZ(std::string_view text);
// Appends the lowered text to out.
void AppendLowerAZ(std::string& out, std::string_view text);
// Lowers text into buffer, reusing its storage, and gives a view of it.
std::string_view LowerAZInto(std::string_view text, std::string& buffer);
