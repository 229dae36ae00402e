// What the unit tests share: statement tokens and constant references as the
// tokeniser writes them (built here, not with the engine's own encoder, so
// that a fault there shows), an interpreter that shows no error box, and the
// two fixtures most tests start from: a loaded program, and a statement of
// the test's own to decode into.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/interpreter.h"

// The statement token of [code] followed by [text].
inline std::string token(int code, const std::string& text = "") {
    std::string s;
    s += static_cast<char>(0xFF);
    s += static_cast<char>(0xE0 + (code >> 4));
    s += static_cast<char>(0xE0 + (code & 15));
    return s + text;
}

// A constant reference to entry [index] (up to 511 with the encoding).
inline std::string constant_ref(int index) {
    std::string s;
    s += static_cast<char>(0xFE);
    s += static_cast<char>(0xE0 + index / 16);
    s += static_cast<char>(0xE0 + index % 16);
    return s;
}

// An interpreter that shows no error box.
struct QuietInterpreter : Interpreter {
    void on_run_end() override {}
};

// An initialised interpreter with a program whose lines are prepared and
// whose labels are declared; single lines run through their operations.
struct ProgramTest : ::testing::Test {
    Interpreter in;
    std::string text;

    void SetUp() override { ASSERT_TRUE(in.initialize()); }

    // Makes [lines] the program, one line each, and starts at its first line.
    void load(std::initializer_list<std::string> lines) {
        text.clear();
        for (const std::string& l : lines) text += l + "\n";
        in.program = text.data();
        ASSERT_TRUE(in.prepare_lines());
        ASSERT_TRUE(in.scan_labels());
        in.current_line = 0;
    }

    // Runs line [index] as the run loop would, without the step to the next
    // line. Returns the operation's result.
    Statement* run_line(uint32_t index) {
        in.current_line = index;
        in.error_code = ERR_NONE;
        if (!decode_statement(&in, in.statement, in.lines[index])) return nullptr;
        in.error_code = ERR_NONE;
        return dispatch(&in, in.statement);
    }
};

// An initialised interpreter and a statement of its own, freed after the
// test.
struct StatementTest : ::testing::Test {
    Interpreter in;
    Statement* st = nullptr;
    std::vector<char> line;

    void SetUp() override {
        ASSERT_TRUE(in.initialize());
        st = new_statement(&in);
        ASSERT_NE(st, nullptr);
    }
    void TearDown() override { free_statement(st); }

    // Decodes [text] into st from a writable copy kept in line.
    bool decode(const std::string& text) {
        line.assign(text.begin(), text.end());
        line.push_back(0);
        in.error_code = ERR_NONE;
        return decode_statement(&in, st, line.data());
    }
};
