/*
 * Keeps the faults a test has armed, in one map per kind of file operation keyed by path, and
 * hands them out when the file layer asks. A test arms a fault through the functions in
 * file_faults, which reach the single registry through Faults(), and that call also installs it as
 * the file layer's seam. An answer of 0, or of the full size for a write, means no fault. Arming a
 * path again replaces its earlier fault of that kind.
 */
#include "support/file_faults.h"

#include "platform/text_file.h"

#include <map>
#include <mutex>

namespace {

struct WriteFault {
    std::uint64_t allowed;  // bytes still let through
    int osError;
};

struct SyncFault {
    int osError;
    int skip;  // syncs still let through
};

class FaultRegistry : public FileFaultSeam {
public:
    int OpenError(const std::string& path) override
    {
        std::lock_guard lock(mutex);
        const auto it = openFaults.find(path);
        if (it == openFaults.end())
            return 0;
        // The number is copied first, because the erase destroys the element it stands in.
        const int error = it->second;
        openFaults.erase(it);  // an open fault fires once
        return error;
    }

    // The budget covers all writes to the path together. With 10 bytes allowed, a write of 6
    // passes and leaves 4; a second write of 6 gets 4 back with osError set. The entry then stays
    // at 0, so further writes of data fail until the path is armed again or Clear runs. When the
    // whole size passes, osError is left untouched.
    size_t AllowedWrite(const std::string& path, size_t size, int& osError) override
    {
        std::lock_guard lock(mutex);
        const auto it = writeFaults.find(path);
        if (it == writeFaults.end())
            return size;
        WriteFault& fault = it->second;
        if (fault.allowed >= size) {
            fault.allowed -= size;
            return size;
        }
        const size_t allowed = static_cast<size_t>(fault.allowed);
        fault.allowed = 0;
        osError = fault.osError;
        return allowed;
    }

    int CloseError(const std::string& path) override
    {
        std::lock_guard lock(mutex);
        const auto it = closeFaults.find(path);
        if (it == closeFaults.end())
            return 0;
        const int error = it->second;
        closeFaults.erase(it);  // a close fault fires once
        return error;
    }

    int RenameError(const std::string& path) override
    {
        std::lock_guard lock(mutex);
        const auto it = renameFaults.find(path);
        if (it == renameFaults.end())
            return 0;
        const int error = it->second;
        renameFaults.erase(it);  // a rename fault fires once
        return error;
    }

    int SyncError(const std::string& path) override
    {
        std::lock_guard lock(mutex);
        const auto it = syncFaults.find(path);
        if (it == syncFaults.end())
            return 0;
        // With skip 1 the first sync returns 0 and lowers skip to 0; the second takes the error
        // and removes the entry.
        if (it->second.skip > 0) {
            --it->second.skip;
            return 0;
        }
        const int error = it->second.osError;
        syncFaults.erase(it);  // a sync fault fires once
        return error;
    }

    // One lock guards all the maps. It is public because the functions of file_faults lock it
    // themselves before they change a map.
    std::mutex mutex;
    std::map<std::string, SyncFault> syncFaults;
    std::map<std::string, int> openFaults;
    std::map<std::string, int> renameFaults;
    std::map<std::string, int> closeFaults;
    std::map<std::string, WriteFault> writeFaults;
};

// Installed at the first use, for the rest of the test program.
FaultRegistry& Faults()
{
    static FaultRegistry registry;
    // A static's initializer runs once even when threads arrive together, so the comma expression
    // installs the registry a single time.
    static const bool installed = (InstallFileFaultSeam(&registry), true);
    (void)installed;
    return registry;
}

}  // namespace

namespace file_faults {

void FailOpen(const std::string& path, int osError)
{
    FaultRegistry& faults = Faults();
    std::lock_guard lock(faults.mutex);
    faults.openFaults[path] = osError;
}

void FailWriteAfter(const std::string& path, std::uint64_t bytes, int osError)
{
    FaultRegistry& faults = Faults();
    std::lock_guard lock(faults.mutex);
    faults.writeFaults[path] = WriteFault{bytes, osError};
}

void FailClose(const std::string& path, int osError)
{
    FaultRegistry& faults = Faults();
    std::lock_guard lock(faults.mutex);
    faults.closeFaults[path] = osError;
}

void FailRename(const std::string& path, int osError)
{
    FaultRegistry& faults = Faults();
    std::lock_guard lock(faults.mutex);
    faults.renameFaults[path] = osError;
}

void FailSync(const std::string& path, int osError, int skip)
{
    FaultRegistry& faults = Faults();
    std::lock_guard lock(faults.mutex);
    faults.syncFaults[path] = SyncFault{osError, skip};
}

// The registry stays installed; with its maps empty it reports no faults.
void Clear()
{
    FaultRegistry& faults = Faults();
    std::lock_guard lock(faults.mutex);
    faults.syncFaults.clear();
    faults.openFaults.clear();
    faults.closeFaults.clear();
    faults.renameFaults.clear();
    faults.writeFaults.clear();
}

}  // namespace file_faults
