#include "food_database/portdat_reader.h"

#include "platform/lower_az.h"
#include "platform/parallel.h"
#include "platform/text_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// The text of a held line up to its first `*`, or nothing when it has none
// (such a line can never hold a key, which ends in a `*`).
std::optional<std::string_view> HeldName(std::string_view line)
{
    const size_t star = line.find('*');
    if (star == std::string_view::npos)
        return std::nullopt;
    return line.substr(0, star);
}

bool AllDigits(std::string_view field)
{
    if (field.empty())
        return false;
    for (char c : field)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Digits with at most one "." and at least one digit.
bool DecimalNumber(std::string_view field)
{
    bool digit = false;
    bool point = false;
    for (char c : field) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

// Counts the outcome of one line; an accepted line is kept.
template <class Keep> void Count(PortDatLineCheck outcome, int& added, int& rejected, Keep&& keep)
{
    if (outcome == PortDatLineCheck::Accepted) {
        ++added;
        keep();
    } else if (outcome == PortDatLineCheck::Rejected) {
        ++rejected;
    }
}

template <class DuplicateTest>
std::vector<std::string> ReadWith(const std::string& path, int& addedCount, int& rejectedCount,
                                  ReadProgress* progress, DuplicateTest&& isDuplicate)
{
    // One byte past the bound is enough for the line check to reject a line.
    TextFileReader reader(path, LineEnds::CarriageReturnOrLf, MaxPortDatLineLength + 1);
    std::vector<std::string> accepted;
    // Room for lines of 32 bytes and more, which food lines nearly always
    // are, so that a large file is not copied over while its lines arrive.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error)
        accepted.reserve(static_cast<size_t>(size / 32));
    std::string line;
    while (reader.ReadLine(line)) {
        std::string_view name;
        PortDatLineCheck outcome = CheckPortDatLineFields(line, &name);
        if (outcome == PortDatLineCheck::Accepted && isDuplicate(name))
            outcome = PortDatLineCheck::Rejected;
        Count(outcome, addedCount, rejectedCount, [&] { accepted.push_back(line); });
        if (progress)
            progress->LineRead(static_cast<std::size_t>(reader.LastLineLength()));
    }
    reader.Close();
    return accepted;
}

}  // namespace

namespace {

constexpr int kEndingBits = 16;
constexpr size_t kEndingWords = (size_t{1} << kEndingBits) / 64;

// The bit of the endings filter for the last k (1 to 3) bytes of a lowered
// NAME, the last byte first.
std::uint32_t EndingBit(const char* last, size_t k)
{
    std::uint32_t v = static_cast<std::uint32_t>(k) << 24;
    for (size_t i = 0; i < k; ++i)
        v |= static_cast<std::uint32_t>(
                 static_cast<unsigned char>(LowerAZ(last[-static_cast<std::ptrdiff_t>(i)])))
             << (8 * i);
    return (v * 0x9E3779B1u) >> (32 - kEndingBits);
}

}  // namespace

HeldNames::HeldNames(const TStringList& foodList) : endings_(kEndingWords, 0)
{
    reversedNames_.reserve(static_cast<size_t>(foodList.Count()));
    for (const std::string& line : foodList.Lines()) {
        const auto name = HeldName(line);
        if (!name)
            continue;
        std::string reversed;
        reversed.reserve(name->size());
        for (auto it = name->rbegin(); it != name->rend(); ++it)
            reversed.push_back(LowerAZ(*it));
        reversedNames_.push_back(std::move(reversed));
        // Every end piece of this NAME ends in its last one, two or three bytes.
        const char* last = name->data() + name->size() - 1;
        for (size_t k = 1; k <= std::min<size_t>(3, name->size()); ++k) {
            const std::uint32_t bit = EndingBit(last, k);
            endings_[bit / 64] |= std::uint64_t{1} << (bit % 64);
        }
    }
    std::sort(reversedNames_.begin(), reversedNames_.end());
}

bool HeldNames::EndsAHeldName(std::string_view name) const
{
    if (name.empty())
        return !reversedNames_.empty();  // the empty text ends every NAME
    // Most NAMEs of a user's file are new: the filter turns them away without
    // a search when no held NAME ends in the same last bytes.
    const std::uint32_t bit =
        EndingBit(name.data() + name.size() - 1, std::min<size_t>(3, name.size()));
    if ((endings_[bit / 64] >> (bit % 64) & 1) == 0)
        return false;

    char shortKey[256];
    std::string longKey;
    char* key = shortKey;
    if (name.size() > sizeof shortKey) {
        longKey.resize(name.size());
        key = longKey.data();
    }
    for (size_t i = 0; i < name.size(); ++i)
        key[i] = LowerAZ(name[name.size() - 1 - i]);
    const std::string_view reversed(key, name.size());
    const auto found = std::lower_bound(
        reversedNames_.begin(), reversedNames_.end(), reversed,
        [](const std::string& held, std::string_view k) { return std::string_view(held) < k; });
    return found != reversedNames_.end() &&
           std::string_view(*found).substr(0, reversed.size()) == reversed;
}

PortDatLineCheck CheckPortDatLineFields(std::string_view line, std::string_view* name)
{
    // An unbounded NAME would stall every window that lays it out.
    if (line.size() > MaxPortDatLineLength)
        return PortDatLineCheck::Rejected;
    // The four `*` in one pass; a fifth one decides at once.
    size_t stars[4];
    size_t count = 0;
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    for (const char* p = begin;
         (p = static_cast<const char*>(std::memchr(p, '*', static_cast<size_t>(end - p)))) !=
         nullptr;
         ++p) {
        if (count == 4)
            return PortDatLineCheck::Skipped;
        stars[count++] = static_cast<size_t>(p - begin);
        if (p + 1 == end)
            break;
    }
    if (count != 4 || line.back() == '*')
        return PortDatLineCheck::Skipped;
    const std::string_view nameField = line.substr(0, stars[0]);
    const std::string_view amount = line.substr(stars[0] + 1, stars[1] - stars[0] - 1);
    const std::string_view measure = line.substr(stars[1] + 1, stars[2] - stars[1] - 1);
    const std::string_view grams = line.substr(stars[2] + 1, stars[3] - stars[2] - 1);
    const std::string_view calories = line.substr(stars[3] + 1);
    if (nameField.empty() || measure.empty() || !DecimalNumber(amount) || !DecimalNumber(grams) ||
        !AllDigits(calories))
        return PortDatLineCheck::Rejected;
    if (name)
        *name = nameField;
    return PortDatLineCheck::Accepted;
}

namespace {

// The duplicate test as a scan: the key NAME* (A to Z lowered) looked for
// inside each held line's text up to and including its first `*`, lowered the
// same way, from position 0 until the first hit. Gives the line hit, or null.
const std::string* ScanForDuplicate(std::string_view name, const TStringList& foodList,
                                    std::string& key, std::string& text)
{
    key.clear();
    AppendLowerAZ(key, name);
    key.push_back('*');
    for (const std::string& line : foodList.Lines()) {
        const size_t star = line.find('*');
        const std::string_view head = star == std::string::npos
                                          ? std::string_view(line)
                                          : std::string_view(line).substr(0, star + 1);
        text.clear();
        AppendLowerAZ(text, head);
        if (text.find(key) != std::string::npos)
            return &line;
    }
    return nullptr;
}

}  // namespace

PortDatLineCheck CheckPortDatLine(std::string_view line, const TStringList& foodList)
{
    std::string_view name;
    const PortDatLineCheck outcome = CheckPortDatLineFields(line, &name);
    if (outcome != PortDatLineCheck::Accepted)
        return outcome;
    std::string key;
    std::string text;
    return ScanForDuplicate(name, foodList, key, text) != nullptr ? PortDatLineCheck::Rejected
                                                                  : PortDatLineCheck::Accepted;
}

std::optional<std::string> DuplicateTestHit(std::string_view name, const TStringList& foodList)
{
    std::string key;
    std::string text;
    const std::string* hit = ScanForDuplicate(name, foodList, key, text);
    if (hit == nullptr)
        return std::nullopt;
    return *hit;
}

PortDatLineCheck CheckPortDatLine(std::string_view line, const HeldNames& held)
{
    std::string_view name;
    const PortDatLineCheck outcome = CheckPortDatLineFields(line, &name);
    if (outcome != PortDatLineCheck::Accepted)
        return outcome;
    return held.EndsAHeldName(name) ? PortDatLineCheck::Rejected : PortDatLineCheck::Accepted;
}

std::optional<std::uint64_t> LookUpFileSize(const std::string& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status))
        return std::nullopt;
    if (!std::filesystem::is_regular_file(status))
        return 0;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;  // gone between the two looks
    return size;
}

namespace {

// What the reading of one run of lines found, in file order.
struct RunOutcome {
    std::vector<std::string> accepted;
    // Of every line, when progress is told; no longer than the buffer.
    std::vector<std::uint32_t> lengths;
    int added = 0;
    int rejected = 0;
};

// The line check with prepared NAMEs for every line of a run of whole lines;
// a line is held only up to one byte past the longest line allowed.
void CheckRun(std::string_view text, const HeldNames& held, bool tellLengths, RunOutcome& out)
{
    out.accepted.reserve(text.size() / 32);  // food lines are nearly always longer
    ForEachLine(text, LineEnds::CarriageReturnOrLf, [&](std::string_view line) {
        const std::string_view kept = line.substr(0, MaxPortDatLineLength + 1);
        Count(CheckPortDatLine(kept, held), out.added, out.rejected,
              [&] { out.accepted.emplace_back(kept); });
        if (tellLengths)
            out.lengths.push_back(static_cast<std::uint32_t>(line.size()));
    });
}

// The accepted lines of the file, in runs in file order.
std::vector<std::vector<std::string>> ReadAcceptedRuns(const std::string& path,
                                                       const TStringList& foodList, int& addedCount,
                                                       int& rejectedCount, ReadProgress* progress,
                                                       UserFoodFileReading reading)
{
    // A line of a buffer is told to progress in 32 bits.
    constexpr std::size_t kLargestBuffer = std::size_t{1} << 30;
    TextFileReader reader(path, LineEnds::CarriageReturnOrLf, MaxPortDatLineLength + 1,
                          std::min(reading.bufferSize, kLargestBuffer));
    std::vector<std::vector<std::string>> accepted;
    // Made once the file is open and holds a line.
    std::optional<HeldNames> held;
    std::string_view text;
    std::string line;
    for (;;) {
        if (reader.ReadWholeLines(text)) {
            if (!held)
                held.emplace(foodList);
            // Runs of whole lines, one per thread, each at least runBytes long.
            const size_t runs = std::clamp<size_t>(
                text.size() / std::max<size_t>(reading.runBytes, 1), 1, ParallelWorkers());
            std::vector<size_t> starts(runs + 1, text.size());
            for (size_t r = 0; r < runs; ++r)
                starts[r] =
                    NextLineStart(text, text.size() * r / runs, LineEnds::CarriageReturnOrLf);
            std::vector<RunOutcome> outcomes(runs);
            RunOnWorkers(static_cast<unsigned>(runs), [&](unsigned r) {
                const size_t from = starts[r];
                const size_t to = std::max(from, starts[r + 1]);
                CheckRun(text.substr(from, to - from), *held, progress != nullptr, outcomes[r]);
            });
            for (RunOutcome& run : outcomes) {
                addedCount += run.added;
                rejectedCount += run.rejected;
                if (progress)
                    for (const std::uint32_t length : run.lengths)
                        progress->LineRead(length);
                if (!run.accepted.empty())
                    accepted.push_back(std::move(run.accepted));
            }
            continue;
        }
        // A line longer than the buffer, or the end.
        if (!reader.ReadLine(line))
            break;
        if (!held)
            held.emplace(foodList);
        Count(CheckPortDatLine(line, *held), addedCount, rejectedCount,
              [&] { accepted.push_back({line}); });
        if (progress)
            progress->LineRead(static_cast<std::size_t>(reader.LastLineLength()));
    }
    reader.Close();
    return accepted;
}

}  // namespace

std::vector<std::string> ReadUserFoodFile(const std::string& path, const TStringList& foodList,
                                          int& addedCount, int& rejectedCount,
                                          ReadProgress* progress, UserFoodFileReading reading)
{
    std::vector<std::vector<std::string>> runs =
        ReadAcceptedRuns(path, foodList, addedCount, rejectedCount, progress, reading);
    if (runs.size() == 1)
        return std::move(runs.front());
    std::vector<std::string> accepted;
    size_t count = 0;
    for (const std::vector<std::string>& run : runs)
        count += run.size();
    accepted.reserve(count);
    for (std::vector<std::string>& run : runs)
        accepted.insert(accepted.end(), std::make_move_iterator(run.begin()),
                        std::make_move_iterator(run.end()));
    return accepted;
}

void LoadUserFoodFile(const std::string& path, TStringList& foodList, int& addedCount,
                      int& rejectedCount, ReadProgress* progress)
{
    foodList.AddAllRuns(ReadAcceptedRuns(path, foodList, addedCount, rejectedCount, progress, {}));
}

std::vector<std::string> ReadUserFoodFileDirect(const std::string& path,
                                                const TStringList& foodList, int& addedCount,
                                                int& rejectedCount, ReadProgress* progress)
{
    std::string key;
    std::string text;
    return ReadWith(path, addedCount, rejectedCount, progress, [&](std::string_view name) {
        return ScanForDuplicate(name, foodList, key, text) != nullptr;
    });
}

void LoadUserFoodFileDirect(const std::string& path, TStringList& foodList, int& addedCount,
                            int& rejectedCount, ReadProgress* progress)
{
    for (std::string& line :
         ReadUserFoodFileDirect(path, foodList, addedCount, rejectedCount, progress))
        foodList.Add(std::move(line));
}
