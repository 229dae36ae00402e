// The line table and the label scan. Both work in place on the program
// text, which start-up keeps writable: line ends become terminators and
// label lines are blanked.
#include <cstdlib>
#include <cstring>

#include "core/characters.h"
#include "core/interpreter.h"
#include "core/statement_codes.h"

namespace {

constexpr size_t LABEL_NAME_MAX = 37;  // characters kept of a "name:" label

// One physical line of the text: [start] is its first byte, [end] the byte
// that ends it (its CR when the line ends with CR LF or with the text's last
// CR, else its LF or the text's terminator), [next] the start of the line
// after it or null after the last.
struct PhysicalLine {
    char* start;
    char* end;
    char* next;
};

PhysicalLine physical_line(char* start) {
    char* lf = start;
    while (*lf && *lf != '\n') ++lf;
    PhysicalLine line{start, lf, *lf ? lf + 1 : nullptr};
    if (lf > start && lf[-1] == '\r') line.end = lf - 1;
    return line;
}

// The first non-blank character of a statement line, or null when the line
// is blank or a comment.
char* statement_start(const PhysicalLine& line) {
    char* p = line.start;
    while (p < line.end && is_blank(*p)) ++p;
    if (p == line.end) return nullptr;
    if (*p == ';' || *p == '\'') return nullptr;
    return p;
}

}  // namespace

bool Interpreter::prepare_lines() {
    std::free(lines);
    lines = nullptr;
    std::free(line_numbers);
    line_numbers = nullptr;
    line_count = 0;

    uint32_t count = 0;
    for (char* p = program; p;) {
        PhysicalLine line = physical_line(p);
        if (statement_start(line)) ++count;
        p = line.next;
    }
    if (count == 0) return false;

    lines = static_cast<char**>(std::calloc(count, sizeof(char*)));
    line_numbers = lines ? static_cast<uint16_t*>(std::calloc(count, sizeof(uint16_t))) : nullptr;
    if (!line_numbers) {
        error_code = ERR_NO_MEMORY;
        return false;
    }

    uint32_t index = 0;
    uint32_t source_line = 0;
    for (char* p = program; p; ++source_line) {
        PhysicalLine line = physical_line(p);
        char* first = statement_start(line);
        *line.end = 0;
        if (first) {
            lines[index] = first;
            line_numbers[index] = static_cast<uint16_t>(source_line);
            ++index;
        }
        p = line.next;
    }
    line_count = count;
    return true;
}

bool Interpreter::scan_labels() {
    Statement* scan = new_statement(this);
    if (!scan) return false;

    for (current_line = 0; current_line < line_count; ++current_line) {
        char* line = lines[current_line];
        bool token = static_cast<unsigned char>(line[0]) == TOKEN_BYTE;
        char* e;
        if (token) {
            if (line[1] == 0 || line[2] == 0) continue;
            e = line + 3;
        } else {
            e = line;
            while (*e && !is_blank(*e) && *e != '(') ++e;
            if (*e == 0) {
                char* colon = std::strchr(line, ':');
                if (!colon) continue;
                e = colon + 1;
            }
        }

        char at_e = *e;
        *e = 0;
        uint16_t code = token ? token_code(reinterpret_cast<unsigned char*>(line)) : 0xFFFF;
        bool colon_form = !token && e > line && e[-1] == ':';
        bool is_label = (token && (code == CODE_LABEL || code == CODE_SUB)) ||
                        (!token && (equals_upper_word(line, "LABEL") ||
                                    equals_upper_word(line, "SUB"))) ||
                        colon_form;
        if (!is_label) {
            *e = at_e;
            continue;
        }

        char colon_name[LABEL_NAME_MAX + 1];
        char* name;
        char* name_end;
        char at_name_end;
        if (colon_form) {
            size_t length = static_cast<size_t>(e - 1 - line);
            if (length > LABEL_NAME_MAX) length = LABEL_NAME_MAX;
            std::memcpy(colon_name, line, length);
            colon_name[length] = 0;
            *e = at_e;
            line[0] = 0;  // the run loop passes over a blanked line
            name = colon_name;
            name_end = nullptr;
            at_name_end = 0;
        } else {
            *e = at_e;
            name = skip_blanks(e);
            name_end = name;
            while (*name_end && !is_blank(*name_end) && *name_end != '(') ++name_end;
            at_name_end = *name_end;
            *name_end = 0;
        }

        scan->code = CODE_LABEL;
        scan->raw_text = name;
        scan->arg_count = 1;
        scan->result_type = NO_RESULT;
        bounded_copy(scan->args[0], name, ARG_TEXT_MAX);
        scan->kinds[0] = ARG_NAME;
        error_code = ERR_NONE;
        Statement* declared = handlers[CODE_LABEL](this, scan);
        if (name_end) *name_end = at_name_end;
        if (!declared) {
            ++current_line;
            free_statement(scan);
            return false;
        }
    }

    free_statement(scan);
    // The lookups behind each declaration report unknown names; none of that
    // belongs to the run.
    error_code = ERR_NONE;
    return true;
}
