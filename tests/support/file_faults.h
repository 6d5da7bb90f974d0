#pragma once
// Faults injected at the file layer, for tests: the next open of a path, a
// write past a number of bytes, the next close of a writer of the path, or the
// next rename of a rewrite over the path fails with the given error number. A temporary
// file written on behalf of a path answers to that path's faults.
#include <cstdint>
#include <string>

namespace file_faults {
void FailOpen(const std::string& path, int osError);
void FailWriteAfter(const std::string& path, std::uint64_t bytes, int osError);
// The close reports the error after the data went out, as a failing close does.
void FailClose(const std::string& path, int osError);
// The next whole-file rewrite of the path fails at its rename, once its
// temporary file is complete.
void FailRename(const std::string& path, int osError);
// The sync on behalf of the path that comes after skip others fails: with
// skip 0 a rewrite's or a writer's own sync, with skip 1 the sync of the
// folder after a rewrite's rename.
void FailSync(const std::string& path, int osError, int skip = 0);
void Clear();
}  // namespace file_faults
