// The orderings: AnsiCompareText must be a strict weak ordering (antisymmetric
// and transitive on any three texts), find two texts equal exactly when the
// model below does, and agree with its sort keys; the string list's sorted
// additions, one by one and all at once, and its sort must agree with it; and
// the search's packed sort of candidate lines must order them as the list's
// sort does.
#include "food_search/food_search.h"
#include "fuzz_check.h"
#include "platform/ansi_compare.h"
#include "platform/string_list.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// The model of equal texts: with the characters that weigh nothing dropped
// (the control characters and the bytes code page 1252 leaves unassigned) and
// capitals turned into their small letters, the texts are the same bytes.
// Every other byte has weights of its own; apostrophe and hyphens count, by
// where they stand among the others.
std::string Folded(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            continue;
        if (b >= 'A' && b <= 'Z')
            b = static_cast<unsigned char>(b + 0x20);
        else if (b >= 0xC0 && b <= 0xDE && b != 0xD7)
            b = static_cast<unsigned char>(b + 0x20);
        else if (b == 0x8A || b == 0x8C || b == 0x8E)
            b = static_cast<unsigned char>(b + 0x10);
        else if (b == 0x9F)
            b = 0xFF;
        out += static_cast<char>(b);
    }
    return out;
}

// The whole first-level key of text, taken room bytes at a time.
std::vector<unsigned char> KeyOf(const std::string& text, std::size_t room)
{
    std::vector<unsigned char> key;
    std::vector<unsigned char> piece(room);
    std::size_t from = 0;
    for (;;) {
        const std::size_t written = AnsiSortKey(text, from, piece.data(), room);
        FUZZ_CHECK(written <= room && from <= text.size(), "a key piece out of bounds");
        key.insert(key.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(written));
        if (written < room)
            return key;
        FUZZ_CHECK(key.size() <= text.size(), "a key longer than its text");
    }
}

std::vector<unsigned char> KeyOf(const std::string& text)
{
    const std::vector<unsigned char> key = KeyOf(text, text.size() + 1);
    // Taken in small pieces, as the list's sort takes it, the key is the same.
    FUZZ_CHECK(KeyOf(text, 1 + text.size() % 7) == key,
               "\"" + fuzz::Escaped(text) + "\": the key differs when taken in pieces");
    return key;
}

std::string Pair(const std::string& a, const std::string& b)
{
    return "\"" + fuzz::Escaped(a) + "\" and \"" + fuzz::Escaped(b) + "\"";
}

void CheckTexts(const std::vector<std::string>& texts)
{
    const std::size_t n = texts.size();
    std::vector<std::vector<int>> c(n, std::vector<int>(n));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            c[i][j] = Sign(AnsiCompareText(texts[i], texts[j]));
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& a = texts[i];
        FUZZ_CHECK(c[i][i] == 0, "\"" + fuzz::Escaped(a) + "\" differs from itself");
        for (std::size_t j = 0; j < n; ++j) {
            const std::string& b = texts[j];
            FUZZ_CHECK(c[i][j] == -c[j][i], Pair(a, b) + ": not antisymmetric");
            FUZZ_CHECK((c[i][j] == 0) == (Folded(a) == Folded(b)),
                       Pair(a, b) + ": compare " + std::to_string(c[i][j]) + ", model says " +
                           (Folded(a) == Folded(b) ? "equal" : "different"));
            const std::vector<unsigned char> ka = KeyOf(a);
            const std::vector<unsigned char> kb = KeyOf(b);
            FUZZ_CHECK(std::find(ka.begin(), ka.end(), 0) == ka.end(),
                       "\"" + fuzz::Escaped(a) + "\": a key byte 0");
            if (ka != kb) {
                const int byKeys = ka < kb ? -1 : 1;
                FUZZ_CHECK(byKeys == c[i][j], Pair(a, b) + ": the keys order them otherwise");
            }
            for (std::size_t k = 0; k < n; ++k) {
                if (c[i][j] <= 0 && c[j][k] <= 0)
                    FUZZ_CHECK(c[i][k] <= 0 && (c[i][k] < 0 || (c[i][j] == 0 && c[j][k] == 0)),
                               Pair(a, b) + " and \"" + fuzz::Escaped(texts[k]) +
                                   "\": not transitive");
            }
        }
    }
}

// Sorted additions one by one, all at once, and a sort of the same lines.
void CheckList(const std::vector<std::string>& lines)
{
    TStringList oneByOne;
    oneByOne.SetSorted(true);
    for (const std::string& line : lines)
        oneByOne.Add(line);
    TStringList atOnce;
    atOnce.SetSorted(true);
    atOnce.AddAll(lines);
    FUZZ_CHECK(oneByOne.Lines() == atOnce.Lines(), "AddAll differs from Add one by one");
    for (int i = 1; i < oneByOne.Count(); ++i)
        FUZZ_CHECK(AnsiCompareText(oneByOne[i - 1], oneByOne[i]) < 0,
                   Pair(oneByOne[i - 1], oneByOne[i]) + ": sorted list out of order");
    for (const std::string& line : lines) {
        int index = -1;
        FUZZ_CHECK(oneByOne.Find(line, index) && AnsiCompareText(oneByOne[index], line) == 0,
                   "\"" + fuzz::Escaped(line) + "\" not found");
        // The first of equal lines is the one kept.
        const auto first = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return AnsiCompareText(l, line) == 0;
        });
        FUZZ_CHECK(oneByOne[index] == *first, "\"" + fuzz::Escaped(line) + "\": not the first");
    }

    TStringList sorted;
    for (const std::string& line : lines)
        sorted.Add(line);
    sorted.Sort();
    std::multiset<std::string> given(lines.begin(), lines.end());
    std::multiset<std::string> out(sorted.Lines().begin(), sorted.Lines().end());
    FUZZ_CHECK(given == out, "Sort lost or made lines");
    for (int i = 1; i < sorted.Count(); ++i)
        FUZZ_CHECK(AnsiCompareText(sorted[i - 1], sorted[i]) <= 0,
                   Pair(sorted[i - 1], sorted[i]) + ": sort out of order");
}

// Candidate lines "<score>,<position>" with distinct positions, or, now and
// then, any distinct lines of digits, commas and hyphens.
void CheckCandidateSort(FuzzedDataProvider& input)
{
    const bool anyForm = input.ConsumeIntegralInRange(0, 3) == 0;
    const int count = input.ConsumeIntegralInRange(0, 200);
    std::set<std::string> distinct;
    std::set<int> positions;
    std::vector<std::string> lines;
    for (int i = 0; i < count && input.remaining_bytes() > 0; ++i) {
        std::string line;
        if (anyForm) {
            const int length = input.ConsumeIntegralInRange(1, 20);
            for (int j = 0; j < length; ++j)
                line += "0123456789,-"[input.ConsumeIntegralInRange(0, 11)];
        } else {
            const int position = input.ConsumeIntegralInRange(0, 200000);
            if (!positions.insert(position).second)
                continue;
            const int score = input.ConsumeBool()
                                  ? 9999 - 100 * input.ConsumeIntegralInRange(0, 120)
                                  : input.ConsumeIntegralInRange(-30000, 30000);
            line = std::to_string(score) + "," + std::to_string(position);
        }
        if (distinct.insert(line).second)
            lines.push_back(line);
    }
    std::vector<std::string> packed = lines;
    food_search::SortCandidateLines(packed);
    TStringList list;
    for (const std::string& line : lines)
        list.Add(line);
    list.Sort();
    FUZZ_CHECK(packed == list.Lines(), "the packed sort of " + std::to_string(lines.size()) +
                                           " candidate lines differs from the list's sort");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 8192)
        return 0;
    FuzzedDataProvider input(data, size);
    if (input.ConsumeIntegralInRange(0, 4) == 0) {
        CheckCandidateSort(input);
        return 0;
    }
    std::vector<std::string> texts;
    const int count = input.ConsumeIntegralInRange(2, 5);
    for (int i = 0; i < count && input.remaining_bytes() > 0; ++i)
        texts.push_back(input.ConsumeRandomLengthString(64));
    if (texts.size() >= 2) {
        // A text made from another: its capitals changed, a control
        // character or a hyphen put in, so that near ties come up often.
        std::string variant = texts[0];
        const std::uint8_t how = input.ConsumeIntegral<std::uint8_t>();
        const std::size_t at = variant.empty() ? 0 : how % (variant.size() + 1);
        if ((how & 0xC0) == 0x00)
            variant.insert(at, 1, '\x01');
        else if ((how & 0xC0) == 0x40)
            variant.insert(at, 1, '-');
        else if ((how & 0xC0) == 0x80)
            std::transform(variant.begin(), variant.end(), variant.begin(), [](char c) {
                return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
            });
        texts.push_back(variant);
    }
    CheckTexts(texts);
    CheckList(texts);
    return 0;
}
