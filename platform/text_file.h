#pragma once
// Run-time text files: single-byte text read and written line by line.
// Reading: a line ends at CR (an LF right behind it is skipped), the last line
// needs no line end, Ctrl-Z ends the file; a lone LF stays in the line unless
// the reader is told to end lines there too. Writing: every line ends in CR LF.
// Every failure raises EInOutError with the operating system's error number.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class LineEnds {
    CarriageReturn,      // CR or CR LF ends a line; a lone LF is text
    CarriageReturnOrLf,  // CR, CR LF or a lone LF ends a line
};

class TextFileReader {
public:
    // The file is read this many bytes at a time unless told otherwise.
    static constexpr size_t kDefaultBufferSize = 64 * 1024;

    // A line longer than keepAtMost bytes is cut to that many; the rest of it,
    // up to its line end, is passed over without being held.
    explicit TextFileReader(const std::string& path, LineEnds ends = LineEnds::CarriageReturn,
                            size_t keepAtMost = SIZE_MAX, size_t bufferSize = kDefaultBufferSize);
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // False at the end of the file (or at a Ctrl-Z).
    bool ReadLine(std::string& line);
    // Many lines at once, for readers that split them themselves (ForEachLine):
    // the text from where the reading stands to the end of the last line that
    // the buffer holds whole, reading more as needed; at most the buffer's
    // size, and valid until the next read. The last line of the file needs no
    // line end; nothing is cut. False when no whole line fits: at the end of
    // the file, and before a line longer than the buffer; ReadLine then reads
    // that line, or finds the end.
    bool ReadWholeLines(std::string_view& text);
    // The length of the line last read as it stands in the file, its line end
    // not counted; more than the line's size when the line was cut.
    std::uint64_t LastLineLength() const { return lastLength_; }
    void Close();

private:
    // One read into the buffer from at on; the bytes read.
    size_t ReadInto(size_t at);
    bool Fill();
    // Reads on behind the held bytes, which move to the buffer's start
    // first; cuts the text at a Ctrl-Z. False when nothing more came.
    bool ReadMore();
    int fd_ = -1;
    std::string path_;
    LineEnds ends_;
    size_t keepAtMost_;
    std::uint64_t lastLength_ = 0;
    std::unique_ptr<char[]> buffer_;  // made unset: read() writes what is used
    size_t bufferSize_;
    size_t pos_ = 0;
    size_t end_ = 0;
    bool eof_ = false;
};

// Where the line that starts at p ends, in a text that ends at stop: at its
// CR, its LF (where ends says so), a Ctrl-Z, or stop.
const char* FindLineEnd(const char* p, const char* stop, LineEnds ends);

// The first place at or after position where a line of text starts (or the
// text's end); text holds whole lines, as ReadWholeLines gives them.
size_t NextLineStart(std::string_view text, size_t position, LineEnds ends);

// Calls take(line) for each line of text, in order, without its line end;
// text holds whole lines, as ReadWholeLines gives them, or a run of them that
// NextLineStart cut out. A line ends as TextFileReader::ReadLine ends it.
template <typename Take> void ForEachLine(std::string_view text, LineEnds ends, Take&& take)
{
    const char* p = text.data();
    const char* const stop = p + text.size();
    while (p < stop) {
        const char* end = FindLineEnd(p, stop, ends);
        take(std::string_view(p, static_cast<size_t>(end - p)));
        if (end == stop)
            return;
        p = end + 1;
        if (*end == '\r' && p < stop && *p == '\n')
            ++p;
    }
}

class TextFileWriter {
public:
    enum class Mode {
        Create,  // creates the file, or empties one of that name
        Append,  // writes at the end; a Ctrl-Z in the last 128 bytes cuts the
                 // file at the first of them and the writing starts there
    };
    TextFileWriter(const std::string& path, Mode mode);
    ~TextFileWriter();  // closes without raising
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    void WriteLine(std::string_view line);  // the line and CR LF
    void Flush();                           // writes out and syncs to disk
    void Close();                           // flushes and closes; raises on failure

private:
    // Writes out pending_.
    void WritePending();
    int fd_ = -1;
    std::string path_;
    std::string pending_;
};

// Replaces the file at path with the given lines so that the old file stays
// whole when anything fails: the lines go to a temporary file in the same
// folder, which is flushed and renamed over the old one only when complete,
// and the folder is synced after the rename. A symbolic link is followed: the
// file it points to is replaced and the link stays. Anything but a regular
// file is refused ("File access denied"). Where the folder refuses a new file
// but the file itself may be written (and is at most 64 MiB, so that its old
// text can be held), the lines are written over it in place, and on failure
// its old text is written back.
void WriteLinesReplacing(const std::string& path, const std::vector<std::string>& lines);

// Reads want bytes of the open file fd from offset on (fewer only at the end of
// the file), retrying interrupted reads. Raises EInOutError on failure.
size_t ReadFileAt(int fd, char* data, size_t want, std::int64_t offset);

// The file layer asks an installed fault seam before every open, every write,
// every close of a writer and every rename of a whole-file rewrite; the program installs none.
// Tests install one to make an open, a write or a close fail (tests/support/file_faults.h). The
// path handed to the seam is the file the caller named; for a whole-file rewrite, the file being
// replaced rather than its temporary.
class FileFaultSeam {
public:
    virtual ~FileFaultSeam() = default;
    // The error number an open of the file must fail with, or 0.
    virtual int OpenError(const std::string& path) = 0;
    // How many of size bytes may go to the file; when fewer than size, the
    // error number the write then fails with is stored in osError.
    virtual size_t AllowedWrite(const std::string& path, size_t size, int& osError) = 0;
    // The error number a writer's close of the file must report once its
    // data went out and its descriptor was released, or 0.
    virtual int CloseError(const std::string& path)
    {
        (void)path;
        return 0;
    }
    // The error number the rename of a whole-file rewrite over the file must
    // fail with, or 0.
    virtual int RenameError(const std::string& path)
    {
        (void)path;
        return 0;
    }
    // The error number the next sync on behalf of the file must fail with:
    // the file's own, or its folder's after the rename of a rewrite; or 0.
    virtual int SyncError(const std::string& path)
    {
        (void)path;
        return 0;
    }
};
// Installs a seam (not owned); nullptr for none.
void InstallFileFaultSeam(FileFaultSeam* seam);
