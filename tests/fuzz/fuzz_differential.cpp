// Runs a case with the caches on and off and compares what each showed.
#include "fuzz_differential.h"

#include <ftw.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Each hash here starts from this value. hash_bytes takes the state so far and returns the next,
// so data fed in several chunks hashes the same as in one piece.
constexpr uint64_t HASH_START = 14695981039346656037ull;
constexpr size_t HEAD_BYTES = 200;

uint64_t hash_bytes(uint64_t h, const void* data, size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// What the program has printed since the last fuzz_capture_take. The hash and count cover all the
// bytes, while head keeps at most the first HEAD_BYTES for reports.
struct Capture {
    uint64_t hash = HASH_START;
    uint64_t bytes = 0;
    std::string head;
} capture;

// Called by stdio when the stream flushes, so chunk sizes follow its buffering. With 150 bytes in
// head and 100 arriving, 50 are appended and all 100 are hashed. Returning the full size tells
// stdio that nothing is left to write.
ssize_t capture_write(void*, const char* data, size_t size) {
    capture.hash = hash_bytes(capture.hash, data, size);
    capture.bytes += size;
    if (capture.head.size() < HEAD_BYTES)
        capture.head.append(data, std::min(size, HEAD_BYTES - capture.head.size()));
    return static_cast<ssize_t>(size);
}

// nftw takes no context: the walk in progress.
std::vector<std::pair<std::string, uint64_t>>* walked = nullptr;
// Length of the directory's path, cut off each entry's path so that the same tree hashes alike
// under another root.
size_t walk_root = 0;

// A file that cannot be opened gets the hash of an empty one.
uint64_t file_hash(const char* path) {
    uint64_t h = HASH_START;
    if (FILE* f = std::fopen(path, "rb")) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) h = hash_bytes(h, buffer, n);
        std::fclose(f);
    }
    return h;
}

// Anything but a regular file is recorded by its nftw kind alone, so a directory counts by name
// and kind. Returning 0 keeps the walk going.
int visit(const char* path, const struct stat* info, int kind, struct FTW*) {
    if (std::strlen(path) <= walk_root) return 0;  // the directory itself
    uint64_t h = kind == FTW_F && S_ISREG(info->st_mode) ? file_hash(path) : kind;
    walked->emplace_back(path + walk_root, h);
    return 0;
}

// The backslash is escaped too, so an escape can't be confused with printed text: a newline
// becomes \x0a and a backslash \x5c.
std::string printable(const std::string& text) {
    std::string s;
    for (unsigned char c : text) {
        if (c >= 32 && c < 127 && c != '\\') s += static_cast<char>(c);
        else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            s += hex;
        }
    }
    return s;
}

// The parts of an outcome that are compared one by one: a program that
// prints an address still ends with the same error on the same line.
enum Part { END_OF_RUN, OUTPUT, FILES, SHOWN, PARTS };

// The head is not compared, since the hash and count already cover those bytes.
bool same_part(const RunOutcome& a, const RunOutcome& b, int part) {
    switch (part) {
    case END_OF_RUN: return a.error == b.error && a.line == b.line && a.exhausted == b.exhausted && a.no_stack == b.no_stack;
    case OUTPUT: return a.output_hash == b.output_hash && a.output_bytes == b.output_bytes;
    case FILES: return a.files_hash == b.files_hash;
    default: return a.shown_hash == b.shown_hash;
    }
}

}  // namespace

bool same_outcome(const RunOutcome& a, const RunOutcome& b) {
    for (int part = 0; part < PARTS; ++part)
        if (!same_part(a, b, part)) return false;
    return true;
}

std::string describe(const RunOutcome& o) {
    if (o.no_stack) return "not run, without room for the run's stack";
    std::string s = o.exhausted ? "stopped by the statement budget"
                                : "error " + std::to_string(o.error) + " on line " + std::to_string(o.line);
    char files[64];
    std::snprintf(files, sizeof files, ", files %016llx, shown %016llx", static_cast<unsigned long long>(o.files_hash),
                  static_cast<unsigned long long>(o.shown_hash));
    // The dots mark a cut head: 350 bytes of output show the first 200.
    return s + ", " + std::to_string(o.output_bytes) + " bytes of output" + files + ": \"" +
           printable(o.output_head) + (o.output_bytes > o.output_head.size() ? "\"..." : "\"");
}

bool fuzz_capture_begin() {
    cookie_io_functions_t io{};
    io.write = capture_write;
    FILE* stream = fopencookie(nullptr, "w", io);
    if (!stream) return false;
    // The C library lets its standard streams be set like any variable;
    // the engine reads stdout at every use.
    stdout = stream;
    return true;
}

void fuzz_capture_take(RunOutcome* o) {
    // Bytes still in the stream's buffer reach capture only here; without the flush they would
    // count towards the next run.
    std::fflush(stdout);
    std::clearerr(stdout);
    o->output_hash = capture.hash;
    o->output_bytes = capture.bytes;
    o->output_head = std::move(capture.head);
    capture = Capture{};
}

uint64_t fuzz_directory_hash(const std::string& directory) {
    std::vector<std::pair<std::string, uint64_t>> entries;
    walked = &entries;
    walk_root = directory.size();
    nftw(directory.c_str(), visit, 16, FTW_PHYS);
    walked = nullptr;
    // nftw promises no order among siblings, and the hash depends on order.
    std::sort(entries.begin(), entries.end());
    uint64_t h = HASH_START;
    for (const auto& [name, content] : entries) {
        // The extra byte is the terminating null, which keeps a name apart from the content hash
        // after it.
        h = hash_bytes(h, name.c_str(), name.size() + 1);
        h = hash_bytes(h, &content, sizeof content);
    }
    return h;
}

// The caller gets the first pair of outcomes; the repeats only serve the verdict.
Verdict run_differential(RunOutcome (*run)(bool caches, void* context), void* context, RunOutcome* first,
                         RunOutcome* second) {
    *first = run(true, context);
    *second = run(false, context);
    if (first->no_stack || second->no_stack) return Verdict::NOT_COMPARED;
    if (same_outcome(*first, *second)) return Verdict::SAME;
    // If output hashes are A with caches and B without, repeats of A and B give DIFFERENT, but a
    // repeat of C in place of A drops output from the comparison.
    RunOutcome first_again = run(true, context);
    RunOutcome second_again = run(false, context);
    if (first_again.no_stack || second_again.no_stack) return Verdict::NOT_COMPARED;
    // A part that each mode repeats exactly and that differs between them is
    // a difference; parts that change from run to run are not compared.
    for (int part = 0; part < PARTS; ++part)
        if (same_part(*first, first_again, part) && same_part(*second, second_again, part) &&
            !same_part(*first, *second, part))
            return Verdict::DIFFERENT;
    return Verdict::UNSTABLE;
}
