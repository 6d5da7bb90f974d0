#pragma once
// An ordered list of text lines, ordered (in sorted mode, and by Sort) by
// AnsiCompareText.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TStringList {
public:
    int Count() const { return static_cast<int>(lines_.size()); }
    const std::string& operator[](int index) const { return lines_[static_cast<size_t>(index)]; }
    const std::string& Strings(int index) const { return (*this)[index]; }
    // Replaces the text of one line (unsorted lists only).
    void Put(int index, std::string line);

    // Unsorted: appends and gives the new index. Sorted: inserts before the
    // first line not less than it; when that line compares equal the list is
    // unchanged and its index is given.
    int Add(std::string line);
    // Sorted mode: the same result as calling Add for each line in order
    // (the first of several equal lines wins), in time n log n + size.
    void AddAll(std::vector<std::string> lines);
    // The same for lines that come in runs (as several threads read them),
    // the runs taken one after another.
    void AddAllRuns(std::vector<std::vector<std::string>> runs);
    void Insert(int index, std::string line);
    void Delete(int index);
    void Clear();
    // Sorts by AnsiCompareText (lines that compare equal keep no fixed order).
    void Sort();

    bool Sorted() const { return sorted_; }
    // Switching sorted mode on sorts the list.
    void SetSorted(bool sorted);

    // Binary search (sorted mode): index of the first line not less than text;
    // true when that line compares equal.
    bool Find(std::string_view text, int& index) const;

    const std::vector<std::string>& Lines() const { return lines_; }

    // Positions across growth. Every Add, Insert or AddAll that inserts lines
    // raises Revision(); TranslatePosition gives the index at which the line
    // that stood at position at the given revision stands now (lines are only
    // ever inserted between the two, never deleted).
    std::uint64_t Revision() const { return insertions_.size(); }
    int TranslatePosition(int position, std::uint64_t revision) const;

private:
    std::vector<std::string> lines_;
    bool sorted_ = false;
    // Per insertion step, the ascending indices the inserted lines took.
    std::vector<std::vector<int>> insertions_;
};
