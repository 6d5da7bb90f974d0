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
#include <string_view>
#include <utility>

#include "platform/ansi_compare.h"
#include "platform/errors.h"

namespace {

// Sorting many lines. Each line's index travels through the sort with 16
// bytes of its first-level key (AnsiSortKey) as two whole numbers, taken from
// the line when needed. A range of lines is distributed by the first byte
// position at which their 16 bytes differ (a radix sort that skips what the
// whole range shares); small ranges are sorted by comparing the 16 bytes.
// Lines that share all 16 bytes take the next 16 of their keys and go on, and
// only lines whose keys are equal are compared as text. The order that comes
// out is AnsiCompareText's, lines that compare equal in the order of their
// indices.
constexpr std::size_t kChunk = 16;
// Ranges up to this size are sorted by comparison rather than distributed.
constexpr std::size_t kSmallRange = 32;

struct Keyed {
    std::uint64_t high;
    std::uint64_t low;
    std::uint32_t next;  // where in the line the key bytes after these 16 start
    std::uint32_t index : 31;
    std::uint32_t equalsPrevious : 1;  // compares equal to the line sorted before it
};
static_assert(sizeof(Keyed) == 24);

std::uint64_t LoadBigEndian(const unsigned char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::little)
        v = __builtin_bswap64(v);
    return v;
}

// The next 16 key bytes of the line, zeros past the key's end: below every
// key byte, so that a key that ends first is less.
void TakeChunk(Keyed& k, std::string_view line)
{
    unsigned char bytes[kChunk] = {};
    std::size_t from = k.next;
    AnsiSortKey(line, from, bytes, kChunk);
    k.next = static_cast<std::uint32_t>(from);
    k.high = LoadBigEndian(bytes);
    k.low = LoadBigEndian(bytes + 8);
}

// The lines of a range go on to their next 16 key bytes. The lines lie
// anywhere in memory: each line's place is fetched well ahead of its use,
// and its text a little later.
template <typename LineAt> void TakeNextChunks(Keyed* first, Keyed* last, LineAt& line)
{
    constexpr std::ptrdiff_t kAhead = 8;
    for (Keyed* k = first; k != last; ++k) {
        if (last - k > 2 * kAhead)
            __builtin_prefetch(&line(k[2 * kAhead].index));
        if (last - k > kAhead)
            __builtin_prefetch(line(k[kAhead].index).data() + k[kAhead].next);
        TakeChunk(*k, line(k->index));
    }
}

bool ChunkLess(const Keyed& x, const Keyed& y)
{
    return x.high != y.high ? x.high < y.high : x.low < y.low;
}

bool SameChunk(const Keyed& x, const Keyed& y)
{
    return x.high == y.high && x.low == y.low;
}

// The key ended within the chunk: its last byte is a zero past the end.
bool KeyEnds(const Keyed& k)
{
    return (k.low & 0xFF) == 0;
}

unsigned ByteAt(const Keyed& k, std::size_t position)
{
    return position < 8 ? static_cast<unsigned>(k.high >> (56 - 8 * position)) & 0xFF
                        : static_cast<unsigned>(k.low >> (56 - 8 * (position - 8))) & 0xFF;
}

// The first byte position at which the chunks of [first, last) differ; 16
// when they are all the same.
std::size_t FirstDifference(const Keyed* first, const Keyed* last)
{
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    for (const Keyed* k = first + 1; k < last; ++k) {
        high |= k->high ^ first->high;
        low |= k->low ^ first->low;
    }
    if (high != 0)
        return static_cast<std::size_t>(std::countl_zero(high)) / 8;
    if (low != 0)
        return 8 + static_cast<std::size_t>(std::countl_zero(low)) / 8;
    return kChunk;
}

// count lines, line(i) giving the i-th.
template <typename LineAt> std::vector<Keyed> SortLines(std::size_t count, LineAt line)
{
    std::vector<Keyed> keyed(count);
    for (std::size_t i = 0; i < count; ++i) {
        keyed[i] = {0, 0, 0, static_cast<std::uint32_t>(i), false};
        TakeChunk(keyed[i], line(i));
    }
    Keyed* const base = keyed.data();

    std::vector<Keyed> spare(count);
    struct Range {
        std::size_t first, last;
    };
    std::vector<Range> work;

    // Lines whose keys are equal: the text decides, then the index.
    auto settleEqualKeys = [&](std::size_t a, std::size_t b) {
        std::sort(base + a, base + b, [&line](const Keyed& x, const Keyed& y) {
            const int c = AnsiCompareText(line(x.index), line(y.index));
            return c != 0 ? c < 0 : x.index < y.index;
        });
        for (std::size_t i = a + 1; i < b; ++i)
            base[i].equalsPrevious =
                AnsiCompareText(line(base[i - 1].index), line(base[i].index)) == 0;
    };
    // Lines that share the whole chunk: equal keys, or on to the next chunk.
    auto sameChunk = [&](std::size_t a, std::size_t b) {
        if (KeyEnds(base[a])) {
            settleEqualKeys(a, b);
            return;
        }
        TakeNextChunks(base + a, base + b, line);
        work.push_back({a, b});
    };

    if (count > 1)
        work.push_back({0, count});
    while (!work.empty()) {
        const Range range = work.back();
        work.pop_back();
        const std::size_t a = range.first;
        const std::size_t b = range.last;

        if (b - a <= kSmallRange) {
            std::sort(base + a, base + b, ChunkLess);
            for (std::size_t i = a; i < b;) {
                std::size_t j = i + 1;
                while (j < b && SameChunk(base[i], base[j]))
                    ++j;
                if (j - i > 1)
                    sameChunk(i, j);
                i = j;
            }
            continue;
        }
        const std::size_t position = FirstDifference(base + a, base + b);
        if (position == kChunk) {
            sameChunk(a, b);
            continue;
        }
        std::size_t sizes[256] = {};
        for (std::size_t i = a; i < b; ++i)
            ++sizes[ByteAt(base[i], position)];

        // Each line to its byte's part of the range, in the order the lines
        // stand in (so a part's lines lie in the order of their texts in memory
        // when they have to fetch their next key bytes).
        std::size_t heads[256];
        std::size_t ends[256];
        std::size_t at = a;
        for (unsigned v = 0; v < 256; ++v) {
            heads[v] = at;
            at += sizes[v];
            ends[v] = at;
        }
        for (std::size_t i = a; i < b; ++i)
            spare[heads[ByteAt(base[i], position)]++] = base[i];
        std::copy(spare.begin() + static_cast<std::ptrdiff_t>(a),
                  spare.begin() + static_cast<std::ptrdiff_t>(b), base + a);
        std::size_t from = a;
        for (unsigned v = 0; v < 256; ++v) {
            const std::size_t to = ends[v];
            if (to - from > 1) {
                if (v == 0)
                    settleEqualKeys(from, to);  // these keys ended here
                else
                    work.push_back({from, to});
            }
            from = to;
        }
    }
    return keyed;
}

// Each line sorts after the one before it, the first after the last held.
bool AscendingAfter(const std::vector<std::string>& held, const std::vector<std::string>& lines)
{
    if (!held.empty() && AnsiCompareText(held.back(), lines.front()) >= 0)
        return false;
    for (size_t i = 1; i < lines.size(); ++i)
        if (AnsiCompareText(lines[i - 1], lines[i]) >= 0)
            return false;
    return true;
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
    // A line after the last one (as rows that arrive in the list's own order
    // are) goes to the end without a search.
    const bool last = !sorted_ || lines_.empty() || AnsiCompareText(lines_.back(), line) < 0;
    if (!last && Find(line, index))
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

    if (sorted_ && AscendingAfter(lines_, lines)) {
        // Lines that arrive in the list's own order behind its last line (the
        // built-in table, a sorted export) are appended as they stand.
        for (size_t i = 0; i < lines.size(); ++i)
            taken.push_back(Count() + static_cast<int>(i));
        lines_.insert(lines_.end(), std::make_move_iterator(lines.begin()),
                      std::make_move_iterator(lines.end()));
    } else if (!sorted_) {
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
        auto source = [&](const Keyed& k) -> std::string& {
            return k.index < held ? lines_[k.index] : lines[k.index - held];
        };
        constexpr size_t kAhead = 8;  // the lines are taken in no order of memory
        for (size_t i = 0; i < order.size(); ++i) {
            if (i + kAhead < order.size())
                __builtin_prefetch(&source(order[i + kAhead]));
            const Keyed& k = order[i];
            if (k.index < held) {  // held lines all stay, equal ones too
                merged.push_back(std::move(source(k)));
            } else if (!k.equalsPrevious) {
                taken.push_back(static_cast<int>(merged.size()));
                merged.push_back(std::move(source(k)));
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
