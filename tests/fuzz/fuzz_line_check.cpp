// The line check of user food files against a model of its rules written out
// here: the field tests, the bound on the line's length, and the duplicate
// test, both as the plain scan over the food list and as the prepared NAMEs,
// over a small food list made from the input.
#include "food_database/portdat_reader.h"
#include "fuzz_check.h"
#include "fuzz_files.h"
#include "platform/string_list.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const char* Name(PortDatLineCheck outcome)
{
    switch (outcome) {
    case PortDatLineCheck::Skipped:
        return "skipped";
    case PortDatLineCheck::Rejected:
        return "rejected";
    case PortDatLineCheck::Accepted:
        return "accepted";
    }
    return "?";
}

std::vector<std::string> SplitAtStars(const std::string& line)
{
    std::vector<std::string> fields(1);
    for (const char c : line) {
        if (c == '*')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whole digits, or digits with one point somewhere among them.
bool ModelDecimal(const std::string& field)
{
    int digits = 0;
    int points = 0;
    for (const char c : field) {
        if (IsDigit(c))
            ++digits;
        else if (c == '.')
            ++points;
        else
            return false;
    }
    return digits > 0 && points <= 1;
}

bool ModelWhole(const std::string& field)
{
    if (field.empty())
        return false;
    for (const char c : field)
        if (!IsDigit(c))
            return false;
    return true;
}

// The field tests as a user food file's line must pass them.
PortDatLineCheck ModelFields(const std::string& line, std::string& name)
{
    if (line.size() > 4096)
        return PortDatLineCheck::Rejected;
    const std::vector<std::string> fields = SplitAtStars(line);
    if (fields.size() != 5 || fields[4].empty())
        return PortDatLineCheck::Skipped;
    if (fields[0].empty() || fields[2].empty() || !ModelDecimal(fields[1]) ||
        !ModelDecimal(fields[3]) || !ModelWhole(fields[4]))
        return PortDatLineCheck::Rejected;
    name = fields[0];
    return PortDatLineCheck::Accepted;
}

std::string Lowered(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    return out;
}

// A NAME is a duplicate when, A to Z without case, it equals the NAME of a
// held line that has a `*`, or is an end piece of one.
bool ModelDuplicate(const std::string& name, const std::vector<std::string>& held)
{
    const std::string key = Lowered(name);
    for (const std::string& line : held) {
        const size_t star = line.find('*');
        if (star == std::string::npos)
            continue;
        const std::string heldName = Lowered(line.substr(0, star));
        if (heldName.size() >= key.size() &&
            heldName.compare(heldName.size() - key.size(), key.size(), key) == 0)
            return true;
    }
    return false;
}

// The outcome of the whole check for one line.
PortDatLineCheck ModelCheck(const std::string& line, const std::vector<std::string>& held)
{
    std::string name;
    const PortDatLineCheck fields = ModelFields(line, name);
    if (fields == PortDatLineCheck::Accepted && ModelDuplicate(name, held))
        return PortDatLineCheck::Rejected;
    return fields;
}

// The lines of a user food file: a line ends at CR, CR LF or LF; a Ctrl-Z
// ends the file.
std::vector<std::string> ModelFileLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < text.size() && text[i] != '\x1A') {
        const std::size_t end =
            std::min(text.find_first_of(std::string("\r\n\x1A", 3), i), text.size());
        lines.push_back(text.substr(i, end - i));
        if (end == text.size() || text[end] == '\x1A')
            break;
        i = end + 1;
        if (text[end] == '\r' && i < text.size() && text[i] == '\n')
            ++i;
    }
    return lines;
}

struct Lengths : ReadProgress {
    std::vector<std::size_t> lengths;
    void LineRead(std::size_t length) override { lengths.push_back(length); }
};

// The text as a user food file read against the held lines: the accepted
// lines, the counters and the progress the model gives, the fast way and
// the plain way; and the food list both ways make of it.
void CheckFile(const std::string& text, const std::vector<std::string>& heldLines)
{
    TStringList foodList;
    foodList.SetSorted(true);
    for (const std::string& h : heldLines)
        foodList.Add(h);
    const std::vector<std::string>& held = foodList.Lines();

    std::vector<std::string> accepted;
    int added = 3;
    int rejected = 5;
    std::vector<std::size_t> lengths;
    for (const std::string& line : ModelFileLines(text)) {
        const PortDatLineCheck outcome = ModelCheck(line, held);
        if (outcome == PortDatLineCheck::Accepted) {
            accepted.push_back(line);
            ++added;
        } else if (outcome == PortDatLineCheck::Rejected) {
            ++rejected;
        }
        lengths.push_back(line.size());
    }

    const std::string path = fuzz::Folder() + "/portdat.1";
    fuzz::WriteFile(path, text);
    const std::string detail = "file of " + std::to_string(text.size()) + " bytes \"" +
                               fuzz::Escaped(text.substr(0, 200)) + "\"";
    // The fast way also with a small buffer cut into runs of a few bytes, so
    // that buffers end and runs start at every kind of place.
    const UserFoodFileReading small{1 + text.size() * 7 % 61, 1 + text.size() % 13};
    for (const int way : {0, 1, 2}) {
        const bool direct = way == 2;
        int readAdded = 3;
        int readRejected = 5;
        Lengths progress;
        const std::vector<std::string> read =
            direct     ? ReadUserFoodFileDirect(path, foodList, readAdded, readRejected, &progress)
            : way == 1 ? ReadUserFoodFile(path, foodList, readAdded, readRejected, &progress, small)
                       : ReadUserFoodFile(path, foodList, readAdded, readRejected, &progress);
        const std::string wayName = direct ? " (plain way)" : way == 1 ? " (small buffer)" : "";
        FUZZ_CHECK(read == accepted, detail + wayName + ": accepted lines differ");
        FUZZ_CHECK(readAdded == added && readRejected == rejected,
                   detail + wayName + ": counted " + std::to_string(readAdded) + " and " +
                       std::to_string(readRejected) + ", model " + std::to_string(added) + " and " +
                       std::to_string(rejected));
        FUZZ_CHECK(progress.lengths == lengths, detail + wayName + ": progress differs");
    }
    TStringList fast = foodList;
    TStringList plain = foodList;
    int a1 = 0, r1 = 0, a2 = 0, r2 = 0;
    LoadUserFoodFile(path, fast, a1, r1);
    LoadUserFoodFileDirect(path, plain, a2, r2);
    FUZZ_CHECK(fast.Lines() == plain.Lines(), detail + ": the food lists differ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const bool asFile = input.ConsumeIntegralInRange(0, 3) == 0;
    const int heldCount = input.ConsumeIntegralInRange(0, 6);
    const bool heldEndsTheName = input.ConsumeBool();
    const std::uint32_t caseFlips = input.ConsumeIntegral<std::uint32_t>();
    const bool longName = input.ConsumeBool();
    const std::size_t padding = input.ConsumeIntegralInRange<std::size_t>(4050, 4110);
    std::vector<std::string> held;
    for (int i = 0; i < heldCount; ++i)
        held.push_back(input.ConsumeRandomLengthString(64));
    std::string line = input.ConsumeRemainingBytesAsString();
    // A NAME padded to around the bound, so that lines of every length near
    // it are tried.
    if (longName)
        line.insert(0, padding - std::min(padding, line.size()), 'N');

    std::string modelName;
    const PortDatLineCheck modelFields = ModelFields(line, modelName);
    // A held line whose NAME ends in this line's NAME, in other capitals.
    if (heldEndsTheName && modelFields == PortDatLineCheck::Accepted) {
        std::string name = held.empty() ? std::string() : held.front().substr(0, 8);
        for (size_t i = 0; i < modelName.size(); ++i) {
            char c = modelName[i];
            if ((caseFlips >> (i % 32) & 1) != 0) {
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - ('a' - 'A'));
                else if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c + ('a' - 'A'));
            }
            name += c;
        }
        held.push_back(name + "*1*cup*100*50");
    }

    TStringList foodList;  // unsorted: the check reads it in list order
    for (const std::string& h : held)
        foodList.Add(h);

    if (asFile) {
        CheckFile(line, held);
        return 0;
    }

    const std::string detail = "line of " + std::to_string(line.size()) + " bytes \"" +
                               fuzz::Escaped(line.substr(0, 200)) + "\"";
    std::string_view name = "untouched";
    const PortDatLineCheck fields = CheckPortDatLineFields(line, &name);
    FUZZ_CHECK(fields == modelFields,
               detail + ": fields " + Name(fields) + ", model " + Name(modelFields));
    if (fields == PortDatLineCheck::Accepted) {
        FUZZ_CHECK(name == modelName, detail + ": NAME \"" + fuzz::Escaped(name) + "\"");
        FUZZ_CHECK(line.size() <= MaxPortDatLineLength, detail);
    } else {
        FUZZ_CHECK(name == "untouched", detail + ": NAME given for a line not accepted");
    }

    PortDatLineCheck model = modelFields;
    if (model == PortDatLineCheck::Accepted && ModelDuplicate(modelName, held))
        model = PortDatLineCheck::Rejected;
    const PortDatLineCheck scanned = CheckPortDatLine(line, foodList);
    const PortDatLineCheck prepared = CheckPortDatLine(line, HeldNames(foodList));
    FUZZ_CHECK(scanned == model, detail + ": scanned " + Name(scanned) + ", model " + Name(model));
    FUZZ_CHECK(prepared == model,
               detail + ": prepared " + Name(prepared) + ", model " + Name(model));
    return 0;
}
