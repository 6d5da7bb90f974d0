#include "platform/current_folder.h"

#include "platform/errors.h"

#include <cerrno>
#include <vector>

#include <unistd.h>

std::string CurrentFolder()
{
    // A path longer than the buffer answers ERANGE; the buffer grows up to a
    // bound no real path reaches.
    constexpr size_t Limit = 1 << 20;
    for (size_t size = 4096;; size *= 2) {
        std::vector<char> buffer(size);
        if (::getcwd(buffer.data(), buffer.size()) != nullptr)
            return std::string(buffer.data());
        if (errno != ERANGE || size >= Limit)
            throw EInOutError(errno == ERANGE ? ENAMETOOLONG : errno);
    }
}
