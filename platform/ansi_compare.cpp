// The case-insensitive comparison of entry text (code page 1252 bytes).
//
// Every byte has a primary weight and a secondary weight, held together in one
// 256-entry table:
//   - primary weight 0: the byte is passed over at the first level. Control
//     characters have secondary weight 0 as well and are ignored entirely;
//     apostrophe, hyphen and the soft hyphen carry a secondary weight that
//     decides, at the last level, between texts that are otherwise equal.
//   - otherwise the primary weight orders the blank first, then the marks
//     ! " # $ % & ( ) * , . / : ; ? @ [ \ ] ^ _ ` { | } ~ + < = >, then the
//     other symbols of the upper half (in code order), then the digits, then
//     the letters. Capitals and small letters share both weights; an accented
//     letter shares the primary weight of its plain letter and has a non-zero
//     secondary (accent) weight.
//
// Texts are compared level by level: first the primary weights of the bytes
// that are not passed over, a text that ends first sorting first; then, when
// those are equal, the accent weights in order (plain before accented); then
// the apostrophes and hyphens (a text without them first). Each level compares
// a sequence of keys derived from the text alone, so the whole is a strict weak
// ordering, and two texts compare equal exactly when all three sequences are
// equal.
//
// One table entry per byte cannot expand a ligature into two letters, so
// "\xC6" (AE), "\x8C" (OE) and "\xDF" (sharp s) sort as accented forms of a,
// o and s.
#include "platform/ansi_compare.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

struct Weight {
    std::uint8_t primary;
    std::uint8_t secondary;
};

using WeightTable = std::array<Weight, 256>;

constexpr WeightTable MakeWeightTable()
{
    WeightTable table{};  // every byte starts as an ignored control character
    std::uint8_t next = 1;

    // The blank, then the marks in their order.
    table[' '] = {next++, 0};
    constexpr const char marks[] = "!\"#$%&()*,./:;?@[\\]^_`{|}~+<=>";
    for (const char* m = marks; *m != '\0'; ++m)
        table[static_cast<unsigned char>(*m)] = {next++, 0};

    // The other symbols of the upper half, in code order.
    constexpr unsigned char symbols[] = {
        0x80, 0x82, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8B, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96,
        0x97, 0x98, 0x99, 0x9B, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAB, 0xAC,
        0xAE, 0xAF, 0xB0, 0xB1, 0xB4, 0xB6, 0xB7, 0xB8, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xD7, 0xF7};
    for (unsigned char s : symbols)
        table[s] = {next++, 0};

    // The no-break space sorts with the blank, after it.
    table[0xA0] = {table[' '].primary, 1};

    // Digits; the superscript digits sort with their digit, after it.
    const std::uint8_t digit0 = next;
    for (int d = 0; d < 10; ++d)
        table['0' + d] = {next++, 0};
    table[0xB9] = {static_cast<std::uint8_t>(digit0 + 1), 1};
    table[0xB2] = {static_cast<std::uint8_t>(digit0 + 2), 1};
    table[0xB3] = {static_cast<std::uint8_t>(digit0 + 3), 1};

    // Letters: capitals with their small letters.
    const std::uint8_t letterA = next;
    for (int l = 0; l < 26; ++l) {
        table['a' + l] = {next, 0};
        table['A' + l] = {next, 0};
        ++next;
    }
    const std::uint8_t micro = next++;
    const std::uint8_t thorn = next++;
    table[0xB5] = {micro, 0};
    table[0xDE] = {thorn, 0};
    table[0xFE] = {thorn, 0};

    // Accented letters: {plain letter, accent weight, small form, capital form
    // (0 when there is none)}.
    struct Accented {
        char letter;
        std::uint8_t accent;
        unsigned char small;
        unsigned char capital;
    };
    constexpr Accented accented[] = {
        {'a', 1, 0xE1, 0xC1}, {'a', 2, 0xE0, 0xC0}, {'a', 3, 0xE2, 0xC2}, {'a', 4, 0xE5, 0xC5},
        {'a', 5, 0xE4, 0xC4}, {'a', 6, 0xE3, 0xC3}, {'a', 7, 0xE6, 0xC6}, {'a', 8, 0xAA, 0},
        {'c', 1, 0xE7, 0xC7}, {'d', 1, 0xF0, 0xD0}, {'e', 1, 0xE9, 0xC9}, {'e', 2, 0xE8, 0xC8},
        {'e', 3, 0xEA, 0xCA}, {'e', 5, 0xEB, 0xCB}, {'f', 1, 0x83, 0},    {'i', 1, 0xED, 0xCD},
        {'i', 2, 0xEC, 0xCC}, {'i', 3, 0xEE, 0xCE}, {'i', 5, 0xEF, 0xCF}, {'n', 1, 0xF1, 0xD1},
        {'o', 1, 0xF3, 0xD3}, {'o', 2, 0xF2, 0xD2}, {'o', 3, 0xF4, 0xD4}, {'o', 5, 0xF6, 0xD6},
        {'o', 6, 0xF5, 0xD5}, {'o', 7, 0xF8, 0xD8}, {'o', 8, 0x9C, 0x8C}, {'o', 9, 0xBA, 0},
        {'s', 1, 0x9A, 0x8A}, {'s', 2, 0xDF, 0},    {'u', 1, 0xFA, 0xDA}, {'u', 2, 0xF9, 0xD9},
        {'u', 3, 0xFB, 0xDB}, {'u', 5, 0xFC, 0xDC}, {'y', 1, 0xFD, 0xDD}, {'y', 5, 0xFF, 0x9F},
        {'z', 1, 0x9E, 0x8E},
    };
    for (const Accented& a : accented) {
        const Weight w{static_cast<std::uint8_t>(letterA + (a.letter - 'a')), a.accent};
        table[a.small] = w;
        if (a.capital != 0)
            table[a.capital] = w;
    }

    // Passed over at the first level, deciding last: apostrophe, hyphen and
    // the soft hyphen.
    table['\''] = {0, 1};
    table['-'] = {0, 2};
    table[0xAD] = {0, 3};
    return table;
}

constexpr WeightTable kWeights = MakeWeightTable();

// The accents of two texts whose primary weights are equal, in order.
int CompareAccents(const unsigned char* p, const unsigned char* pe, const unsigned char* q,
                   const unsigned char* qe)
{
    for (;;) {
        while (p < pe && kWeights[*p].primary == 0)
            ++p;
        while (q < qe && kWeights[*q].primary == 0)
            ++q;
        if (p == pe || q == qe)
            return 0;  // both end together: the primary weights were equal
        const int a = kWeights[*p++].secondary;
        const int b = kWeights[*q++].secondary;
        if (a != b)
            return a < b ? -1 : 1;
    }
}

// The next apostrophe or hyphen from p on, with the number of weighed
// characters before it; false at the end of the text.
bool NextMark(const unsigned char*& p, const unsigned char* pe, std::size_t& position, int& weight)
{
    for (; p < pe; ++p) {
        const Weight w = kWeights[*p];
        if (w.primary != 0) {
            ++position;
        } else if (w.secondary != 0) {
            weight = w.secondary;
            ++p;
            return true;
        }
    }
    return false;
}

// The apostrophes and hyphens of two texts otherwise equal. Walking both
// texts, the first place where one has such a mark and the other does not
// decides: the text without the mark comes first.
int CompareMarks(const unsigned char* p, const unsigned char* pe, const unsigned char* q,
                 const unsigned char* qe)
{
    std::size_t positionA = 0, positionB = 0;
    for (;;) {
        int a = 0, b = 0;
        const bool hasA = NextMark(p, pe, positionA, a);
        const bool hasB = NextMark(q, qe, positionB, b);
        if (!hasA || !hasB) {
            if (hasA == hasB)
                return 0;
            return hasA ? 1 : -1;
        }
        if (positionA != positionB)
            return positionA > positionB ? -1 : 1;
        if (a != b)
            return a < b ? -1 : 1;
    }
}

}  // namespace

int AnsiCompareText(std::string_view a, std::string_view b)
{
    const auto* const aBegin = reinterpret_cast<const unsigned char*>(a.data());
    const auto* const bBegin = reinterpret_cast<const unsigned char*>(b.data());
    const auto* const pe = aBegin + a.size();
    const auto* const qe = bBegin + b.size();
    const auto* p = aBegin;
    const auto* q = bBegin;

    // Equal bytes weigh the same at every level: pass over the common start.
    while (p < pe && q < qe && *p == *q) {
        ++p;
        ++q;
    }

    for (;;) {
        unsigned wa = 0, wb = 0;
        while (p < pe && (wa = kWeights[*p].primary) == 0)
            ++p;
        while (q < qe && (wb = kWeights[*q].primary) == 0)
            ++q;
        if (p == pe || q == qe) {
            if (p != pe)
                return 1;
            if (q != qe)
                return -1;
            break;
        }
        if (wa != wb)
            return wa < wb ? -1 : 1;
        ++p;
        ++q;
    }

    if (const int accents = CompareAccents(aBegin, pe, bBegin, qe); accents != 0)
        return accents;
    return CompareMarks(aBegin, pe, bBegin, qe);
}

std::size_t AnsiSortKey(std::string_view text, std::size_t& from, unsigned char* key,
                        std::size_t room)
{
    std::size_t size = 0;
    std::size_t at = from;
    // Most texts weigh every character: whole runs of 16 go at once while
    // they do.
    constexpr std::size_t kRun = 16;
    while (room - size >= kRun && text.size() - at >= kRun) {
        unsigned char run[kRun];
        unsigned char all = 0xFF;
        for (std::size_t i = 0; i < kRun; ++i) {
            run[i] = kWeights[static_cast<unsigned char>(text[at + i])].primary;
            all = static_cast<unsigned char>(all & (run[i] != 0 ? 0xFF : 0));
        }
        if (all == 0)
            break;
        std::memcpy(key + size, run, kRun);
        size += kRun;
        at += kRun;
    }
    while (size < room && at < text.size()) {
        key[size] = kWeights[static_cast<unsigned char>(text[at++])].primary;
        size += key[size] != 0;
    }
    from = at;
    return size;
}
