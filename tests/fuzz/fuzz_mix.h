// Programs that use files, memory blocks, functions, constants, anonymous
// variables and removal together: streams and blocks held by variables that
// are removed, pointers into records whose variables are freed, resources
// loaded into blocks that are freed again, functions on what pointers no
// longer designate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// A whole program, deterministic in [seed]: declarations, a body of mixed
// lines and subroutines that remove what their callers hand them.
std::vector<std::string> fuzz_mix_program(uint64_t seed);

// A few mixed lines to splice into another program.
std::vector<std::string> fuzz_mix_lines(uint64_t seed);

// The harness's resources: a short text, an empty one and a large one,
// each found by name or number.
bool fuzz_mix_find_resource(platform::ResourceId name, platform::ResourceId type,
                            platform::ResourceView* out);
