// The control stack: 4096 words of loop, multi-way-branch and call frames.
// Every frame is a value word with its marker pushed on top.
#pragma once

#include <cstdint>

#include "core/interpreter.h"

constexpr int32_t FRAME_CALL = 90000;    // value: index of the calling line
constexpr int32_t FRAME_SELECT = 90001;  // value: index of the END SELECT line
constexpr int32_t FRAME_REPEAT = 90002;  // value: index of the REPEAT line - 1
constexpr int32_t FRAME_WHILE = 90003;   // value: index of the WHILE line - 1

// Markers are the words from FRAME_CALL up; values are line indices below.
inline bool is_frame_marker(int32_t word) { return word >= FRAME_CALL; }

// Pushes [value]; false, with nothing changed, when the stack is full.
inline bool control_push(Interpreter* in, int32_t value) {
    if (in->control_top >= CONTROL_STACK_SLOTS) return false;
    in->control_stack[in->control_top++] = value;
    return true;
}

// Pushes the frame of [value] and [marker]; false, with nothing pushed, when
// there is no room for both words.
inline bool control_push_frame(Interpreter* in, int32_t value, int32_t marker) {
    if (in->control_top + 2 > CONTROL_STACK_SLOTS) return false;
    control_push(in, value);
    control_push(in, marker);
    return true;
}

// Pops the top word; an empty stack yields 0, which is no marker.
inline int32_t control_pop(Interpreter* in) {
    if (in->control_top == 0) return 0;
    return in->control_stack[--in->control_top];
}
