// The fast search gives the same lines, in the same order, with the same
// messages and calls into the window, as the routines one by one, on many
// searches over the built-in table and user lines.
#include "food_database/Unit2.h"
#include "search_fixture.h"

#include <gtest/gtest.h>

#include <random>

using namespace food_search;
using namespace search_test;

namespace {

// The built-in table plus user lines with capitals, hyphens and letters of
// the upper half of the code page, in one sorted list as at start-up.
const TStringList& Foods()
{
    static const TStringList foods = [] {
        TStringList list;
        list.SetSorted(true);
        std::vector<std::string> lines;
        for (int i = 0; i < Unit2::BuiltInFoodTableCount(); ++i)
            lines.emplace_back(Unit2::BuiltInFoodTableRow(i));
        const std::vector<std::string> user = {
            "Cr\xE8me fra\xEE"
            "che*1*cup*100*50",
            "CR\xC8ME BR\xDBL\xC9"
            "E*1*cup*100*50",
            "EGG-NOG, HOMEMADE*1*cup*100*50",
            "peanut-butter cups*1*oz*28*500",
            "Salad  egg*1*cup*100*50",
            "Apple pie, piece*1*piece*125*237",
            "\xC9"
            "clair, egg egg*1*piece*60*262",
            "Apple --xtra, -x juice*1*cup*248*46",
            "Zz last egg, peanut butter and salt*1*cup*100*50",
        };
        lines.insert(lines.end(), user.begin(), user.end());
        // A NAME that holds the phrase of 97 terms "zq" and "ab": its score
        // falls below zero.
        std::string many = "Many";
        for (int i = 0; i < 97; ++i)
            many += " zq";
        lines.push_back(many + " ab*1*cup*100*50");
        list.AddAll(std::move(lines));
        return list;
    }();
    return foods;
}

// Search texts of every kind, then random ones made of pieces of NAMEs: terms
// of one to seven characters in any case, terms typed twice, minus words
// ("-word", "--word", a lone "-"), extra blanks.
std::vector<std::string> SearchTexts(int count)
{
    std::mt19937 random(20240611);
    const TStringList& foods = Foods();
    const auto pick = [&](int below) {
        return static_cast<int>(random() % static_cast<unsigned>(below));
    };
    const auto piece = [&](int shortest) {
        const std::string name(NameOf(foods[pick(foods.Count())]));
        const int length = std::min<int>(shortest + pick(6), static_cast<int>(name.size()));
        std::string term =
            name.substr(static_cast<size_t>(pick(static_cast<int>(name.size()) - length + 1)),
                        static_cast<size_t>(length));
        for (char& c : term) {
            if (c == ' ')
                c = 'e';
            if (pick(3) == 0 && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
        return term;
    };
    const auto repeated = [](const std::string& term, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += (i ? " " : "") + term;
        return text;
    };
    std::vector<std::string> texts = {
        "a",
        "e -a",
        "egg",
        "peanut butter",
        "butter peanut",
        "salt butter peanut",
        "cr\xE8me",
        "CR\xC8ME",
        "egg-nog",
        "apple -pie -",
        "xyzzy",
        "egg xyzzy",
        "egg egg",
        "Egg EGG egg -",
        "apple --x",
        "apple --",
        "-- apple",
        "- egg",
        "-egg",
        "-",
        "  -  ",
        "egg -egg",
        "pea peanut",
        "peanut -oil butter",
        "o u",
        "\xC9"
        "clair",
        "\xE9"
        "clair",
        repeated("Kale", 89) + " leek",
        repeated("zq", 97) + " ab",
        repeated("Zq", 96) + " AB -x",
    };
    while (static_cast<int>(texts.size()) < count) {
        std::vector<std::string> typed;
        std::string text;
        const int terms = 1 + pick(4);
        for (int t = 0; t < terms; ++t) {
            if (t > 0 || pick(4) == 0)
                text += std::string(1 + static_cast<size_t>(pick(3)), ' ');
            std::string term;
            if (!typed.empty() && pick(5) == 0) {
                // A term typed again, perhaps in other capitals.
                term = typed[static_cast<size_t>(pick(static_cast<int>(typed.size())))];
                if (pick(2) == 0)
                    term = LowerAZ(term);
            } else {
                term = piece(pick(10) == 0 ? 1 : 3);
            }
            typed.push_back(term);
            // Minus words: "-word", "--word" and a lone "-".
            const int minus = pick(20);
            if (minus < 3)
                text += '-';
            if (minus == 3)
                text += "--";
            text += minus == 4 ? std::string("-") : term;
        }
        if (pick(4) == 0)
            text += "  ";
        texts.push_back(text);
    }
    return texts;
}

TEST(FastAndDirect, WholeSearchesGiveTheSameOutcome)
{
    int hits = 0;
    bool negativeScore = false;
    for (const std::string& text : SearchTexts(200)) {
        for (const bool everyWord : {true, false}) {
            SCOPED_TRACE("text \"" + text + "\" every word " + std::to_string(everyWord));
            SearchRun fast(Foods());
            SearchRun direct(Foods());
            fast.everyWord = direct.everyWord = everyWord;
            direct.method = SearchMethod::Direct;
            const SearchOutcome fastOutcome = fast.Run(text);
            const SearchOutcome directOutcome = direct.Run(text);
            ASSERT_EQ(fastOutcome.result, directOutcome.result);
            EXPECT_EQ(fastOutcome.trailingBlanksCut, directOutcome.trailingBlanksCut);
            ASSERT_EQ(fastOutcome.positions, directOutcome.positions);
            ASSERT_EQ(LinesOf(fast.candidateList), LinesOf(direct.candidateList));
            EXPECT_EQ(fast.calls, direct.calls);
            if (fastOutcome.result == SearchResult::Hits)
                ++hits;
            for (const std::string& line : LinesOf(fast.candidateList))
                negativeScore = negativeScore || line[0] == '-';
        }
    }
    EXPECT_GT(hits, 100) << "the texts should often find something";
    EXPECT_TRUE(negativeScore) << "a score below zero should be among them";
}

// The order of the fast sort equals the list's own sort on lines of every
// form a score can take.
TEST(FastAndDirect, SortOrdersAsTheListSorts)
{
    std::mt19937 random(7);
    const int scores[] = {9999, 9799, 9599, 999, 1099, 199, 0, 10, 100, -1, -201};
    for (int round = 0; round < 50; ++round) {
        // Few lines and many; rounds without negative scores take the packed
        // keys, the others the comparison itself.
        const int count = round % 5 == 0 ? 40 : 400;
        const unsigned kinds = round % 2 == 0 ? 9 : 11;
        std::vector<int> positions(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            positions[static_cast<size_t>(i)] = i * 37 % 100003;
        std::shuffle(positions.begin(), positions.end(), random);
        std::vector<std::string> lines;
        TStringList direct;
        for (const int position : positions) {
            lines.push_back(std::to_string(scores[random() % kinds]) + "," +
                            std::to_string(position));
            direct.Add(lines.back());
        }
        SortCandidateLines(lines);
        direct.Sort();
        ASSERT_EQ(lines, direct.Lines());
    }
}

}  // namespace
