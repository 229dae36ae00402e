// The operating-system services under the robustness harness: every case
// runs in a scratch directory the harness makes and removes, file names stay
// inside it, and the services that would start a program, play a sound or
// wait for a user are recording stand-ins.
#pragma once

#include <cstdint>
#include <string>

// Makes the scratch directory under [parent], moves into it and puts the
// stand-ins in place. False when the directory cannot be made.
bool fuzz_system_begin(const std::string& parent);

// Empties the scratch directory, so that every case starts alike, and
// forgets what the stand-ins were shown.
void fuzz_system_reset();

// A hash of everything the program had the stand-ins show, play or start
// since the reset (message boxes, sounds, documents), in order.
uint64_t fuzz_system_shown();

// The scratch directory the cases run in.
const std::string& fuzz_system_directory();

// Leaves and removes the scratch directory and puts the services back.
void fuzz_system_end();

// One statement of the services, drawn from [bits]: file names and patterns
// from a few fixed names, handles, flags and styles, right and wrong
// argument counts and types.
std::string fuzz_system_line(uint64_t bits);
