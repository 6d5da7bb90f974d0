// The text line list: sorted insertion that drops equal lines, binary search,
// sort on demand, bulk insertion and the carrying forward of positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/ansi_compare.h"
#include "platform/errors.h"
#include "platform/string_list.h"

namespace {

using Lines = std::vector<std::string>;

TStringList SortedList(const Lines& lines)
{
    TStringList list;
    list.SetSorted(true);
    for (const std::string& line : lines)
        list.Add(line);
    return list;
}

void ExpectAscending(const TStringList& list)
{
    for (int i = 1; i < list.Count(); ++i)
        EXPECT_LT(AnsiCompareText(list[i - 1], list[i]), 0) << list[i - 1] << " | " << list[i];
}

// Random lines over small alphabets, so that many lines share long starts
// (across the 16-character steps in which the sort reads them), differ only by
// case, accents, hyphens or control characters, or are equal.
class RandomLines {
public:
    RandomLines(std::string alphabet, int maxLength, unsigned seed)
        : alphabet_(std::move(alphabet)), maxLength_(maxLength), random_(seed)
    {}

    std::string Next()
    {
        std::uniform_int_distribution<size_t> pick(0, alphabet_.size() - 1);
        std::uniform_int_distribution<int> length(0, maxLength_);
        std::string s;
        for (int n = length(random_); n > 0; --n)
            s.push_back(alphabet_[pick(random_)]);
        return s;
    }

    Lines Take(int count)
    {
        Lines lines;
        for (int i = 0; i < count; ++i)
            lines.push_back(Next());
        return lines;
    }

private:
    std::string alphabet_;
    int maxLength_;
    std::mt19937 random_;
};

TEST(StringListSorted, AddInsertsInOrderAndDropsEqualLines)
{
    TStringList list;
    list.SetSorted(true);
    EXPECT_EQ(list.Add("Egg, whole*1*large*50*143"), 0);
    EXPECT_EQ(list.Add("Apple*1*medium*182*52"), 0);
    EXPECT_EQ(list.Add("Bread, egg*1*slice*40*287"), 1);
    EXPECT_EQ(list.Add("Zucchini*1*cup*124*17"), 3);
    const std::uint64_t revision = list.Revision();

    // Equal lines (case, control characters) are dropped and give the index
    // of the held line.
    EXPECT_EQ(list.Add("APPLE*1*MEDIUM*182*52"), 0);
    EXPECT_EQ(list.Add("bread, EGG*1*slice*40*287"), 1);
    EXPECT_EQ(list.Add("Zucchini*1*cup*124*17\x1A"), 3);
    EXPECT_EQ(list.Revision(), revision);

    EXPECT_EQ(list.Lines(), (Lines{"Apple*1*medium*182*52", "Bread, egg*1*slice*40*287",
                                   "Egg, whole*1*large*50*143", "Zucchini*1*cup*124*17"}));

    // A hyphen or an accent makes a different line.
    EXPECT_EQ(list.Add("Ap-ple*1*medium*182*52"), 1);
    EXPECT_EQ(list.Add("\xC1pple*1*medium*182*52"), 2);  // accents decide before hyphens
    EXPECT_EQ(list.Count(), 6);
    ExpectAscending(list);
}

TEST(StringListSorted, FindGivesFirstLineNotLess)
{
    const TStringList list = SortedList({"b", "d", "f"});
    struct Case {
        std::string text;
        bool found;
        int index;
    };
    const std::vector<Case> cases = {
        {"a", false, 0}, {"B", true, 0}, {"c", false, 1}, {"d", true, 1},
        {"e", false, 2}, {"F", true, 2}, {"g", false, 3}, {"", false, 0},
    };
    for (const Case& c : cases) {
        int index = -1;
        EXPECT_EQ(list.Find(c.text, index), c.found) << c.text;
        EXPECT_EQ(index, c.index) << c.text;
    }
    TStringList empty;
    empty.SetSorted(true);
    int index = -1;
    EXPECT_FALSE(empty.Find("x", index));
    EXPECT_EQ(index, 0);
}

TEST(StringListUnsorted, KeepsOrderAndRepeatedLines)
{
    TStringList list;
    EXPECT_EQ(list.Add("9999,2"), 0);
    EXPECT_EQ(list.Add("9999,10"), 1);
    EXPECT_EQ(list.Add("9999,2"), 2);
    list.Insert(0, "egg");
    list.Put(1, "9799,5");
    EXPECT_EQ(list.Lines(), (Lines{"egg", "9799,5", "9999,10", "9999,2"}));
    list.Delete(0);
    EXPECT_EQ(list.Lines(), (Lines{"9799,5", "9999,10", "9999,2"}));
    EXPECT_THROW(list.Delete(3), EPlatformError);
    EXPECT_THROW(list.Insert(4, "x"), EPlatformError);
    EXPECT_THROW(list.Put(-1, "x"), EPlatformError);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringListSorted, PutAndInsertAreRefused)
{
    TStringList list = SortedList({"a", "c"});
    EXPECT_THROW(list.Put(0, "z"), EPlatformError);
    EXPECT_THROW(list.Insert(0, "z"), EPlatformError);
    EXPECT_EQ(list.Lines(), (Lines{"a", "c"}));
}

TEST(StringListSort, SortsByTheComparison)
{
    TStringList list;
    for (const char* line :
         {"9999,2", "9999,11", "9799,3", "9999,100", "9999,1", "9999,10", "1099,7", "999,4"})
        list.Add(line);
    list.Sort();
    EXPECT_EQ(list.Lines(), (Lines{"1099,7", "9799,3", "999,4", "9999,1", "9999,10", "9999,100",
                                   "9999,11", "9999,2"}));

    // Switching sorted mode on sorts what is held, repeated lines included.
    TStringList words;
    for (const char* line : {"pear", "Apple", "pear", "apple"})
        words.Add(line);
    words.SetSorted(true);
    ASSERT_EQ(words.Count(), 4);
    EXPECT_EQ(AnsiCompareText(words[0], "apple"), 0);
    EXPECT_EQ(AnsiCompareText(words[1], "apple"), 0);
    EXPECT_EQ(words[2], "pear");
    EXPECT_EQ(words[3], "pear");
    EXPECT_EQ(words.Add("PEAR"), 2);
    EXPECT_EQ(words.Add("banana"), 2);
}

TEST(StringListSort, RandomLinesComeOutInOrder)
{
    for (const auto& [alphabet, maxLength] :
         std::vector<std::pair<std::string, int>>{{"aA-\x01\xE1", 40}, {"0123456789,-", 12}}) {
        RandomLines random(alphabet, maxLength, 11);
        TStringList list;
        Lines lines = random.Take(2000);
        for (const std::string& line : lines)
            list.Add(line);
        list.Sort();
        for (int i = 1; i < list.Count(); ++i)
            ASSERT_LE(AnsiCompareText(list[i - 1], list[i]), 0) << list[i - 1] << " | " << list[i];
        Lines sorted = list.Lines();
        std::sort(sorted.begin(), sorted.end());
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(sorted, lines);  // the same lines, none lost or doubled
    }
}

// AddAll must leave exactly what one Add per line leaves, and carry positions
// forward the same way.
void ExpectAddAllLikeAdds(const Lines& held, const Lines& added)
{
    TStringList one = SortedList(held);
    TStringList all = SortedList(held);
    const std::uint64_t revision = all.Revision();
    for (const std::string& line : added)
        one.Add(line);
    all.AddAll(added);
    ASSERT_EQ(all.Lines(), one.Lines());
    ExpectAscending(all);
    const TStringList before = SortedList(held);
    for (int p = 0; p < before.Count(); ++p)
        EXPECT_EQ(all[all.TranslatePosition(p, revision)], before[p]);
}

TEST(StringListAddAll, SameAsOneAddPerLine)
{
    struct Case {
        Lines held;
        Lines added;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{"b"}, {}},
        {{}, {"b", "a", "B", "A", "c"}},                  // the first of equal lines wins
        {{"Apple", "pear"}, {"APPLE", "apple", "PEAR"}},  // held lines win
        {{"Apple", "pear"}, {"zebra", "ZEBRA", "aardvark", "Aardvark", "mango"}},
        {{"coop"}, {"co-op", "COOP", "CO-OP", "coo", "coop z"}},
        {{"e"}, {"\xC9", "\xE9", "E", "f", "\xCB"}},
        {{"a\x01"}, {"a", "A\t", "b\x01", "b"}},  // control characters are ignored
        {{"9999,1", "9999,2"}, {"9999,10", "9999,100", "9999,11", "9999,1", "-1,5", "1,5"}},
        {{"m"}, {"z", "y", "x", "a", "b", "c"}},
        // Runs in the list's own order behind its last line, and what stops one.
        {{}, {"a", "b", "c"}},
        {{"a", "b"}, {"c", "d", "e"}},
        {{"a", "b"}, {"B", "c"}},
        {{"a"}, {"b", "B", "c"}},
        {{"c"}, {"d", "e", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.added));
        ExpectAddAllLikeAdds(c.held, c.added);
    }
}

TEST(StringListAddAll, SameAsOneAddPerLineOnRandomLines)
{
    struct Case {
        std::string alphabet;
        int maxLength;
        int held;
        int added;
    };
    const std::vector<Case> cases = {
        {"aAbB-'\xE9\xC9 ,", 4, 40, 60},                        // more new lines than held ones
        {"aAbB-'\xE9\xC9 ,", 4, 60, 20},                        // fewer
        {"aA-\x01", 40, 50, 80},                                // long shared starts
        {"aA-\x01", 40, 80, 30},         {"9,-", 12, 30, 100},  // score lines
        {"ab", 40, 100, 2000},  // ranges large enough to be split byte by byte, many chunks deep
    };
    for (const Case& c : cases) {
        RandomLines random(c.alphabet, c.maxLength, 7);
        for (int round = 0; round < 30; ++round) {
            SCOPED_TRACE(testing::Message()
                         << c.alphabet << " " << c.held << "/" << c.added << " round " << round);
            const Lines held = random.Take(c.held);
            ExpectAddAllLikeAdds(held, random.Take(c.added));
        }
    }
}

TEST(StringListAddAll, RunsAddAsTheirLinesInOne)
{
    const std::vector<std::vector<Lines>> cases = {
        {},
        {{}, {"b"}, {}},
        {{"b", "a"}, {"B", "c"}, {"a"}},
        {{"zebra"}, {"apple", "Apple"}},
    };
    for (const std::vector<Lines>& runs : cases) {
        Lines all;
        for (const Lines& run : runs)
            all.insert(all.end(), run.begin(), run.end());
        SCOPED_TRACE(testing::PrintToString(all));
        for (const bool sorted : {true, false}) {
            TStringList one;
            one.SetSorted(sorted);
            one.Add("m");
            TStringList inRuns = one;
            one.AddAll(all);
            inRuns.AddAllRuns(runs);
            EXPECT_EQ(inRuns.Lines(), one.Lines());
            EXPECT_EQ(inRuns.Revision(), one.Revision());
        }
    }
}

TEST(StringListAddAll, HeldEqualLinesStay)
{
    // Switching sorted mode on keeps equal lines already held; adding lines
    // leaves them all in place, whether few or many lines come.
    for (const Lines& added : {Lines{"b"}, Lines{"B", "a", "c", "A", "d", "b"}}) {
        TStringList one;
        for (const char* line : {"b", "B", "a"})
            one.Add(line);
        one.SetSorted(true);
        TStringList all = one;
        for (const std::string& line : added)
            one.Add(line);
        all.AddAll(added);
        EXPECT_EQ(all.Lines(), one.Lines());
        EXPECT_EQ(all.Count(), added.size() == 1 ? 3 : 5);
    }
}

// What AddAll must leave, worked out the plain way: held and new lines in one
// stable sort, held lines first; a new line equal to the line before it goes.
Lines AddAllByStableSort(const Lines& held, const Lines& added)
{
    std::vector<std::pair<const std::string*, bool>> all;  // line, is new
    for (const std::string& line : held)
        all.push_back({&line, false});
    for (const std::string& line : added)
        all.push_back({&line, true});
    std::stable_sort(all.begin(), all.end(), [](const auto& x, const auto& y) {
        return AnsiCompareText(*x.first, *y.first) < 0;
    });
    Lines kept;
    for (size_t i = 0; i < all.size(); ++i)
        if (!all[i].second || i == 0 || AnsiCompareText(*all[i - 1].first, *all[i].first) != 0)
            kept.push_back(*all[i].first);
    return kept;
}

// Lists large enough to be sorted on several threads at once, where the first
// split is shared by the threads.
TEST(StringListAddAll, LargeListsComeOutAsOneSortGives)
{
    struct Case {
        const char* what;
        std::string start;  // shared by every new line
        std::string alphabet;
        int maxLength;
    };
    const std::vector<Case> cases = {
        {"random", "", "aAbB-'\xE9\xC9 ,", 12},
        {"long shared starts", "", "abA-\x01", 40},
        {"every chunk of the first 40 key bytes shared", std::string(40, 'q'), "ab", 24},
        {"all equal but for case and hyphens", "same line", "-", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RandomLines random(c.alphabet, c.maxLength, 5);
        Lines held = random.Take(2000);
        std::sort(held.begin(), held.end(), [](const std::string& x, const std::string& y) {
            return AnsiCompareText(x, y) < 0;
        });
        held.erase(std::unique(held.begin(), held.end(),
                               [](const std::string& x, const std::string& y) {
                                   return AnsiCompareText(x, y) == 0;
                               }),
                   held.end());
        Lines added;
        for (const std::string& line : random.Take(70000))
            added.push_back(c.start + line);
        TStringList list;
        list.SetSorted(true);
        list.AddAll(held);
        const std::uint64_t revision = list.Revision();
        list.AddAll(added);
        ASSERT_EQ(list.Lines(), AddAllByStableSort(held, added));
        // The same lines in runs, as several threads read them.
        TStringList fromRuns;
        fromRuns.SetSorted(true);
        fromRuns.AddAll(held);
        std::vector<Lines> runs(3);
        for (size_t i = 0; i < added.size(); ++i)
            runs[i * runs.size() / added.size()].push_back(added[i]);
        fromRuns.AddAllRuns(runs);
        ASSERT_EQ(fromRuns.Lines(), list.Lines());
        for (int p = 0; p < static_cast<int>(held.size()); ++p)
            ASSERT_EQ(list[list.TranslatePosition(p, revision)], held[static_cast<size_t>(p)]);

        TStringList unsorted;
        unsorted.AddAll(added);
        unsorted.Sort();
        for (int i = 1; i < unsorted.Count(); ++i)
            ASSERT_LE(AnsiCompareText(unsorted[i - 1], unsorted[i]), 0);
        Lines before = added;
        Lines after = unsorted.Lines();
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before);
    }
}

TEST(StringListAddAll, UnsortedAppendsInOrder)
{
    TStringList list;
    list.Add("b");
    const std::uint64_t revision = list.Revision();
    list.AddAll({"a", "b", "A"});
    EXPECT_EQ(list.Lines(), (Lines{"b", "a", "b", "A"}));
    EXPECT_EQ(list.Revision(), revision + 1);
    EXPECT_EQ(list.TranslatePosition(0, revision), 0);
}

TEST(StringListTranslatePosition, FollowsLinesAcrossAddsAndAddAll)
{
    TStringList list = SortedList({"b", "d", "f", "h"});
    const TStringList first = list;
    const std::uint64_t r0 = list.Revision();

    list.Add("a");  // moves every line
    list.Add("e");  // moves f and h
    list.Add("d");  // equal: no step
    const TStringList second = list;
    const std::uint64_t r1 = list.Revision();
    EXPECT_EQ(r1, r0 + 2);

    list.AddAll({"c", "i", "g", "A", "cc", "0"});  // several lines in one step
    EXPECT_EQ(list.Revision(), r1 + 1);
    EXPECT_EQ(list.Lines(), (Lines{"0", "a", "b", "c", "cc", "d", "e", "f", "g", "h", "i"}));
    list.AddAll({"b", "D"});  // nothing new: no step
    EXPECT_EQ(list.Revision(), r1 + 1);

    for (int p = 0; p < first.Count(); ++p)
        EXPECT_EQ(list[list.TranslatePosition(p, r0)], first[p]) << p;
    for (int p = 0; p < second.Count(); ++p)
        EXPECT_EQ(list[list.TranslatePosition(p, r1)], second[p]) << p;
    EXPECT_EQ(list.TranslatePosition(3, list.Revision()), 3);
}

TEST(StringListTranslatePosition, ConsecutiveInsertionsBeforeTheLine)
{
    // New lines that land right before and right after each other: each
    // one at or before the line moves it on.
    TStringList list = SortedList({"m", "n"});
    const std::uint64_t revision = list.Revision();
    list.AddAll({"a", "b", "c", "mm", "z"});
    EXPECT_EQ(list.TranslatePosition(0, revision), 3);
    EXPECT_EQ(list.TranslatePosition(1, revision), 5);
}

}  // namespace
