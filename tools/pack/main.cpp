// The packer's command line: tokenize, detokenize, embed and build.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "checks.h"
#include "embed.h"
#include "files.h"
#include "icon.h"
#include "reference.h"
#include "tokenizer.h"
#include "version_info.h"

namespace {

const char USAGE[] =
    "usage: pack tokenize SOURCE -o PROGRAM.tok [--no-checks]\n"
    "       pack detokenize PROGRAM.tok [-o SOURCE]\n"
    "       pack embed PROGRAM.tok -o OUT [--target windows|linux] [--engine ENGINE]\n"
    "                  [--resource NAME,TYPE=FILE]... [--icon FILE.ico] [--version-info KEY=VALUE]...\n"
    "       pack build SOURCE [-o OUT] [--target windows|linux] [--engine ENGINE] [--no-checks]\n"
    "                  [--resource NAME,TYPE=FILE]... [--icon FILE.ico] [--version-info KEY=VALUE]...\n"
    "       pack reference\n"
    "       pack --help | --version\n";

const char HELP[] =
    "\n"
    "  tokenize     source text to the tokenised program\n"
    "  detokenize   a tokenised program back to source text (to standard output without -o)\n"
    "  embed        a copy of the engine carrying the program\n"
    "  build        tokenize and embed; without -o the program is written beside SOURCE,\n"
    "               named after it (game.bas: game, or game.exe for --target windows)\n"
    "  reference    the statement and function reference\n"
    "\n"
    "  --target T            linux (the default) or windows\n"
    "  --engine ENGINE       the engine to copy; by default the one installed with pack\n"
    "  --resource N,T=FILE   an extra resource of name N and type T with the bytes of FILE\n"
    "  --icon FILE.ico       the program's icon (Windows)\n"
    "  --version-info K=V    a version string such as CompanyName=... or FileVersion=1.2.3.4\n"
    "                        (Windows; repeatable)\n"
    "  --no-checks           tokenize and build without the checks of the source\n";

// Reports misuse of the command line: an optional reason, then the synopsis, both to stderr so
// that redirected output stays free of them. The result 2 becomes the exit status, distinct from
// the 1 that fail gives.
int usage(const char* message) {
    if (message) std::fprintf(stderr, "pack: %s\n", message);
    std::fputs(USAGE, stderr);
    return 2;
}

int fail(const std::string& where, const std::string& message) {
    std::fprintf(stderr, "%s: error: %s\n", where.c_str(), message.c_str());
    return 1;
}

int fail_at(const std::string& file, const pack::Diagnostic& d) {
    std::fprintf(stderr, "%s:%d:%d: error: %s\n", file.c_str(), d.line, d.column, d.message.c_str());
    return 1;
}

struct Options {
    std::string input;
    std::string output;
    std::string engine;
    pack::Target target = pack::Target::LINUX;
    std::vector<std::string> resources;
    std::string icon;
    std::vector<std::string> version_info;
    bool checks = true;  // the pack-time checks of the source
};

bool command_reads_source(const std::string& command) { return command == "tokenize" || command == "build"; }

// Fills o from the arguments after the command. embedding opens the options of embed and build;
// for other commands those spellings reach the unknown option branch. On false, o may be partly
// filled. Repeating -o, --engine, --target or --icon keeps the last value, while --resource and
// --version-info collect theirs in order.
bool parse_options(int argc, char** argv, bool embedding, Options* o, std::string* why) {
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the value of option a and moves i onto it, so the loop's own
        // ++i then steps past both. The value is not examined, so one that begins with a dash is
        // accepted.
        auto value = [&](std::string* into) {
            if (i + 1 >= argc) {
                *why = a + " needs a value";
                return false;
            }
            *into = argv[++i];
            return true;
        };
        if (a == "-o") {
            if (!value(&o->output)) return false;
        } else if (embedding && a == "--engine") {
            if (!value(&o->engine)) return false;
        } else if (embedding && a == "--target") {
            std::string t;
            if (!value(&t)) return false;
            if (t == "linux") o->target = pack::Target::LINUX;
            else if (t == "windows") o->target = pack::Target::WINDOWS;
            else {
                *why = "--target must be windows or linux, not " + t;
                return false;
            }
        } else if (embedding && a == "--resource") {
            std::string r;
            if (!value(&r)) return false;
            o->resources.push_back(r);
        } else if (embedding && a == "--icon") {
            if (!value(&o->icon)) return false;
        } else if (embedding && a == "--version-info") {
            std::string v;
            if (!value(&v)) return false;
            o->version_info.push_back(v);
        } else if (a == "--no-checks" && command_reads_source(argv[1])) {
            o->checks = false;
        } else if (!a.empty() && a[0] == '-') {
            *why = "unknown option " + a;
            return false;
        } else if (o->input.empty()) {
            // The input may stand before, between or after the options; a second argument that is
            // no option is an error.
            o->input = a;
        } else {
            *why = "more than one input file";
            return false;
        }
    }
    if (o->input.empty()) {
        *why = "no input file";
        return false;
    }
    return true;
}

std::string own_directory() {
    char path[4096];
    // readlink does not terminate the text it stores, so one byte of the buffer is held back for
    // the zero set below.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    path[n] = 0;
    std::string s(path);
    size_t slash = s.rfind('/');
    return slash == std::string::npos ? "." : s.substr(0, slash);
}

// The engine beside pack in a build tree (build/linux/engine,
// build/windows/engine.exe), else where an install puts it
// (PREFIX/lib/basic-engine/<target>/ beside PREFIX/bin/pack).
std::string default_engine(pack::Target target) {
    std::string dir = own_directory();
    size_t slash = dir.rfind('/');
    std::string parent = slash == std::string::npos ? "." : dir.substr(0, slash);
    bool for_linux = target == pack::Target::LINUX;
    std::string built = for_linux ? dir + "/engine" : parent + "/windows/engine.exe";
    std::string installed = parent + "/lib/basic-engine/" + (for_linux ? "linux/engine" : "windows/engine.exe");
    // The build tree wins whenever its engine exists. With neither present the build path is
    // returned, and the later read fails with that name in its message.
    return access(built.c_str(), F_OK) != 0 && access(installed.c_str(), F_OK) == 0 ? installed : built;
}

// build SOURCE without -o: beside the source, named after it.
bool default_output(const std::string& source, pack::Target target, std::string* out) {
    size_t slash = source.rfind('/');
    // A dot starts an extension only after the first character of the file name. For src/game.bas,
    // name_start is 4 and dot is 8, giving src/game. In dir.d/game the dot at 3 lies before
    // name_start 6, and in .bas it is the first character, so both stay whole.
    size_t dot = source.rfind('.');
    size_t name_start = slash == std::string::npos ? 0 : slash + 1;
    std::string stem = dot != std::string::npos && dot > name_start ? source.substr(0, dot) : source;
    *out = stem + (target == pack::Target::WINDOWS ? ".exe" : "");
    // False when the program would take the source's own name, as game does for Linux, or when the
    // source ends in a slash and leaves no name. For Windows, game is accepted, as it becomes
    // game.exe.
    return *out != source && stem.size() > name_start;
}

// NAME,TYPE=FILE
bool load_extra_resource(const std::string& option_text, pack::Resource* out, std::string* where, std::string* why) {
    *where = "--resource " + option_text;
    size_t comma = option_text.find(',');
    // The = is looked for after the comma, so a name may contain one, and the first one found ends
    // the type, so the file name may contain more. logo,10=a=b.bin has comma 4 and eq 7: name
    // logo, type 10, file a=b.bin.
    size_t eq = option_text.find('=', comma == std::string::npos ? 0 : comma);
    if (comma == std::string::npos || eq == std::string::npos) {
        *why = "expected NAME,TYPE=FILE";
        return false;
    }
    if (!pack::parse_resource_key(option_text.substr(0, comma), &out->name)) {
        *why = "the name must be a number up to 65535 or a printable text";
        return false;
    }
    if (!pack::parse_resource_key(option_text.substr(comma + 1, eq - comma - 1), &out->type)) {
        *why = "the type must be a number up to 65535, a standard type name or a printable text";
        return false;
    }
    std::string file = option_text.substr(eq + 1);
    if (!pack::read_file(file, &out->bytes, why)) {
        *where = file;
        return false;
    }
    return true;
}

// The icon and version information of --icon and --version-info.
int add_windows_details(const Options& o, std::vector<pack::Resource>* extra) {
    // A result of 0 means carry on; any other is the exit status of an error already reported.
    if (o.icon.empty() && o.version_info.empty()) return 0;
    if (o.target != pack::Target::WINDOWS) return usage("--icon and --version-info are for Windows programs (--target windows)");
    // These are gathered apart from extra because icon_resources clears its output first, which
    // would drop the resources of --resource. For the same reason the version is appended after
    // the icon.
    std::vector<pack::Resource> details;
    std::string where, why;
    if (!o.icon.empty()) {
        std::string ico;
        if (!pack::read_file(o.icon, &ico, &why) || !pack::icon_resources(ico, &details, &why)) return fail(o.icon, why);
    }
    if (!o.version_info.empty()) {
        pack::Resource version;
        if (!pack::version_resource(o.version_info, &version, &where, &why)) return fail(where, why);
        details.push_back(std::move(version));
    }
    // A pair of name and type may occur once, so each detail is compared with the resources
    // already there before it is moved over. The first image of an icon is number 1 of type
    // RT_ICON_ID, so a --resource with that name and type clashes with it.
    for (pack::Resource& r : details) {
        for (const pack::Resource& e : *extra)
            if (e.type == r.type && e.name == r.name)
                return fail(r.type.number == pack::RT_VERSION_ID ? "--version-info" : o.icon,
                            "a --resource of the same name and type is given too");
        extra->push_back(std::move(r));
    }
    return 0;
}

// OUT is not touched until the resources, icon, version and engine have been read and joined in
// memory, so an error on the way leaves it as it was. The engine file is only read; its bytes are
// a copy that embed_program works on.
int embed(const Options& o, const std::string& program) {
    if (o.output.empty()) return usage("-o OUT is required");
    std::vector<pack::Resource> extra;
    for (const std::string& option_text : o.resources) {
        pack::Resource r;
        std::string where, why;
        if (!load_extra_resource(option_text, &r, &where, &why)) return fail(where, why);
        for (const pack::Resource& e : extra)
            if (e.type == r.type && e.name == r.name) return fail(where, "the same name and type is given twice");
        extra.push_back(std::move(r));
    }
    if (int rc = add_windows_details(o, &extra)) return rc;
    std::string engine_path = o.engine.empty() ? default_engine(o.target) : o.engine;
    std::string engine, why;
    if (!pack::read_file(engine_path, &engine, &why))
        return fail(engine_path, "cannot read the engine: " + why + (o.engine.empty() ? " (give --engine)" : ""));
    if (!pack::embed_program(&engine, program, extra, o.target, &why)) return fail(engine_path, why);
    if (!pack::write_file_atomic(o.output, engine, true, &why)) return fail(o.output, why);
    return 0;
}

// Reports the findings of the pack-time checks; 1 when one is an error.
int report_checks(const std::string& path, const std::string& source) {
    std::vector<pack::Finding> findings;
    pack::check_program(source, &findings);
    bool failed = false;
    for (const pack::Finding& f : findings) {
        bool error = f.severity == pack::Severity::ERROR;
        // Findings are all printed before the result is decided, so one run shows them together;
        // warnings alone leave the result 0.
        failed |= error;
        std::fprintf(stderr, "%s:%d:%d: %s: %s\n", path.c_str(), f.at.line, f.at.column, error ? "error" : "warning",
                     f.at.message.c_str());
    }
    return failed ? 1 : 0;
}

int tokenize_file(const std::string& path, bool checks, std::string* program) {
    std::string source, why;
    if (!pack::read_file(path, &source, &why)) return fail(path, why);
    pack::Diagnostic d;
    // Tokenising comes first, so the checks see only source that has passed it. When they find an
    // error, program is already filled, but the callers stop at the nonzero result and write
    // nothing.
    if (!pack::tokenize_program(source, program, &d)) return fail_at(path, d);
    return checks ? report_checks(path, source) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage(nullptr);
    std::string command = argv[1];
    // Help wins wherever it stands, before the command is judged, and goes to stdout with status 0
    // because it was asked for. The bare word help counts in the first place only, so an input
    // file may have that name.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h" || (i == 1 && a == "help")) {
            std::fputs(USAGE, stdout);
            std::fputs(HELP, stdout);
            return 0;
        }
    }
    if (command == "--version") {
        std::printf("pack %s\n", PACK_VERSION);
        return 0;
    }
    if (command == "reference") {
        std::fputs(pack::language_reference().c_str(), stdout);
        return 0;
    }
    bool embedding = command == "embed" || command == "build";
    if (!embedding && command != "tokenize" && command != "detokenize") return usage("unknown command");
    Options o;
    std::string why;
    if (!parse_options(argc, argv, embedding, &o, &why)) return usage(why.c_str());

    if (command == "tokenize") {
        if (o.output.empty()) return usage("-o PROGRAM.tok is required");
        std::string program;
        if (int rc = tokenize_file(o.input, o.checks, &program)) return rc;
        if (!pack::write_file_atomic(o.output, program, false, &why)) return fail(o.output, why);
        return 0;
    }
    if (command == "detokenize") {
        std::string program, source;
        if (!pack::read_file(o.input, &program, &why)) return fail(o.input, why);
        pack::Diagnostic d;
        if (!pack::detokenize_program(program, &source, &d)) return fail_at(o.input, d);
        if (o.output.empty()) {
            std::fwrite(source.data(), 1, source.size(), stdout);
            // Text may still sit in the stdio buffer; flushing here lets a failure to write it
            // reach the exit status.
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (!pack::write_file_atomic(o.output, source, false, &why)) return fail(o.output, why);
        return 0;
    }
    // default_output runs just for a build without -o and stores its name in o.output, so embed
    // then finds an output set.
    if (command == "build" && o.output.empty() && !default_output(o.input, o.target, &o.output))
        return usage("cannot name the program after a source without an extension; give -o OUT");
    std::string program;
    if (command == "build") {
        // build hands the tokenised program to embed in memory, without a file between; the embed
        // command reads one that was tokenised earlier.
        if (int rc = tokenize_file(o.input, o.checks, &program)) return rc;
    } else if (!pack::read_file(o.input, &program, &why)) {
        return fail(o.input, why);
    }
    return embed(o, program);
}
