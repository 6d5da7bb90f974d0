// The text file layer against a model of the line splitting written out here:
// the reader in both line-end modes, with Ctrl-Z and a bound on what it keeps
// of a line, also where a line crosses the reader's buffer; and appending,
// by the writer and by the all-or-nothing append of the user food file, whose
// result must be byte for byte the model's, or the old file when a write,
// the sync, the close or the open fails.
#include "food_database/food_file_append.h"
#include "fuzz_check.h"
#include "fuzz_files.h"
#include "platform/errors.h"
#include "platform/text_file.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr char kCtrlZ = '\x1A';
// The reader's buffer is 64 KiB; a padding of about that much puts the
// input's bytes where a refill comes.
constexpr std::size_t kBufferBoundary = 64 * 1024;

struct ModelLine {
    std::string kept;
    std::uint64_t length = 0;
};

// A line ends at CR (an LF right behind it belongs to the line end), at a lone
// LF when lfEnds, at a Ctrl-Z (which ends the file), or at the end of the file.
std::vector<ModelLine> ModelLines(const std::string& text, bool lfEnds, std::size_t keep)
{
    std::vector<ModelLine> lines;
    std::size_t i = 0;
    while (i < text.size() && text[i] != kCtrlZ) {
        const std::size_t start = i;
        while (i < text.size() && text[i] != '\r' && text[i] != kCtrlZ &&
               !(lfEnds && text[i] == '\n'))
            ++i;
        lines.push_back({text.substr(start, std::min(keep, i - start)), i - start});
        if (i == text.size() || text[i] == kCtrlZ)
            break;
        if (text[i++] == '\r' && i < text.size() && text[i] == '\n')
            ++i;
    }
    return lines;
}

std::optional<std::string> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CheckReader(const std::string& path, const std::string& text, bool lfEnds, std::size_t keep)
{
    const std::vector<ModelLine> expected = ModelLines(text, lfEnds, keep);
    TextFileReader reader(path, lfEnds ? LineEnds::CarriageReturnOrLf : LineEnds::CarriageReturn,
                          keep);
    std::size_t count = 0;
    for (;;) {
        std::string line;  // a fresh one, so its room tells what the reader held
        if (!reader.ReadLine(line))
            break;
        const auto where = [&] {
            return "line " + std::to_string(count) + " of \"" + fuzz::Escaped(text.substr(0, 300)) +
                   "\" keep " + std::to_string(keep) + (lfEnds ? " lf" : " cr");
        };
        FUZZ_CHECK(count < expected.size(), where() + ": more lines than the model's");
        FUZZ_CHECK(line == expected[count].kept, where() + ": read \"" + fuzz::Escaped(line) +
                                                     "\", model \"" +
                                                     fuzz::Escaped(expected[count].kept) + "\"");
        FUZZ_CHECK(reader.LastLineLength() == expected[count].length,
                   where() + ": length " + std::to_string(reader.LastLineLength()));
        FUZZ_CHECK(line.size() <= keep && (keep > text.size() || line.capacity() <= 2 * keep + 32),
                   where() + ": held " + std::to_string(line.capacity()) + " bytes");
        ++count;
    }
    FUZZ_CHECK(count == expected.size(), "read " + std::to_string(count) + " lines, model " +
                                             std::to_string(expected.size()));
    std::string more;
    FUZZ_CHECK(!reader.ReadLine(more), "a line after the end");
    reader.Close();
}

// Fails the appends as the input says: the open, a write after some bytes,
// the sync or the close.
struct AppendFaults : FileFaultSeam {
    enum Kind { None, Open, Write, Sync, Close } kind = None;
    std::uint64_t bytesAllowed = 0;
    bool fired = false;
    int error = ENOSPC;

    int OpenError(const std::string&) override { return Fire(kind == Open); }
    size_t AllowedWrite(const std::string&, size_t size, int& osError) override
    {
        if (kind != Write || fired)
            return size;
        if (size <= bytesAllowed) {
            bytesAllowed -= size;
            return size;
        }
        fired = true;
        osError = error;
        return static_cast<size_t>(bytesAllowed);
    }
    int SyncError(const std::string&) override { return Fire(kind == Sync); }
    int CloseError(const std::string&) override { return Fire(kind == Close); }

    int Fire(bool now)
    {
        if (!now || fired)
            return 0;
        fired = true;
        return error;
    }
};

struct SeamInstalled {
    explicit SeamInstalled(FileFaultSeam* seam) { InstallFileFaultSeam(seam); }
    ~SeamInstalled() { InstallFileFaultSeam(nullptr); }
};

void CheckAppend(FuzzedDataProvider& input, const std::string& path)
{
    const bool viaFoodFile = input.ConsumeBool();
    const bool fileThere = input.ConsumeBool() || !viaFoodFile;
    AppendFaults faults;
    faults.kind = static_cast<AppendFaults::Kind>(input.ConsumeIntegralInRange(0, 4));
    faults.bytesAllowed = input.ConsumeIntegralInRange<std::uint64_t>(0, 300);
    std::vector<std::string> lines;
    const int count = input.ConsumeIntegralInRange(0, 5);
    for (int i = 0; i < count; ++i) {
        std::string line = input.ConsumeRandomLengthString(100);
        // The lines to append hold no line end and no Ctrl-Z.
        for (char& c : line)
            if (c == '\r' || c == '\n' || c == kCtrlZ)
                c = '.';
        lines.push_back(line);
    }
    const std::string old = input.ConsumeRemainingBytesAsString();
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    if (fileThere)
        fuzz::WriteFile(path, old);

    // The model: the old text up to its first Ctrl-Z within its last 128
    // bytes, then (for the food file) a line end when its last line has
    // none, then every line with CR LF.
    std::string expected;
    if (fileThere) {
        const std::size_t window = old.size() > 128 ? old.size() - 128 : 0;
        const std::size_t ctrlZ = old.find(kCtrlZ, window);
        expected = old.substr(0, ctrlZ);
        if (viaFoodFile && !expected.empty() && expected.back() != '\r' && expected.back() != '\n')
            expected += "\r\n";
    }
    const std::size_t kept = expected.size();
    for (const std::string& line : lines)
        expected += line + "\r\n";

    bool failed = false;
    try {
        SeamInstalled installed(&faults);
        if (viaFoodFile) {
            AppendToFoodFile(path, lines);
        } else {
            TextFileWriter writer(path, TextFileWriter::Mode::Append);
            for (const std::string& line : lines)
                writer.WriteLine(line);
            writer.Close();
        }
    } catch (const EInOutError& error) {
        failed = true;
        FUZZ_CHECK(faults.fired && error.ErrorCode() == faults.error,
                   "an append failed that no fault stopped: " + error.Message());
    }
    const std::string what = std::string(viaFoodFile ? "food file" : "writer") + " append to \"" +
                             fuzz::Escaped(old.substr(0, 300)) + "\"";
    const std::optional<std::string> after = ReadFile(path);
    if (!failed) {
        FUZZ_CHECK(after && *after == expected,
                   what + ": file \"" + fuzz::Escaped(after.value_or("(none)")) + "\"");
        // Read back as a user food file is read, the appended lines come out
        // as lines of their own, unless a Ctrl-Z before them ends the text.
        const std::vector<ModelLine> back = ModelLines(*after, true, SIZE_MAX);
        const std::vector<ModelLine> before = ModelLines(expected.substr(0, kept), true, SIZE_MAX);
        if (expected.find(kCtrlZ) == std::string::npos && viaFoodFile) {
            FUZZ_CHECK(back.size() == before.size() + lines.size(), what + ": lines read back");
            for (std::size_t i = 0; i < lines.size(); ++i)
                FUZZ_CHECK(back[before.size() + i].kept == lines[i], what + ": line read back");
        }
        CheckReader(path, *after, true, SIZE_MAX);
    } else if (viaFoodFile) {
        // All or nothing: the file is as it was, or not there when it was not.
        FUZZ_CHECK(fileThere ? after && *after == old : !after,
                   what + ": after a failed append \"" + fuzz::Escaped(after.value_or("(none)")) +
                       "\"");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 256 * 1024)
        return 0;
    FuzzedDataProvider input(data, size);
    const std::string path = fuzz::Folder() + "/file.txt";
    if (input.ConsumeBool()) {
        CheckAppend(input, path);
        return 0;
    }
    const bool lfEnds = input.ConsumeBool();
    const int keepChoice = input.ConsumeIntegralInRange(0, 3);
    const std::size_t keepSmall = input.ConsumeIntegralInRange<std::size_t>(0, 40);
    const bool acrossBuffer = input.ConsumeBool();
    const std::size_t before = input.ConsumeIntegralInRange<std::size_t>(0, 48);
    const char fill = static_cast<char>(input.ConsumeIntegral<std::uint8_t>());
    std::string text = input.ConsumeRemainingBytesAsString();
    if (acrossBuffer)
        text.insert(0, kBufferBoundary - before, fill);
    const std::size_t keep = keepChoice == 0   ? SIZE_MAX
                             : keepChoice == 1 ? keepSmall
                             : keepChoice == 2 ? 4097
                                               : kBufferBoundary + keepSmall - 20;
    fuzz::WriteFile(path, text);
    CheckReader(path, text, lfEnds, keep);
    return 0;
}
