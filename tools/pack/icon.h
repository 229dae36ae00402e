// Windows program icons: a standard .ico file taken apart into the resources
// a shell reads, one RT_ICON per image and the RT_GROUP_ICON that lists them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "resources.h"

namespace pack {

constexpr uint16_t RT_ICON_ID = 3;
constexpr uint16_t RT_GROUP_ICON_ID = 14;
// The name of the icon group a packed program carries.
constexpr const char* ICON_GROUP_NAME = "APPICON";

// Reads the .ico file [ico] into [out]: image k of the file (from 1) as the
// RT_ICON numbered k, and the RT_GROUP_ICON APPICON that lists them in the
// file's order. False with [why] when [ico] is not a well-formed icon file
// (a cursor file, no images, an image outside the file or neither a PNG nor
// a bitmap).
bool icon_resources(std::string_view ico, std::vector<Resource>* out, std::string* why);

}  // namespace pack
