#include "platform/text_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errors.h"

namespace {

constexpr char kCtrlZ = '\x1A';
constexpr size_t kBufferSize = 64 * 1024;
constexpr off_t kCtrlZWindow = 128;

// ---------------------------------------------------------------------------
// The fault seam: none in the program; tests install one.

std::atomic<FileFaultSeam*> installedFaults{nullptr};

// The error of an injected open fault for the file, or 0.
int OpenFault(const std::string& faultKey)
{
    FileFaultSeam* faults = installedFaults.load();
    return faults ? faults->OpenError(faultKey) : 0;
}

// How many of size bytes may be written to the file before an injected fault;
// the fault's error is stored in osError when the write is cut short.
size_t AllowedWrite(const std::string& faultKey, size_t size, int& osError)
{
    osError = 0;
    FileFaultSeam* faults = installedFaults.load();
    return faults ? faults->AllowedWrite(faultKey, size, osError) : size;
}

// The error an injected fault makes a writer's close report, or 0.
int CloseFault(const std::string& faultKey)
{
    FileFaultSeam* faults = installedFaults.load();
    return faults ? faults->CloseError(faultKey) : 0;
}

// The error an injected fault makes the rename of a rewrite fail with, or 0.
int RenameFault(const std::string& faultKey)
{
    FileFaultSeam* faults = installedFaults.load();
    return faults ? faults->RenameError(faultKey) : 0;
}

// The error an injected fault makes the next sync on behalf of the file fail
// with (the file's own, or its folder's after a rename), or 0.
int SyncFault(const std::string& faultKey)
{
    FileFaultSeam* faults = installedFaults.load();
    return faults ? faults->SyncError(faultKey) : 0;
}

// ---------------------------------------------------------------------------
// System calls that raise EInOutError.

// faultKey names the file the caller asked for, which a temporary file
// written on its behalf answers to.
int OpenFile(const std::string& path, int flags, const std::string& faultKey, mode_t mode = 0666)
{
    if (path.empty())
        throw EInOutError(EINVAL);
    if (const int error = OpenFault(faultKey))
        throw EInOutError(error);
    int fd;
    do
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw EInOutError(errno);
    return fd;
}

// Writes all of data; on failure raises, with written telling how much got out.
void WriteAll(int fd, const std::string& faultKey, const char* data, size_t size, size_t& written)
{
    written = 0;
    int injected = 0;
    const size_t allowed = AllowedWrite(faultKey, size, injected);
    while (written < allowed) {
        const ssize_t n = ::write(fd, data + written, allowed - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw EInOutError(errno);
        }
        written += static_cast<size_t>(n);
    }
    if (injected != 0)
        throw EInOutError(injected);
}

void SyncFile(int fd, const std::string& faultKey)
{
    if (const int injected = SyncFault(faultKey))
        throw EInOutError(injected);
    // Pipes and devices that cannot be synced answer EINVAL; nothing to do there.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        throw EInOutError(errno);
}

int CloseFile(int fd)
{
    // On Linux the descriptor is gone even when close reports an error, so it
    // is never retried.
    return ::close(fd) == 0 ? 0 : errno;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// The first CR, Ctrl-Z or (when lfEnds) LF in [p, stop), or stop. Eight bytes
// are tested at a time: a byte of x that equals the one searched for is a zero
// byte of x ^ pattern, and (v - 0x01..01) & ~v & 0x80..80 is non-zero exactly
// when v holds a zero byte.
const char* FindLineStop(const char* p, const char* stop, bool lfEnds)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    auto hasZero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    const std::uint64_t cr = kOnes * static_cast<unsigned char>('\r');
    const std::uint64_t z = kOnes * static_cast<unsigned char>(kCtrlZ);
    const std::uint64_t lf = kOnes * static_cast<unsigned char>(lfEnds ? '\n' : '\r');
    while (stop - p >= 8) {
        std::uint64_t x;
        std::memcpy(&x, p, sizeof x);
        if (hasZero(x ^ cr) | hasZero(x ^ z) | hasZero(x ^ lf))
            break;
        p += 8;
    }
    while (p < stop && *p != '\r' && *p != kCtrlZ && !(lfEnds && *p == '\n'))
        ++p;
    return p;
}

}  // namespace

// ---------------------------------------------------------------------------

TextFileReader::TextFileReader(const std::string& path, LineEnds ends, size_t keepAtMost,
                               size_t bufferSize)
    : path_(path), ends_(ends), keepAtMost_(keepAtMost),
      bufferSize_(std::max<size_t>(bufferSize, 1))
{
    fd_ = OpenFile(path, O_RDONLY, path);
    buffer_.reset(new char[bufferSize_]);
}

TextFileReader::~TextFileReader()
{
    if (fd_ >= 0)
        CloseFile(fd_);
}

void TextFileReader::Close()
{
    if (fd_ >= 0) {
        CloseFile(fd_);
        fd_ = -1;
    }
    eof_ = true;
    pos_ = end_ = 0;
}

size_t TextFileReader::ReadInto(size_t at)
{
    ssize_t n;
    do
        n = ::read(fd_, buffer_.get() + at, bufferSize_ - at);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        throw EInOutError(errno);
    return static_cast<size_t>(n);
}

bool TextFileReader::Fill()
{
    if (eof_ || fd_ < 0)
        return false;
    const size_t n = ReadInto(0);
    pos_ = 0;
    end_ = n;
    if (n == 0) {
        eof_ = true;
        return false;
    }
    return true;
}

bool TextFileReader::ReadLine(std::string& line)
{
    line.clear();
    lastLength_ = 0;
    if (pos_ == end_ && !Fill())
        return false;
    if (buffer_[pos_] == kCtrlZ) {
        eof_ = true;
        end_ = pos_;
        return false;
    }
    for (;;) {
        if (pos_ == end_ && !Fill())
            return true;  // the last line needs no line end
        const char* start = buffer_.get() + pos_;
        const char* stop = buffer_.get() + end_;
        const char* p = FindLineStop(start, stop, ends_ == LineEnds::CarriageReturnOrLf);
        const size_t length = static_cast<size_t>(p - start);
        lastLength_ += length;
        if (line.size() < keepAtMost_)
            line.append(start, std::min(length, keepAtMost_ - line.size()));
        pos_ = static_cast<size_t>(p - buffer_.get());
        if (p == stop)
            continue;
        if (*p == kCtrlZ) {
            // The file ends here; what comes after the Ctrl-Z is never read.
            eof_ = true;
            end_ = pos_;
            return true;
        }
        const char ending = *p;
        ++pos_;
        if (ending == '\r') {
            if (pos_ == end_)
                Fill();
            if (pos_ < end_ && buffer_[pos_] == '\n')
                ++pos_;
        }
        return true;
    }
}

bool TextFileReader::ReadMore()
{
    if (eof_ || fd_ < 0)
        return false;
    if (pos_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    if (end_ == bufferSize_)
        return false;
    const size_t n = ReadInto(end_);
    if (n == 0) {
        eof_ = true;
        return false;
    }
    // What comes after a Ctrl-Z is never read.
    const char* fresh = buffer_.get() + end_;
    end_ += n;
    if (const void* z = std::memchr(fresh, kCtrlZ, n)) {
        end_ = static_cast<size_t>(static_cast<const char*>(z) - buffer_.get());
        eof_ = true;
    }
    return true;
}

bool TextFileReader::ReadWholeLines(std::string_view& text)
{
    const bool lfEnds = ends_ == LineEnds::CarriageReturnOrLf;
    // Bytes that ReadLine read ahead have not been looked at for a Ctrl-Z.
    if (const void* z = std::memchr(buffer_.get() + pos_, kCtrlZ, end_ - pos_)) {
        end_ = static_cast<size_t>(static_cast<const char*>(z) - buffer_.get());
        eof_ = true;
    }
    for (;;) {
        const char* const begin = buffer_.get() + pos_;
        const size_t held = end_ - pos_;
        if (eof_) {
            if (held == 0)
                return false;
            text = std::string_view(begin, held);
            pos_ = end_;
            return true;
        }
        // The last line end held, a CR at the very end aside: an LF may follow
        // it, and the two end one line.
        size_t cut = 0;
        const size_t look = held > 0 && begin[held - 1] == '\r' ? held - 1 : held;
        if (const void* cr = memrchr(begin, '\r', look)) {
            cut = static_cast<size_t>(static_cast<const char*>(cr) - begin) + 1;
            if (cut < held && begin[cut] == '\n')
                ++cut;
        }
        if (const void* lf = memrchr(begin + cut, '\n', look - cut)) {
            const size_t at = static_cast<size_t>(static_cast<const char*>(lf) - begin);
            if (lfEnds || (at > 0 && begin[at - 1] == '\r'))
                cut = at + 1;
        }
        if (cut > 0) {
            text = std::string_view(begin, cut);
            pos_ += cut;
            return true;
        }
        if (!ReadMore() && !eof_)
            return false;  // a line longer than the buffer
    }
}

const char* FindLineEnd(const char* p, const char* stop, LineEnds ends)
{
    return FindLineStop(p, stop, ends == LineEnds::CarriageReturnOrLf);
}

size_t NextLineStart(std::string_view text, size_t position, LineEnds ends)
{
    const bool lfEnds = ends == LineEnds::CarriageReturnOrLf;
    if (position == 0)
        return 0;
    for (size_t q = position; q < text.size(); ++q) {
        const char before = text[q - 1];
        if (before == '\r' && text[q] != '\n')
            return q;
        if (before == '\n' && (lfEnds || (q >= 2 && text[q - 2] == '\r')))
            return q;
    }
    return text.size();
}

// ---------------------------------------------------------------------------

TextFileWriter::TextFileWriter(const std::string& path, Mode mode) : path_(path)
{
    if (mode == Mode::Create) {
        fd_ = OpenFile(path, O_WRONLY | O_CREAT | O_TRUNC, path);
        return;
    }
    fd_ = OpenFile(path, O_RDWR, path);
    try {
        struct stat info {};
        if (::fstat(fd_, &info) != 0)
            throw EInOutError(errno);
        off_t size = info.st_size;
        if (S_ISREG(info.st_mode) && size > 0) {
            const off_t from = size > kCtrlZWindow ? size - kCtrlZWindow : 0;
            char tail[kCtrlZWindow];
            const size_t want = static_cast<size_t>(size - from);
            const size_t got = ReadFileAt(fd_, tail, want, from);
            if (const void* z = std::memchr(tail, kCtrlZ, got)) {
                size = from + (static_cast<const char*>(z) - tail);
                if (::ftruncate(fd_, size) != 0)
                    throw EInOutError(errno);
            }
        }
        if (::lseek(fd_, 0, SEEK_END) < 0)
            throw EInOutError(errno);
    } catch (...) {
        CloseFile(fd_);
        fd_ = -1;
        throw;
    }
}

TextFileWriter::~TextFileWriter()
{
    if (fd_ < 0)
        return;
    try {
        if (!pending_.empty())
            WritePending();
    } catch (...) {}
    CloseFile(fd_);
    fd_ = -1;
}

void TextFileWriter::WritePending()
{
    // What got out is taken off pending_, so that a later flush carries on
    // where a failed one stopped.
    size_t written = 0;
    try {
        WriteAll(fd_, path_, pending_.data(), pending_.size(), written);
    } catch (...) {
        pending_.erase(0, written);
        throw;
    }
    pending_.erase(0, written);
}

void TextFileWriter::WriteLine(std::string_view line)
{
    if (fd_ < 0)
        throw EInOutError(EBADF);
    pending_.append(line);
    pending_ += "\r\n";
    if (pending_.size() >= kBufferSize)
        WritePending();
}

void TextFileWriter::Flush()
{
    if (fd_ < 0)
        throw EInOutError(EBADF);
    if (!pending_.empty())
        WritePending();
    SyncFile(fd_, path_);
}

void TextFileWriter::Close()
{
    if (fd_ < 0)
        return;
    try {
        Flush();
    } catch (...) {
        CloseFile(fd_);
        fd_ = -1;
        pending_.clear();
        throw;
    }
    int error = CloseFile(fd_);
    fd_ = -1;
    if (error == 0)
        error = CloseFault(path_);
    if (error != 0)
        throw EInOutError(error);
}

// ---------------------------------------------------------------------------

namespace {

// The file a path names once every symbolic link on its last part is followed:
// a rewrite replaces that file and leaves the links as they are. A link to
// nothing gives the name it points to, which the rewrite then creates.
std::string FollowLinks(const std::string& path)
{
    constexpr int MaxLinks = 40;  // as the system's own limit
    std::string current = path;
    for (int hops = 0; hops <= MaxLinks; ++hops) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            throw EInOutError(errno);
        if (static_cast<size_t>(n) >= buffer.size())
            throw EInOutError(ENAMETOOLONG);
        std::string target(buffer.data(), static_cast<size_t>(n));
        if (target.empty())
            throw EInOutError(ENOENT);
        if (target.front() != '/')
            target = FolderOf(current) + "/" + target;
        current = std::move(target);
    }
    throw EInOutError(ELOOP);
}

// A fresh name for the temporary file beside target, no longer than the
// folder allows a name to be: the target's name, cut where needed, and a
// suffix that makes it unique.
std::string TemporaryNameFor(const std::string& target, unsigned number)
{
    const std::string folder = FolderOf(target);
    const size_t slash = target.find_last_of('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = NAME_MAX;
    const std::string suffix = ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(number);
    const size_t keep = std::min(name.size(), static_cast<size_t>(limit) > suffix.size() + 1
                                                  ? static_cast<size_t>(limit) - suffix.size()
                                                  : size_t{1});
    const std::string prefix = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    return prefix + name.substr(0, keep) + suffix;
}

// Writes all of data at the start of fd, unless an injected fault stops it.
void WriteFromStart(int fd, const std::string& faultKey, const std::string& data)
{
    if (::lseek(fd, 0, SEEK_SET) < 0)
        throw EInOutError(errno);
    size_t written = 0;
    WriteAll(fd, faultKey, data.data(), data.size(), written);
}

// Puts back what a file held; a best effort after a failed rewrite in place,
// past the injected faults, which stand for the new text's failures.
void PutBack(int fd, const std::string& old)
{
    if (::lseek(fd, 0, SEEK_SET) < 0)
        return;
    size_t done = 0;
    while (done < old.size()) {
        const ssize_t n = ::write(fd, old.data() + done, old.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
    if (::ftruncate(fd, static_cast<off_t>(old.size())) == 0)
        ::fsync(fd);
}

constexpr off_t MaxInPlaceOldSize = off_t{64} << 20;

// The rewrite where the folder refuses a new file but the file itself may be
// written: the new text goes over the old one in place. On failure the old
// text is written back, as far as the disk lets it.
void RewriteInPlace(const std::string& target, const std::string& faultKey, const std::string& text)
{
    int fd = OpenFile(target, O_RDWR, faultKey);
    std::string old;
    try {
        struct stat info {};
        if (::fstat(fd, &info) != 0)
            throw EInOutError(errno);
        // The old text is held to be written back on failure; a file too big
        // to hold stays refused, as the folder refused the new one.
        if (info.st_size > MaxInPlaceOldSize)
            throw EInOutError(EACCES);
        old.resize(static_cast<size_t>(info.st_size));
        old.resize(ReadFileAt(fd, old.data(), old.size(), 0));
    } catch (...) {
        CloseFile(fd);
        throw;
    }
    try {
        WriteFromStart(fd, faultKey, text);
        if (::ftruncate(fd, static_cast<off_t>(text.size())) != 0)
            throw EInOutError(errno);
        SyncFile(fd, faultKey);
    } catch (...) {
        PutBack(fd, old);
        CloseFile(fd);
        throw;
    }
    int error = CloseFile(fd);
    if (error == 0)
        error = CloseFault(faultKey);
    if (error != 0)
        throw EInOutError(error);
}

// Makes a rename in the folder durable. A folder that cannot be opened for it
// (one that may be written but not read) is left as it is.
void SyncFolder(const std::string& folder, const std::string& faultKey)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    int error = SyncFault(faultKey);
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    ::close(fd);
    if (error != 0)
        throw EInOutError(error);
}

}  // namespace

void WriteLinesReplacing(const std::string& path, const std::vector<std::string>& lines)
{
    if (path.empty())
        throw EInOutError(EINVAL);

    // Faults are asked for under the name the caller gave.
    const std::string& faultKey = path;
    const std::string target = FollowLinks(path);

    bool exists = false;
    std::optional<mode_t> keepMode;
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        // Only a regular file is rewritten. A file that may not be written is
        // refused as writing it in place would be, not replaced behind its
        // back by the rename.
        if (S_ISDIR(old.st_mode))
            throw EInOutError(EISDIR);
        if (!S_ISREG(old.st_mode))
            throw EInOutError(EACCES);
        if (::access(target.c_str(), W_OK) != 0)
            throw EInOutError(errno);
        exists = true;
        keepMode = old.st_mode & 07777;
    }

    std::string text;
    size_t total = 0;
    for (const std::string& line : lines)
        total += line.size() + 2;
    text.reserve(total);
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }

    // A fresh name in the same folder, so that the rename stays on one file system.
    static std::atomic<unsigned> counter{0};
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = TemporaryNameFor(target, counter++);
        try {
            fd = OpenFile(temporary, O_WRONLY | O_CREAT | O_EXCL, faultKey);
        } catch (const EInOutError& error) {
            const int code = error.ErrorCode();
            if (exists && (code == EACCES || code == EPERM)) {
                RewriteInPlace(target, faultKey, text);
                return;
            }
            if (code != EEXIST || attempt >= 100)
                throw;
        }
    }

    try {
        if (keepMode && ::fchmod(fd, *keepMode) != 0)
            throw EInOutError(errno);
        size_t written = 0;
        WriteAll(fd, faultKey, text.data(), text.size(), written);
        SyncFile(fd, faultKey);
        int error = CloseFile(fd);
        fd = -1;
        if (error == 0)
            error = CloseFault(faultKey);
        if (error != 0)
            throw EInOutError(error);
        if (const int injected = RenameFault(faultKey))
            throw EInOutError(injected);
        if (::rename(temporary.c_str(), target.c_str()) != 0)
            throw EInOutError(errno);
    } catch (...) {
        if (fd >= 0)
            CloseFile(fd);
        ::unlink(temporary.c_str());
        throw;
    }

    // Only once the rename is on the disk is the rewrite done.
    SyncFolder(FolderOf(target), faultKey);
}

void InstallFileFaultSeam(FileFaultSeam* seam)
{
    installedFaults.store(seam);
}

size_t ReadFileAt(int fd, char* data, size_t want, std::int64_t offset)
{
    size_t got = 0;
    while (got < want) {
        const ssize_t n = ::pread(fd, data + got, want - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw EInOutError(errno);
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return got;
}
