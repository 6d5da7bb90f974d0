#include "food_database/portdat_reader.h"

#include "platform/lower_az.h"
#include "platform/text_file.h"

#include <algorithm>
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

template <class DuplicateTest>
std::vector<std::string> ReadWith(const std::string& path, int& addedCount, int& rejectedCount,
                                  ReadProgress* progress, DuplicateTest&& isDuplicate)
{
    // One byte past the bound is enough for the line check to reject a line.
    TextFileReader reader(path, LineEnds::CarriageReturnOrLf, MaxPortDatLineLength + 1);
    std::vector<std::string> accepted;
    std::string line;
    while (reader.ReadLine(line)) {
        std::string_view name;
        PortDatLineCheck outcome = CheckPortDatLineFields(line, &name);
        if (outcome == PortDatLineCheck::Accepted && isDuplicate(name))
            outcome = PortDatLineCheck::Rejected;
        if (outcome == PortDatLineCheck::Accepted) {
            ++addedCount;
            accepted.push_back(line);
        } else if (outcome == PortDatLineCheck::Rejected) {
            ++rejectedCount;
        }
        if (progress)
            progress->LineRead(static_cast<std::size_t>(reader.LastLineLength()));
    }
    reader.Close();
    return accepted;
}

}  // namespace

HeldNames::HeldNames(const TStringList& foodList)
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
    }
    std::sort(reversedNames_.begin(), reversedNames_.end());
}

bool HeldNames::EndsAHeldName(std::string_view name) const
{
    std::string key;
    key.reserve(name.size());
    for (auto it = name.rbegin(); it != name.rend(); ++it)
        key.push_back(LowerAZ(*it));
    const auto found = std::lower_bound(reversedNames_.begin(), reversedNames_.end(), key);
    return found != reversedNames_.end() && found->compare(0, key.size(), key) == 0;
}

PortDatLineCheck CheckPortDatLineFields(std::string_view line, std::string_view* name)
{
    // An unbounded NAME would stall every window that lays it out.
    if (line.size() > MaxPortDatLineLength)
        return PortDatLineCheck::Rejected;
    if (std::count(line.begin(), line.end(), '*') != 4 || line.back() == '*')
        return PortDatLineCheck::Skipped;
    std::string_view fields[5];
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t star = line.find('*', start);
        fields[i] = line.substr(start, star - start);
        start = star + 1;
    }
    fields[4] = line.substr(start);
    const std::string_view amount = fields[1];
    const std::string_view grams = fields[3];
    const std::string_view calories = fields[4];
    if (fields[0].empty() || fields[2].empty() || !DecimalNumber(amount) || !DecimalNumber(grams) ||
        !AllDigits(calories))
        return PortDatLineCheck::Rejected;
    if (name)
        *name = fields[0];
    return PortDatLineCheck::Accepted;
}

namespace {

// The duplicate test as a scan: the key NAME* (A to Z lowered) looked for
// inside each held line's text up to and including its first `*`, lowered the
// same way, from position 0 until the first hit.
bool ScanForDuplicate(std::string_view name, const TStringList& foodList, std::string& key,
                      std::string& text)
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
            return true;
    }
    return false;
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
    return ScanForDuplicate(name, foodList, key, text) ? PortDatLineCheck::Rejected
                                                       : PortDatLineCheck::Accepted;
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

std::vector<std::string> ReadUserFoodFile(const std::string& path, const TStringList& foodList,
                                          int& addedCount, int& rejectedCount,
                                          ReadProgress* progress)
{
    std::optional<HeldNames> held;
    return ReadWith(path, addedCount, rejectedCount, progress, [&](std::string_view name) {
        // Built at the first line that needs it, so a file that
        // cannot be opened costs nothing.
        if (!held)
            held.emplace(foodList);
        return held->EndsAHeldName(name);
    });
}

void LoadUserFoodFile(const std::string& path, TStringList& foodList, int& addedCount,
                      int& rejectedCount, ReadProgress* progress)
{
    foodList.AddAll(ReadUserFoodFile(path, foodList, addedCount, rejectedCount, progress));
}

std::vector<std::string> ReadUserFoodFileDirect(const std::string& path,
                                                const TStringList& foodList, int& addedCount,
                                                int& rejectedCount, ReadProgress* progress)
{
    std::string key;
    std::string text;
    return ReadWith(path, addedCount, rejectedCount, progress, [&](std::string_view name) {
        return ScanForDuplicate(name, foodList, key, text);
    });
}

void LoadUserFoodFileDirect(const std::string& path, TStringList& foodList, int& addedCount,
                            int& rejectedCount, ReadProgress* progress)
{
    for (std::string& line :
         ReadUserFoodFileDirect(path, foodList, addedCount, rejectedCount, progress))
        foodList.Add(std::move(line));
}
