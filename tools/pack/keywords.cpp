#include "keywords.h"

#include <cctype>
#include <vector>

namespace pack {

namespace {
constexpr uint8_t S = ROLE_STATEMENT;
constexpr uint8_t F = ROLE_FUNCTION;
constexpr uint8_t SF = ROLE_BOTH;
}  // namespace

const Keyword KEYWORDS[] = {
    // Program structure
    {"END", 22, S, AREA_STRUCTURE, "END", "ends the program"},

    // Variables and types
    {"DIM", 21, S, AREA_VARIABLES, "DIM name [, name[size]]... : TYPE", "declares variables of one type"},
    {"CONST", 123, S, AREA_VARIABLES, "CONST name = value [, name = value]...", "assigns values and makes the names read-only"},
    {"NEW", 216, SF, AREA_VARIABLES, "NEW(TYPE, count)", "creates an anonymous variable; gives a POINTER to it"},
    {"DELETE", 217, S, AREA_VARIABLES, "DELETE pointer", "removes the variable a POINTER designates"},
    {"FREE", 25, S, AREA_VARIABLES, "FREE name [, name]...", "removes the named variables"},
    {"IMPLICIT", 243, S, AREA_VARIABLES, "IMPLICIT \"ON\" | \"OFF\"", "switches the implicit declaration of assigned names on or off"},

    // Record types
    {"TYPE", 74, S, AREA_RECORDS, "TYPE name [, pack]", "starts a record type; its lines are member declarations"},
    {"END TYPE", 75, S, AREA_RECORDS, "END TYPE", "ends a record type"},
    {"ENDTYPE", 75, S, AREA_RECORDS, "ENDTYPE", "ends a record type"},

    // Assignment
    {"LET", 20, S, AREA_ASSIGNMENT, "LET target = value [, value]...", "assigns values to consecutive elements of the target"},

    // Console
    {"PRINT", 0, S, AREA_CONSOLE, "PRINT [value [, value]...] [,]", "writes the values and a line end (none after a trailing comma)"},
    {"INPUT", 1, S, AREA_CONSOLE, "INPUT [\"prompt\",] variable", "reads one line into a variable"},
    {"CLS", 86, S, AREA_CONSOLE, "CLS", "clears the console"},
    {"LOCATE", 27, S, AREA_CONSOLE, "LOCATE row, column", "moves the cursor (counted from 1)"},
    {"COLOR", 88, S, AREA_CONSOLE, "COLOR [foreground] [, background]", "sets the text colours (console attribute bits)"},
    {"DECIMALS", 37, S, AREA_CONSOLE, "DECIMALS count", "sets the number of decimals printed for fractional values"},
    {"INKEY$", 39, F, AREA_CONSOLE, "INKEY$([keycode])", "the key pressed, without waiting; empty when none"},
    {"INKEY", 39, F, AREA_CONSOLE, "INKEY([keycode])", "the same as INKEY$"},
    {"KEYSTATE", 178, F, AREA_CONSOLE, "KEYSTATE(virtualkey)", "the key's state: negative while it is down"},

    // Blocks and loops
    {"IF", CODE_IF, S, AREA_BLOCKS, "IF condition THEN statement [ELSE statement] | IF condition [THEN]", "one-line or block conditional"},
    {"ELSE", CODE_ELSE, S, AREA_BLOCKS, "ELSE", "starts the other branch of a block IF"},
    {"END IF", CODE_END_IF, S, AREA_BLOCKS, "END IF", "ends a block IF"},
    {"ENDIF", CODE_END_IF, S, AREA_BLOCKS, "ENDIF", "ends a block IF"},
    {"THEN", CODE_THEN, S, AREA_BLOCKS, "THEN", "separates the condition of a one-line IF from its statement"},
    {"WHILE", 4, S, AREA_BLOCKS, "WHILE condition", "repeats the lines up to WEND while the condition holds"},
    {"WEND", 5, S, AREA_BLOCKS, "WEND", "ends a WHILE loop"},
    {"REPEAT", 78, S, AREA_BLOCKS, "REPEAT", "starts a loop that runs at least once"},
    {"UNTIL", 79, S, AREA_BLOCKS, "UNTIL [condition]", "ends a REPEAT loop when the condition holds"},
    {"SELECT", CODE_SELECT, S, AREA_BLOCKS, "SELECT [CASE] value", "multi-way branch on a value"},
    {"CASE ELSE", CODE_CASE_ELSE, S, AREA_BLOCKS, "CASE ELSE", "the branch taken when no CASE matches"},
    {"CASE", CODE_CASE, S, AREA_BLOCKS, "CASE value", "one branch of a SELECT"},
    {"END SELECT", 43, S, AREA_BLOCKS, "END SELECT", "ends a SELECT"},
    {"ENDSELECT", 43, S, AREA_BLOCKS, "ENDSELECT", "ends a SELECT"},
    {"FOR", CODE_FOR, S, AREA_BLOCKS, "FOR variable = start TO limit [STEP step]", "counted loop over an INT variable"},
    {"NEXT", CODE_NEXT, S, AREA_BLOCKS, "NEXT variable", "steps the FOR variable and loops while within the limit"},

    // Labels, jumps and subroutines
    {"LABEL", CODE_LABEL, S, AREA_JUMPS, "LABEL name", "declares a label (also written name:)"},
    {"GOTO", CODE_GOTO, S, AREA_JUMPS, "GOTO name | GOTO $variable", "continues after the label"},
    {"JUMP", CODE_JUMP, S, AREA_JUMPS, "JUMP name | JUMP $variable", "the same as GOTO"},
    {"SUB", CODE_SUB, S, AREA_JUMPS, "SUB name", "starts a subroutine"},
    {"CALL", CODE_CALL, SF, AREA_JUMPS, "CALL name [, argument]... | CALL name(arguments)", "runs a subroutine (also written name arguments)"},
    {"RETURN", 45, S, AREA_JUMPS, "RETURN [value]", "leaves the subroutine, optionally with a value"},

    // Foreign routines
    {"DECLARE", 83, S, AREA_FOREIGN, "DECLARE [\"library\",] routine(parameters) [, TYPE]", "declares a library routine, or a subroutine's parameters"},
    {"INVOKE", 120, SF, AREA_FOREIGN, "INVOKE name [, argument]...", "calls a declared library routine (also written name arguments)"},
    {"FREELIB", 203, S, AREA_FOREIGN, "FREELIB \"library\"", "releases one load of a library"},

    // Files
    {"OPEN", 14, SF, AREA_FILES, "OPEN file, \"name\", \"mode\"", "opens a FILE or BFILE; gives the file status"},
    {"CLOSE", 15, S, AREA_FILES, "CLOSE file", "closes a file"},
    {"READ", 16, SF, AREA_FILES, "READ file, variable [, variable]...", "reads values from a file; gives the file status"},
    {"WRITE", 17, SF, AREA_FILES, "WRITE file, value [, value]...", "writes a line (FILE) or raw values (BFILE); gives the file status"},
    {"EOF", 116, F, AREA_FILES, "EOF(file)", "16 at the end of the file, else 0"},
    {"SEEK", 117, SF, AREA_FILES, "SEEK file [, position]", "sets, or with one argument gives, the byte position of a BFILE"},
    {"GET", 118, SF, AREA_FILES, "GET file, record, variable", "reads record number record of a BFILE"},
    {"PUT", 119, SF, AREA_FILES, "PUT file, record, variable", "writes record number record of a BFILE"},

    // Operating-system services
    {"SHELL", 36, SF, AREA_SYSTEM, "SHELL \"document\" [, \"parameters\"]", "opens a document or program; 0 on success"},
    {"LOADRES", 240, SF, AREA_SYSTEM, "LOADRES(name, type, variable)", "loads a resource of the executable; 1 when found"},
    {"PLAYSOUND", 153, S, AREA_SYSTEM, "PLAYSOUND sound, flags", "plays a sound file or MEMORY block"},
    {"MSGBOX", 168, SF, AREA_SYSTEM, "MSGBOX(owner, \"text\", \"caption\" [, style])", "shows a message box; gives the button"},
    {"FILECOPY", 199, SF, AREA_SYSTEM, "FILECOPY \"from\", \"to\", keep", "copies a file; 1 on success"},
    {"KILL", 200, SF, AREA_SYSTEM, "KILL \"file\"", "deletes a file; 1 on success"},
    {"MKDIR", 201, SF, AREA_SYSTEM, "MKDIR \"directory\"", "creates a directory; 1 on success"},
    {"RMDIR", 202, SF, AREA_SYSTEM, "RMDIR \"directory\"", "removes a directory; 1 on success"},
    {"DIROPEN", 205, SF, AREA_SYSTEM, "DIROPEN(\"pattern\")", "starts a directory listing; 0 when nothing matches"},
    {"DIRNEXT$", 206, F, AREA_SYSTEM, "DIRNEXT$(listing)", "the next entry of a listing; empty at the end"},
    {"DIRNEXT", 206, F, AREA_SYSTEM, "DIRNEXT(listing)", "the same as DIRNEXT$"},
    {"DIRCLOSE", 207, S, AREA_SYSTEM, "DIRCLOSE listing", "ends a directory listing"},
    {"EXEDIR$", 171, F, AREA_SYSTEM, "EXEDIR$()", "the directory of the running executable, with its separator"},
    {"EXEDIR", 171, F, AREA_SYSTEM, "EXEDIR()", "the same as EXEDIR$"},
    {"DEFINE", 155, S, AREA_SYSTEM, "DEFINE \"name\", value", "defines a named value, read as @name in expressions"},
    {"NULL", 223, F, AREA_SYSTEM, "NULL()", "the INT 0"},

    // Memory blocks
    {"MEMALLOC", 142, SF, AREA_MEMORY, "MEMALLOC block, count, size", "allocates or resizes a MEMORY block; gives its size or -1"},
    {"MEMFREE", 143, S, AREA_MEMORY, "MEMFREE block", "releases a MEMORY block"},
    {"MEMGET", 144, S, AREA_MEMORY, "MEMGET block, record, variable [, offset]", "copies a record of the block into a variable"},
    {"MEMPUT", 145, S, AREA_MEMORY, "MEMPUT block, record, variable [, offset]", "copies a variable into a record of the block"},

    // Strings
    {"MID$", 61, F, AREA_STRINGS, "MID$(s, start [, length])", "part of s from start"},
    {"MID", 61, F, AREA_STRINGS, "MID(s, start [, length])", "the same as MID$"},
    {"LEFT$", 62, F, AREA_STRINGS, "LEFT$(s, n)", "the first n characters of s"},
    {"LEFT", 62, F, AREA_STRINGS, "LEFT(s, n)", "the same as LEFT$"},
    {"RIGHT$", 63, F, AREA_STRINGS, "RIGHT$(s, n)", "the last n characters of s"},
    {"RIGHT", 63, F, AREA_STRINGS, "RIGHT(s, n)", "the same as RIGHT$"},
    {"CONCAT$", 64, F, AREA_STRINGS, "CONCAT$(s [, s]...)", "the strings joined"},
    {"CONCAT", 64, F, AREA_STRINGS, "CONCAT(s [, s]...)", "the same as CONCAT$"},
    {"SIZEOF", 65, F, AREA_STRINGS, "SIZEOF(value)", "length of a string, size of a block, file or variable in bytes"},
    {"LEN", 65, F, AREA_STRINGS, "LEN(value)", "the same as SIZEOF"},
    {"ASC", 68, F, AREA_STRINGS, "ASC(s)", "the code of the first character (0 for an empty string)"},
    {"CHR$", 69, F, AREA_STRINGS, "CHR$(code)", "the one-character string of code"},
    {"CHR", 69, F, AREA_STRINGS, "CHR(code)", "the same as CHR$"},
    {"STRING$", 81, F, AREA_STRINGS, "STRING$(count, character)", "the character repeated count times"},
    {"STRING", 81, F, AREA_STRINGS, "STRING(count, character)", "the same as STRING$"},
    {"SPACE$", 82, F, AREA_STRINGS, "SPACE$(count)", "count spaces"},
    {"SPACE", 82, F, AREA_STRINGS, "SPACE(count)", "the same as SPACE$"},
    {"LTRIM$", 84, F, AREA_STRINGS, "LTRIM$(s)", "s without leading spaces and tabs"},
    {"LTRIM", 84, F, AREA_STRINGS, "LTRIM(s)", "the same as LTRIM$"},
    {"RTRIM$", 85, F, AREA_STRINGS, "RTRIM$(s)", "s without trailing white space"},
    {"RTRIM", 85, F, AREA_STRINGS, "RTRIM(s)", "the same as RTRIM$"},
    {"INSTR", 87, F, AREA_STRINGS, "INSTR([start,] s, find)", "position of find in s from start, 0 when absent"},
    {"UCASE$", 121, F, AREA_STRINGS, "UCASE$(s)", "s in upper case"},
    {"UCASE", 121, F, AREA_STRINGS, "UCASE(s)", "the same as UCASE$"},
    {"LCASE$", 122, F, AREA_STRINGS, "LCASE$(s)", "s in lower case"},
    {"LCASE", 122, F, AREA_STRINGS, "LCASE(s)", "the same as LCASE$"},
    {"OVERWRITE", 204, S, AREA_STRINGS, "OVERWRITE variable, position, count, source", "overwrites count characters of a string variable"},

    // Conversions and formatted numbers
    {"VAL", 73, F, AREA_CONVERSIONS, "VAL(s)", "the number written in s"},
    {"STR$", 80, F, AREA_CONVERSIONS, "STR$(number)", "the number as text"},
    {"STR", 80, F, AREA_CONVERSIONS, "STR(number)", "the same as STR$"},
    {"HEX$", 53, F, AREA_CONVERSIONS, "HEX$(number)", "the number in hexadecimal"},
    {"HEX", 53, F, AREA_CONVERSIONS, "HEX(number)", "the same as HEX$"},
    {"FORMAT$", 215, F, AREA_CONVERSIONS, "FORMAT$(pattern, value [, value]...)", "the values formatted by the pattern"},
    {"FORMAT", 215, F, AREA_CONVERSIONS, "FORMAT(pattern, value [, value]...)", "the same as FORMAT$"},
    {"TARGETTYPE", 213, F, AREA_CONVERSIONS, "TARGETTYPE(pointer)", "the type code of the variable a POINTER designates"},
    {"ISARRAY", 214, F, AREA_CONVERSIONS, "ISARRAY(variable)", "1 when the variable is indexed (an array or a STRING)"},

    // Math, random numbers, date and time
    {"SIN", 95, F, AREA_MATH, "SIN(x)", "sine (radians)"},
    {"COS", 96, F, AREA_MATH, "COS(x)", "cosine"},
    {"TAN", 97, F, AREA_MATH, "TAN(x)", "tangent"},
    {"ASIN", 98, F, AREA_MATH, "ASIN(x)", "arc sine"},
    {"ACOS", 99, F, AREA_MATH, "ACOS(x)", "arc cosine"},
    {"ATN", 100, F, AREA_MATH, "ATN(x)", "arc tangent"},
    {"ATAN", 100, F, AREA_MATH, "ATAN(x)", "the same as ATN"},
    {"ABS", 101, F, AREA_MATH, "ABS(x)", "absolute value"},
    {"CEIL", 102, F, AREA_MATH, "CEIL(x)", "smallest whole number not below x"},
    {"FLOOR", 103, F, AREA_MATH, "FLOOR(x)", "largest whole number not above x"},
    {"SQR", 104, F, AREA_MATH, "SQR(x)", "square root"},
    {"SQRT", 104, F, AREA_MATH, "SQRT(x)", "the same as SQR"},
    {"EXP", 105, F, AREA_MATH, "EXP(x)", "e to the power x"},
    {"RND", 106, F, AREA_MATH, "RND(x)", "a random value from 0 up to, not including, x"},
    {"INT", 107, F, AREA_MATH, "INT(x)", "x truncated toward zero to a 32-bit integer"},
    {"SINH", 108, F, AREA_MATH, "SINH(x)", "hyperbolic sine"},
    {"COSH", 109, F, AREA_MATH, "COSH(x)", "hyperbolic cosine"},
    {"TANH", 110, F, AREA_MATH, "TANH(x)", "hyperbolic tangent"},
    {"LOG", 111, F, AREA_MATH, "LOG(x)", "natural logarithm"},
    {"LOG10", 112, F, AREA_MATH, "LOG10(x)", "base-10 logarithm"},
    {"SGN", 113, F, AREA_MATH, "SGN(x)", "1, -1 or 0 by the sign of x"},
    {"NOT", 154, F, AREA_MATH, "NOT(x)", "bitwise complement of the 32-bit integer x"},
    {"DATE$", 70, F, AREA_MATH, "DATE$([picture])", "today's date as MM-DD-YYYY, or by a date picture"},
    {"DATE", 70, F, AREA_MATH, "DATE([picture])", "the same as DATE$"},
    {"TIME$", 71, F, AREA_MATH, "TIME$()", "the time of day as text"},
    {"TIME", 71, F, AREA_MATH, "TIME()", "the same as TIME$"},
    {"TIMER", 72, F, AREA_MATH, "TIMER()", "seconds since midnight UTC"},
};

const int KEYWORD_COUNT = static_cast<int>(sizeof KEYWORDS / sizeof KEYWORDS[0]);

// Entries of the engine's constant table whose meaning is plain from their
// values: the file status cell, window styles, mouse and keyboard messages,
// common-control notifications and virtual keys.
const ConstantName CONSTANT_NAMES[] = {
    {"FILE_STATUS", 70, 0},
    {"WS_THICKFRAME", 16, 0x40000},
    {"WS_CAPTION", 17, 0xC00000},
    {"WS_MINIMIZEBOX", 18, 0x20000},
    {"WS_SYSMENU", 19, 0x80000},
    {"WS_MAXIMIZEBOX", 20, 0x10000},
    {"WS_HSCROLL", 21, 0x100000},
    {"WS_VSCROLL", 22, 0x200000},
    {"WM_LBUTTONDBLCLK", 23, 515},
    {"WM_LBUTTONUP", 24, 514},
    {"WM_RBUTTONUP", 25, 517},
    {"WM_MOUSEMOVE", 26, 512},
    {"WM_LBUTTONDOWN", 27, 513},
    {"WM_RBUTTONDOWN", 28, 516},
    {"WM_RBUTTONDBLCLK", 29, 518},
    {"WM_INITMENUPOPUP", 34, 278},
    {"WM_HSCROLL", 39, 276},
    {"WM_VSCROLL", 40, 277},
    {"WM_INITDIALOG", 41, 272},
    {"WM_CHAR", 43, 258},
    {"WM_KEYDOWN", 44, 256},
    {"WM_KEYUP", 45, 257},
    {"WM_TIMER", 48, 275},
    {"WM_PAINT", 49, 15},
    {"NM_CLICK", 229, -2},
    {"NM_DBLCLK", 230, -3},
    {"NM_KILLFOCUS", 231, -8},
    {"NM_SETFOCUS", 232, -7},
    {"NM_OUTOFMEMORY", 233, -1},
    {"NM_RCLICK", 234, -5},
    {"NM_RDBLCLK", 235, -6},
    {"NM_RETURN", 236, -4},
    {"LVN_COLUMNCLICK", 237, -108},
    {"LVN_KEYDOWN", 238, -155},
    {"LVN_BEGINLABELEDIT", 239, -105},
    {"LVN_ENDLABELEDIT", 240, -106},
    {"LVN_ITEMCHANGED", 241, -101},
    {"LVN_ITEMCHANGING", 242, -100},
    {"LVN_INSERTITEM", 243, -102},
    {"LVN_DELETEITEM", 244, -103},
    {"VK_PRIOR", 420, 33},
    {"VK_NEXT", 421, 34},
    {"VK_END", 422, 35},
    {"VK_HOME", 423, 36},
    {"VK_LEFT", 424, 37},
    {"VK_UP", 425, 38},
    {"VK_RIGHT", 426, 39},
    {"VK_DOWN", 427, 40},
    {"VK_SELECT", 428, 41},
    {"VK_PRINT", 429, 42},
    {"VK_EXECUTE", 430, 43},
    {"VK_SNAPSHOT", 431, 44},
    {"VK_INSERT", 432, 45},
    {"VK_DELETE", 433, 46},
    {"VK_HELP", 434, 47},
};

const int CONSTANT_NAME_COUNT = static_cast<int>(sizeof CONSTANT_NAMES / sizeof CONSTANT_NAMES[0]);

namespace {
bool same_word(std::string_view a, const char* b) {
    size_t i = 0;
    for (; i < a.size(); ++i) {
        if (b[i] == 0) return false;
        if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
    }
    return b[i] == 0;
}
}  // namespace

const Keyword* find_keyword(std::string_view word, uint8_t role) {
    // Every line looks its first word up, and every name before "(": the
    // keywords are bucketed by first letter, in table order.
    static const std::vector<std::vector<int>> by_letter = [] {
        std::vector<std::vector<int>> b(26);
        for (int i = 0; i < KEYWORD_COUNT; ++i) b[static_cast<size_t>(KEYWORDS[i].name[0] - 'A')].push_back(i);
        return b;
    }();
    if (word.empty()) return nullptr;
    char first = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    if (first < 'A' || first > 'Z') return nullptr;
    for (int i : by_letter[static_cast<size_t>(first - 'A')])
        if ((KEYWORDS[i].role & role) && same_word(word, KEYWORDS[i].name)) return &KEYWORDS[i];
    return nullptr;
}

const Keyword* keyword_for_code(uint8_t code, uint8_t role) {
    for (int i = 0; i < KEYWORD_COUNT; ++i)
        if (KEYWORDS[i].code == code && (KEYWORDS[i].role & role)) return &KEYWORDS[i];
    return nullptr;
}

const ConstantName* find_constant(std::string_view word) {
    for (int i = 0; i < CONSTANT_NAME_COUNT; ++i)
        if (same_word(word, CONSTANT_NAMES[i].name)) return &CONSTANT_NAMES[i];
    return nullptr;
}

const ConstantName* constant_for_index(int index) {
    for (int i = 0; i < CONSTANT_NAME_COUNT; ++i)
        if (CONSTANT_NAMES[i].index == index) return &CONSTANT_NAMES[i];
    return nullptr;
}

}  // namespace pack
