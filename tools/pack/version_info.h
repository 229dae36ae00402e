// The version information of Windows programs: the RT_VERSION resource whose
// strings and version numbers a file's properties show, from the KEY=VALUE
// texts of --version-info.
#pragma once

#include <string>
#include <vector>

#include "resources.h"

namespace pack {

constexpr uint16_t RT_VERSION_ID = 16;

// Parses a version of up to four dotted numbers from 0 to 65535 ("1", "1.2",
// "1.2.3.4") into [out], the parts not given being 0. False when [text] is
// anything else.
bool parse_version(const std::string& text, uint16_t out[4]);

// Builds the RT_VERSION resource (named 1) of [entries], each KEY=VALUE: a
// string table (US English, Unicode) of every key in the order given, and the
// fixed file and product versions from FileVersion and ProductVersion (the
// product version is the file version when it is not given). False with
// [where] (the entry) and [why] for an entry without a key, a key given
// twice, a malformed version, or information too large for the format.
bool version_resource(const std::vector<std::string>& entries, Resource* out, std::string* where,
                      std::string* why);

}  // namespace pack
