#pragma once
// Faults injected at the file layer, for tests: the next open of a path, or a
// write past a number of bytes, fails with the given error number. A temporary
// file written on behalf of a path answers to that path's faults.
#include <cstdint>
#include <string>

namespace file_faults {
void FailOpen(const std::string& path, int osError);
void FailWriteAfter(const std::string& path, std::uint64_t bytes, int osError);
void Clear();
}  // namespace file_faults
