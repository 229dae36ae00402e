// The packer's command line and the Linux engine's side of the appended
// table, run as processes: the built pack and engine binaries.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "files.h"

namespace {

const std::string BIN = PACK_BINARY_DIR;

struct Outcome {
    int status;
    std::string out;
};

Outcome run(const std::string& command) {
    Outcome r{-1, {}};
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) r.out.append(buffer, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string dir() {
    static std::string d = [] {
        char templ[] = "/tmp/pack_cli_XXXXXX";
        return std::string(mkdtemp(templ));
    }();
    return d;
}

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
    write(out, "earlier");
    Outcome r = run(BIN + "/pack build " + src + " -o " + out + " --engine " + dir() + "/missing");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("missing: error: cannot read the engine"), std::string::npos) << r.out;
    std::string kept, why;
    ASSERT_TRUE(pack::read_file(out, &kept, &why));
    EXPECT_EQ(kept, "earlier");
    EXPECT_EQ(run("ls " + dir() + " | grep -c part").out, "0\n");
    EXPECT_NE(run(BIN + "/pack build " + src).status, 0);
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
        r = run(BIN + "/pack " + command + " " + src + " -o " + out + " --no-checks");
        EXPECT_EQ(r.status, 0) << command << r.out;
        EXPECT_EQ(r.out, "") << command;
        EXPECT_TRUE(exists(out)) << command;
        std::remove(out.c_str());
    }
    write(src, "GOTO inside\nWHILE 1\n  inside:\nWEND\n");
    Outcome r = run(BIN + "/pack tokenize " + src + " -o " + out);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(src + ":1:6: warning: the jump to inside enters the WHILE block"), std::string::npos) << r.out;
    EXPECT_TRUE(exists(out));
    EXPECT_NE(run(BIN + "/pack embed " + out + " -o " + out + ".exe --no-checks").status, 0)
        << "embed reads no source to check";
}

TEST(PackCommand, TokenizeDetokenizeTokenizeIsStable) {
    std::string src = dir() + "/rt.bas";
    write(src, "FOR i = 1 TO 3\n  IF i = 2 THEN PRINT LEFT$(\"ab\", 1) ELSE PRINT i\nNEXT i\n");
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
    ASSERT_EQ(run(BIN + "/pack build " + src + " -o " + exe + " --no-checks").status, 0);
    Outcome good = run(exe);
    EXPECT_EQ(good.status, 0);
    EXPECT_NE(good.out.find("Line number: 2"), std::string::npos) << good.out;

    std::string bytes, why;
    ASSERT_TRUE(pack::read_file(exe, &bytes, &why));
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
        ASSERT_TRUE(pack::write_file_atomic(exe, v, true, &why)) << why;
        Outcome r = run(exe);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
