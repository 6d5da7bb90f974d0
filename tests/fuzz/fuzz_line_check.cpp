// The line check of user food files against a model of its rules written out
// here: the field tests, the bound on the line's length, and the duplicate
// test, both as the plain scan over the food list and as the prepared NAMEs,
// over a small food list made from the input.
#include "food_database/portdat_reader.h"
#include "fuzz_check.h"
#include "platform/string_list.h"

#include <fuzzer/FuzzedDataProvider.h>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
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
