// The case-insensitive comparison that orders every text line list.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/ansi_compare.h"

namespace {

int Sign(int c)
{
    return (c > 0) - (c < 0);
}

// Each row: first sorts strictly before second (checked both ways round).
TEST(AnsiCompareText, OrderedPairs)
{
    struct Case {
        std::string first;
        std::string second;
    };
    const std::vector<Case> cases = {
        // Neighbouring rows of the built-in food table.
        {"Amaranth leaves, raw*1*cup*28*23", "Amaranth*1*cup*195*374"},
        {"Amaranth*1*cup*195*374", "Amaranth, ..."},
        {"Amaranth leaves, raw*1*cup*28*23", "Amaranth, ..."},
        {"Acerola juice, raw*1*cup*242*23", "Acerola, (west indian cherry), raw*1*cup*98*32"},
        // Blank, then the marks, then digits, then letters.
        {" ", ")"},
        {")", "*"},
        {"*", ","},
        {",", "."},
        {".", "/"},
        {"/", "0"},
        {"9", "a"},
        {"x y", "x)y"},
        {"x/y", "x0y"},
        {"x9", "xa"},
        // Hyphen and apostrophe are passed over and decide last.
        {"coo", "co-op"},
        {"coop", "co-op"},
        {"co-op", "coop z"},
        {"co-op", "coopa"},
        {"coop", "coop-"},
        {"coop", "coo'p"},
        {"co'op", "co-op"},
        {"co-op", "co--op"},
        {"coo-p", "co-op"},  // the text without the mark where they part comes first
        {"ab", "a-c"},       // the letters decide before the hyphen
        {"Half-and-half*1*cup", "Halfway"},
        // An accented letter sorts with its plain letter and after it.
        {"e", "\xE9"},
        {"\xE9", "f"},
        {"resume", "r\xE9sum\xE9"},
        {"r\xE9sume", "r\xE9sum\xE9"},
        {"\xE9"
         "a",
         "eb"},
        {"n", "\xD1"},
        {"\xF1o", "o"},
        {"z", "\xB5"},
        {"coop", "co\xF6p"},
        {"co\xF6p", "co-op-x"},
        // A line that begins another sorts before it.
        {"", "a"},
        {"", " "},
        {"abc", "abc "},
        {"abc", "abcd"},
        {"Egg", "Egg,"},
        // Score lines of the search: ascending score, equal scores by the
        // text of the position.
        {"9999,1", "9999,10"},
        {"9999,10", "9999,100"},
        {"9999,100", "9999,11"},
        {"9999,11", "9999,2"},
        {"9799,2408", "9999,188"},
        {"1099,5", "999,5"},
        {"999,5", "9999,5"},
        {"9999", "9999,1"},
        // Other symbols of the upper half come after the marks, before digits.
        {">", "\x80"},
        {"\x80", "\xD7"},
        {"\xF7", "0"},
        {"+", "<"},
        {"~", "+"},
        {"_", "`"},
    };
    for (const Case& c : cases) {
        EXPECT_LT(AnsiCompareText(c.first, c.second), 0)
            << '"' << c.first << "\" < \"" << c.second << '"';
        EXPECT_GT(AnsiCompareText(c.second, c.first), 0)
            << '"' << c.second << "\" > \"" << c.first << '"';
    }
}

TEST(AnsiCompareText, MarksInTheirOrder)
{
    const std::string order = " !\"#$%&()*,./:;?@[\\]^_`{|}~+<=>\x80\x85\x99\xA9\xBF\xD7\xF7"
                              "0123456789abcdefghijklmnopqrstuvwxyz\xB5\xFE";
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        const std::string a(1, order[i]);
        const std::string b(1, order[i + 1]);
        EXPECT_LT(AnsiCompareText("x" + a, "x" + b), 0) << i << ": '" << a << "' '" << b << "'";
    }
}

TEST(AnsiCompareText, EqualTexts)
{
    struct Case {
        std::string a;
        std::string b;
    };
    const std::vector<Case> cases = {
        {"APPLE", "apple"},
        {"Apple Pie*1*Piece", "aPPLE pIE*1*pIECE"},
        {"\xC9", "\xE9"},  // accented capital and small letter
        {"\xC6"
         "b",
         "\xE6"
         "B"},
        {"\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF"},
        {"a\tb", "ab"},  // control characters are ignored
        {"ab\x01", "ab"},
        {"\x7F", ""},
        {"", ""},
        {"co-op", "CO-OP"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnsiCompareText(c.a, c.b), 0) << '"' << c.a << "\" == \"" << c.b << '"';
        EXPECT_EQ(AnsiCompareText(c.b, c.a), 0) << '"' << c.b << "\" == \"" << c.a << '"';
    }
    EXPECT_NE(AnsiCompareText("co-op", "coop"), 0);
    EXPECT_NE(AnsiCompareText("e", "\xE9"), 0);
}

// The comparison is antisymmetric and its "less" and "equal" are transitive,
// checked on every triple of random texts over an alphabet rich in the
// characters that are passed over, folded or accented.
void ExpectStrictWeakOrdering(const std::string& alphabet, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 5);
    std::vector<std::string> texts;
    for (int i = 0; i < 160; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n)
            text.push_back(alphabet[pick(random)]);
        texts.push_back(text);
    }
    const size_t n = texts.size();
    std::vector<int> c(n * n);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            c[i * n + j] = Sign(AnsiCompareText(texts[i], texts[j]));

    int failures = 0;
    for (size_t i = 0; i < n && failures < 5; ++i) {
        if (c[i * n + i] != 0) {
            ADD_FAILURE() << "not equal to itself: \"" << texts[i] << '"';
            ++failures;
        }
        for (size_t j = 0; j < n; ++j) {
            if (c[i * n + j] != -c[j * n + i]) {
                ADD_FAILURE() << "not antisymmetric: \"" << texts[i] << "\" \"" << texts[j] << '"';
                ++failures;
            }
            for (size_t k = 0; k < n; ++k) {
                const int ij = c[i * n + j], jk = c[j * n + k], ik = c[i * n + k];
                // i <= j <= k must give i <= k, and i < k unless both are equal.
                if (ij <= 0 && jk <= 0 && ik != std::min(ij, jk)) {
                    ADD_FAILURE() << "not transitive: \"" << texts[i] << "\" \"" << texts[j]
                                  << "\" \"" << texts[k] << '"';
                    if (++failures >= 5)
                        return;
                }
            }
        }
    }
}

TEST(AnsiCompareText, StrictWeakOrderingOnRandomTexts)
{
    ExpectStrictWeakOrdering("aAbB \x01-'\xE1\xC1\xE9\xC9\xAD\xA0\xDF"
                             "s0,*",
                             1);
    ExpectStrictWeakOrdering("eE\xE8\xE9\xC9--''\t ", 2);
}

TEST(AnsiCompareText, StrictWeakOrderingOnScoreLines)
{
    // Score lines: digits, one comma, and a "-" before a negative score.
    ExpectStrictWeakOrdering("0123456789,-", 3);
    ExpectStrictWeakOrdering("019,-", 4);
}

}  // namespace
