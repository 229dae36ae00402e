// Whole-file reading and the all-or-nothing writing of outputs: an output is
// written to a temporary file beside it and renamed into place, so a failed
// run never leaves a partial file.
#pragma once

#include <string>
#include <string_view>

namespace pack {

// Reads the file [path] into [out]. False with [why] when it cannot be read.
bool read_file(const std::string& path, std::string* out, std::string* why);

// Writes [bytes] to [path] through a temporary beside it; [executable] sets
// the execute permission. False with [why] when it fails, with no file left
// behind at [path] changed. A path that is no regular file (a device, a
// pipe) is written in place and keeps what it is.
bool write_file_atomic(const std::string& path, std::string_view bytes, bool executable, std::string* why);

}  // namespace pack
