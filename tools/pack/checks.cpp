// The whole-program side of the pack-time checks. A first pass collects what
// every line may refer to (labels, declared routines and variables); the
// second checks each statement and follows the blocks as the engine's partner
// scans would pair them; jumps are judged last, once every label's block is
// known.
#include <algorithm>
#include <string>
#include <vector>

#include "check_context.h"
#include "core/statement.h"
#include "keywords.h"
#include "source_text.h"

namespace pack {

namespace {

std::string quoted(std::string_view s) { return "`" + std::string(s) + "`"; }

// The most arguments of each operation that takes a fixed number.
struct Arity {
    // max_arguments returns the max of the first row whose code matches, so a second row for the
    // same code would have no effect.
    uint8_t code;
    uint8_t max;
};

// An operation without a row counts as taking a list: max_arguments then returns -1 and
// check_count applies only the general limit of STATEMENT_ARGS. A max of 0 is something else: it
// turns the first argument given into an error.
const Arity ARITIES[] = {
    {CODE_INPUT, 2}, {CODE_FOR, 4}, {CODE_NEXT, 1}, {CODE_WHILE, 1}, {CODE_WEND, 0}, {CODE_GOTO, 1},
    {CODE_FILE_OPEN, 3}, {CODE_FILE_CLOSE, 1}, {CODE_END, 0}, {CODE_LABEL, 1}, {CODE_SET_CURSOR, 2},
    {CODE_SHELL_OPEN, 2}, {CODE_SET_DECIMALS, 1}, {CODE_READ_KEY, 1}, {CODE_SELECT, 1}, {CODE_CASE, 1},
    {CODE_END_SELECT, 0}, {CODE_RETURN, 1}, {CODE_CASE_ELSE, 0}, {CODE_HEX, 1}, {CODE_ELSE, 0}, {CODE_SUB, 1},
    {CODE_MID, 3}, {CODE_LEFT, 2}, {CODE_RIGHT, 2}, {CODE_SIZE_OF, 1}, {CODE_JUMP, 1}, {CODE_CHAR_CODE, 1},
    {CODE_CHAR_FROM_CODE, 1}, {CODE_DATE, 1}, {CODE_TIME, 0}, {CODE_SECONDS_OF_DAY, 0}, {CODE_VAL, 1},
    {CODE_TYPE, 2}, {CODE_END_TYPE, 0}, {CODE_REPEAT, 0}, {CODE_UNTIL, 1}, {CODE_STR, 1},
    {CODE_REPEAT_CHAR, 2}, {CODE_SPACES, 1}, {CODE_TRIM_LEFT, 1}, {CODE_TRIM_RIGHT, 1},
    {CODE_CLEAR_SCREEN, 0}, {CODE_FIND, 3}, {CODE_SET_COLOR, 2}, {CODE_SIN, 1}, {CODE_COS, 1}, {CODE_TAN, 1},
    {CODE_ASIN, 1}, {CODE_ACOS, 1}, {CODE_ATAN, 1}, {CODE_ABS, 1}, {CODE_CEIL, 1}, {CODE_FLOOR, 1},
    {CODE_SQRT, 1}, {CODE_EXP, 1}, {CODE_RANDOM, 1}, {CODE_INT_FUNCTION, 1}, {CODE_SINH, 1}, {CODE_COSH, 1},
    {CODE_TANH, 1}, {CODE_LOG, 1}, {CODE_LOG10, 1}, {CODE_SIGN, 1}, {CODE_FILE_EOF, 1},
    {CODE_FILE_POSITION, 2}, {CODE_FILE_GET_RECORD, 3}, {CODE_FILE_PUT_RECORD, 3}, {CODE_UPPER, 1},
    {CODE_LOWER, 1}, {CODE_MEM_ALLOC, 3}, {CODE_MEM_FREE, 1}, {CODE_MEM_GET, 4}, {CODE_MEM_PUT, 4},
    {CODE_PLAY_SOUND, 2}, {CODE_BIT_NOT, 1}, {CODE_DEFINE_CONSTANT, 2}, {CODE_MESSAGE_BOX, 4},
    {CODE_ENGINE_DIR, 0}, {CODE_KEY_STATE, 1}, {CODE_COPY_FILE, 3}, {CODE_DELETE_FILE, 1}, {CODE_MAKE_DIR, 1},
    {CODE_REMOVE_DIR, 1}, {CODE_FREE_LIBRARY, 1}, {CODE_OVERWRITE, 4}, {CODE_DIR_OPEN, 1}, {CODE_DIR_NEXT, 1},
    {CODE_DIR_CLOSE, 1}, {CODE_POINTER_TARGET_TYPE, 1}, {CODE_IS_INDEXED, 1}, {CODE_NEW, 2}, {CODE_DELETE, 1},
    {CODE_CONSTANT_ZERO, 0}, {CODE_LOAD_RESOURCE, 3}, {CODE_SET_IMPLICIT_DECLARE, 1},
};

// The statement words of other dialects, with what this language writes.
struct ForeignWord {
    // Compared with the first word of a line without regard to case. For an entry with a null
    // second word, a label of the same name in the program takes precedence, so a subroutine may
    // bear such a name.
    const char* first;
    const char* second;  // null: any or no second word
    const char* instead;
};

// foreign_word goes through the rows in order and reports the first that fits. The END rows need
// their second word, because END alone is a statement of the language and must not match here.
const ForeignWord FOREIGN_WORDS[] = {
    {"ELSEIF", nullptr, "write ELSE alone on its line and nest the IF block inside it, with an END IF of its own"},
    {"ELSIF", nullptr, "write ELSE alone on its line and nest the IF block inside it, with an END IF of its own"},
    {"ENDWHILE", nullptr, "a WHILE loop ends with WEND"},
    {"ENDFOR", nullptr, "a FOR loop ends with NEXT and its variable"},
    {"ENDSUB", nullptr, "a subroutine ends at its RETURN"},
    {"ENDFUNCTION", nullptr, "a subroutine ends at its RETURN, which may give a value"},
    {"EXIT", nullptr, "leave a loop through its condition, and a subroutine with RETURN"},
    {"DO", nullptr, "write WHILE condition ... WEND, or REPEAT ... UNTIL condition"},
    {"LOOP", nullptr, "write WHILE condition ... WEND, or REPEAT ... UNTIL condition"},
    {"GOSUB", nullptr, "call the subroutine with CALL name (or its name alone) and leave it with RETURN"},
    {"FUNCTION", nullptr, "write SUB name, give it parameters with DECLARE name(...) and its value with RETURN value"},
    {"END", "WHILE", "a WHILE loop ends with WEND"},
    {"END", "FOR", "a FOR loop ends with NEXT and its variable"},
    {"END", "SUB", "a subroutine ends at its RETURN"},
    {"END", "FUNCTION", "a subroutine ends at its RETURN, which may give a value"},
    {"END", "DO", "write WHILE condition ... WEND, or REPEAT ... UNTIL condition"},
};

// The values index BLOCK_WORDS and the EFFECT table in judge_jumps. A new or moved kind needs its
// row at the same place in both, or findings would describe the wrong block.
enum BlockKind { BLOCK_IF, BLOCK_WHILE, BLOCK_REPEAT, BLOCK_SELECT, BLOCK_FOR, BLOCK_TYPE };

struct BlockWords {
    const char* opener;
    const char* closer;
    const char* unclosed;     // what the engine does without the closer
    const char* stray_close;  // what the engine does with a closer and no opener
};

// One row per BlockKind, in the order of the enum. The opener and closer words are joined into
// messages by block_opener and block_closer, which add the variable for a FOR.
const BlockWords BLOCK_WORDS[] = {
    {"IF", "END IF", "a false condition stops the run with error 17", "the engine does nothing here"},
    {"WHILE", "WEND", "the run stops with error 39 when the WHILE runs", "the run stops with error 40 here"},
    {"REPEAT", "UNTIL", "the run stops with error 50 when the REPEAT runs", "the run stops with error 49 here"},
    {"SELECT", "END SELECT", "the run stops with error 36 when the SELECT runs", "the run stops with error 38 here"},
    {"FOR", "NEXT", "the engine runs the body once and carries on after it",
     "the run stops with error 14 here (no loop is active on the variable)"},
    {"TYPE", "ENDTYPE", "the run stops with error 47 when the TYPE runs", "the engine does nothing here"},
};

struct OpenBlock {
    BlockKind kind;
    int line;
    int column;
    // Index of the block in blocks_ and block_parent_. Labels and jumps keep this number rather
    // than a place in open_, because it stays valid after the block has closed.
    int id;
    std::string variable;  // a FOR loop's variable as written
};

// A jump to a known label, kept until the whole program is read: the label may stand further down,
// and the block it lies in is only filled in when follow_blocks reaches its line.
struct Jump {
    int line;
    int column;
    std::string name;
    // The innermost block open at the jump, or -1 when it stands outside all blocks.
    int block;
};

// The lines of the program that are statements, with their source position.
struct StatementLine {
    int line;
    int column;
    // A view into the source text, not a copy, so the source must outlive the checker. Columns are
    // worked out from such views by pointer distance.
    std::string_view text;
    const Keyword* keyword;  // null for a plain line
    size_t rest_at;          // where the keyword's arguments begin
};

// For a FOR the variable is part of the name, so a message reads FOR i here and NEXT i from
// block_closer. The other kinds use their word alone.
std::string block_opener(const OpenBlock& b) {
    std::string s = BLOCK_WORDS[b.kind].opener;
    if (b.kind == BLOCK_FOR) s += " " + b.variable;
    return s;
}

std::string block_closer(const OpenBlock& b) {
    std::string s = BLOCK_WORDS[b.kind].closer;
    if (b.kind == BLOCK_FOR) s += " " + b.variable;
    return s;
}

// The first word of [s] as the engine's label scan ends it: at a space, a
// tab or "(".
std::string_view label_word(std::string_view s) {
    // Without a space, tab or "(" the whole text is the word; a text that starts with one of them
    // gives an empty word.
    size_t e = 0;
    while (e < s.size() && !is_blank(s[e]) && s[e] != '(') ++e;
    return s.substr(0, e);
}

// The label a plain line declares by the engine's rule (a first word that
// ends in a colon; a line without space, tab or "(" up to its first colon),
// or empty.
std::string_view plain_label(std::string_view text) {
    // Traced: "start: x = 1" stops at the blank with e = 6, and text[5] is the colon, so the label
    // is "start". "a:b" has no blank, so e is the full length and the first colon gives "a". "x =
    // 1" stops at e = 1 after "x" and gives nothing.
    size_t e = 0;
    while (e < text.size() && !is_blank(text[e]) && text[e] != '(') ++e;
    if (e == text.size()) {
        size_t colon = text.find(':');
        if (colon == std::string_view::npos) return {};
        // The cut at 37 characters does not change which label is meant, since name_key compares
        // only the first 30.
        return text.substr(0, std::min<size_t>(colon, 37));
    }
    if (e > 0 && text[e - 1] == ':') return text.substr(0, std::min<size_t>(e - 1, 37));
    return {};
}

// Splits an argument text as the engine does: with [strip], parentheses
// around a whole list are dropped first; then the text is cut at top-level
// commas. Returns the number of parts.
int split_arguments(std::string_view text, bool strip, std::vector<std::string_view>* parts) {
    // The list is cleared before the empty text returns 0, so a caller never sees the parts of an
    // earlier split after a call.
    parts->clear();
    if (text.empty()) return 0;
    // Outer parentheses go only when the text holds a comma outside quotes and a parenthesis is
    // still open at the first comma. "(a, b)" has depth 1 there and becomes "a, b", two parts.
    // "(a), (b)" has depth 0 and stays as it is, also two parts. "(a + b)" has no comma and stays
    // one part with its parentheses.
    if (strip && text[0] == '(' && text.back() == ')') {
        bool in_quotes = false, comma = false;
        for (char c : text) {
            if (c == '"') in_quotes = !in_quotes;
            if (c == ',' && !in_quotes) comma = true;
        }
        int depth = 0;
        for (size_t i = 0; comma && i < text.size() && text[i] != ','; ++i) {
            if (text[i] == '(') ++depth;
            if (text[i] == ')') --depth;
        }
        if (depth != 0) text = text.substr(1, text.size() - 2);
    }
    size_t start = 0;
    for (;;) {
        // Empty parts are kept and counted: "a,,b" gives three parts, the middle one empty. The
        // counts therefore follow the commas, and check_values later passes over the blank parts.
        size_t comma = find_top_level(text, ',', start);
        parts->push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return static_cast<int>(parts->size());
}

// Whether the engine drops outer parentheses from the arguments of [code].
bool strips(uint8_t code) { return code != CODE_IF && code != CODE_CASE; }

// [part] must be a view into the same text as [whole], since only the distance between their first
// characters is used. With [whole] "a, bc" at column 10, the part "bc" lies 3 characters in and
// gives column 13. A view into a copied string would give a meaningless column.
int column_in(std::string_view whole, std::string_view part, int column) {
    return column + static_cast<int>(part.data() - whole.data());
}

// Holds one run over one program. The source is split into statements on construction; run then
// does the passes, which share the collected facts, the stack of open blocks and the current line
// in ck_.
class ProgramChecker {
public:
    // ck_ keeps the address of facts_, which is still empty at this point and filled by collect.
    // Because of that address, a copy of the object would go on reading the facts of the one it
    // was copied from.
    ProgramChecker(std::string_view source, std::vector<Finding>* findings) : ck_{&facts_, findings} {
        read_lines(source);
    }

    void run() {
        // The facts of the whole program are needed before the first statement is checked, because
        // a line may jump to a label or call a routine that is defined further down.
        for (const StatementLine& l : lines_) collect(l);
        for (const StatementLine& l : lines_) {
            ck_.line = l.line;
            // The blocks are followed before the statement is checked, since check_statement
            // records jumps with current_block(): the block state must already include this line.
            // ck_.line is set first because both calls report through it.
            follow_blocks(l);
            check_statement(l.text, l.column, l.keyword, l.rest_at);
        }
        // Whatever is still open after the last line has no closer. The jumps are left to the end
        // because they read the block of each target label, which the loop above fills in line by
        // line.
        close_all(nullptr);
        judge_jumps();
    }

private:
    ProgramFacts facts_;
    // Findings take their line from ck_.line. The main loop sets it per statement; collect and
    // judge_jumps set it themselves, and report_unclosed changes it and puts it back.
    Checker ck_;
    std::vector<StatementLine> lines_;
    // Used as a stack with the innermost block last, but a block may be erased from the middle
    // when its closer comes while inner blocks are still open.
    std::vector<OpenBlock> open_;
    // For each block id the id of the block around it, or -1 at the top. It grows together with
    // blocks_, so one id fits both.
    std::vector<int> block_parent_;
    std::vector<OpenBlock> blocks_;  // every block by id
    std::vector<Jump> jumps_;
    // Shared working space for split_arguments: each split replaces the contents, and so does
    // checking the statement after a THEN. Nothing may be expected to survive in it across a
    // nested check_statement.
    std::vector<std::string_view> parts_;

    void read_lines(std::string_view source) {
        int number = 1;
        size_t pos = 0;
        while (pos < source.size()) {
            std::string_view text = next_line(source, &pos);
            size_t first = skip_blanks(text, 0);
            // Blank lines and lines that start with ' or ; are not stored, but the counter below
            // still moves on, so the later statements keep their true line numbers.
            if (first < text.size() && text[first] != '\'' && text[first] != ';') {
                // The column counts from 1: a statement after two blanks has first = 2 and column
                // 3. The text starts at that very character, so an offset into it can be added to
                // the column directly.
                StatementLine l{number, static_cast<int>(first) + 1, trim(text.substr(first)), nullptr, 0};
                l.keyword = statement_keyword(l.text, &l.rest_at);
                lines_.push_back(l);
            }
            ++number;
        }
    }

    int current_block() const { return open_.empty() ? -1 : open_.back().id; }

    // First pass: labels, routine declarations and declared names.
    void collect(const StatementLine& l) {
        size_t r = l.rest_at;
        const Keyword* k = l.keyword;
        std::string_view rest = l.text.substr(k ? r : 0);
        std::string_view name;
        // A SUB name is entered as a label too. That is why calls and jumps can both look a
        // subroutine up through facts_.label.
        if (!k) name = plain_label(l.text);
        else if (k->code == CODE_LABEL || k->code == CODE_SUB) name = label_word(rest);
        if (!name.empty()) {
            // emplace leaves an existing entry alone, so the first definition stays and [fresh] is
            // false for a later one. Names that agree in their first 30 characters, whatever their
            // case, meet in the same entry. The block is not known yet and stays -1 until
            // follow_blocks reaches the line.
            auto [it, fresh] = facts_.labels.emplace(name_key(name), LabelDefinition{l.line, l.column, -1});
            if (!fresh) {
                const LabelDefinition& first = it->second;
                ck_.line = l.line;
                ck_.warning(l.column, "the label " + std::string(name) + " is already defined on line " +
                                          std::to_string(first.line) +
                                          ": labels are global, so every jump to it goes to line " +
                                          std::to_string(first.line) +
                                          " and no jump reaches this one; give each label a name of its own");
            }
        }
        if (!k) return;
        if (k->code == CODE_DECLARE_ROUTINE) {
            int count = split_arguments(rest, strips(k->code), &parts_);
            if (count == 0) return;
            // A first part without "(" marks a library routine, and the routine itself is then the
            // second part. "add(a, b)" is one part with a "(", a routine of the program; "lib,
            // open(a, b)" has "lib" first and the routine "open(a, b)" after it.
            bool foreign = parts_[0].find('(') == std::string_view::npos;
            std::string_view routine = trim(foreign ? (count > 1 ? parts_[1] : std::string_view()) : parts_[0]);
            size_t open = routine.find('(');
            std::string_view routine_name = trim(routine.substr(0, open));
            // The name ends before the first | or [, whichever comes first. When neither is there,
            // both searches give npos and the name stays whole.
            routine_name = routine_name.substr(0, std::min(routine_name.find('|'), routine_name.find('[')));
            if (routine_name.empty()) return;
            // Without a parameter list a library routine takes any arguments.
            int parameters = foreign ? -1 : 0;
            if (open != std::string_view::npos) {
                parameters = 0;
                // The last ")" is taken, so parentheses inside the list do not end it early.
                // Without a closing one the list runs to the end of the text.
                size_t close = routine.rfind(')');
                std::string_view list = trim(routine.substr(open + 1, close == std::string_view::npos || close < open
                                                                          ? std::string_view::npos
                                                                          : close - open - 1));
                if (!list.empty()) {
                    // A list that is not empty has one parameter more than it has top-level
                    // commas: "a : INT, b : INT" has one comma and counts 2. "open()" never gets
                    // here and keeps 0.
                    parameters = 1;
                    for (size_t at = find_top_level(list, ','); at != std::string_view::npos;
                         at = find_top_level(list, ',', at + 1))
                        ++parameters;
                }
            }
            // As with labels, the first declaration of a name is kept and a later one is ignored,
            // here without a finding.
            facts_.routines.emplace(name_key(routine_name), RoutineDeclaration{parameters, l.line, foreign});
        } else if (k->code == CODE_DECLARE) {
            split_arguments(rest, strips(k->code), &parts_);
            for (std::string_view p : parts_) {
                p = trim(p);
                // Only the word at the start of each part is the name; sizes and types after it
                // are not recorded. A part that starts with no word is passed over.
                size_t e = word_end(p, 0);
                if (e > 0) facts_.declared.insert(name_key(p.substr(0, e)));
            }
        }
    }

    void open_block(BlockKind kind, int column, std::string_view variable = {}) {
        // The id is the index the block is about to get in blocks_, so it has to be taken before
        // anything is pushed.
        OpenBlock b{kind, ck_.line, column, static_cast<int>(blocks_.size()), std::string(variable)};
        // The parent must be read before the new block goes onto open_. Afterwards current_block()
        // would return the block's own id, and the walk through the parents in judge_jumps would
        // never end.
        block_parent_.push_back(current_block());
        blocks_.push_back(b);
        open_.push_back(std::move(b));
    }

    void report_unclosed(const OpenBlock& b, const char* where) {
        // The finding belongs to the line of the opener. The line is restored because close_all
        // also runs in the middle of a pass, at a SUB line whose own statement is still to be
        // checked.
        int saved = ck_.line;
        ck_.line = b.line;
        ck_.error(b.column, block_opener(b) + " has no " + block_closer(b) + where + " (" +
                                BLOCK_WORDS[b.kind].unclosed + "); close it with " + block_closer(b));
        ck_.line = saved;
    }

    // Reports every open block as unclosed: at a SUB line ([sub] its text)
    // or at the end of the program.
    void close_all(const char* sub) {
        // Only whether [sub] is null matters here, for the wording. The stack is emptied
        // afterwards, so a closer after the SUB cannot pair with a block from before it.
        for (const OpenBlock& b : open_) report_unclosed(b, sub ? " before the next SUB" : "");
        open_.clear();
    }

    // Finds the innermost open block of [kind] (and, for FOR, [variable]).
    int find_open(BlockKind kind, std::string_view variable) const {
        // The search runs from the end of the stack, so the innermost match wins. An empty
        // variable fits any FOR, as for a NEXT without one; otherwise the names are compared
        // through name_key, so "next I" finds "for i".
        for (int i = static_cast<int>(open_.size()) - 1; i >= 0; --i)
            if (open_[i].kind == kind && (kind != BLOCK_FOR || variable.empty() ||
                                          name_key(open_[i].variable) == name_key(variable)))
                return i;
        return -1;
    }

    // A line that closes a block of [kind] ([word] as written). [closes]: the
    // block ends here; otherwise the line is a middle part (ELSE, CASE).
    void meet_partner(BlockKind kind, const std::string& word, int column, bool closes,
                      std::string_view variable = {}) {
        int at = find_open(kind, variable);
        // A line without a block to belong to is reported and leaves the stack unchanged. For ELSE
        // and CASE the effect differs from that of a stray closer, so the text from BLOCK_WORDS is
        // replaced.
        if (at < 0) {
            const char* effect = BLOCK_WORDS[kind].stray_close;
            if (kind == BLOCK_IF && !closes) effect = "the engine skips to the next END IF, or stops with error 43";
            if (kind == BLOCK_SELECT && !closes) effect = "the run stops with error 37 here";
            ck_.error(column, word + " has no open " + BLOCK_WORDS[kind].opener +
                                  (kind == BLOCK_FOR && !variable.empty() ? " " + std::string(variable) : "") +
                                  " before it (" + effect + "); remove it or open the block before it");
            return;
        }
        // Traced for FOR i, WHILE, NEXT i, WEND: at NEXT i the FOR is at index 0 of 2, so the
        // still open WHILE is named in the finding. The FOR alone is then erased, and WEND finds
        // the WHILE on top without a second finding.
        if (at != static_cast<int>(open_.size()) - 1) {
            const OpenBlock& inner = open_.back();
            const OpenBlock& outer = open_[at];
            ck_.error(column, word + " belongs to the " + block_opener(outer) + " on line " +
                                  std::to_string(outer.line) + ", but the " + block_opener(inner) + " on line " +
                                  std::to_string(inner.line) +
                                  " is still open inside it (the engine pairs the blocks otherwise than they read); "
                                  "close it first with " + block_closer(inner));
        }
        // Only the partner's block ends: the blocks still open inside it
        // keep waiting for their own closers, so one mistake is one finding.
        if (closes) open_.erase(open_.begin() + at);
    }

    // A closer of another dialect (END WHILE, ENDFOR, ...) is reported as
    // such; it still ends its loop here, so that the block after it is not
    // reported as unclosed too.
    void foreign_closer(std::string_view text) {
        size_t e = word_end(text, 0);
        std::string_view first = text.substr(0, e);
        size_t s2 = skip_blanks(text, e);
        std::string_view second = text.substr(s2, word_end(text, s2) - s2);
        bool end = same_word_ci(first, "END");
        int at = -1;
        // The search is made only for the words that end a loop which can be open here. ENDSUB,
        // END FUNCTION and the like leave the stack as it is.
        if (same_word_ci(first, "ENDWHILE") || (end && same_word_ci(second, "WHILE"))) at = find_open(BLOCK_WHILE, {});
        // No variable is given, so the innermost open FOR ends.
        if (same_word_ci(first, "ENDFOR") || (end && same_word_ci(second, "FOR"))) at = find_open(BLOCK_FOR, {});
        if (at >= 0) open_.erase(open_.begin() + at);
    }

    // The block structure of one statement line.
    void follow_blocks(const StatementLine& l) {
        size_t r = l.rest_at;
        const Keyword* k = l.keyword;
        // A line such as END WHILE comes in with the keyword END, so both plain lines and END have
        // to be looked at. A bare END matches no loop word and changes nothing.
        if (!k || k->code == CODE_END) foreign_closer(l.text);
        if (!k) {
            std::string_view label = plain_label(l.text);
            if (!label.empty()) {
                auto it = facts_.labels.find(name_key(label));
                // The line is compared so that only the definition kept by collect gets its block.
                // A repeated label further down must not move the first one into its own block.
                if (it != facts_.labels.end() && it->second.line == l.line) it->second.block = current_block();
            }
            return;
        }
        std::string_view rest = l.text.substr(r);
        int column = l.column;
        switch (k->code) {
            case CODE_IF: {
                // Only an IF with nothing after THEN, or without THEN, opens a block. "IF a = 1
                // THEN b = 2" is complete on its line and waits for no END IF. The 4 is the length
                // of THEN.
                size_t then_at = find_word(rest, "THEN");
                if (then_at == std::string_view::npos || trim(rest.substr(then_at + 4)).empty())
                    open_block(BLOCK_IF, column);
                break;
            }
            case CODE_ELSE: meet_partner(BLOCK_IF, "ELSE", column, false); break;
            case CODE_END_IF: meet_partner(BLOCK_IF, k->name, column, true); break;
            case CODE_WHILE: open_block(BLOCK_WHILE, column); break;
            case CODE_WEND: meet_partner(BLOCK_WHILE, "WEND", column, true); break;
            case CODE_REPEAT: open_block(BLOCK_REPEAT, column); break;
            case CODE_UNTIL: meet_partner(BLOCK_REPEAT, "UNTIL", column, true); break;
            case CODE_SELECT: open_block(BLOCK_SELECT, column); break;
            case CODE_CASE:
            case CODE_CASE_ELSE: meet_partner(BLOCK_SELECT, k->name, column, false); break;
            case CODE_END_SELECT: meet_partner(BLOCK_SELECT, k->name, column, true); break;
            case CODE_TYPE: open_block(BLOCK_TYPE, column); break;
            case CODE_END_TYPE: meet_partner(BLOCK_TYPE, k->name, column, true); break;
            case CODE_FOR: {
                // The variable is what stands before the first top-level = or comma, so both "i =
                // 1 TO 5" and "i, 1, 5" give "i". With neither, the whole text is taken.
                size_t eq = find_top_level(rest, '=');
                size_t comma = find_top_level(rest, ',');
                size_t end = std::min(eq, comma);
                open_block(BLOCK_FOR, column, trim(rest.substr(0, end)));
                break;
            }
            case CODE_NEXT: {
                std::string_view variable = trim(rest);
                meet_partner(BLOCK_FOR, "NEXT" + (variable.empty() ? "" : " " + std::string(variable)), column, true,
                             variable);
                break;
            }
            // A block does not reach across a SUB line. With the stack emptied, the -1 that
            // collect stored as the block of the SUB's label is already right and needs no update.
            case CODE_SUB:
                close_all("SUB");
                break;
            case CODE_LABEL: {
                auto it = facts_.labels.find(name_key(label_word(rest)));
                if (it != facts_.labels.end() && it->second.line == l.line) it->second.block = current_block();
                break;
            }
            default:
                break;
        }
    }

    void check_length(std::string_view argument, int column) {
        // A text that fits as written is let through without tokenizing it. For a longer one the
        // tokenized length decides, so it may still pass.
        if (argument.size() <= static_cast<size_t>(ARG_TEXT_MAX)) return;
        size_t length = tokenized_length(argument);
        if (length <= static_cast<size_t>(ARG_TEXT_MAX)) return;
        // With a string literal in the argument the finding points at its opening quote: for an
        // argument at column 20 with the quote 5 characters in, column 25. Otherwise it points at
        // the start of the argument.
        size_t quote = argument.find('"');
        if (quote != std::string_view::npos)
            ck_.error(column + static_cast<int>(quote),
                      "this argument is " + std::to_string(length) +
                          " characters long with its string literal, but the engine keeps 255 characters of an "
                          "argument (the literal loses its closing quote and the run stops with error 1); split "
                          "the text over several lines: " + quoted("s = \"first part\"") + ", then " +
                          quoted("s = s + \"rest\""));
        else
            ck_.error(column, "this argument is " + std::to_string(length) +
                                  " characters long, but the engine keeps 255 characters of an argument and cuts "
                                  "the rest; compute it in shorter steps");
    }

    // Checks each argument of a coded statement as a value.
    void check_values(const std::vector<std::string_view>& parts, std::string_view whole, int column, ValueUse use,
                      size_t from = 0) {
        for (size_t i = from; i < parts.size(); ++i) {
            std::string_view p = trim(parts[i]);
            int c = column_in(whole, p, column);
            // The length is taken from the part with its surrounding blanks, while the value is
            // checked without them. Blank parts, as between two commas, have no value to check.
            check_length(parts[i], column_in(whole, parts[i], column));
            if (!p.empty()) check_value(ck_, p, c, use);
        }
    }

    bool check_count(const Keyword* k, int count, const std::vector<std::string_view>& parts, std::string_view whole,
                     int column) {
        // [parts] must hold the split that gave [count]. Indexes start at 0, so
        // parts[STATEMENT_ARGS] is the first argument over the limit, and the finding points at
        // it.
        if (count > STATEMENT_ARGS) {
            ck_.error(column_in(whole, trim(parts[STATEMENT_ARGS]), column),
                      std::string(k->name) + " has " + std::to_string(count) +
                          " arguments, but a statement takes at most 25 (the engine drops the 26th and later); "
                          "split it into several statements");
            return false;
        }
        int max = max_arguments(k->code);
        // parts[max] is the first extra argument: with max 2 and three arguments it is the third.
        // The false return tells the caller to stop, so a wrong count is not followed by findings
        // about the values.
        if (max >= 0 && count > max) {
            ck_.error(column_in(whole, trim(parts[max]), column),
                      std::string(k->name) + " takes " +
                          (max == 0 ? std::string("no arguments")
                                    : max == 1 ? std::string("1 argument") : "at most " + std::to_string(max) + " arguments") +
                          ", not " +
                          std::to_string(count) + " (the engine does not use the extra ones as meant); write " +
                          quoted(k->synopsis));
            return false;
        }
        return true;
    }

    void check_label_target(std::string_view target, int column, bool jump) {
        target = trim(target);
        // A target that is empty or starts with $ is left alone, as no label name can be looked up
        // for it.
        if (target.empty() || target[0] == '$') return;  // computed: known only at run time
        std::string_view name = label_word(target);
        if (!facts_.label(name)) {
            ck_.error(column, "no line defines the label " + std::string(name) + " (the run stops with error 12 when " +
                                  (jump ? "the jump" : "the call") + " runs); define it with " +
                                  quoted(std::string(name) + ":") + " or correct the name");
            return;
        }
        // Only jumps are kept for judge_jumps. A call comes through here just for the finding
        // about a missing name.
        if (jump) jumps_.push_back({ck_.line, column, std::string(name), current_block()});
    }

    bool foreign_word(std::string_view text, int column) {
        size_t e = word_end(text, 0);
        if (e == 0) return false;
        std::string_view first = text.substr(0, e);
        size_t s2 = skip_blanks(text, e);
        // "loop = 3" is an assignment, so it must not be taken for the foreign word. The test
        // looks past blanks after the first word.
        if (s2 < text.size() && text[s2] == '=') return false;  // a variable of that name
        std::string_view second = text.substr(s2, word_end(text, s2) - s2);
        for (const ForeignWord& w : FOREIGN_WORDS) {
            if (!same_word_ci(first, w.first) || (w.second && !same_word_ci(second, w.second))) continue;
            if (!w.second && facts_.label(first)) return false;  // a subroutine of that name
            // The second word is shown only when it belongs to the phrase: EXIT FOR is quoted
            // whole, while "GOSUB total" is quoted as GOSUB alone.
            bool shows_second = w.second || same_word_ci(second, "FOR") || same_word_ci(second, "WHILE") ||
                                same_word_ci(second, "UNTIL") || same_word_ci(second, "SUB") ||
                                same_word_ci(second, "DO") || same_word_ci(second, "FUNCTION");
            std::string written = shows_second ? std::string(first) + " " + std::string(second) : std::string(first);
            ck_.error(column, written + " is not a statement of this language (" +
                                  (w.second ? "END with an argument stops the run with error 1"
                                            : same_word_ci(first, "ELSEIF") || same_word_ci(first, "ELSIF")
                                                  ? "the engine does not take it as a branch, so the lines after "
                                                    "it run with the branch before"
                                                  : "the run stops with error 1 here") +
                                  "); " + w.instead);
            return true;
        }
        return false;
    }

    void check_plain(std::string_view text, int column) {
        size_t e = 0;
        while (e < text.size() && !is_blank(text[e]) && text[e] != '(') ++e;
        std::string_view label = plain_label(text);
        if (!label.empty()) {
            // A label that is not a single word, on a line without blanks, is most likely an
            // assignment: s$="a:b" gives the label text s$="a, which holds more than a name.
            // "start:" gives "start", one word to its end, and passes. Either way the line counts
            // as a label and nothing after it is checked.
            if (e == text.size() && word_end(label, 0) != label.size())
                ck_.error(column, "a line without blanks that holds a colon is a label line (the engine takes " +
                                      quoted(label) + " as a label and never runs the line); write blanks around "
                                      "the = of an assignment, as in " + quoted("s$ = \"a:b\""));
            return;
        }
        // This has to come before the search for a name to call, which would report a word like
        // ENDFOR only as an unknown name.
        if (foreign_word(text, column)) return;
        size_t eq = text.find('=');
        if (eq != std::string_view::npos) {
            std::string_view target = trim(text.substr(0, eq));
            // A leading # is stepped over, so the name after it is still found as a word. For
            // "a(3) = 5" the target is "a(3)", name_end is 1 and the "(" follows at once; the
            // inside "3" then appears in the hint as a[3].
            size_t name_end = word_end(target, target.size() && target[0] == '#' ? 1 : 0);
            size_t paren = skip_blanks(target, name_end);
            if (name_end > 0 && paren < target.size() && target[paren] == '(') {
                std::string_view name = target.substr(0, name_end);
                std::string_view inside = target.substr(paren + 1);
                if (!inside.empty() && inside.back() == ')') inside.remove_suffix(1);
                ck_.error(column, quoted(target) + " writes an element with parentheses (the engine assigns to no "
                                  "element of " + std::string(name) + "); elements are written in brackets: " +
                                  quoted(std::string(name) + "[" + std::string(inside) + "]"));
                return;
            }
            std::string_view value = trim(text.substr(eq + 1));
            int vc = column_in(text, value, column);
            check_length(value, vc);
            if (!value.empty()) check_value(ck_, value, vc, VALUE_ASSIGNED);
            return;
        }
        // A call by name: the engine rewrites it into a coded call.
        size_t s = 0;
        while (s < text.size() && !is_blank(text[s]) && text[s] != '(' && text[s] != '"') ++s;
        // The name ends at a blank, a "(" or a quote. A subroutine or a declared routine will do;
        // anything else is reported here, so check_routine_call below is reached with a known
        // name.
        std::string_view name = text.substr(0, s);
        if (!facts_.label(name) && !facts_.routine(name)) {
            ck_.error(column, quoted(name) + " is no statement, subroutine or declared routine, and the line has no = "
                                             "(the run stops with error 1 here); correct the name, or write an "
                                             "assignment");
            return;
        }
        // A blank or "(" after the name is only a separator and is dropped, but a quote already
        // belongs to the first argument and has to stay.
        std::string_view args = s < text.size() ? text.substr(s + (text[s] == '"' ? 0 : 1)) : std::string_view();
        args = trim(args);
        // The closing parenthesis goes only when the name was followed directly by "(". From
        // "show(a, b)" the step above leaves "a, b)", and this one leaves "a, b". After "show (a)"
        // the parentheses stay part of the argument.
        if (s < text.size() && text[s] == '(' && !args.empty() && args.back() == ')') args = trim(args.substr(0, args.size() - 1));
        int count = args.empty() ? 0 : split_arguments(args, false, &parts_);
        // Without arguments no split is made, so parts_ may still hold those of an earlier line;
        // they would otherwise be checked again below.
        if (count == 0) parts_.clear();
        // The name takes one of the places, hence the + 1. parts_[STATEMENT_ARGS - 1] is then the
        // first argument that no longer fits.
        if (count + 1 > STATEMENT_ARGS) {
            ck_.error(column_in(text, parts_[STATEMENT_ARGS - 1], column),
                      "the call has " + std::to_string(count) +
                          " arguments, but a call takes at most 24 besides the name (the engine drops the rest)");
            return;
        }
        if (!check_routine_call(ck_, name, count, column)) return;
        check_values(parts_, args, column_in(text, args, column), VALUE_ARGUMENT);
    }

    // For the statements inside a one-line IF, which were not among the lines read and so have no
    // keyword looked up yet.
    void check_statement(std::string_view text, int column) {
        size_t r = 0;
        const Keyword* k = statement_keyword(text, &r);
        check_statement(text, column, k, r);
    }

    // Checks the statement [text] at [column], which starts with keyword [k]
    // (null for a plain line) whose arguments begin at [r].
    void check_statement(std::string_view text, int column, const Keyword* k, size_t r) {
        if (!k) {
            check_plain(text, column);
            return;
        }
        std::string_view rest = text.substr(r);
        // The column where the arguments begin. Every view cut from [rest] below is turned into a
        // column with it.
        int rc = column + static_cast<int>(r);
        switch (k->code) {
            case CODE_IF: {
                // The commas of the whole line count here, including those of the statements after
                // THEN and ELSE.
                int count = split_arguments(rest, strips(k->code), &parts_);
                if (count > STATEMENT_ARGS) {
                    ck_.error(column_in(rest, trim(parts_[STATEMENT_ARGS]), rc),
                              "the line has " + std::to_string(count) +
                                  " arguments, but a line takes at most 25 (the engine cuts the line after the 25th); "
                                  "split the statement");
                    return;
                }
                size_t then_at = find_word(rest, "THEN");
                std::string_view condition = trim(then_at == std::string_view::npos ? rest : rest.substr(0, then_at));
                check_value(ck_, condition, column_in(rest, condition, rc), VALUE_ARGUMENT);
                // Without THEN, or with nothing after it, only the condition is on this line; the
                // body follows on lines of its own, which run checks one by one.
                if (then_at == std::string_view::npos) return;
                std::string_view after = trim(rest.substr(then_at + 4));
                if (after.empty()) return;
                size_t else_at = find_word(after, "ELSE");
                std::string_view then_part = trim(else_at == std::string_view::npos ? after : after.substr(0, else_at));
                // Each branch is checked as a full statement and may be a one-line IF again.
                // Columns still hold, since the branch is a view into [rest].
                check_statement(then_part, column_in(rest, then_part, rc));
                if (else_at == std::string_view::npos) return;
                std::string_view else_part = trim(after.substr(else_at + 4));
                check_statement(else_part, column_in(rest, else_part, rc));
                return;
            }
            case CODE_FOR: {
                size_t eq = find_top_level(rest, '=');
                // A FOR without = or TO is not in the written form "i = 1 TO 5"; it leaves the
                // switch and is checked as a comma list, with count and values.
                if (eq == std::string_view::npos) break;
                // TO is searched for after the =, and STEP after TO, so the three pieces follow
                // each other without overlap. "i = 1 TO 9 STEP 2" gives 1, 9 and 2, each checked
                // as a value of its own.
                size_t to = find_top_level_word(rest, "TO", eq + 1);
                if (to == std::string_view::npos) break;
                size_t step = find_top_level_word(rest, "STEP", to + 2);
                std::string_view start = trim(rest.substr(eq + 1, to - eq - 1));
                std::string_view limit = trim(
                    rest.substr(to + 2, step == std::string_view::npos ? std::string_view::npos : step - to - 2));
                std::string_view by = step == std::string_view::npos ? std::string_view() : trim(rest.substr(step + 4));
                for (std::string_view p : {start, limit, by})
                    if (!p.empty()) check_value(ck_, p, column_in(rest, p, rc), VALUE_ARGUMENT);
                return;
            }
            case CODE_ASSIGN: {
                size_t eq = find_top_level(rest, '=');
                size_t comma = find_top_level(rest, ',');
                // With no =, or with a comma before it, the statement is in its list form and goes
                // to the general check at the end.
                if (eq == std::string_view::npos || (comma != std::string_view::npos && comma < eq)) break;
                std::string_view values = rest.substr(eq + 1);
                int count = split_arguments(values, false, &parts_);
                // The target fills one place, so "x = 1, 2, 3" has three values but needs four
                // arguments.
                if (count + 1 > STATEMENT_ARGS) {
                    ck_.error(column_in(rest, trim(parts_[STATEMENT_ARGS - 1]), rc),
                              "LET has " + std::to_string(count) +
                                  " values, but a statement takes 25 arguments and the target counts as one (the "
                                  "engine drops value 25 and later); split it: a second LET starting at the element "
                                  "after the last one stored");
                    return;
                }
                check_values(parts_, rest, rc, VALUE_ARGUMENT);
                return;
            }
            case CODE_CALL:
            case CODE_CALL_FOREIGN: {
                std::string_view args = rest;
                size_t e = word_end(rest, 0);
                std::vector<std::string_view> parts;
                std::string_view name;
                // Two ways of writing a call meet here. "total(a, b)" has no top-level comma, so
                // the name is the word before "(" and the arguments are inside. "total, a, b" is
                // split whole, and its first part is the name.
                if (e > 0 && e < rest.size() && rest[e] == '(' && rest.back() == ')' &&
                    find_top_level(rest, ',') == std::string_view::npos) {
                    name = rest.substr(0, e);
                    args = trim(rest.substr(e + 1, rest.size() - e - 2));
                    if (!args.empty()) split_arguments(args, false, &parts_), parts = parts_;
                } else {
                    split_arguments(rest, strips(k->code), &parts_);
                    parts = parts_;
                    // The name is taken out of the list, so parts.size() counts arguments alone in
                    // both forms. This is done in a local list, leaving parts_ untouched.
                    if (!parts.empty()) name = trim(parts[0]), parts.erase(parts.begin());
                    args = rest;
                }
                if (parts.size() + 1 > static_cast<size_t>(STATEMENT_ARGS)) {
                    ck_.error(rc, "the call has " + std::to_string(parts.size()) +
                                      " arguments, but a call takes at most 24 besides the name (the engine drops "
                                      "the rest)");
                    return;
                }
                // A name that starts with $ is computed when the program runs; only its arguments
                // can be checked.
                if (!name.empty() && name[0] != '$') {
                    // check_label_target looks the name up again, finds nothing and writes the
                    // finding. It is called only for a name known neither as a label nor as a
                    // routine.
                    if (!facts_.label(name) && !facts_.routine(name)) {
                        check_label_target(name, rc, false);
                        return;
                    }
                    if (!check_routine_call(ck_, name, static_cast<int>(parts.size()), rc)) return;
                }
                check_values(parts, args, column_in(rest, args, rc), VALUE_ARGUMENT);
                return;
            }
            case CODE_GOTO:
            case CODE_JUMP:
                if (!check_count(k, split_arguments(rest, strips(k->code), &parts_), parts_, rest, rc)) return;
                check_label_target(rest, rc, true);
                return;
            case CODE_END:
                // END WHILE and its like get a hint of their own. Other arguments after END fall
                // to the general check, where the maximum of 0 reports them.
                if (!rest.empty() && foreign_word(text, column)) return;
                break;
            case CODE_DECLARE:
                split_arguments(rest, strips(k->code), &parts_);
                for (std::string_view p : parts_) {
                    p = trim(p);
                    size_t e = word_end(p, 0);
                    size_t open = skip_blanks(p, e);
                    // A "(" after the name, with or without blanks between, is taken as a size:
                    // "a(10)" gives the size "10" and the hint a[10]. The first such name ends the
                    // check of the line.
                    if (e > 0 && open < p.size() && p[open] == '(') {
                        size_t close = find_top_level(p.substr(open + 1), ')');
                        std::string_view size = p.substr(open + 1, close == std::string_view::npos ? 0 : close);
                        ck_.error(column_in(rest, p, rc),
                                  quoted(p.substr(0, std::min(p.size(), open + 2 + size.size()))) +
                                      " gives a size in parentheses (the engine declares no array " +
                                      std::string(p.substr(0, e)) +
                                      ", and using it fails with error 10); sizes are written in brackets: " +
                                      quoted(std::string(p.substr(0, e)) + "[" + std::string(size) + "]"));
                        return;
                    }
                }
                return;
            case CODE_CASE: {
                int count = split_arguments(rest, strips(k->code), &parts_);
                // CASE keeps its outer parentheses when split, so "(1, 2)" stays one part and only
                // commas outside parentheses count as a list.
                if (count > 1) {
                    ck_.error(column_in(rest, trim(parts_[1]), rc),
                              "a CASE holds one value (the engine compares the selector with the whole list, which "
                              "matches whenever the last value is not 0); write one CASE line per value, one after "
                              "another, and the shared lines after the last of them");
                    return;
                }
                if (count == 1) check_values(parts_, rest, rc, VALUE_ARGUMENT);
                return;
            }
            case CODE_SELECT: {
                std::string_view v = rest;
                // The word CASE may follow SELECT and is not part of the value: "SELECT CASE x"
                // and "SELECT x" both check "x".
                if (find_word(v, "CASE") == 0) v = trim(v.substr(4));
                if (!v.empty()) check_value(ck_, v, column_in(rest, v, rc), VALUE_ARGUMENT);
                return;
            }
            case CODE_SET_IMPLICIT_DECLARE: {
                std::string_view v = trim(rest);
                if (same_word_ci(v, "ON") || same_word_ci(v, "OFF")) {
                    ck_.error(rc, "IMPLICIT takes a text in quotes (the engine looks " + std::string(v) +
                                      " up as a variable and stops with error 10); write " +
                                      quoted("IMPLICIT \"" + std::string(v.size() == 2 ? "ON" : "OFF") + "\""));
                    return;
                }
                break;
            }
            case CODE_CONST: {
                split_arguments(rest, strips(k->code), &parts_);
                std::vector<std::string_view> values;
                for (std::string_view p : parts_) {
                    size_t eq = find_top_level(p, '=');
                    // Only the text right of the = is checked as a value, and a part without = is
                    // passed over. The pieces stay views into [rest], so their columns come out
                    // right.
                    if (eq != std::string_view::npos) values.push_back(p.substr(eq + 1));
                }
                check_values(values, rest, rc, VALUE_ARGUMENT);
                return;
            }
            case CODE_DECLARE_ROUTINE:
            case CODE_TYPE:
            case CODE_END_TYPE:
            case CODE_LABEL:
            case CODE_SUB:
            case CODE_NEXT:
            case CODE_FREE:
            case CODE_DELETE:
                // What these statements take are names, type members or declarations rather than
                // values, so only their number is checked.
                check_count(k, split_arguments(rest, strips(k->code), &parts_), parts_, rest, rc);
                return;
            default:
                break;
        }
        // The general case, also reached by the forms above that left the switch with break:
        // split, count, then check each value.
        int count = split_arguments(rest, strips(k->code), &parts_);
        if (!check_count(k, count, parts_, rest, rc)) return;
        check_values(parts_, rest, rc, k->code == CODE_PRINT ? VALUE_PRINTED : VALUE_ARGUMENT);
    }

    // A jump into a block from outside it: legal, but the block's closing
    // line then finds no entry of its own.
    void judge_jumps() {
        for (const Jump& j : jumps_) {
            const LabelDefinition* target = facts_.label(j.name);
            if (!target) continue;
            int entered = -1;
            // Walks from the label's block outwards and ends with the outermost block that does
            // not hold the jump too. For a WHILE inside an IF, a jump from outside both names the
            // IF; a jump from elsewhere in the IF names the WHILE; a jump from within the WHILE
            // names nothing.
            for (int b = target->block; b >= 0; b = block_parent_[b]) {
                bool encloses_jump = false;
                for (int a = j.block; a >= 0; a = block_parent_[a])
                    if (a == b) encloses_jump = true;
                if (!encloses_jump) entered = b;
            }
            if (entered < 0) continue;
            // Taken from blocks_, since open_ is empty by now and the block may have closed long
            // before.
            const OpenBlock& b = blocks_[entered];
            // Indexed by BlockKind, so the order must follow the enum.
            static const char* const EFFECT[] = {
                "its lines run whatever its condition", "its WEND then stops the run with error 40",
                "its UNTIL then stops the run with error 49", "its next CASE then stops the run with error 37",
                "its NEXT then fails with error 14 unless the loop is running", "its members are not declared"};
            ck_.line = j.line;
            ck_.warning(j.column, "the jump to " + j.name + " enters the " + block_opener(b) + " block of line " +
                                      std::to_string(b.line) + " from outside it (" + EFFECT[b.kind] +
                                      "); jump to a label outside the block, or to its first line");
        }
    }
};

}  // namespace

std::string name_key(std::string_view name) {
    // Tables and lookups both go through this key, so names that differ only in case or after the
    // 30th character are one name throughout.
    std::string key(name.substr(0, 30));
    for (char& c : key) c = ascii_upper(c);
    return key;
}

// Null for an unknown name. The pointer refers to the entry in the map itself, so follow_blocks's
// later change of the block is seen through it.
const LabelDefinition* ProgramFacts::label(std::string_view name) const {
    auto it = labels.find(name_key(name));
    return it == labels.end() ? nullptr : &it->second;
}

const RoutineDeclaration* ProgramFacts::routine(std::string_view name) const {
    auto it = routines.find(name_key(name));
    return it == routines.end() ? nullptr : &it->second;
}

bool ProgramFacts::is_declared(std::string_view name) const { return declared.count(name_key(name)) != 0; }

void Checker::error(int column, std::string message) {
    findings->push_back({Severity::ERROR, {line, column, std::move(message)}});
}

void Checker::warning(int column, std::string message) {
    findings->push_back({Severity::WARNING, {line, column, std::move(message)}});
}

int max_arguments(int code) {
    for (const Arity& a : ARITIES)
        if (a.code == code) return a.max;
    return -1;
}

bool check_routine_call(Checker& ck, std::string_view name, int count, int column) {
    // The declaration is looked up before the label, because a subroutine with parameters has both
    // and only the declaration knows their number.
    const RoutineDeclaration* r = ck.facts->routine(name);
    if (!r) {
        if (!ck.facts->label(name)) return false;
        // A subroutine without a declaration takes no arguments. False is returned after a finding
        // as well as for an unknown name; the callers here have looked the name up before, so for
        // them it means the call is already reported.
        if (count > 0) {
            ck.error(column, std::string(name) + " takes no arguments: no DECLARE gives it parameters (the engine "
                                                 "ignores the arguments); declare them with " +
                                                 quoted("DECLARE " + std::string(name) + "(name : TYPE, ...)"));
            return false;
        }
        return true;
    }
    // A count of -1 stands for a routine declared without a list and passes any number of
    // arguments.
    if (r->parameters >= 0 && count > r->parameters) {
        ck.error(column, std::string(name) + " takes " + std::to_string(r->parameters) +
                             (r->parameters == 1 ? " argument" : " arguments") + " (DECLARE on line " +
                             std::to_string(r->line) + "), not " + std::to_string(count) +
                             (r->foreign ? " (the engine stops with error 56)" : " (the engine ignores the extra ones)") +
                             "; pass one argument per parameter");
        return false;
    }
    return true;
}

void check_program(std::string_view source, std::vector<Finding>* findings) {
    // The list may already hold findings of the caller; they keep their place, and only those
    // added from here on are sorted.
    size_t first = findings->size();
    ProgramChecker(source, findings).run();
    std::stable_sort(findings->begin() + static_cast<long>(first), findings->end(),
                     [](const Finding& a, const Finding& b) {
                         // Findings arrive out of order: repeated labels come first, unclosed
                         // blocks point back to their opener, and jumps are judged last. The sort
                         // by line, then column, puts them in reading order, and being stable it
                         // keeps the order of discovery at the same position.
                         return a.at.line != b.at.line ? a.at.line < b.at.line : a.at.column < b.at.column;
                     });
}

}  // namespace pack
