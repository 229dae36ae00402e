// Scratch directory, stand-ins and statements of the operating-system
// services for the robustness harness.
#include "fuzz_system.h"

#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "fuzz_mix.h"
#include "platform/platform.h"

namespace {

// Empty means there is no scratch directory, which empty_scratch() and fuzz_system_end() test
// before they remove anything.
std::string scratch;
std::string previous_directory;
volatile uint32_t observed = 0;  // what the stand-ins read, so nothing is optimised away
uint64_t shown = 0;              // a hash of what the program had the stand-ins show or start

void show(const void* data, size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) shown = (shown ^ p[i]) * 1099511628211ull;
    shown = (shown ^ 0xFF) * 1099511628211ull;  // a separator, so that "ab","c" is not "a","bc"
}

void show_text(const char* text) {
    // A null text counts as an empty one. Its separator is still hashed, so a missing field leaves
    // a mark between its neighbours.
    if (text) show(text, std::strlen(text));
    else show("", 0);
}

// A relative name without "..": it stays inside the scratch directory.
bool inside_scratch(const char* path) {
    if (!path || path[0] == '/' || path[0] == '\\' || std::strchr(path, ':')) return false;
    for (const char* p = path; *p;) {
        // Both kinds of slash end a component, and only a component that is exactly ".." is
        // refused: "d\..\x" fails at its second one, while "a..b" passes. An empty path has no
        // component and passes.
        const char* end = p + std::strcspn(p, "/\\");
        if (end - p == 2 && p[0] == '.' && p[1] == '.') return false;
        p = *end ? end + 1 : end;
    }
    return true;
}

bool record_shell_open(const char* document, const char* parameters) {
    observed = observed + static_cast<uint32_t>(std::strlen(document) + (parameters ? std::strlen(parameters) : 0));
    show_text(document);
    show_text(parameters);
    // The result hangs on the first letter, so programs meet success and failure alike, and
    // repeatably: "a.txt" opens, "b.txt" does not.
    return document[0] == 'a';
}

// Reads every byte of a sound from memory, so that a sound handed over with
// a wrong size shows as a fault here.
bool record_sound(const void* sound, uint32_t size, uint32_t flags) {
    // A null sound succeeds and leaves the hash untouched, flags included.
    if (!sound) return true;
    if (flags & platform::SOUND_MEMORY) {
        const unsigned char* bytes = static_cast<const unsigned char*>(sound);
        uint32_t sum = 0;
        for (uint32_t i = 0; i < size; ++i) sum += bytes[i];
        observed = observed + sum;
        show(bytes, size);
    } else {
        // Without the memory flag the pointer is read as a NUL-terminated name and size is
        // ignored.
        observed = observed + static_cast<uint32_t>(std::strlen(static_cast<const char*>(sound)));
        show_text(static_cast<const char*>(sound));
    }
    show(&flags, sizeof flags);
    return true;
}

int record_box(const char* text, const char* caption, uint32_t style) {
    observed = observed + static_cast<uint32_t>(std::strlen(text) + std::strlen(caption));
    show_text(text);
    show_text(caption);
    show(&style, sizeof style);
    // The answer is 0 to 7 and depends on the style alone, so equal programs get equal answers:
    // style 0x24 is 36 and gives 4.
    return static_cast<int>(style % 8);
}

int remove_entry(const char* path, const struct stat*, int, struct FTW* at) {
    if (at->level == 0) return 0;  // the scratch directory itself stays
    // A non-zero result, as from a failed remove, ends the nftw walk.
    return ::remove(path);
}

void empty_scratch() {
    // FTW_DEPTH visits a directory after its contents, so it is empty when its turn to be removed
    // comes. FTW_PHYS keeps the walk from following symbolic links, so a link is removed and not
    // what it points to.
    if (!scratch.empty()) nftw(scratch.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace

bool fuzz_system_begin(const std::string& parent) {
    char here[PATH_MAX];
    if (!getcwd(here, sizeof here)) return false;
    std::string pattern = parent + "/scratch-XXXXXX";
    if (!mkdtemp(pattern.data())) return false;
    char full[PATH_MAX];
    // The path is made absolute before the move, because [parent] may be relative to the old
    // directory and later calls use the path from inside the new one.
    if (!realpath(pattern.c_str(), full) || chdir(full) != 0) return false;
    scratch = full;
    previous_directory = here;
    // The functions are matched to the members by position, so their order must follow that of
    // ServiceHooks.
    platform::ServiceHooks hooks{record_shell_open, record_sound, record_box, inside_scratch,
                                 fuzz_mix_find_resource};
    platform::set_service_hooks(&hooks);
    return true;
}

void fuzz_system_reset() {
    empty_scratch();
    shown = 0;
}

uint64_t fuzz_system_shown() { return shown; }

const std::string& fuzz_system_directory() { return scratch; }

void fuzz_system_end() {
    platform::set_service_hooks(nullptr);
    if (scratch.empty()) return;
    empty_scratch();
    // The process leaves the directory before rmdir, which in turn needs it emptied first.
    if (chdir(previous_directory.c_str()) != 0) std::fprintf(stderr, "fuzz: cannot go back\n");
    rmdir(scratch.c_str());
    scratch.clear();
}

std::string fuzz_system_line(uint64_t bits) {
    static const char* const NAMES[] = {"\"a.txt\"", "\"b.txt\"", "\"d\"", "\"d\\a.txt\"", "\"d\\*.*\"",
                                        "\"*.*\"", "\"d\\*.txt\"", "\"e\\f\"", "\"\"", "\"d\\\"",
                                        "\"*\"", "\"?.txt\"", "\"a.*\"", "\"d.\"", "\"..\\x\"", "\"/x\"",
                                        "\"d\" + \"\\a.txt\"", "s", "m"};
    static const char* const NUMBERS[] = {"0", "1", "2", "3", "-1", "12345", "0x24", "0x10009", "1.5",
                                          "h", "u", "@N", "NULL()"};
    static const int CODES[] = {36, 240, 153, 168, 199, 200, 201, 202, 205, 206, 207, 171, 155, 223, 243};
    auto take = [&bits](uint32_t n) {
        uint32_t v = static_cast<uint32_t>(bits % n);
        // The quotient carries the unused choices on, and the low five bits return at the top so
        // that small seeds do not run dry at once. With bits = 37, take(15) gives 7, hence code
        // 202; the quotient 2 plus 5 << 59 then makes take(5) give 2 arguments.
        bits = bits / n ^ (bits << 59);
        return v;
    };
    int code = CODES[take(sizeof CODES / sizeof *CODES)];
    std::string line;
    line += static_cast<char>(0xFF);
    // The code is split into two half-bytes, each offset by 0xE0: 202 is 0xCA and becomes FF EC
    // EA.
    line += static_cast<char>(0xE0 + (code >> 4));
    line += static_cast<char>(0xE0 + (code & 15));
    uint32_t count = take(5);
    for (uint32_t i = 0; i < count; ++i) {
        line += i ? ", " : " ";
        // Names and numbers are equally likely in every position, whatever the service expects
        // there, which is how wrong types arise.
        if (take(2)) line += NAMES[take(sizeof NAMES / sizeof *NAMES)];
        else line += NUMBERS[take(sizeof NUMBERS / sizeof *NUMBERS)];
    }
    return line;
}
