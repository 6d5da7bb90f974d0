// Run-time text files: reading lines, writing and appending with CR LF, the
// Ctrl-Z rule of appending, file errors and the safe whole-file rewrite.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/errors.h"
#include "platform/text_file.h"
#include "support/file_faults.h"

namespace {

using Lines = std::vector<std::string>;

// Exercises the line reader, the writer and the whole-file rewrite against real files in a
// temporary folder made for each test. A test lays down exact bytes, runs one operation, then
// compares the bytes, lines, folder entries or error text that result. Input and results go
// through plain standard streams, so the code under test is not its own witness. Disk faults are
// armed by path before the operation; they live outside the fixture, which is why they are cleared
// at the end of a test. Errors are compared as message texts, with a fixed text standing for
// success.
class TextFileTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a folder that
    // could not be made.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    // Runs even when an ASSERT ended the test early, so a fault still armed then cannot reach the
    // next test.
    void TearDown() override { file_faults::Clear(); }

    // Only joins the name to the temporary folder. Nothing is created, so the name may be of a
    // missing file or lead through a missing folder.
    std::string PathOf(const std::string& name) const
    {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }
    // Binary mode keeps CR, LF and Ctrl-Z as given, and truncation lets a test reuse one name
    // round after round. The stream's destructor flushes and closes the file on return, before the
    // caller opens it.
    std::string Put(const std::string& name, const std::string& bytes) const
    {
        const std::string path = PathOf(name);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // A missing file gives an empty string too, so a test that expects an empty file must check
    // separately that it exists.
    static std::string Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The default mode ends lines at CR or CR LF and leaves a lone LF in the text. After the first
    // false, one more call checks that the end of the file is a lasting state.
    static Lines ReadAll(const std::string& path, LineEnds ends = LineEnds::CarriageReturn)
    {
        TextFileReader reader(path, ends);
        Lines lines;
        std::string line;
        while (reader.ReadLine(line))
            lines.push_back(line);
        EXPECT_FALSE(reader.ReadLine(line)) << "reads on after the end";
        return lines;
    }
    // Sorted because directory iteration has no fixed order. Names starting with a dot are listed
    // as well, so a temporary file left behind shows up in the comparison.
    Lines FolderEntries() const
    {
        Lines names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path().toStdString()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Catches EInOutError alone; an exception of another type passes through and fails the test.
    // Objects made inside the action are already destroyed when the text is returned, so their
    // files can be looked at right away.
    static std::string ErrorText(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const EInOutError& error) {
            return error.Message();
        }
        return "no error";
    }

    // Removes the folder and what is in it when the fixture is destroyed.
    QTemporaryDir dir_;
};

// One input with the lines it must give. Two tests share the rows, so a new row checks both
// ReadLine and the reading of many lines at once.
struct LineEndCase {
    const char* name;
    // Built from a string literal, which ends at the first NUL, so a row with a NUL byte would
    // need an explicit length.
    std::string bytes;
    LineEnds ends;
    Lines lines;
};

// The mode decides what a lone LF means. For "one\n\rtwo" the CR mode keeps the LF and ends the
// line at the CR, giving "one\n" and "two"; the other mode ends a line at both, giving "one", ""
// and "two". Ctrl-Z ends the text in the middle of a line too: what stands before it is still a
// line, but at a line start it adds none.
std::vector<LineEndCase> LineEndCases()
{
    const LineEnds cr = LineEnds::CarriageReturn;
    const LineEnds lf = LineEnds::CarriageReturnOrLf;
    // A hex escape takes in as many hex digits as follow it. The rows work because "\x1A" is
    // followed by letters such as o or t; a letter from a to f there would change the byte.
    return {
        {"CR LF", "one\r\ntwo\r\n", cr, {"one", "two"}},
        {"CR alone", "one\rtwo\r", cr, {"one", "two"}},
        {"lone LF inside a line", "one\ntwo\r\nthree", cr, {"one\ntwo", "three"}},
        {"lone LF at the end", "one\n", cr, {"one\n"}},
        {"LF CR is not one line end", "one\n\rtwo", cr, {"one\n", "two"}},
        {"lone LF as line end", "one\ntwo\r\nthree\rfour\n", lf, {"one", "two", "three", "four"}},
        {"LF CR in the LF mode", "one\n\rtwo", lf, {"one", "", "two"}},
        {"no final line end", "one\r\ntwo", cr, {"one", "two"}},
        {"Ctrl-Z mid-file", "one\r\ntw\x1Ao\r\nthree\r\n", cr, {"one", "tw"}},
        {"Ctrl-Z at a line start", "one\r\n\x1Atwo\r\n", cr, {"one"}},
        {"Ctrl-Z alone", "\x1A", cr, {}},
        {"empty file", "", cr, {}},
        {"empty lines", "\r\n\r\n\r\n", cr, {"", "", ""}},
        {"empty lines of CR alone", "\r\r", cr, {"", ""}},
        {"empty last line kept", "one\r\n\r\n", cr, {"one", ""}},
        {"single-byte text kept", "caf\xE9 \x80\t\x01\r\n", cr, {"caf\xE9 \x80\t\x01"}},
        {"CR LF after a lone CR", "a\r\r\nb\r\n\n", lf, {"a", "", "b", ""}},
        {"lone LF after CR LF", "a\r\n\nb", cr, {"a", "\nb"}},
    };
}

TEST_F(TextFileTest, ReadsLinesByTheLineEndRules)
{
    for (const LineEndCase& c : LineEndCases()) {
        const std::string path = Put("read.txt", c.bytes);
        EXPECT_EQ(ReadAll(path, c.ends), c.lines) << c.name;
    }
}

// Many lines at once, split by ForEachLine, with ReadLine taking the lines too
// long for the buffer: the same lines as ReadLine alone gives, for every
// buffer size from one byte up (so that buffers end at every place of a line
// end), and the same lines again when a run of them is cut anywhere.
TEST_F(TextFileTest, WholeLinesAtOnceGiveWhatReadLineGives)
{
    for (const LineEndCase& c : LineEndCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = Put("whole.txt", c.bytes);
        // Goes one past the file size, so the last round holds the whole file with a byte to
        // spare, and an empty file still gets one round, with size 1.
        for (size_t bufferSize = 1; bufferSize <= c.bytes.size() + 1; ++bufferSize) {
            SCOPED_TRACE(bufferSize);
            // The third argument is the longest line the reader keeps; at SIZE_MAX nothing is cut,
            // so the lines can be compared in full.
            TextFileReader reader(path, c.ends, SIZE_MAX, bufferSize);
            Lines lines;
            std::string_view text;
            std::string line;
            for (;;) {
                // False does not yet mean the end of the file: the next line may just be too long
                // for the buffer. ReadLine then takes that one line, and only when it fails too is
                // the loop done.
                if (reader.ReadWholeLines(text)) {
                    ASSERT_LE(text.size(), bufferSize);
                    // The views point into text, so each line is copied to a string before the
                    // reader is called again.
                    ForEachLine(text, c.ends, [&](std::string_view l) { lines.emplace_back(l); });
                    for (size_t at = 0; at <= text.size(); ++at) {
                        // Moves an arbitrary offset on to a place where a line starts. Cutting
                        // "one\r\ntwo" at offset 4, between CR and LF, would leave "\ntwo" as the
                        // second half: an extra empty line in the LF mode, a stray LF in the
                        // other.
                        const size_t cut = NextLineStart(text, at, c.ends);
                        ASSERT_GE(cut, at);
                        Lines halves;
                        ForEachLine(text.substr(0, cut), c.ends,
                                    [&](std::string_view l) { halves.emplace_back(l); });
                        ForEachLine(text.substr(cut), c.ends,
                                    [&](std::string_view l) { halves.emplace_back(l); });
                        Lines whole;
                        ForEachLine(text, c.ends,
                                    [&](std::string_view l) { whole.emplace_back(l); });
                        ASSERT_EQ(halves, whole) << "cut at " << at;
                    }
                } else if (reader.ReadLine(line)) {
                    lines.push_back(line);
                } else {
                    break;
                }
            }
            EXPECT_EQ(lines, c.lines);
        }
    }
}

TEST_F(TextFileTest, FindsALineEndWhereverItStands)
{
    // The reader looks at several bytes at once: a line end at any place of
    // such a group, and bytes next to the searched ones, must not slip by.
    const std::string neighbours = "\x0C\x0E\x09\x0B\x19\x1B";  // of CR, LF and Ctrl-Z
    // Twenty offsets put the line end at every place of an 8-byte group and of a 16-byte group.
    for (size_t before = 0; before < 20; ++before) {
        std::string text;
        for (size_t i = 0; i < before; ++i)
            text.push_back(neighbours[i % neighbours.size()]);
        SCOPED_TRACE(before);
        EXPECT_EQ(ReadAll(Put("r.txt", text + "\r\x0Etail")), (Lines{text, "\x0Etail"}));
        EXPECT_EQ(ReadAll(Put("n.txt", text + "\n\x0Btail"), LineEnds::CarriageReturnOrLf),
                  (Lines{text, "\x0Btail"}));
        // The same bytes in the default mode: with no CR in them the LF is plain text, and the
        // whole file is one line.
        EXPECT_EQ(ReadAll(Put("k.txt", text + "\n\x0Btail")), (Lines{text + "\n\x0Btail"}));
        // The CR LF after the Ctrl-Z must not be seen. With nothing before the Ctrl-Z there is no
        // line at all, not an empty one.
        EXPECT_EQ(ReadAll(Put("z.txt", text + "\x1A\r\nlost")),
                  before == 0 ? Lines{} : Lines{text});
    }
}

TEST_F(TextFileTest, ReadsAcrossTheBufferBoundary)
{
    // A CR as the last byte of one 64 KiB block and its LF as the first of the next.
    const std::string first(65535, 'x');
    // Longer than three blocks, so the line has to be joined from several reads.
    const std::string longLine(200000, 'y');
    const std::string path = Put("big.txt", first + "\r\n" + longLine + "\r\nend");
    EXPECT_EQ(ReadAll(path), (Lines{first, longLine, "end"}));
}

TEST_F(TextFileTest, ALineLongerThanTheReaderKeepsIsCutAndItsRestPassedOver)
{
    const std::string longLine(300000, 'y');  // over several 64 KiB blocks
    const std::string path =
        Put("long.txt", "short\r\n" + longLine + "\r\n" + std::string(10, 'z') + "\nend");
    // Keeps at most 10 bytes of a line.
    TextFileReader reader(path, LineEnds::CarriageReturnOrLf, 10);
    std::string line;
    // The length counts the whole line without its line end, even where the text was cut: 10 bytes
    // kept of 300000.
    struct Expected {
        std::string line;
        std::uint64_t length;
    };
    // The line of ten z is exactly at the limit and must come whole. That it follows the cut line
    // directly shows that the other 299990 bytes were passed over and not handed out as further
    // lines.
    for (const Expected& e : {Expected{"short", 5}, Expected{std::string(10, 'y'), 300000},
                              Expected{std::string(10, 'z'), 10}, Expected{"end", 3}}) {
        ASSERT_TRUE(reader.ReadLine(line));
        EXPECT_EQ(line, e.line);
        EXPECT_EQ(reader.LastLineLength(), e.length);
    }
    EXPECT_FALSE(reader.ReadLine(line));
}

TEST_F(TextFileTest, CreateWritesCrLfAndEmptiesAnOldFile)
{
    // The old text has 30 bytes and the new one 28, so without truncation two old bytes would
    // remain at the end.
    const std::string path = Put("out.txt", "old contents that are longer\r\n");
    {
        TextFileWriter writer(path, TextFileWriter::Mode::Create);
        writer.WriteLine("Apple*1*cup*125*65");
        writer.WriteLine("");
        writer.WriteLine("caf\xE9");
        writer.Close();
    }
    EXPECT_EQ(Bytes(path), "Apple*1*cup*125*65\r\n\r\ncaf\xE9\r\n");

    const std::string fresh = PathOf("fresh.txt");
    {
        TextFileWriter writer(fresh, TextFileWriter::Mode::Create);
        // Closing without a single line written must still leave an empty file behind.
        writer.Close();
    }
    EXPECT_TRUE(std::filesystem::exists(fresh));
    EXPECT_EQ(Bytes(fresh), "");
}

TEST_F(TextFileTest, AppendingCutsAtACtrlZInTheLast128Bytes)
{
    struct Case {
        const char* name;
        std::string before;
        std::string after;  // after appending the line "new"
    };
    // Together with one Ctrl-Z this makes exactly 128 bytes, the stretch at the end of the file
    // that appending searches.
    const std::string tail127(127, 't');
    const std::string long200(200, 'l');
    // The file is cut at the first Ctrl-Z in its last 128 bytes. In "y\x1A" plus 127 bytes, 129 in
    // all, the search starts at index 1 and finds it, leaving "y". In "\x1A" plus 127 bytes plus
    // "u" it starts at index 1 as well, just past the Ctrl-Z, so everything stays. No line end is
    // supplied for an unfinished last line: "a" becomes "anew". The literal with two Ctrl-Z is
    // split because "\x1Ab" would read as one escape.
    const std::vector<Case> cases = {
        {"plain end", "a\r\n", "a\r\nnew\r\n"},
        {"no final line end", "a", "anew\r\n"},
        {"empty file", "", "new\r\n"},
        {"trailing Ctrl-Z", "a\r\n\x1A", "a\r\nnew\r\n"},
        {"Ctrl-Z alone", "\x1A", "new\r\n"},
        {"first of two Ctrl-Z",
         "a\r\n\x1A"
         "b\x1A",
         "a\r\nnew\r\n"},
        {"Ctrl-Z 128 bytes from the end", "y\x1A" + tail127, "ynew\r\n"},
        {"Ctrl-Z starting a 128-byte file", "\x1A" + tail127, "new\r\n"},
        {"Ctrl-Z 129 bytes from the end", "\x1A" + tail127 + "u", "\x1A" + tail127 + "unew\r\n"},
        {"Ctrl-Z early in a long file", "a\x1A" + long200 + "\r\n",
         "a\x1A" + long200 + "\r\nnew\r\n"},
    };
    for (const Case& c : cases) {
        const std::string path = Put("append.txt", c.before);
        {
            TextFileWriter writer(path, TextFileWriter::Mode::Append);
            writer.WriteLine("new");
            writer.Close();
        }
        EXPECT_EQ(Bytes(path), c.after) << c.name;
    }
}

TEST_F(TextFileTest, AppendedLinesReadBackAfterAnOldCtrlZ)
{
    // Reading stops at a Ctrl-Z, so if it were left in place the appended line would be in the
    // file but never read.
    const std::string path = Put("portdat.1", "Kale*1*cup*67*34\r\n\x1A");
    {
        TextFileWriter writer(path, TextFileWriter::Mode::Append);
        writer.WriteLine("Okra*1*cup*100*33");
        writer.Close();
    }
    EXPECT_EQ(ReadAll(path), (Lines{"Kale*1*cup*67*34", "Okra*1*cup*100*33"}));
}

TEST_F(TextFileTest, FileErrorsCarryThePlatformTexts)
{
    const std::string missing = PathOf("missing.txt");
    const std::string inMissingFolder = PathOf("no-such-folder/file.txt");
    EXPECT_EQ(ErrorText([&] { TextFileReader reader(missing); }), "File not found");
    EXPECT_EQ(ErrorText([&] { TextFileWriter writer(missing, TextFileWriter::Mode::Append); }),
              "File not found");
    // Appending must not create the file it failed to find.
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(
        ErrorText([&] { TextFileWriter writer(inMissingFolder, TextFileWriter::Mode::Create); }),
        "File not found");
    EXPECT_EQ(ErrorText([&] { TextFileReader reader(""); }), "Invalid filename");
    EXPECT_EQ(ErrorText([&] { TextFileWriter writer("", TextFileWriter::Mode::Create); }),
              "Invalid filename");
    // A single name of 300 bytes is over the usual limit of 255 for one path component.
    EXPECT_EQ(ErrorText([&] { TextFileReader reader(PathOf(std::string(300, 'n'))); }),
              "Invalid filename");
    EXPECT_EQ(ErrorText([&] {
                  TextFileWriter writer(dir_.path().toStdString(), TextFileWriter::Mode::Create);
              }),
              "File access denied");
    // POSIX lets a folder be opened for reading and refuses only the read. Both steps are inside
    // the action, so the error counts whichever of them raises it.
    EXPECT_EQ(ErrorText([&] {
                  TextFileReader reader(dir_.path().toStdString());
                  std::string line;
                  reader.ReadLine(line);
              }),
              "File access denied");
}

TEST_F(TextFileTest, InjectedOpenFaultFiresOnce)
{
    const std::string path = Put("data.txt", "one\r\n");
    file_faults::FailOpen(path, EMFILE);
    EXPECT_EQ(ErrorText([&] { TextFileReader reader(path); }), "Too many open files");
    // Succeeds without a call to Clear, which shows that the first open used the fault up.
    EXPECT_EQ(ReadAll(path), (Lines{"one"}));

    // Create empties an existing file, so a refused open must leave the old bytes alone.
    file_faults::FailOpen(path, EACCES);
    EXPECT_EQ(ErrorText([&] { TextFileWriter writer(path, TextFileWriter::Mode::Create); }),
              "File access denied");
    EXPECT_EQ(Bytes(path), "one\r\n");  // not emptied
}

TEST_F(TextFileTest, FullDiskStopsTheWriteAndRaisesOnClose)
{
    const std::string path = Put("data.txt", "");
    // "first" with its CR LF takes 7 bytes, so the eighth and last byte let through is the "s" of
    // "second".
    file_faults::FailWriteAfter(path, 8, ENOSPC);
    TextFileWriter writer(path, TextFileWriter::Mode::Append);
    // Both calls stand outside the try block: lines this short are held back, and the error must
    // not appear before Close.
    writer.WriteLine("first");
    writer.WriteLine("second");
    try {
        writer.Close();
        ADD_FAILURE() << "Close reported no error";
    } catch (const EInOutError& error) {
        // An error without a text of its own is shown by its number; on Linux ENOSPC is 28 and EIO
        // is 5.
        EXPECT_EQ(error.Message(), "I/O error 28");
        EXPECT_EQ(error.ErrorCode(), ENOSPC);
    }
    EXPECT_EQ(Bytes(path), "first\r\ns");  // what got out stays
}

TEST_F(TextFileTest, InjectedCloseFaultRaisesAfterTheDataWentOut)
{
    const std::string path = Put("data.txt", "");
    // The writes themselves succeed and only the close reports an error, so the caller must hear
    // of it although the bytes are in the file.
    file_faults::FailClose(path, EIO);
    TextFileWriter writer(path, TextFileWriter::Mode::Append);
    writer.WriteLine("line");
    EXPECT_EQ(ErrorText([&] { writer.Close(); }), "I/O error 5");
    EXPECT_EQ(Bytes(path), "line\r\n");
    // It fires once.
    TextFileWriter again(path, TextFileWriter::Mode::Append);
    EXPECT_EQ(ErrorText([&] { again.Close(); }), "no error");
}

// A flush that fails raises the write error and keeps what got out; once the
// error has passed, the writing carries on where it stopped: nothing twice,
// nothing lost.
TEST_F(TextFileTest, AFailedFlushRaisesAndTheWritingCarriesOn)
{
    struct Case {
        std::uint64_t allowed;  // bytes let through before the fault
        int osError;
        const char* line;
        const char* afterFlush;  // the file after the failed flush
        const char* error;
    };
    // The last row stops inside the line end: of the 8 bytes "abcdef\r\n" 7 get out, and the later
    // writing must begin with the LF alone. Starting the line again would double it, and dropping
    // the rest would lose the LF.
    const std::vector<Case> cases = {
        {0, EIO, "line", "", "I/O error 5"},
        {3, EIO, "abcdef", "abc", "I/O error 5"},
        {7, ENOSPC, "abcdef", "abcdef\r", "I/O error 28"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line + std::string(" after ") + std::to_string(c.allowed));
        const std::string path = Put("data.txt", "");
        file_faults::FailWriteAfter(path, c.allowed, c.osError);
        TextFileWriter writer(path, TextFileWriter::Mode::Create);
        writer.WriteLine(c.line);
        EXPECT_EQ(ErrorText([&] { writer.Flush(); }), c.error);
        EXPECT_EQ(Bytes(path), c.afterFlush);
        file_faults::Clear();  // the error has passed
        writer.WriteLine("next");
        writer.Close();
        // Read after Close, so it covers the rest of the interrupted line as well as the line
        // added later.
        EXPECT_EQ(Bytes(path), c.line + std::string("\r\nnext\r\n"));
    }
}

TEST_F(TextFileTest, DestructorWritesOutPendingLinesSilently)
{
    const std::string path = PathOf("data.txt");
    {
        TextFileWriter writer(path, TextFileWriter::Mode::Create);
        // No Close follows: leaving the block is what writes the line out.
        writer.WriteLine("kept");
    }
    EXPECT_EQ(Bytes(path), "kept\r\n");

    // Destructors are noexcept by default, so an error escaping from one would end the whole
    // program. The write error therefore has to be swallowed there, and a caller who needs to know
    // of it must call Close.
    file_faults::FailWriteAfter(path, 0, ENOSPC);
    EXPECT_NO_THROW({
        TextFileWriter writer(path, TextFileWriter::Mode::Append);
        writer.WriteLine("lost");
    });
    EXPECT_EQ(Bytes(path), "kept\r\n");
}

TEST_F(TextFileTest, ReplacingWritesAllLinesAndKeepsThePermissions)
{
    const std::string path = Put("portdat.1", "old line\r\n");
    // A mode unlike the usual 0644 of a new file, so that a replacement made with default
    // permissions would be noticed.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    WriteLinesReplacing(path, {"Kale*1*cup*67*34", "", "Okra*1*cup*100*33"});
    EXPECT_EQ(Bytes(path), "Kale*1*cup*67*34\r\n\r\nOkra*1*cup*100*33\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permission bits, including set-user-ID,
    // set-group-ID and sticky.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(FolderEntries(), (Lines{"portdat.1"}));

    const std::string fresh = PathOf("fresh.txt");
    WriteLinesReplacing(fresh, {"only"});
    EXPECT_EQ(Bytes(fresh), "only\r\n");
    // An empty list is a valid text: the file is emptied, not left as it was or removed.
    WriteLinesReplacing(fresh, {});
    EXPECT_EQ(Bytes(fresh), "");
}

TEST_F(TextFileTest, FailedReplacingLeavesTheOldFileAndNoTemporaryFile)
{
    // Comes to 153890 bytes, against 6000 lines of 25 bytes, or 150000, for the new text. Both are
    // well over 64 KiB, so a fault after 70000 bytes strikes in the middle of the writing.
    std::string old;
    for (int i = 0; i < 5000; ++i)
        old += "Food number " + std::to_string(i) + "*1*cup*100*50\r\n";
    const Lines lines(6000, "A new food*1*cup*100*50");

    // Faults are armed with the path of the target, yet the rows rely on them striking the
    // temporary file made for it as well.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> inject;
        const char* text;
    };
    // In the row near the end, 25 is the 23 characters of a line plus CR LF. The limit of 149999
    // bytes lets all but the very last byte through, so a rewrite that ignored its final write
    // error would be caught.
    const std::vector<Case> cases = {
        {"disk full at once",
         [](const std::string& p) { file_faults::FailWriteAfter(p, 0, ENOSPC); }, "I/O error 28"},
        {"disk full half-way",
         [](const std::string& p) { file_faults::FailWriteAfter(p, 70000, ENOSPC); },
         "I/O error 28"},
        {"write error near the end",
         [&](const std::string& p) { file_faults::FailWriteAfter(p, lines.size() * 25 - 1, EIO); },
         "I/O error 5"},
        {"no room for the temporary file",
         [](const std::string& p) { file_faults::FailOpen(p, ENOSPC); }, "I/O error 28"},
        {"sync of the temporary file fails",
         [](const std::string& p) { file_faults::FailSync(p, EIO); }, "I/O error 5"},
        {"close of the temporary file fails",
         [](const std::string& p) { file_faults::FailClose(p, EIO); }, "I/O error 5"},
        // The folder refuses a new file: the rewrite goes in place and fails there.
        {"in place, disk full half-way",
         [](const std::string& p) {
             // An open fault fires once. The temporary file uses it up, the open of the target
             // itself then succeeds, and the write fault strikes while old text is being
             // overwritten, which must be put back.
             file_faults::FailOpen(p, EACCES);
             file_faults::FailWriteAfter(p, 70000, ENOSPC);
         },
         "I/O error 28"},
        {"in place, sync fails",
         [](const std::string& p) {
             // Here the new text is completely written over the old one before the sync fails, and
             // the old text must still return.
             file_faults::FailOpen(p, EACCES);
             file_faults::FailSync(p, EIO);
         },
         "I/O error 5"},
        {"rename refused once the temporary file is complete",
         [](const std::string& p) { file_faults::FailRename(p, EIO); }, "I/O error 5"},
    };
    for (const Case& c : cases) {
        const std::string path = Put("portdat.1", old);
        c.inject(path);
        EXPECT_EQ(ErrorText([&] { WriteLinesReplacing(path, lines); }), c.text) << c.name;
        file_faults::Clear();
        // A plain comparison, because EXPECT_EQ would print both texts of some 150 KB on failure.
        EXPECT_TRUE(Bytes(path) == old) << c.name << ": the old file changed";
        EXPECT_EQ(FolderEntries(), (Lines{"portdat.1"})) << c.name;
    }

    // With the fault gone the same rewrite goes through.
    const std::string path = Put("portdat.1", old);
    WriteLinesReplacing(path, lines);
    EXPECT_EQ(ReadAll(path), lines);
}

TEST_F(TextFileTest, ReplacingRefusesWhatMayNotBeWrittenInPlace)
{
    // A folder of that name, and (for a user other than root, whom the
    // permission bits do not stop) a read-only file: both stay as they were.
    const std::string folder = PathOf("diet.txt");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    EXPECT_EQ(ErrorText([&] { WriteLinesReplacing(folder, {"x"}); }), "File access denied");
    EXPECT_EQ(FolderEntries(), Lines{"diet.txt"});

    // Ends the test early but as passed; the folder check above has run by then.
    if (::geteuid() == 0)
        return;
    const std::string readOnly = Put("kept.txt", "kept\r\n");
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    // The folder is writable, and a rename needs no write permission on the file it replaces. The
    // refusal must thus come from a check of the old file, not from the rename.
    EXPECT_EQ(ErrorText([&] { WriteLinesReplacing(readOnly, {"x"}); }), "File access denied");
    EXPECT_EQ(Bytes(readOnly), "kept\r\n");
}

TEST_F(TextFileTest, ReplacingFollowsSymbolicLinksAndKeepsThem)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // name, points to
        std::string written;                                     // the name written to
    };
    // A relative target counts from the folder of the link, not from the working directory of the
    // process, and each link of a chain has to be followed in the same way.
    const std::vector<Case> cases = {
        {"absolute link", {{"link.txt", PathOf("real.txt")}}, "link.txt"},
        {"relative link", {{"link.txt", "real.txt"}}, "link.txt"},
        {"link to a link", {{"first.txt", "second.txt"}, {"second.txt", "real.txt"}}, "first.txt"},
        {"link into a subfolder", {{"link.txt", "sub/../real.txt"}}, "link.txt"},
    };
    // The path "sub/../real.txt" resolves only if "sub" exists, so the folder must be there before
    // the rounds start.
    ASSERT_EQ(::mkdir(PathOf("sub").c_str(), 0755), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string real = Put("real.txt", "old\r\n");
        for (const auto& [name, to] : c.links)
            ASSERT_EQ(::symlink(to.c_str(), PathOf(name).c_str()), 0);
        // A rename onto the link's own name would put a regular file in its place, so the rewrite
        // has to find the final target first.
        WriteLinesReplacing(PathOf(c.written), {"new"});
        EXPECT_EQ(Bytes(real), "new\r\n");
        for (const auto& [name, to] : c.links) {
            EXPECT_TRUE(std::filesystem::is_symlink(PathOf(name))) << name;
            EXPECT_EQ(std::filesystem::read_symlink(PathOf(name)).string(), to);
            // Removes the link and not its target. The next round may create the same link name,
            // and symlink fails if it exists.
            std::filesystem::remove(PathOf(name));
        }
        EXPECT_EQ(FolderEntries(), (Lines{"real.txt", "sub"}));
    }

    // A link to nothing: the file it names is made, and the link stays.
    ASSERT_EQ(::symlink("made.txt", PathOf("dangling.txt").c_str()), 0);
    WriteLinesReplacing(PathOf("dangling.txt"), {"new"});
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("dangling.txt")));
    EXPECT_EQ(Bytes(PathOf("made.txt")), "new\r\n");

    // Links in a ring end with an error, and nothing is made.
    ASSERT_EQ(::symlink("ring2", PathOf("ring1").c_str()), 0);
    ASSERT_EQ(::symlink("ring1", PathOf("ring2").c_str()), 0);
    // The expected text is taken from FileErrorText, so the test does not depend on the wording or
    // number used for ELOOP.
    EXPECT_EQ(ErrorText([&] { WriteLinesReplacing(PathOf("ring1"), {"x"}); }),
              FileErrorText(ELOOP));
    EXPECT_EQ(FolderEntries(),
              (Lines{"dangling.txt", "made.txt", "real.txt", "ring1", "ring2", "sub"}));
}

TEST_F(TextFileTest, ReplacingRefusesWhatIsNoRegularFile)
{
    // Opening a pipe for writing normally waits for a reader. There is none here, so the refusal
    // must come before such an open, or the test would hang.
    const std::string fifo = PathOf("pipe.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/null", PathOf("device.txt").c_str()), 0);
    for (const std::string name : {"pipe.txt", "device.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ErrorText([&] { WriteLinesReplacing(PathOf(name), {"x"}); }),
                  "File access denied");
    }
    struct stat info {};
    // lstat looks at the entry itself, which shows that the pipe was not replaced by a regular
    // file.
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("device.txt")));
    EXPECT_EQ(FolderEntries(), (Lines{"device.txt", "pipe.txt"}));
}

TEST_F(TextFileTest, ReplacingWorksForNamesUpToTheFileSystemsLimit)
{
    // 255 bytes is the usual limit for one name. A temporary name formed by adding a suffix to the
    // target's name would exceed it at 255, and soon at 250.
    for (const size_t length : {size_t{200}, size_t{250}, size_t{255}}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'n');
        const std::string path = PathOf(name);
        WriteLinesReplacing(path, {"first"});
        // The first call creates the file and this one replaces it, so both ways are tried at each
        // length.
        WriteLinesReplacing(path, {"second"});
        EXPECT_EQ(Bytes(path), "second\r\n");
        EXPECT_EQ(FolderEntries(), Lines{name});
        std::filesystem::remove(path);
    }
}

TEST_F(TextFileTest, AFailedSyncOfTheFolderAfterTheRenameIsReported)
{
    // The rename went through, so the file holds the whole new text; but as
    // it is not known to be on the disk, no success is reported.
    const std::string path = Put("portdat.1", "old\r\n");
    // The last argument lets one sync pass, that of the temporary file, so the fault strikes the
    // next one, that of the folder.
    file_faults::FailSync(path, EIO, 1);
    EXPECT_EQ(ErrorText([&] { WriteLinesReplacing(path, {"new"}); }), "I/O error 5");
    EXPECT_EQ(Bytes(path), "new\r\n");
    EXPECT_EQ(FolderEntries(), Lines{"portdat.1"});
}

TEST_F(TextFileTest, WhereTheFolderRefusesANewFileTheFileIsWrittenInPlace)
{
    struct Case {
        const char* name;
        std::string old;
        Lines lines;
    };
    // The shorter text needs the file cut after writing: "new" takes 5 bytes with its line end,
    // and without the cut the rest of the old line would follow it.
    const std::vector<Case> cases = {
        {"longer text", "old\r\n", {"a new first line", "a second"}},
        {"shorter text", "a long old first line\r\nand more\r\n", {"new"}},
        {"no lines", "old\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Put("portdat.1", c.old);
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        // The new file beside it is refused, as a folder without write
        // permission refuses it (permission bits do not stop root).
        file_faults::FailOpen(path, EACCES);
        WriteLinesReplacing(path, c.lines);
        file_faults::Clear();
        std::string expected;
        for (const std::string& line : c.lines)
            expected += line + "\r\n";
        EXPECT_EQ(Bytes(path), expected);
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        // A replacement by rename would bring a different inode number, so an equal one proves
        // that the old file itself was written.
        EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, written in place";
        EXPECT_EQ(after.st_mode & 07777, 0640u);
        EXPECT_EQ(FolderEntries(), Lines{"portdat.1"});
    }
    // A file too big to hold for the way back stays refused, as it was.
    const std::string big = PathOf("big.txt");
    Put("big.txt", "");
    // One byte over 64 MiB. Growing the file by its size alone avoids writing that much data in
    // the test.
    std::filesystem::resize_file(big, (std::uintmax_t{64} << 20) + 1);
    file_faults::FailOpen(big, EACCES);
    EXPECT_EQ(ErrorText([&] { WriteLinesReplacing(big, {"x"}); }), "File access denied");
    file_faults::Clear();
    EXPECT_EQ(std::filesystem::file_size(big), (std::uintmax_t{64} << 20) + 1);
    // Must go before the last check of the folder, which expects portdat.1 alone.
    std::filesystem::remove(big);

    // A new file where the folder refuses one stays refused.
    const std::string fresh = PathOf("fresh.txt");
    // There is no old file to write into, so the refusal has no way round and must reach the
    // caller.
    file_faults::FailOpen(fresh, EACCES);
    EXPECT_EQ(ErrorText([&] { WriteLinesReplacing(fresh, {"x"}); }), "File access denied");
    EXPECT_EQ(FolderEntries(), Lines{"portdat.1"});
}

TEST_F(TextFileTest, ReplacingInAMissingFolderFails)
{
    const std::string path = PathOf("gone/portdat.1");
    EXPECT_EQ(ErrorText([&] { WriteLinesReplacing(path, {"x"}); }), "File not found");
    // Neither the file nor its missing folder may be created along the way.
    EXPECT_EQ(FolderEntries(), Lines{});
}

}  // namespace
