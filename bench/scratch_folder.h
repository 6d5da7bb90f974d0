#pragma once
// A folder of its own for a benchmark's generated files, removed at exit.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

struct ScratchFolder {
    std::filesystem::path path;
    explicit ScratchFolder(const std::string& name)
    {
        path = std::filesystem::temp_directory_path() /
               ("velmora_bench_" + name + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};
