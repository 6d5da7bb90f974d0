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
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/ansi_compare.h"
#include "platform/errors.h"

namespace {

// Sorting many lines. The first-level keys of all lines are written once, one
// after another, into one block; each line's index travels through the sort
// with the next 16 bytes of its key as two whole numbers. The lines are sorted
// by these numbers; only lines that share them take the next 16 bytes of their
// keys and are sorted again among themselves, and only lines whose keys are
// equal are compared as text. The order that comes out is AnsiCompareText's,
// lines that compare equal in the order of their indices.
constexpr std::size_t kChunk = 16;

struct Keyed {
    std::uint64_t high;
    std::uint64_t low;
    std::size_t next;  // where the 16 key bytes held start in the block
    std::uint32_t index;
    bool equalsPrevious;  // compares equal to the line sorted before it
};

std::uint64_t LoadBigEndian(const unsigned char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::little)
        v = __builtin_bswap64(v);
    return v;
}

void TakeChunk(Keyed& k, const unsigned char* block)
{
    k.high = LoadBigEndian(block + k.next);
    k.low = LoadBigEndian(block + k.next + 8);
}

bool ChunkLess(const Keyed& x, const Keyed& y)
{
    return x.high != y.high ? x.high < y.high : x.low < y.low;
}

bool SameChunk(const Keyed& x, const Keyed& y)
{
    return x.high == y.high && x.low == y.low;
}

// count lines, line(i) giving the i-th.
template <typename LineAt> std::vector<Keyed> SortLines(std::size_t count, LineAt line)
{
    // Each key is followed by 16 zero bytes: below every key byte, so a key
    // that ends first is less, and the reading of a chunk never runs past
    // the block.
    std::size_t blockSize = 0;
    for (std::size_t i = 0; i < count; ++i)
        blockSize += line(i).size() + kChunk;
    std::vector<unsigned char> block(blockSize, 0);
    unsigned char* const data = block.data();
    std::vector<Keyed> keyed(count);
    std::size_t used = 0;
    for (std::size_t i = 0; i < count; ++i) {
        keyed[i] = {0, 0, used, static_cast<std::uint32_t>(i), false};
        used += AnsiSortKey(line(i), data + used) + kChunk;
        TakeChunk(keyed[i], data);
    }

    struct Range {
        std::size_t first, last;
    };
    std::vector<Range> work{{0, count}};
    while (!work.empty()) {
        const Range range = work.back();
        work.pop_back();
        Keyed* const base = keyed.data();
        std::sort(base + range.first, base + range.last, ChunkLess);
        for (std::size_t a = range.first; a < range.last;) {
            std::size_t b = a + 1;
            while (b < range.last && SameChunk(base[a], base[b]))
                ++b;
            if (b - a > 1) {
                if ((base[a].low & 0xFF) == 0) {
                    // The keys ended within this chunk: they are equal.
                    std::sort(base + a, base + b, [&line](const Keyed& x, const Keyed& y) {
                        const int c = AnsiCompareText(line(x.index), line(y.index));
                        return c != 0 ? c < 0 : x.index < y.index;
                    });
                    for (std::size_t i = a + 1; i < b; ++i)
                        base[i].equalsPrevious =
                            AnsiCompareText(line(base[i - 1].index), line(base[i].index)) == 0;
                } else {
                    for (std::size_t i = a; i < b; ++i) {
                        base[i].next += kChunk;
                        TakeChunk(base[i], data);
                    }
                    work.push_back({a, b});
                }
            }
            a = b;
        }
    }
    return keyed;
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
    if (index < 0 || index >= Count())
        throw EPlatformError("List index out of bounds (" + std::to_string(index) + ")");
    lines_[static_cast<size_t>(index)] = std::move(line);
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
    std::vector<std::string> merged;
    merged.reserve(lines_.size() + lines.size());

    if (!sorted_) {
        for (size_t i = 0; i < lines.size(); ++i)
            taken.push_back(Count() + static_cast<int>(i));
        lines_.insert(lines_.end(), std::make_move_iterator(lines.begin()),
                      std::make_move_iterator(lines.end()));
    } else if (lines_.size() <= lines.size()) {
        // Held and new lines sorted together, held ones first among equal
        // lines and new ones in arrival order; the first of equal lines stays.
        const size_t held = lines_.size();
        const std::vector<Keyed> order =
            SortLines(held + lines.size(), [&](size_t i) -> const std::string& {
                return i < held ? lines_[i] : lines[i - held];
            });
        for (const Keyed& k : order) {
            if (k.index < held) {  // held lines all stay, equal ones too
                merged.push_back(std::move(lines_[k.index]));
            } else if (!k.equalsPrevious) {
                taken.push_back(static_cast<int>(merged.size()));
                merged.push_back(std::move(lines[k.index - held]));
            }
        }
        lines_ = std::move(merged);
    } else {
        // Few new lines into many: sort the new ones and merge them in, a held
        // line winning over an equal new one.
        const std::vector<Keyed> order =
            SortLines(lines.size(), [&lines](size_t i) -> const std::string& { return lines[i]; });
        size_t held = 0;
        for (const Keyed& k : order) {
            if (k.equalsPrevious)
                continue;
            std::string& line = lines[k.index];
            int c = 1;
            while (held < lines_.size() && (c = AnsiCompareText(lines_[held], line)) < 0)
                merged.push_back(std::move(lines_[held++]));
            if (held < lines_.size() && c == 0)
                continue;
            taken.push_back(static_cast<int>(merged.size()));
            merged.push_back(std::move(line));
        }
        for (; held < lines_.size(); ++held)
            merged.push_back(std::move(lines_[held]));
        lines_ = std::move(merged);
    }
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
    const std::vector<Keyed> order =
        SortLines(lines_.size(), [this](size_t i) -> const std::string& { return lines_[i]; });
    std::vector<std::string> sorted;
    sorted.reserve(lines_.size());
    for (const Keyed& k : order)
        sorted.push_back(std::move(lines_[k.index]));
    lines_ = std::move(sorted);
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
