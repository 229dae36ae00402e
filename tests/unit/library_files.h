// Test helpers for the libraries built beside the test binary: where that
// directory is, and the raw bytes of a file in it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace test_files {

// The directory of the running test binary, its final separator included.
inline std::string binary_directory() {
    char path[4096] = {};
#if defined(_WIN32)
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path - 1);
    std::string full(path, n);
    size_t cut = full.find_last_of("\\/");
#else
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string full(path, n > 0 ? static_cast<size_t>(n) : 0);
    size_t cut = full.find_last_of('/');
#endif
    return cut == std::string::npos ? std::string() : full.substr(0, cut + 1);
}

// The host's file name of library [base] ("lehmer64" -> lehmer64.dll / .so).
inline std::string library_file(const std::string& base) {
#if defined(_WIN32)
    return base + ".dll";
#else
    return base + ".so";
#endif
}

// The whole content of [path]; empty when it cannot be read.
inline std::vector<unsigned char> read_file(const std::string& path) {
    std::vector<unsigned char> bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return bytes;
    unsigned char block[4096];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + got);
    std::fclose(file);
    return bytes;
}

}  // namespace test_files
