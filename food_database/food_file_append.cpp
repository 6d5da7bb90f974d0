#include "food_database/food_file_append.h"

#include "platform/errors.h"
#include "platform/text_file.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kCtrlZ = '\x1A';
constexpr off_t kCtrlZWindow = 128;

// What the append may change of a file that is there: its length and the
// bytes from the writing point on, which are overwritten when a Ctrl-Z cuts
// the file.
struct OldEnd {
    off_t size = 0;
    off_t writingPoint = 0;  // the old size, or the first Ctrl-Z of the last 128 bytes
    std::string cutBytes;    // the bytes from writingPoint to size
    bool needsLineEnd = false;
};

// The file's end as it stands, or nothing when there is no file at path.
std::optional<OldEnd> LookAtOldEnd(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw EInOutError(errno);
    }
    // Only a regular file is appended to: a pipe or a device could take the
    // writing without end or block it, and could not be put back.
    if (S_ISDIR(info.st_mode))
        throw EInOutError(EISDIR);
    if (!S_ISREG(info.st_mode))
        throw EInOutError(EACCES);
    OldEnd end;
    if (info.st_size == 0)
        return end;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw EInOutError(errno);
    try {
        end.size = info.st_size;
        // The window where a Ctrl-Z counts, and the one byte before it that
        // tells whether the text ends in a line end.
        const off_t window = end.size > kCtrlZWindow ? end.size - kCtrlZWindow : 0;
        const off_t from = window > 0 ? window - 1 : 0;
        std::string tail(static_cast<size_t>(end.size - from), '\0');
        tail.resize(ReadFileAt(fd, tail.data(), tail.size(), from));
        end.size = from + static_cast<off_t>(tail.size());
        const size_t windowStart = static_cast<size_t>(window - from);
        const size_t ctrlZ = tail.find(kCtrlZ, windowStart);
        const size_t point = ctrlZ == std::string::npos ? tail.size() : ctrlZ;
        end.writingPoint = from + static_cast<off_t>(point);
        end.cutBytes = tail.substr(point);
        if (end.writingPoint > 0) {
            const char last = tail[point - 1];
            end.needsLineEnd = last != '\r' && last != '\n';
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return end;
}

// Puts the old end back: best effort, as the append's own error is what the
// user is told about.
void PutBack(const std::string& path, const std::optional<OldEnd>& old)
{
    if (!old) {
        ::unlink(path.c_str());
        return;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    bool whole = ::ftruncate(fd, old->writingPoint) == 0;
    size_t put = 0;
    while (whole && put < old->cutBytes.size()) {
        const ssize_t n = ::pwrite(fd, old->cutBytes.data() + put, old->cutBytes.size() - put,
                                   old->writingPoint + static_cast<off_t>(put));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            whole = false;
        else
            put += static_cast<size_t>(n);
    }
    if (whole)
        ::ftruncate(fd, old->size);
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void AppendToFoodFile(const std::string& path, const std::vector<std::string>& lines)
{
    if (path.empty())
        throw EInOutError(EINVAL);
    const std::optional<OldEnd> old = LookAtOldEnd(path);
    bool created = false;
    try {
        TextFileWriter writer(path,
                              old ? TextFileWriter::Mode::Append : TextFileWriter::Mode::Create);
        created = !old;
        if (old && old->needsLineEnd)
            writer.WriteLine("");
        for (const std::string& line : lines)
            writer.WriteLine(line);
        writer.Close();  // flushes, syncs and closes; raises on failure
    } catch (...) {
        // Putting an old file's end back is harmless whatever step failed; a
        // file is removed only when this append created it.
        if (old || created)
            PutBack(path, old);
        throw;
    }
}
