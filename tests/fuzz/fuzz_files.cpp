// File and memory-block lines for the robustness harness, and the scratch
// directory their files live in.
#include "fuzz_files.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/statement_codes.h"
#include "platform/platform.h"

namespace {

// Builds random source lines of file and memory-block statements and confines the files they open
// to one directory. fuzz_files_begin clears out directories of dead processes, makes its own and
// stores the path in scratch, which the open, reset and end functions read; while it is empty they
// do nothing, and opening returns null. fuzz_files_open reduces whatever path it gets to one of
// three fixed names, so deleting those three names is enough to empty the directory.
// fuzz_file_lines stands apart from this state and only produces text from the caller's generator.
std::string scratch;

// A name added here must also be counted in FIXED_COUNT, or fuzz_files_open will not choose it.
const char* const FIXED_NAMES[] = {"a.txt", "b.bin", "c.dat"};
constexpr int FIXED_COUNT = 3;

// Draws from the harness's own generator.
struct Draw {
    // Held by reference, so a Draw must not outlive the generator it was built from.
    const std::function<uint64_t()>& next;
    // Gives 0 to n - 1; for n = 0 it returns 0 without drawing, which avoids a division by zero.
    uint32_t below(uint32_t n) { return n ? static_cast<uint32_t>(next() % n) : 0; }
    template <typename T, size_t N>
    const T& pick(const T (&items)[N]) { return items[below(N)]; }
};

// The length is passed explicitly, so a zero byte inside the token is kept instead of ending the
// string.
std::string token(int code) {
    StatementToken t = statement_token(static_cast<uint16_t>(code));
    return std::string(reinterpret_cast<const char*>(t.bytes), sizeof t.bytes);
}


// Offsets, record numbers and sizes from the edges: 0, -1, the size of the
// blocks the lines allocate, 2^31 - 1, 2^32 - 1, and their neighbours.
const char* const EDGES[] = {"0", "-1", "1", "2", "3", "10", "11", "12", "39", "40", "41", "48",
                             "255", "256", "2147483647", "2147483648", "-2147483648",
                             "4294967295", "4294967296", "65536", "0.5", "1e10", "x"};
// Sizes for allocations: products beyond the largest block fail without
// allocating, and no success asks for more than a few megabytes, so the
// harness's own large stack can always be had for the next case.
const char* const SIZES[] = {"0", "-1", "1", "4", "10", "12", "40", "255", "65536", "2147483647",
                             "-2147483648", "4294967295"};
const char* const FILES[] = {"f", "b", "SYSTEM_STDOUT0", "SYSTEM_STDIN0", "fs[1]", "bs[0]", "m", "q"};
// p and ps are declared only by the record group that one case in three gets, so in other cases
// these targets name undeclared variables.
const char* const TARGETS[] = {"i", "s", "d", "c", "w", "l", "m", "m2", "f", "b", "p", "p.n", "p.s",
                               "ps", "ps[2]", "arr", "arr[9]", "arr[i]", "small", "fs", "q"};
const char* const NAMES[] = {"\"a.txt\"", "\"b.bin\"", "\"../outside\"", "\"\"", "\"/\"", "s",
                             "s + \"x\"", "\".\""};
const char* const MODES[] = {"\"R\"", "\"W\"", "\"A\"", "\"w+\"", "\"x\"", "\"\"", "s", "\"append\""};


// An array and not a pointer, so that sizeof gives the length: 12 bytes with the terminator, 11
// without.
const char SCRATCH_PREFIX[] = "fuzz-files-";

void empty_directory(const std::string& dir) {
    // A file that was not created makes remove fail, which is harmless and ignored.
    for (const char* name : FIXED_NAMES) std::remove((dir + "/" + name).c_str());
}

// A harness that died or ran over its time ended without removing its
// scratch directory; the next one removes those of processes that are gone.
void sweep_abandoned(const std::string& parent) {
    DIR* d = opendir(parent.c_str());
    if (!d) return;
    const size_t prefix = sizeof SCRATCH_PREFIX - 1;
    while (dirent* e = readdir(d)) {
        if (std::strncmp(e->d_name, SCRATCH_PREFIX, prefix) != 0) continue;
        long pid = std::strtol(e->d_name + prefix, nullptr, 10);
        // Signal 0 delivers nothing and only tests whether the process exists. A name without
        // digits parses as 0 and is skipped, as are negative numbers, since kill treats those
        // values as process groups. Only ESRCH proves the process gone; EPERM means it is alive
        // under another user, so its directory stays.
        if (pid <= 0 || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::string dir = parent + "/" + e->d_name;
        empty_directory(dir);
        rmdir(dir.c_str());
    }
    closedir(d);
}

}  // namespace

bool fuzz_files_begin(const std::string& parent) {
    sweep_abandoned(parent);
    std::string dir = parent + "/" + SCRATCH_PREFIX + std::to_string(getpid());
    // The result is not checked because the directory may already exist, left by an earlier
    // process with the same number. The sweep keeps it, as that number is now our own and alive;
    // the stat below decides, and the reset empties it.
    mkdir(dir.c_str(), 0700);
    struct stat info;
    if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    // Set only once the directory is known to exist, so after a failure the other functions still
    // see an empty path.
    scratch = dir;
    fuzz_files_reset();
    std::atexit(fuzz_files_end);
    return true;
}

void fuzz_files_reset() {
    if (!scratch.empty()) empty_directory(scratch);
}

const std::string& fuzz_files_directory() { return scratch; }

void fuzz_files_end() {
    // Makes a second call harmless, such as an explicit one followed by the one at exit.
    if (scratch.empty()) return;
    fuzz_files_reset();
    // rmdir removes only an empty directory, so the reset has to come first.
    rmdir(scratch.c_str());
    scratch.clear();
}

void* fuzz_files_open(const char* path, const char* mode) {
    if (scratch.empty()) return nullptr;
    uint32_t hash = 2166136261u;
    // FNV-1a over the bytes of the path. The same path gives the same file each time, so a program
    // can read back what it wrote, while different paths may share one. An empty path leaves the
    // start value, and 2166136261 % 3 = 1 picks b.bin.
    for (const char* p = path; *p; ++p) hash = (hash ^ static_cast<unsigned char>(*p)) * 16777619u;
    return platform::stream_open((scratch + "/" + FIXED_NAMES[hash % FIXED_COUNT]).c_str(), mode);
}

std::vector<std::string> fuzz_file_lines(const std::function<uint64_t()>& next) {
    Draw r{next};
    std::vector<std::string> lines;
    const std::string dim = token(CODE_DECLARE) + " ";
    if (r.below(3) == 0) {
        for (const char* line : {"n : INT", "s[3] : ISTRING", "blk : MEMORY", "h : FILE"})
            lines.push_back(dim + line);
        // Goes in front of the four member lines just added, so the type's opening line precedes
        // its members.
        lines.insert(lines.end() - 4, token(CODE_TYPE) + " REC");
        lines.push_back(token(CODE_END_TYPE));
        lines.push_back(dim + "p : REC");
        lines.push_back(dim + "ps[3] : REC");
    }
    // In the other half of the cases these names stay undeclared, and the statements below meet
    // unknown variables.
    if (r.below(2) == 0) {
        for (const char* line : {"f, fs[2], q : FILE", "b, bs[2] : BFILE", "m, m2 : MEMORY", "i : INT",
                                 "s : STRING", "small[2] : ISTRING", "d : DOUBLE", "c : CHAR", "w : WORD",
                                 "l : UINT64", "arr[10] : INT"})
            lines.push_back(dim + line);
    }
    int count = 1 + r.below(12);
    for (int k = 0; k < count; ++k) {
        // Drawn for every line, even where the chosen statement does not use them; moving or
        // dropping a draw changes the lines a given seed produces.
        std::string file = r.pick(FILES);
        std::string edge = r.pick(EDGES);
        std::string target = r.pick(TARGETS);
        switch (r.below(14)) {
        case 0:
            lines.push_back(token(CODE_FILE_OPEN) + " " + file + ", " + r.pick(NAMES) + ", " + r.pick(MODES));
            break;
        case 1: lines.push_back(token(CODE_FILE_CLOSE) + " " + file); break;
        case 2: lines.push_back(token(CODE_FILE_READ) + " " + file + ", " + target + ", " + r.pick(TARGETS)); break;
        case 3: lines.push_back(token(CODE_FILE_WRITE) + " " + file + ", " + target + ", " + edge); break;
        case 4: lines.push_back(token(CODE_PRINT) + " " + token(CODE_FILE_EOF) + "(" + file + ")"); break;
        case 5: lines.push_back(token(CODE_FILE_POSITION) + " " + file + (r.below(2) ? ", " + edge : "")); break;
        case 6: lines.push_back(token(CODE_FILE_GET_RECORD) + " " + file + ", " + edge + ", " + target); break;
        case 7: lines.push_back(token(CODE_FILE_PUT_RECORD) + " " + file + ", " + edge + ", " + target); break;
        case 8:
            lines.push_back(token(CODE_MEM_ALLOC) + " " + r.pick(TARGETS) + ", " + r.pick(SIZES) + ", " + r.pick(SIZES));
            break;
        case 9: lines.push_back(token(CODE_MEM_FREE) + " " + r.pick(TARGETS)); break;
        case 10:
        // Two of the fourteen values lead here because get and put share this code.
        case 11: {
            int code = r.below(2) ? CODE_MEM_GET : CODE_MEM_PUT;
            std::string line = token(code) + " " + r.pick(TARGETS) + ", " + edge + ", " + target;
            // The fourth argument is optional, so both forms occur.
            if (r.below(2)) line += ", " + std::string(r.pick(EDGES));
            lines.push_back(line);
            break;
        }
        // The std::string in the middle is needed: two picks are plain character pointers and
        // cannot be joined with +.
        case 12: lines.push_back(r.pick(TARGETS) + std::string(" = ") + r.pick(TARGETS)); break;
        default: lines.push_back(target + " = " + edge); break;
        }
    }
    return lines;
}
