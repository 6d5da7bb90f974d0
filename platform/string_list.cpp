// Ordered text lines. In sorted mode the lines stand in ascending order of
// AnsiCompareText and an added line equal to a held one is dropped.
//
// The insertion log: every Add, Insert or AddAll that inserts lines records one
// step, the ascending indices the inserted lines took once the step was done.
// A position of an older revision is carried forward step by step: each
// inserted line that lands at or before the line moves it one place on.
// Delete, Put and Sort move lines without recording a step, so positions taken
// before them name nothing afterwards; Clear empties the log with the lines.
#include "platform/string_list.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>

#include "platform/ansi_compare.h"
#include "platform/errors.h"

namespace {

bool Less(const std::string& a, const std::string& b)
{
    return AnsiCompareText(a, b) < 0;
}

void RequireUnsorted(bool sorted)
{
    if (sorted)
        throw EPlatformError("Operation not allowed on sorted list");
}

}  // namespace

void TStringList::Put(int index, std::string line)
{
    RequireUnsorted(sorted_);
    lines_.at(static_cast<size_t>(index)) = std::move(line);
}

int TStringList::Add(std::string line)
{
    int index = Count();
    if (sorted_ && Find(line, index))
        return index;
    lines_.insert(lines_.begin() + index, std::move(line));
    insertions_.push_back({index});
    return index;
}

void TStringList::AddAll(std::vector<std::string> lines)
{
    if (lines.empty())
        return;
    std::vector<int> taken;
    taken.reserve(lines.size());

    if (!sorted_) {
        for (size_t i = 0; i < lines.size(); ++i)
            taken.push_back(Count() + static_cast<int>(i));
        lines_.insert(lines_.end(), std::make_move_iterator(lines.begin()),
                      std::make_move_iterator(lines.end()));
        insertions_.push_back(std::move(taken));
        return;
    }

    // The new lines in order, equal lines in arrival order, so the first of
    // several equal lines comes first.
    std::vector<std::uint32_t> order(lines.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&lines](std::uint32_t x, std::uint32_t y) {
        const int c = AnsiCompareText(lines[x], lines[y]);
        return c != 0 ? c < 0 : x < y;
    });

    // One merge pass: a held line wins over an equal new one, the first of
    // equal new lines over the later ones.
    std::vector<std::string> merged;
    merged.reserve(lines_.size() + lines.size());
    size_t held = 0;
    const std::string* lastNew = nullptr;
    for (std::uint32_t k : order) {
        std::string& line = lines[k];
        if (lastNew != nullptr && AnsiCompareText(*lastNew, line) == 0)
            continue;
        int c = 1;
        while (held < lines_.size() && (c = AnsiCompareText(lines_[held], line)) < 0)
            merged.push_back(std::move(lines_[held++]));
        if (held < lines_.size() && c == 0) {
            lastNew = &line;
            continue;
        }
        taken.push_back(static_cast<int>(merged.size()));
        merged.push_back(std::move(line));
        lastNew = &merged.back();  // merged never reallocates: its room was reserved
    }
    for (; held < lines_.size(); ++held)
        merged.push_back(std::move(lines_[held]));
    lines_ = std::move(merged);
    if (!taken.empty())
        insertions_.push_back(std::move(taken));
}

void TStringList::Insert(int index, std::string line)
{
    RequireUnsorted(sorted_);
    if (index < 0 || index > Count())
        throw EPlatformError("List index out of bounds (" + std::to_string(index) + ")");
    lines_.insert(lines_.begin() + index, std::move(line));
    insertions_.push_back({index});
}

void TStringList::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw EPlatformError("List index out of bounds (" + std::to_string(index) + ")");
    lines_.erase(lines_.begin() + index);
}

void TStringList::Clear()
{
    lines_.clear();
    insertions_.clear();
}

void TStringList::Sort()
{
    std::sort(lines_.begin(), lines_.end(), Less);
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted && !sorted_)
        Sort();
    sorted_ = sorted;
}

bool TStringList::Find(std::string_view text, int& index) const
{
    size_t low = 0, high = lines_.size();
    bool found = false;
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        const int c = AnsiCompareText(lines_[mid], text);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid;
            if (c == 0)
                found = true;
        }
    }
    index = static_cast<int>(low);
    return found;
}

int TStringList::TranslatePosition(int position, std::uint64_t revision) const
{
    long long q = position;
    for (std::uint64_t r = revision; r < insertions_.size(); ++r) {
        const std::vector<int>& step = insertions_[r];
        // Walking the step's indices f[0] < f[1] < ..., the line moves on once
        // for each f[j] <= q + j. As f[j] - j never falls, the lines that move
        // it are a leading run of the step, found by binary search.
        size_t low = 0, high = step.size();
        while (low < high) {
            const size_t mid = low + (high - low) / 2;
            if (step[mid] - static_cast<long long>(mid) <= q)
                low = mid + 1;
            else
                high = mid;
        }
        q += static_cast<long long>(low);
    }
    return static_cast<int>(q);
}
