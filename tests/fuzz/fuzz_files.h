// The file and memory-block part of the robustness harness: lines that
// open, read, write, seek and transfer records of files and memory blocks
// with values from the edges, and a scratch directory that every file a
// program opens is confined to.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Creates the scratch directory inside [parent]. False when it cannot be made.
bool fuzz_files_begin(const std::string& parent);

// Removes the scratch directory and everything in it; fuzz_files_begin
// arranges for it to run at exit.
void fuzz_files_end();

// Empties the scratch directory, so that every case starts from no files.
void fuzz_files_reset();

// The scratch directory (empty before fuzz_files_begin).
const std::string& fuzz_files_directory();

// Opens one of the few fixed files of the scratch directory, chosen by
// [path], whatever [path] names: no case touches a file outside it.
void* fuzz_files_open(const char* path, const char* mode);

// A few lines of file and memory operations, drawn with [next] (the
// harness's generator, so a case stays deterministic in its seed).
std::vector<std::string> fuzz_file_lines(const std::function<uint64_t()>& next);
