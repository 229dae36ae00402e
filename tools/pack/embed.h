// Putting a tokenised program into a copy of the engine: scrambling it with
// the engine's key and transform and storing it, with any extra resources,
// as the resource "A6F2D1FB" of type RT_RCDATA in the engine's format.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "resources.h"

namespace pack {

enum class Target { LINUX, WINDOWS };

// Scrambles [program] (the exact bytes of a tokenised program) into a new
// string, position 0 with key byte 0.
std::string scramble_image(std::string_view program);

// Embeds [program] and [extra] into the engine file [engine], which must be
// an ELF file for Target::LINUX and a PE image for Target::WINDOWS. An image
// or resource already present under the same name and type is replaced; other
// resources stay. False with [why] when the engine is of the wrong kind or
// cannot be changed.
bool embed_program(std::string* engine, std::string_view program, const std::vector<Resource>& extra,
                   Target target, std::string* why);

}  // namespace pack
