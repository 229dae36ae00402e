// The differential side of the robustness harness: every case runs with the
// engine's caches on and off, and the two runs must end alike. A run's
// outcome is what a user could see of it: the error code and line, whether
// the statement budget stopped it, everything it wrote to standard output,
// the files it left in the scratch directories and the message boxes,
// sounds and documents it had shown.
#pragma once

#include <cstdint>
#include <string>

struct RunOutcome {
    uint8_t error = 0;
    uint32_t line = 0;
    bool exhausted = false;
    bool no_stack = false;
    uint64_t output_hash = 0;
    uint64_t output_bytes = 0;
    std::string output_head;  // the first bytes written, for the report
    uint64_t files_hash = 0;
    uint64_t shown_hash = 0;  // message boxes, sounds and documents
};

bool same_outcome(const RunOutcome& a, const RunOutcome& b);

// One line describing [o] (error, line, output size and start).
std::string describe(const RunOutcome& o);

// Standard output becomes a stream that only hashes what is written (and
// keeps its first bytes): a case may print gigabytes. Its descriptor stays
// where it was, so the console still sees no terminal.
bool fuzz_capture_begin();

// Flushes what the last run wrote into [o] and starts the count afresh.
void fuzz_capture_take(RunOutcome* o);

// A hash of the names and contents of the files under [directory].
uint64_t fuzz_directory_hash(const std::string& directory);

// How a case's runs compared.
enum class Verdict {
    SAME,          // caches on and off ended alike
    DIFFERENT,     // a part differs that each mode repeats: a fault
    UNSTABLE,      // what differs changes from run to run (a clock, an address)
    NOT_COMPARED,  // a run had no room for its stack
};

// Runs the case through [run] (caches on or off) and compares; on a
// difference both runs are repeated once to tell a fault from a program
// that never gives the same output twice. The end of the run, the output,
// the files and what was shown are weighed apart: a part that each mode
// repeats and that differs between them is a fault, even when another part
// changes from run to run. [first] and [second] are the outcomes with
// caches on and off.
Verdict run_differential(RunOutcome (*run)(bool caches, void* context), void* context, RunOutcome* first,
                         RunOutcome* second);
