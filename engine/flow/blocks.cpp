// Block statements. Every partner is found by a forward scan that reads only
// the token bytes of each line in the line table: no decoding, no copies.
#include "flow/blocks.h"

#include <cstdlib>
#include <cstring>

#include "core/caches.h"
#include "core/interpreter.h"
#include "expressions/arguments.h"
#include "expressions/compiled.h"
#include "expressions/evaluator.h"
#include "flow/control_stack.h"
#include "values/symbols.h"

namespace {

constexpr int NO_CODE = -1;

// Embedded statements of a single-line IF up to this length are copied on
// the native stack; longer ones go to the heap.
constexpr size_t EMBEDDED_INLINE_SIZE = 256;

// The statement code of a line, or NO_CODE for an uncoded or blanked line.
inline int line_code(const char* line) {
    auto* l = reinterpret_cast<const unsigned char*>(line);
    if (l[0] != TOKEN_BYTE || l[1] == 0 || l[2] == 0) return NO_CODE;
    return token_code(l);
}

// A code-6 line opens a block only when it is not a single-line IF.
inline bool opens_if_block(const char* line) {
    return find_marker(line + 3, THEN_MARKER.bytes) == nullptr;
}

// Index of the line after the current one where the nesting of [open] and
// [close] codes, starting at depth 1, returns to 0; -1 when the program ends
// first.
int64_t scan_partner(Interpreter* in, int open, int close) {
    int depth = 1;
    for (uint32_t i = in->current_line + 1; i < in->line_count; ++i) {
        int code = line_code(in->lines[i]);
        if (code == open) {
            ++depth;
        } else if (code == close) {
            if (--depth == 0) return i;
        }
    }
    return -1;
}

// The partner line of the kept line running in [st], found by [find] at
// its first run and kept: it depends only on the codes of the lines.
// Statements that are no kept line search every time.
template <typename Find>
int64_t partner_of(Statement* st, Find find) {
    KeptLine* k = st->kept;
    if (!k) return find();
    if (k->partner == PARTNER_UNKNOWN) k->partner = static_cast<int32_t>(find());
    return k->partner;
}

// Goes on at the partner line [target], or fails with [error] when there is
// none (-1).
Statement* continue_at(Interpreter* in, Statement* st, int64_t target, uint8_t error) {
    if (target < 0) {
        in->error_code = error;
        return nullptr;
    }
    in->current_line = static_cast<uint32_t>(target);
    return st;
}

// Pushes the frame a block statement opens; false with ErrorCode
// ERR_STACK_FULL and nothing pushed when there is no room.
bool push_block_frame(Interpreter* in, int32_t value, int32_t marker) {
    if (control_push_frame(in, value, marker)) return true;
    in->error_code = ERR_STACK_FULL;
    return false;
}

// Pops the frame a closing statement expects: its value into [value] when
// the top marker is [marker]; otherwise only the marker word is gone and
// ErrorCode is set to [error].
bool pop_block_frame(Interpreter* in, int32_t marker, uint8_t error, int32_t* value) {
    if (control_pop(in) != marker) {
        in->error_code = error;
        return false;
    }
    *value = control_pop(in);
    return true;
}


// The first argument's text, or the empty text when there is none (the
// buffers keep whatever an earlier statement left in them).
inline const char* first_arg(Statement* st) { return st->arg_count > 0 ? st->args[0] : ""; }

// Evaluates [text] as a condition into [result]; false with the evaluator's
// ErrorCode set.
bool evaluate_condition(Interpreter* in, const char* text, bool* result, ArgSlot* slot = nullptr) {
    double value = evaluate_in_slot(in, slot, text, nullptr).number;
    if (in->error_code != ERR_NONE) return false;
    *result = is_true(value);
    return true;
}

// The slot of argument 0 of [st], or null for a line decoded for one run.
inline ArgSlot* first_slot(Statement* st) { return st->slots && st->arg_count > 0 ? st->slots : nullptr; }

// Runs [text], the THEN or ELSE part of a single-line IF, in a statement of
// the embedded pool's depth, never over the IF's own: from its kept
// decoding [kept] when there is one.
Statement* run_embedded(Interpreter* in, char* text, KeptLine* kept) {
    Statement* ran = nullptr;
    if (Statement* embedded = pool_statement(in, &in->embedded)) {
        ++in->embedded.depth;
        if (kept) run_kept(in, embedded, kept, text, &ran);
        else run_line(in, embedded, text, &ran);
        --in->embedded.depth;
    }
    return ran;
}

// The condition of a single-line IF: argument 0 up to the THEN marker.
size_t condition_length(Statement* st) {
    if (st->arg_count == 0) return 0;
    const char* text = st->args[0];
    const char* cut = find_marker(text, THEN_MARKER.bytes);
    return cut ? static_cast<size_t>(cut - text) : std::strlen(text);
}

// The THEN part and the ELSE part (null when there is none) of a single-line
// IF whose THEN marker is at [then_marker], as [begin, end) ranges.
struct IfParts {
    const char* then_begin;
    const char* then_end;
    const char* else_begin;
    const char* else_end;
};

IfParts cut_parts(const char* then_marker) {
    const char* start = then_marker + 3;
    const char* else_marker = find_marker(start, ELSE_MARKER.bytes);
    IfParts parts{};
    parts.then_end = else_marker ? else_marker : start + std::strlen(start);
    parts.then_begin = skip_blanks(start);
    if (parts.then_begin > parts.then_end) parts.then_begin = parts.then_end;
    if (else_marker) {
        const char* e = else_marker + 3;
        parts.else_end = e + std::strlen(e);
        parts.else_begin = skip_blanks(e);
        if (parts.else_begin > parts.else_end) parts.else_begin = parts.else_end;
    }
    return parts;
}

Statement* single_line_if(Interpreter* in, Statement* st, const char* then_marker) {
    char condition[ARG_BUFFER_SIZE] = "";
    size_t length = condition_length(st);
    if (length) std::memcpy(condition, st->args[0], length);
    condition[length] = '\0';
    bool truth = false;
    if (!evaluate_condition(in, condition, &truth)) return nullptr;

    IfParts parts = cut_parts(then_marker);
    const char* start = parts.then_begin;
    const char* end = parts.then_end;
    if (!truth) {
        if (!parts.else_begin) return st;
        start = parts.else_begin;
        end = parts.else_end;
    }

    // The embedded statement runs from a private copy: the line itself may
    // run again inside a call it makes.
    length = static_cast<size_t>(end - start);
    char inline_copy[EMBEDDED_INLINE_SIZE];
    char* copy = inline_copy;
    if (length >= sizeof inline_copy) {
        copy = static_cast<char*>(std::malloc(length + 1));
        if (!copy) {
            in->error_code = ERR_NO_MEMORY;
            return nullptr;
        }
    }
    std::memcpy(copy, start, length);
    copy[length] = '\0';
    Statement* ran = run_embedded(in, copy, nullptr);
    if (copy != inline_copy) std::free(copy);
    return ran;
}

// The parts of the IF running in [st], a kept line, cut out of its text at
// its first run; null when memory ran out (the IF then works from its text).
KeptIf* kept_if(Interpreter* in, Statement* st) {
    KeptLine* k = st->kept;
    if (k->if_parts) return k->if_parts;
    auto* parts = static_cast<KeptIf*>(kept_allocate(in, sizeof(KeptIf)));
    if (!parts) return nullptr;
    const char* then_marker = find_marker(st->raw_text, THEN_MARKER.bytes);
    if (then_marker) {
        parts->is_single = true;
        size_t length = condition_length(st);
        IfParts cut = cut_parts(then_marker);
        char* condition = kept_copy(in, st->args[0], length);
        char* then_text = kept_copy(in, cut.then_begin, static_cast<size_t>(cut.then_end - cut.then_begin));
        char* else_text = cut.else_begin
                              ? kept_copy(in, cut.else_begin, static_cast<size_t>(cut.else_end - cut.else_begin))
                              : nullptr;
        if (!condition || !then_text || (cut.else_begin && !else_text)) return nullptr;
        parts->condition = condition;
        parts->then_text = then_text;
        parts->else_text = else_text;
    }
    k->if_parts = parts;
    return parts;
}

Statement* kept_single_line_if(Interpreter* in, Statement* st, KeptIf* parts) {
    bool truth = false;
    if (!evaluate_condition(in, parts->condition, &truth, &parts->condition_slot)) return nullptr;
    if (truth) return run_embedded(in, parts->then_text, &parts->then_line);
    if (!parts->else_text) return st;
    return run_embedded(in, parts->else_text, &parts->else_line);
}

// Where a false block IF goes: its ELSE or END IF line, or -1.
int64_t false_if_target(Interpreter* in) {
    int depth = 1;
    for (uint32_t i = in->current_line + 1; i < in->line_count; ++i) {
        const char* line = in->lines[i];
        int code = line_code(line);
        if (code == CODE_IF) {
            if (opens_if_block(line)) ++depth;
        } else if (code == CODE_END_IF) {
            --depth;
        } else if (code == CODE_ELSE && depth == 1) {
            depth = 0;
        }
        if (depth == 0) return i;
    }
    return -1;
}

// The END IF an ELSE goes to, or -1.
int64_t else_target(Interpreter* in) {
    int depth = 1;
    for (uint32_t i = in->current_line + 1; i < in->line_count; ++i) {
        const char* line = in->lines[i];
        int code = line_code(line);
        if (code == CODE_IF) {
            if (opens_if_block(line)) ++depth;
        } else if (code == CODE_END_IF && --depth == 0) {
            return i;
        }
    }
    return -1;
}

}  // namespace

Statement* op_if(Interpreter* in, Statement* st) {
    KeptIf* parts = st->kept ? kept_if(in, st) : nullptr;
    if (parts && parts->is_single) return kept_single_line_if(in, st, parts);
    if (!parts) {
        const char* then_marker = find_marker(st->raw_text, THEN_MARKER.bytes);
        if (then_marker) return single_line_if(in, st, then_marker);
    }

    bool truth = false;
    if (!evaluate_condition(in, first_arg(st), &truth, first_slot(st))) return nullptr;
    if (truth) return st;
    return continue_at(in, st, partner_of(st, [in] { return false_if_target(in); }), ERR_IF_WITHOUT_END);
}

Statement* op_else(Interpreter* in, Statement* st) {
    return continue_at(in, st, partner_of(st, [in] { return else_target(in); }), ERR_ELSE_WITHOUT_END);
}

Statement* op_while(Interpreter* in, Statement* st) {
    int64_t wend = partner_of(st, [in] { return scan_partner(in, CODE_WHILE, CODE_WEND); });
    if (wend < 0) {
        in->error_code = ERR_WHILE_WITHOUT_WEND;
        return nullptr;
    }
    bool truth = false;
    if (!evaluate_condition(in, first_arg(st), &truth, first_slot(st))) return nullptr;
    if (!truth) {
        in->current_line = static_cast<uint32_t>(wend);
        return st;
    }
    if (!push_block_frame(in, static_cast<int32_t>(in->current_line - 1), FRAME_WHILE)) return nullptr;
    return st;
}

Statement* op_wend(Interpreter* in, Statement* st) {
    int32_t line;
    if (!pop_block_frame(in, FRAME_WHILE, ERR_WEND_WITHOUT_WHILE, &line)) return nullptr;
    in->current_line = static_cast<uint32_t>(line);
    return st;
}

Statement* op_repeat(Interpreter* in, Statement* st) {
    if (partner_of(st, [in] { return scan_partner(in, CODE_REPEAT, CODE_UNTIL); }) < 0) {
        in->error_code = ERR_REPEAT_WITHOUT_UNTIL;
        return nullptr;
    }
    if (st->arg_count > 0) {
        in->error_code = ERR_MALFORMED;
        return nullptr;
    }
    if (!push_block_frame(in, static_cast<int32_t>(in->current_line - 1), FRAME_REPEAT)) return nullptr;
    return st;
}

Statement* op_until(Interpreter* in, Statement* st) {
    int32_t go_on = 1;
    if (st->arg_count == 1) {
        ArgValue value;
        if (fetch_arg(in, &value, st, 0, FETCH_NUMBER)) go_on = value.int_value;
    }
    // A missing REPEAT frame outranks a failed fetch; either way both words go.
    int32_t repeat_line = 0;
    if (!pop_block_frame(in, FRAME_REPEAT, ERR_UNTIL_WITHOUT_REPEAT, &repeat_line)) control_pop(in);
    // A failed UNTIL stays on its own line so the error box names it.
    if (in->error_code != ERR_NONE) return nullptr;
    if (go_on == 0) in->current_line = static_cast<uint32_t>(repeat_line);
    return st;
}

Statement* op_select(Interpreter* in, Statement* st) {
    int64_t end_select = partner_of(st, [in] { return scan_partner(in, CODE_SELECT, CODE_END_SELECT); });
    if (end_select < 0) {
        in->error_code = ERR_SELECT_WITHOUT_END;
        return nullptr;
    }
    if (!push_block_frame(in, static_cast<int32_t>(end_select), FRAME_SELECT)) return nullptr;

    const char* selector = first_arg(st);
    size_t selector_length = std::strlen(selector);
    char work[ARG_BUFFER_SIZE];  // the comparison of the selector with one CASE
    int depth = 0;
    bool matched = false;
    int64_t case_else = -1;
    for (uint32_t i = in->current_line + 1; i < static_cast<uint32_t>(end_select); ++i) {
        const char* line = in->lines[i];
        int code = line_code(line);
        if (!matched) {
            if (code == CODE_SELECT) {
                ++depth;
            } else if (code == CODE_END_SELECT) {
                if (depth > 0) --depth;
            } else if (code == CODE_CASE && depth == 0) {
                const char* case_text = line + 3;
                size_t case_length = std::strlen(case_text);
                // The comparison must fit the 256-byte work text whole; a
                // cut comparison would test something the program never wrote.
                if (selector_length + 1 + case_length > static_cast<size_t>(ARG_TEXT_MAX)) {
                    in->error_code = ERR_MALFORMED;
                    return nullptr;
                }
                std::memcpy(work, selector, selector_length);
                work[selector_length] = '=';
                std::memcpy(work + selector_length + 1, case_text, case_length + 1);
                if (!evaluate_condition(in, work, &matched)) return nullptr;
            } else if (code == CODE_CASE_ELSE && depth == 0) {
                case_else = i;
            }
        } else if (code == CODE_END_SELECT) {
            if (depth > 0) --depth;
        } else if (depth == 0 && code != CODE_CASE && code != CODE_CASE_ELSE) {
            in->current_line = i - 1;
            return st;
        }
    }
    if (!matched && case_else >= 0) in->current_line = static_cast<uint32_t>(case_else);
    return st;
}

Statement* op_case(Interpreter* in, Statement* st) {
    int32_t end_select;
    if (!pop_block_frame(in, FRAME_SELECT, ERR_CASE_WITHOUT_SELECT, &end_select)) return nullptr;
    in->current_line = static_cast<uint32_t>(end_select);
    return st;
}

Statement* op_end_select(Interpreter* in, Statement* st) {
    int32_t end_select;
    if (!pop_block_frame(in, FRAME_SELECT, ERR_END_SELECT_WITHOUT_SELECT, &end_select)) return nullptr;
    return st;
}

Statement* op_for(Interpreter* in, Statement* st) {
    if (st->arg_count == 0) {
        in->error_code = ERR_ARGUMENT_COUNT;
        return nullptr;
    }
    Variable* counter = resolve_at_site(in, st->args[0], st->slots ? &st->slots[0] : nullptr, false);
    if (!counter) {
        // Only a plain name is created: an element, a member or what a
        // pointer designates (one whose variable was removed) names nothing
        // that could be made.
        if (in->error_code != ERR_UNKNOWN_NAME || std::strpbrk(st->args[0], "[.#")) return nullptr;
        in->error_code = ERR_NONE;
        counter = create_variable(in, st->args[0], TYPE_INT, 1, nullptr);
        if (!counter) return nullptr;
    }
    if ((counter->type != TYPE_INT && counter->type != TYPE_UINT) || !counter->data) {
        in->error_code = ERR_INTEGER_REQUIRED;
        return nullptr;
    }
    // A constant never changes, counting included.
    if (counter->read_only) {
        in->error_code = ERR_READ_ONLY;
        return nullptr;
    }
    // Fetching the bounds may look the counter up again and move its data;
    // the value goes where the FOR line's name pointed.
    unsigned char* storage = counter->data;
    ArgValue value;
    if (!fetch_arg(in, &value, st, 1, FETCH_NUMBER)) return nullptr;
    std::memcpy(storage, &value.int_value, sizeof(int32_t));
    counter->loop.line = static_cast<int32_t>(in->current_line);
    if (!fetch_arg(in, &value, st, 2, FETCH_NUMBER)) return nullptr;
    counter->loop.limit = value.int_value;
    counter->loop.step = 1;
    if (st->arg_count == 4) {
        if (!fetch_arg(in, &value, st, 3, FETCH_NUMBER)) return nullptr;
        counter->loop.step = value.int_value;
    }
    return st;
}

Statement* op_next(Interpreter* in, Statement* st) {
    if (st->arg_count == 0) {
        in->error_code = ERR_MALFORMED;
        return nullptr;
    }
    Variable* counter = resolve_at_site(in, st->args[0], st->slots ? &st->slots[0] : nullptr, false);
    if (!counter) return nullptr;
    // A step of 0: no FOR has run on this record.
    if (counter->loop.step == 0 || (counter->type != TYPE_INT && counter->type != TYPE_UINT) || !counter->data) {
        in->error_code = ERR_WRONG_TYPE;
        return nullptr;
    }
    if (counter->read_only) {
        in->error_code = ERR_READ_ONLY;
        return nullptr;
    }
    step_counter(in, counter);
    return st;
}
