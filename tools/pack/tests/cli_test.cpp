// The packer's command line and the Linux engine's side of the appended
// table, run as processes: the built pack and engine binaries.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "files.h"

namespace {

// Directory that holds the built pack and engine binaries. It is pasted unquoted into shell
// commands, so its path must hold no blanks or shell characters, and it must be absolute because
// one test changes directory before it runs pack.
const std::string BIN = PACK_BINARY_DIR;

// What a finished command left behind: status is its exit code, or -1 if it could not be started
// or did not exit normally, and out is the text it printed.
struct Outcome {
    int status;
    std::string out;
};

// Runs the command through the shell. The redirection is appended at the very end, so in a
// pipeline or a list it applies to the last command: in "ls DIR | grep -c part" it belongs to
// grep, not to ls.
Outcome run(const std::string& command) {
    Outcome r{-1, {}};
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) r.out.append(buffer, n);
    // The loop above reads to end of file before pclose waits for the child. Waiting first could
    // hang, since a child that fills the pipe blocks until somebody reads it.
    int st = pclose(p);
    // pclose returns a wait status, not an exit code, and WEXITSTATUS has a meaning only when
    // WIFEXITED holds.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// The static is initialised on the first call, so the tests of one process share one directory.
// They keep apart by using different file names, and what one test leaves there is visible to the
// later ones.
std::string dir() {
    static std::string d = [] {
        // mkdtemp overwrites the six X characters in place, so this must be a writable array and
        // not a pointer to a literal.
        char templ[] = "/tmp/pack_cli_XXXXXX";
        return std::string(mkdtemp(templ));
    }();
    return d;
}

// ASSERT_TRUE needs a function that returns void, and it leaves only this helper: after a failed
// write the calling test is marked as failed but goes on. Inside this namespace the name hides the
// POSIX write.
void write(const std::string& path, const std::string& text) {
    std::string why;
    ASSERT_TRUE(pack::write_file_atomic(path, text, false, &why)) << why;
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

TEST(PackCommand, ErrorsNameFileLineColumnAndLeaveNoOutput) {
    std::string src = dir() + "/bad.bas", out = dir() + "/bad.out";
    write(src, "PRINT 1\n\nPRINT \"open\n");
    for (const char* command : {"tokenize", "build"}) {
        Outcome r = run(BIN + "/pack " + command + " " + src + " -o " + out);
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_NE(r.out.find(src + ":3:7: error: unterminated string literal"), std::string::npos) << r.out;
        EXPECT_FALSE(exists(out)) << command;
    }
    // A failure after tokenising (no such engine) leaves an earlier output as it was.
    write(src, "PRINT 1\n");
    // This stands in for the result of an earlier build. The source is now correct, so the run
    // fails only at the engine, and the old bytes must still be there afterwards.
    write(out, "earlier");
    Outcome r = run(BIN + "/pack build " + src + " -o " + out + " --engine " + dir() + "/missing");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("missing: error: cannot read the engine"), std::string::npos) << r.out;
    std::string kept, why;
    ASSERT_TRUE(pack::read_file(out, &kept, &why));
    EXPECT_EQ(kept, "earlier");
    // Counts names containing "part", to catch partly written files left behind. Because the
    // directory is shared, no test may leave a file there with "part" in its name. grep exits with
    // 1 when it counts 0, so the printed count is compared and not the status.
    EXPECT_EQ(run("ls " + dir() + " | grep -c part").out, "0\n");
    EXPECT_NE(run(BIN + "/pack embed " + src).status, 0);  // embed names its output
    // From here on only the failure is required; the wording of the message is left open.
    EXPECT_NE(run(BIN + "/pack frobnicate x").status, 0);
    EXPECT_NE(run(BIN + "/pack embed " + src + " -o " + out + " --target mac").status, 0);
    EXPECT_NE(run(BIN + "/pack embed " + src + " -o " + out + " --resource nocomma").status, 0);
}

// The checks report like syntax errors: an error writes nothing, a warning
// is printed and the program is still written, and --no-checks packs what
// the engine would run as it stands.
TEST(PackCommand, ChecksRefuseMistakesAndWarnOfSuspiciousLines) {
    std::string src = dir() + "/mistake.bas", out = dir() + "/mistake.out";
    write(src, "x = 10\nPRINT x MOD 3\n");
    for (const char* command : {"tokenize", "build"}) {
        Outcome r = run(BIN + "/pack " + command + " " + src + " -o " + out);
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_NE(r.out.find(src + ":2:9: error: MOD is not an operator"), std::string::npos) << r.out;
        EXPECT_FALSE(exists(out)) << command;
        // The same source again, now with the checks off: it must succeed without printing a word,
        // so not even a warning may remain.
        r = run(BIN + "/pack " + command + " " + src + " -o " + out + " --no-checks");
        EXPECT_EQ(r.status, 0) << command << r.out;
        EXPECT_EQ(r.out, "") << command;
        EXPECT_TRUE(exists(out)) << command;
        // Without this the second command would find the output of the first, and the check that a
        // refused program writes nothing would fail.
        std::remove(out.c_str());
    }
    write(src, "GOTO inside\nWHILE 1\n  inside:\nWEND\n");
    Outcome r = run(BIN + "/pack tokenize " + src + " -o " + out);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(src + ":1:6: warning: the jump to inside enters the WHILE block"), std::string::npos) << r.out;
    EXPECT_TRUE(exists(out));
    // The file named by out still exists from the tokenize run above, so a missing input cannot be
    // what makes this fail.
    EXPECT_NE(run(BIN + "/pack embed " + out + " -o " + out + ".exe --no-checks").status, 0)
        << "embed reads no source to check";
}

TEST(PackCommand, TokenizeDetokenizeTokenizeIsStable) {
    std::string src = dir() + "/rt.bas";
    write(src, "FOR i = 1 TO 3\n  IF i = 2 THEN PRINT LEFT$(\"ab\", 1) ELSE PRINT i\nNEXT i\n");
    // Each step reads the file the step before it wrote, so a failure ends the test at once. The
    // two token files are compared and not the two sources, because detokenizing may change the
    // spelling while the bytes must stay equal.
    ASSERT_EQ(run(BIN + "/pack tokenize " + src + " -o " + dir() + "/rt.tok").status, 0);
    ASSERT_EQ(run(BIN + "/pack detokenize " + dir() + "/rt.tok -o " + dir() + "/rt2.bas").status, 0);
    ASSERT_EQ(run(BIN + "/pack tokenize " + dir() + "/rt2.bas -o " + dir() + "/rt2.tok").status, 0);
    std::string a, b, why;
    ASSERT_TRUE(pack::read_file(dir() + "/rt.tok", &a, &why));
    ASSERT_TRUE(pack::read_file(dir() + "/rt2.tok", &b, &why));
    EXPECT_EQ(a, b);
}

// The engine finds its program in the table appended to its own file, and a
// damaged table is no program at all: nothing runs, nothing is shown.
TEST(LinuxEngine, FindsItsImageAndIgnoresDamagedTables) {
    if (!exists(BIN + "/engine")) GTEST_SKIP() << "engine not built";
    std::string src = dir() + "/end.bas", exe = dir() + "/end_engine";
    write(src, "x = 1\nEND 1\n");
    // No --engine is given here, so pack has to find the engine by itself.
    ASSERT_EQ(run(BIN + "/pack build " + src + " -o " + exe + " --no-checks").status, 0);
    Outcome good = run(exe);
    EXPECT_EQ(good.status, 0);
    EXPECT_NE(good.out.find("Line number: 2"), std::string::npos) << good.out;

    std::string bytes, why;
    ASSERT_TRUE(pack::read_file(exe, &bytes, &why));
    // Returns a copy of the good file with a 32-bit little-endian value written from_end bytes
    // before its end. For example, damaged(12, 3) stores 03 00 00 00 in the table size, and 16
    // reaches the entry count. from_end must be at least 4, or the write would run past the end.
    auto damaged = [&](size_t from_end, uint32_t value) {
        std::string b = bytes;
        for (int i = 0; i < 4; ++i) b[b.size() - from_end + i] = char((value >> (8 * i)) & 0xFF);
        return b;
    };
    const std::string variants[] = {
        damaged(12, 0xFFFFFFF0u),  // table larger than the file
        damaged(16, 1000),         // more entries than the table holds
        damaged(12, 3),            // smaller than its own trailer
        bytes.substr(0, bytes.size() - 1),  // trailer cut
    };
    for (const std::string& v : variants) {
        // The file is executed next, so true is passed here where the write helper for plain text
        // passes false.
        ASSERT_TRUE(pack::write_file_atomic(exe, v, true, &why)) << why;
        Outcome r = run(exe);
        // A good run also exits with 0, so the status alone tells nothing; the empty output is
        // what shows that no program ran.
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace

namespace {

TEST(PackCommand, HelpAndVersionAnswerOnStandardOutput) {
    // The last form shows that --help is honoured after a command and a source name too, although
    // no test creates x.bas.
    for (const char* option : {"--help", "-h", "build x.bas --help"}) {
        Outcome r = run(BIN + "/pack " + option + " 2>/dev/null");
        EXPECT_EQ(r.status, 0) << option;
        // rfind with position 0 can match only at the very start, so this is a "begins with" test.
        EXPECT_EQ(r.out.rfind("usage: pack tokenize", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("--version-info"), std::string::npos) << r.out;
    }
    Outcome v = run(BIN + "/pack --version 2>/dev/null");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out.rfind("pack ", 0), 0u) << v.out;
    EXPECT_NE(v.out.find_first_of("0123456789"), std::string::npos) << v.out;
    EXPECT_EQ(v.out.back(), '\n');
    // In these tests status 2 goes with a command line that cannot be carried out as given, and 1
    // with a source, engine, icon or version value that is refused.
    EXPECT_EQ(run(BIN + "/pack 2>/dev/null").status, 2);  // no command: usage on standard error
}

// build SOURCE without -o: beside the source, named after it.
TEST(PackCommand, BuildWithoutOutputWritesBesideTheSource) {
    if (!exists(BIN + "/engine")) GTEST_SKIP() << "engine not built";
    std::string sub = dir() + "/beside";
    ASSERT_EQ(run("mkdir -p " + sub).status, 0);
    // Only the last extension may be dropped: game.v2.bas becomes game.v2, not game.
    write(sub + "/game.v2.bas", "PRINT \"named\"\n");
    // Running from / separates "beside the source" from "in the current directory", which would
    // otherwise be easy to confuse.
    Outcome r = run("cd / && " + BIN + "/pack build " + sub + "/game.v2.bas");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(exists(sub + "/game.v2")) << "no game.v2 beside the source";
    EXPECT_EQ(run(sub + "/game.v2").out, "named\n");
    // A source without an extension would be overwritten: refused.
    write(sub + "/noext", "PRINT 1\n");
    r = run(BIN + "/pack build " + sub + "/noext");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("give -o OUT"), std::string::npos) << r.out;
    std::string kept, why;
    ASSERT_TRUE(pack::read_file(sub + "/noext", &kept, &why));
    EXPECT_EQ(kept, "PRINT 1\n");
}

// An output that is no regular file (here a pipe; /dev/null alike) is
// written into, not replaced by a file renamed onto it.
TEST(PackCommand, OutputThatIsNoRegularFileIsWrittenInPlace) {
    std::string fifo = dir() + "/out.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for reading normally blocks until a writer arrives, and here the writer is
    // this same thread. With O_NONBLOCK the open returns at once, and with a reader present the
    // later open for writing does not block either.
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string why;
    EXPECT_TRUE(pack::write_file_atomic(fifo, "packed\n", true, &why)) << why;
    // The array is zeroed and read takes at most 15 bytes, so the text stays terminated for the
    // string comparison. "packed\n" is 7 bytes.
    char got[16] = {};
    EXPECT_EQ(read(reader, got, sizeof got - 1), 7);
    EXPECT_STREQ(got, "packed\n");
    close(reader);
    struct stat st;
    ASSERT_EQ(stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";
    // A directory is no regular file either, but it cannot be written into, so it must be refused
    // with a reason.
    EXPECT_FALSE(pack::write_file_atomic(dir(), "x", false, &why));
    EXPECT_EQ(why, "it is a directory");
}

// A bad icon or version is refused with the file or option and the reason,
// before anything is written.
TEST(PackCommand, BadIconsAndVersionsAreRefusedWithTheReason) {
    std::string src = dir() + "/vendor.bas", out = dir() + "/vendor.exe";
    write(src, "PRINT 1\n");
    // Low byte first: le16(0x0102) gives 02 01. The braces build the string from two characters,
    // so zero bytes are kept.
    auto le16 = [](unsigned v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
    auto le32 = [&](unsigned v) { return le16(v & 0xFFFF) + le16(v >> 16); };
    // Builds an icon file: a 6-byte header, count directory entries of 16 bytes that all carry the
    // same size and offset, then the data. Image data therefore starts at 6 + 16 = 22 with one
    // entry and at 38 with two. A size of 41 at offset 22 ends at 63 in a file of 62 bytes, and
    // offset 4 points into the header, so both lie outside.
    auto ico = [&](unsigned type, unsigned count, unsigned size, unsigned offset, const std::string& data) {
        std::string f = le16(0) + le16(type) + le16(count);
        for (unsigned i = 0; i < count; ++i) f += std::string("\x10\x10\0\0", 4) + le16(1) + le16(32) + le32(size) + le32(offset);
        return f + data;
    };
    // The smallest bitmap used here: a 40-byte header that begins with its own size, the rest
    // zero.
    std::string bitmap = le32(40) + std::string(36, '\0');
    struct Case {
        std::string icon_bytes;  // empty: no --icon
        std::string version;     // empty: no --version-info
        std::string where, reason;
    } cases[] = {
        {"MZ", "", "bad.ico", "not an icon file (too short for the icon header)"},
        {"\x89PNG\r\n\x1a\n", "", "bad.ico", "not an icon file (no icon header)"},
        {ico(2, 1, 40, 22, bitmap), "", "bad.ico", "a cursor file, not an icon"},
        {ico(1, 0, 0, 0, ""), "", "bad.ico", "the icon file holds no images"},
        {ico(1, 2, 40, 38, "").substr(0, 30), "", "bad.ico", "the icon file's image directory is cut off"},
        {ico(1, 1, 41, 22, bitmap), "", "bad.ico", "image 1 lies outside the file"},
        {ico(1, 1, 40, 4, bitmap), "", "bad.ico", "image 1 lies outside the file"},
        {ico(1, 1, 0, 22, bitmap), "", "bad.ico", "image 1 is empty"},
        {ico(1, 1, 40, 22, std::string(40, 'x')), "", "bad.ico", "image 1 is neither a PNG nor a bitmap"},
        {"", "FileVersion=1.2.3.4.5", "--version-info FileVersion=1.2.3.4.5", "FileVersion must be up to four dotted numbers"},
        {"", "ProductVersion=1.x", "--version-info ProductVersion=1.x", "ProductVersion must be up to four dotted numbers"},
        {"", "FileVersion=65536", "--version-info FileVersion=65536", "FileVersion must be up to four dotted numbers from 0 to 65535"},
        {"", "FileVersion=", "--version-info FileVersion=", "FileVersion must be"},
        {"", "FileVersion=1..2", "--version-info FileVersion=1..2", "FileVersion must be"},
        {"", "CompanyName", "--version-info CompanyName", "expected KEY=VALUE"},
        {"", "=Acme", "--version-info =Acme", "expected KEY=VALUE"},
        {"", "Company Name=Acme", "--version-info Company Name=Acme", "the key must be printable text without blanks"},
    };
    for (const Case& c : cases) {
        // This engine does not exist. The message about the icon or version must still be the one
        // reported, so those checks have to come before the engine is read.
        std::string options = " --target windows --engine " + dir() + "/no-engine-needed";
        if (!c.icon_bytes.empty()) {
            write(dir() + "/bad.ico", c.icon_bytes);
            options += " --icon " + dir() + "/bad.ico";
        }
        // The quotes keep "Company Name=Acme" together as one argument; a version text in the
        // table must not contain a single quote itself.
        if (!c.version.empty()) options += " --version-info '" + c.version + "'";
        Outcome r = run(BIN + "/pack build " + src + " -o " + out + options);
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(r.status, 1) << r.out;
        // The table says just bad.ico because the directory gets its name at run time; the message
        // must carry the full path.
        std::string where = c.where == "bad.ico" ? dir() + "/bad.ico" : c.where;
        EXPECT_NE(r.out.find(where + ": error: " + c.reason), std::string::npos) << r.out;
        EXPECT_FALSE(exists(out));
    }
    // A key twice, and an icon for a Linux program.
    Outcome twice = run(BIN + "/pack build " + src + " -o " + out +
                        " --target windows --version-info CompanyName=A --version-info CompanyName=B");
    EXPECT_NE(twice.out.find("the key CompanyName is given twice"), std::string::npos) << twice.out;
    // Without --target the program is built for Linux, where version information has no place, so
    // the whole command line is refused.
    Outcome linux = run(BIN + "/pack build " + src + " -o " + out + " --version-info CompanyName=A");
    EXPECT_EQ(linux.status, 2);
    EXPECT_NE(linux.out.find("are for Windows programs"), std::string::npos) << linux.out;
    EXPECT_FALSE(exists(out));
    EXPECT_EQ(run("ls " + dir() + " | grep -c part").out, "0\n");
}

}  // namespace
