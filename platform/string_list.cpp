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
#include <array>
#include <bit>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/ansi_compare.h"
#include "platform/errors.h"
#include "platform/parallel.h"

namespace {

// Sorting many lines. Each line's index travels through the sort with 24
// bytes of its first-level key (AnsiSortKey) as three whole numbers, taken
// from the line when needed; 24 bytes hold the part of most food NAMEs that
// tells them apart, so few lines have to be fetched again. A range of lines is
// distributed by the first byte position at which their 24 bytes differ (a
// radix sort that skips what the whole range shares); small ranges are sorted
// by comparing the 24 bytes. Lines that share all 24 bytes take the next 24 of
// their keys and go on, and only lines whose keys are equal are compared as
// text. The order that comes out is AnsiCompareText's, lines that compare
// equal in the order of their indices. Large lists are sorted on several
// threads: the first split is shared, and the parts it leaves are taken by
// the threads.
constexpr std::size_t kWords = 3;
constexpr std::size_t kChunk = 8 * kWords;
// Ranges up to this size are sorted by comparison rather than distributed.
constexpr std::size_t kSmallRange = 32;

struct Keyed {
    std::uint64_t words[kWords];  // the chunk, big-endian: compared as whole numbers
    std::uint32_t next;           // where in the line the key bytes after these start
    std::uint32_t index : 31;
    std::uint32_t equalsPrevious : 1;  // compares equal to the line sorted before it
};
static_assert(sizeof(Keyed) == 32);

std::uint64_t LoadBigEndian(const unsigned char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::little)
        v = __builtin_bswap64(v);
    return v;
}

// The next key bytes of the line, zeros past the key's end: below every key
// byte, so that a key that ends first is less.
void TakeChunk(Keyed& k, std::string_view line)
{
    unsigned char bytes[kChunk] = {};
    std::size_t from = k.next;
    AnsiSortKey(line, from, bytes, kChunk);
    k.next = static_cast<std::uint32_t>(from);
    for (std::size_t w = 0; w < kWords; ++w)
        k.words[w] = LoadBigEndian(bytes + 8 * w);
}

// The lines of a range go on to their next key bytes. The lines lie
// anywhere in memory: each line's place is fetched well ahead of its use,
// and its text a little later.
template <typename LineAt> void TakeNextChunks(Keyed* first, Keyed* last, const LineAt& line)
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
    for (std::size_t w = 0; w < kWords; ++w)
        if (x.words[w] != y.words[w])
            return x.words[w] < y.words[w];
    return false;
}

bool SameChunk(const Keyed& x, const Keyed& y)
{
    for (std::size_t w = 0; w < kWords; ++w)
        if (x.words[w] != y.words[w])
            return false;
    return true;
}

// The key ended within the chunk: its last byte is a zero past the end.
bool KeyEnds(const Keyed& k)
{
    return (k.words[kWords - 1] & 0xFF) == 0;
}

unsigned ByteAt(const Keyed& k, std::size_t position)
{
    return static_cast<unsigned>(k.words[position / 8] >> (56 - 8 * (position % 8))) & 0xFF;
}

// The first byte position at which the chunks of [first, last) differ;
// kChunk when they are all the same.
std::size_t FirstDifference(const Keyed* first, const Keyed* last)
{
    std::uint64_t differences[kWords] = {};
    for (const Keyed* k = first + 1; k < last; ++k)
        for (std::size_t w = 0; w < kWords; ++w)
            differences[w] |= k->words[w] ^ first->words[w];
    for (std::size_t w = 0; w < kWords; ++w)
        if (differences[w] != 0)
            return 8 * w + static_cast<std::size_t>(std::countl_zero(differences[w])) / 8;
    return kChunk;
}

struct Range {
    std::size_t first, last;
    std::size_t size() const { return last - first; }
};

// One step of the sort on a range of keyed lines: the range is settled, or
// split into parts that are handed to more() to be sorted on their own. Parts
// never overlap, so that parts may be sorted on several threads at once.
template <typename LineAt> class RangeSorter {
public:
    RangeSorter(Keyed* base, Keyed* spare, const LineAt& line)
        : base_(base), spare_(spare), line_(line)
    {}

    template <typename More> void Step(Range range, More&& more) const
    {
        const std::size_t a = range.first;
        const std::size_t b = range.last;
        if (b - a <= kSmallRange) {
            std::sort(base_ + a, base_ + b, ChunkLess);
            for (std::size_t i = a; i < b;) {
                std::size_t j = i + 1;
                while (j < b && SameChunk(base_[i], base_[j]))
                    ++j;
                if (j - i > 1)
                    SameChunkRange(i, j, more);
                i = j;
            }
            return;
        }
        const std::size_t position = FirstDifference(base_ + a, base_ + b);
        if (position == kChunk) {
            SameChunkRange(a, b, more);
            return;
        }
        std::size_t sizes[256] = {};
        for (std::size_t i = a; i < b; ++i)
            ++sizes[ByteAt(base_[i], position)];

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
            spare_[heads[ByteAt(base_[i], position)]++] = base_[i];
        std::copy(spare_ + a, spare_ + b, base_ + a);
        std::size_t from = a;
        for (unsigned v = 0; v < 256; ++v) {
            const std::size_t to = ends[v];
            if (to - from > 1) {
                if (v == 0)
                    SettleEqualKeys(from, to);  // these keys ended here
                else
                    more(Range{from, to});
            }
            from = to;
        }
    }

    // Sorts the range and every part it splits into on this thread.
    void SortWhole(Range range) const
    {
        std::vector<Range> work{range};
        while (!work.empty()) {
            const Range next = work.back();
            work.pop_back();
            Step(next, [&work](Range part) { work.push_back(part); });
        }
    }

private:
    // Lines whose keys are equal: the text decides, then the index.
    void SettleEqualKeys(std::size_t a, std::size_t b) const
    {
        const LineAt& line = line_;
        std::sort(base_ + a, base_ + b, [&line](const Keyed& x, const Keyed& y) {
            const int c = AnsiCompareText(line(x.index), line(y.index));
            return c != 0 ? c < 0 : x.index < y.index;
        });
        for (std::size_t i = a + 1; i < b; ++i)
            base_[i].equalsPrevious =
                AnsiCompareText(line(base_[i - 1].index), line(base_[i].index)) == 0;
    }

    // Lines that share the whole chunk: equal keys, or on to the next chunk.
    template <typename More> void SameChunkRange(std::size_t a, std::size_t b, More& more) const
    {
        if (KeyEnds(base_[a])) {
            SettleEqualKeys(a, b);
            return;
        }
        TakeNextChunks(base_ + a, base_ + b, line_);
        more(Range{a, b});
    }

    Keyed* base_;
    Keyed* spare_;
    const LineAt& line_;
};

// Below this many lines a sort runs on one thread.
constexpr std::size_t kParallelSort = 65536;
// Parts at least this large are offered to every thread of a parallel sort.
constexpr std::size_t kSharedPart = 2048;

// Storage that is written before it is read, left unset when made.
template <typename T> struct UnsetAllocator : std::allocator<T> {
    template <typename U> struct rebind {
        using other = UnsetAllocator<U>;
    };
    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
};
using KeyedLines = std::vector<Keyed, UnsetAllocator<Keyed>>;

// The first split of all count lines of a parallel sort, on every worker: the
// first byte at which the chunks differ, each slice's count of each byte
// there, and each slice's lines sent to their parts, which go to parts. When
// all chunks are equal, the lines take their next chunks and the split is
// tried again; when all keys are equal, the whole is the one part. The lines
// end up in spare, and the two are swapped so that keyed holds them.
template <typename LineAt>
void SplitAll(KeyedLines& keyed, KeyedLines& spare, unsigned workers, const LineAt& line,
              std::vector<Range>& parts)
{
    const std::size_t count = keyed.size();
    auto slice = [&](unsigned w) { return Range{count * w / workers, count * (w + 1) / workers}; };
    for (;;) {
        std::vector<std::size_t> differences(workers);
        RunOnWorkers(workers, [&](unsigned w) {
            const Range r = slice(w);
            // Each slice against the first line: the first difference of all.
            differences[w] =
                FirstDifference(keyed.data() + r.first - (r.first > 0), keyed.data() + r.last);
        });
        const std::size_t position = *std::min_element(differences.begin(), differences.end());
        if (position == kChunk) {
            if (KeyEnds(keyed[0])) {
                parts.push_back({0, count});
                return;
            }
            RunOnWorkers(workers, [&](unsigned w) {
                const Range r = slice(w);
                TakeNextChunks(keyed.data() + r.first, keyed.data() + r.last, line);
            });
            continue;
        }
        std::vector<std::array<std::size_t, 256>> heads(workers);
        RunOnWorkers(workers, [&](unsigned w) {
            const Range r = slice(w);
            std::array<std::size_t, 256>& sizes = heads[w];
            sizes.fill(0);
            for (std::size_t i = r.first; i < r.last; ++i)
                ++sizes[ByteAt(keyed[i], position)];
        });
        // Byte by byte, then slice by slice: where each slice's lines of each
        // byte go, so that every part keeps the lines in their order.
        std::size_t ends[256];
        std::size_t at = 0;
        for (unsigned v = 0; v < 256; ++v) {
            for (unsigned w = 0; w < workers; ++w) {
                const std::size_t size = heads[w][v];
                heads[w][v] = at;
                at += size;
            }
            ends[v] = at;
        }
        RunOnWorkers(workers, [&](unsigned w) {
            const Range r = slice(w);
            std::array<std::size_t, 256>& head = heads[w];
            for (std::size_t i = r.first; i < r.last; ++i)
                spare[head[ByteAt(keyed[i], position)]++] = keyed[i];
        });
        keyed.swap(spare);
        std::size_t from = 0;
        for (unsigned v = 0; v < 256; ++v) {
            const std::size_t to = ends[v];
            if (to - from > 1)
                parts.push_back({from, to});
            from = to;
        }
        return;
    }
}

// count lines, line(i) giving the i-th (called from several threads at once
// for a large count). Gives their order.
template <typename LineAt> KeyedLines SortLines(std::size_t count, LineAt line)
{
    KeyedLines keyed(count);
    ForEachSlice(count, kParallelSort, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            keyed[i] = {{}, 0, static_cast<std::uint32_t>(i), false};
            TakeChunk(keyed[i], line(i));
        }
    });
    if (count < 2)
        return keyed;
    KeyedLines spare(count);
    const unsigned workers = count < kParallelSort ? 1 : ParallelWorkers();
    if (workers == 1) {
        RangeSorter<LineAt>(keyed.data(), spare.data(), line).SortWhole({0, count});
        return keyed;
    }

    std::vector<Range> shared;
    SplitAll(keyed, spare, workers, line, shared);
    const RangeSorter<LineAt> sorter(keyed.data(), spare.data(), line);

    // Each thread sorts a part at a time; the large parts that come out of
    // it go back to all threads, the small ones it sorts itself.
    std::mutex guard;
    std::condition_variable changed;
    unsigned busy = 0;
    RunOnWorkers(workers, [&](unsigned) {
        std::vector<Range> own;
        auto more = [&](Range part) {
            if (part.size() < kSharedPart) {
                own.push_back(part);
                return;
            }
            const std::lock_guard<std::mutex> lock(guard);
            shared.push_back(part);
            changed.notify_one();
        };
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(guard);
                changed.wait(lock, [&] { return !shared.empty() || busy == 0; });
                if (shared.empty()) {
                    changed.notify_all();
                    return;
                }
                own.push_back(shared.back());
                shared.pop_back();
                ++busy;
            }
            while (!own.empty()) {
                const Range next = own.back();
                own.pop_back();
                sorter.Step(next, more);
            }
            const std::lock_guard<std::mutex> lock(guard);
            if (--busy == 0 && shared.empty())
                changed.notify_all();
        }
    });
    return keyed;
}

// The lines that order names, moved out of source(k) into a new list in that
// order. The lines lie in no order of memory: each is fetched ahead of its use.
template <typename Source>
std::vector<std::string> TakeInOrder(const KeyedLines& order, Source source)
{
    std::vector<std::string> taken(order.size());
    ForEachSlice(order.size(), kParallelSort, [&](std::size_t from, std::size_t to) {
        constexpr std::size_t kAhead = 8;
        for (std::size_t i = from; i < to; ++i) {
            if (i + kAhead < to)
                __builtin_prefetch(&source(order[i + kAhead]));
            taken[i] = std::move(source(order[i]));
        }
    });
    return taken;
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

namespace {

// The new lines of an AddAll, as the runs they came in: count(), and at(i)
// for the i-th, which may be moved from.
struct LinesInRuns {
    std::vector<std::string*> lines;
    size_t count() const { return lines.size(); }
    std::string& at(size_t i) const { return *lines[i]; }
};

// Each line sorts after the one before it, the first after the last held.
bool AscendingAfter(const std::vector<std::string>& held, const LinesInRuns& added)
{
    if (!held.empty() && AnsiCompareText(held.back(), added.at(0)) >= 0)
        return false;
    for (size_t i = 1; i < added.count(); ++i)
        if (AnsiCompareText(added.at(i - 1), added.at(i)) >= 0)
            return false;
    return true;
}

// AddAll on the list's lines; taken gets the indices the new lines took.
void AddAllTo(std::vector<std::string>& lines_, bool sorted_, const LinesInRuns& added,
              std::vector<int>& taken)
{
    const size_t count = added.count();
    taken.reserve(count);
    if (!sorted_ || AscendingAfter(lines_, added)) {
        // Unsorted, or lines that arrive in the list's own order behind its
        // last line (the built-in table, a sorted export): appended as they
        // stand.
        lines_.reserve(lines_.size() + count);
        for (size_t i = 0; i < count; ++i) {
            taken.push_back(static_cast<int>(lines_.size()));
            lines_.push_back(std::move(added.at(i)));
        }
    } else if (lines_.size() <= count) {
        // Held and new lines sorted together, held ones first among equal
        // lines and new ones in arrival order; the first of equal lines stays.
        const size_t held = lines_.size();
        // The sort reads the lines through a table of their texts, in which
        // the place of every line's text is known without a fetch.
        std::vector<std::string_view, UnsetAllocator<std::string_view>> texts(held + count);
        ForEachSlice(held + count, kParallelSort, [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i)
                texts[i] = i < held ? std::string_view(lines_[i]) : added.at(i - held);
        });
        KeyedLines order = SortLines(
            held + count, [&texts](size_t i) -> const std::string_view& { return texts[i]; });
        // Held lines all stay, equal ones too; a new line equal to the one
        // before it goes.
        size_t kept = 0;
        for (const Keyed& k : order) {
            if (k.index < held || !k.equalsPrevious) {
                if (k.index >= held)
                    taken.push_back(static_cast<int>(kept));
                order[kept++] = k;
            }
        }
        order.resize(kept);
        lines_ = TakeInOrder(order, [&](const Keyed& k) -> std::string& {
            return k.index < held ? lines_[k.index] : added.at(k.index - held);
        });
    } else {
        // Few new lines into many: sort the new ones and merge them in, a held
        // line winning over an equal new one.
        const KeyedLines order =
            SortLines(count, [&added](size_t i) -> const std::string& { return added.at(i); });
        std::vector<std::string> merged;
        merged.reserve(lines_.size() + count);
        size_t held = 0;
        for (const Keyed& k : order) {
            if (k.equalsPrevious)
                continue;
            std::string& line = added.at(k.index);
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
}

}  // namespace

void TStringList::AddAll(std::vector<std::string> lines)
{
    std::vector<std::vector<std::string>> runs;
    runs.push_back(std::move(lines));
    AddAllRuns(std::move(runs));
}

void TStringList::AddAllRuns(std::vector<std::vector<std::string>> runs)
{
    LinesInRuns added;
    size_t count = 0;
    for (const std::vector<std::string>& run : runs)
        count += run.size();
    if (count == 0)
        return;
    added.lines.reserve(count);
    for (std::vector<std::string>& run : runs)
        for (std::string& line : run)
            added.lines.push_back(&line);
    std::vector<int> taken;
    AddAllTo(lines_, sorted_, added, taken);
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
    const KeyedLines order =
        SortLines(lines_.size(), [this](size_t i) -> const std::string& { return lines_[i]; });
    lines_ = TakeInOrder(order, [this](const Keyed& k) -> std::string& { return lines_[k.index]; });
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
