/*
 * Holds the two vocabulary tables and answers lookups in both directions: from a spelling to its
 * row, and from a code or index back to a row. Spellings go through one case-blind comparison,
 * which relies on the tables being in upper case. Keyword lookups by spelling use buckets by first
 * letter, built on first use; the other lookups walk their table from the top, so where rows share
 * a code their order decides. A lookup returns a pointer into these constant tables, or null, and
 * the caller must not free it.
 */
#include "keywords.h"

#include <cctype>
#include <vector>

namespace pack {

namespace {
// The roles are bits: S is 1, F is 2 and SF is 3, their union. A row marked SF therefore passes
// the role test whichever single role the caller asks for, while S & F is 0 and keeps
// statement-only rows out of a search for functions.
constexpr uint8_t S = ROLE_STATEMENT;
constexpr uint8_t F = ROLE_FUNCTION;
constexpr uint8_t SF = ROLE_BOTH;
}  // namespace

// Each name must begin with a letter A to Z, since that letter becomes a bucket number, and must
// be in upper case, since only the searched word is folded. Rows sharing a code need the preferred
// spelling first: SIZEOF stands above LEN, so their code turns back into SIZEOF, and swapping the
// rows would change that. A spelling used twice with overlapping roles would leave the later row
// out of reach of find_keyword. END and END IF may stand in either order, because whole names are
// compared.
const Keyword KEYWORDS[] = {
    // Program structure
    {"END", CODE_END, S, AREA_STRUCTURE, "END", "ends the program"},

    // Variables and types
    {"DIM", CODE_DECLARE, S, AREA_VARIABLES, "DIM name [, name[size]]... : TYPE", "declares variables of one type"},
    {"CONST", CODE_CONST, S, AREA_VARIABLES, "CONST name = value [, name = value]...", "assigns values and makes the names read-only"},
    {"NEW", CODE_NEW, SF, AREA_VARIABLES, "NEW(TYPE, count)", "creates an anonymous variable; gives a POINTER to it"},
    {"DELETE", CODE_DELETE, S, AREA_VARIABLES, "DELETE pointer", "removes the variable a POINTER designates"},
    {"FREE", CODE_FREE, S, AREA_VARIABLES, "FREE name [, name]...", "removes the named variables"},
    {"IMPLICIT", CODE_SET_IMPLICIT_DECLARE, S, AREA_VARIABLES, "IMPLICIT \"ON\" | \"OFF\"", "switches the implicit declaration of assigned names on or off"},

    // Record types
    {"TYPE", CODE_TYPE, S, AREA_RECORDS, "TYPE name [, pack]", "starts a record type; its lines are member declarations"},
    {"END TYPE", CODE_END_TYPE, S, AREA_RECORDS, "END TYPE", "ends a record type"},
    {"ENDTYPE", CODE_END_TYPE, S, AREA_RECORDS, "ENDTYPE", "ends a record type"},

    // Assignment
    {"LET", CODE_ASSIGN, S, AREA_ASSIGNMENT, "LET target = value [, value]...", "assigns values to consecutive elements of the target"},

    // Console
    {"PRINT", CODE_PRINT, S, AREA_CONSOLE, "PRINT [value [, value]...] [,]", "writes the values and a line end (none after a trailing comma)"},
    {"INPUT", CODE_INPUT, S, AREA_CONSOLE, "INPUT [\"prompt\",] variable", "reads one line into a variable"},
    {"CLS", CODE_CLEAR_SCREEN, S, AREA_CONSOLE, "CLS", "clears the console"},
    {"LOCATE", CODE_SET_CURSOR, S, AREA_CONSOLE, "LOCATE row, column", "moves the cursor (counted from 1)"},
    {"COLOR", CODE_SET_COLOR, S, AREA_CONSOLE, "COLOR [foreground] [, background]", "sets the text colours (console attribute bits)"},
    {"DECIMALS", CODE_SET_DECIMALS, S, AREA_CONSOLE, "DECIMALS count", "sets the number of decimals printed for fractional values"},
    {"INKEY$", CODE_READ_KEY, F, AREA_CONSOLE, "INKEY$([keycode])", "the key pressed, without waiting; empty when none"},
    {"INKEY", CODE_READ_KEY, F, AREA_CONSOLE, "INKEY([keycode])", "the same as INKEY$"},
    {"KEYSTATE", CODE_KEY_STATE, F, AREA_CONSOLE, "KEYSTATE(virtualkey)", "the key's state: negative while it is down"},

    // Blocks and loops
    {"IF", CODE_IF, S, AREA_BLOCKS, "IF condition THEN statement [ELSE statement] | IF condition [THEN]", "one-line or block conditional"},
    {"ELSE", CODE_ELSE, S, AREA_BLOCKS, "ELSE", "starts the other branch of a block IF"},
    {"END IF", CODE_END_IF, S, AREA_BLOCKS, "END IF", "ends a block IF"},
    {"ENDIF", CODE_END_IF, S, AREA_BLOCKS, "ENDIF", "ends a block IF"},
    {"THEN", CODE_THEN, S, AREA_BLOCKS, "THEN", "separates the condition of a one-line IF from its statement"},
    {"WHILE", CODE_WHILE, S, AREA_BLOCKS, "WHILE condition", "repeats the lines up to WEND while the condition holds"},
    {"WEND", CODE_WEND, S, AREA_BLOCKS, "WEND", "ends a WHILE loop"},
    {"REPEAT", CODE_REPEAT, S, AREA_BLOCKS, "REPEAT", "starts a loop that runs at least once"},
    {"UNTIL", CODE_UNTIL, S, AREA_BLOCKS, "UNTIL [condition]", "ends a REPEAT loop when the condition holds"},
    {"SELECT", CODE_SELECT, S, AREA_BLOCKS, "SELECT [CASE] value", "multi-way branch on a value"},
    {"CASE ELSE", CODE_CASE_ELSE, S, AREA_BLOCKS, "CASE ELSE", "the branch taken when no CASE matches"},
    {"CASE", CODE_CASE, S, AREA_BLOCKS, "CASE value", "one branch of a SELECT"},
    {"END SELECT", CODE_END_SELECT, S, AREA_BLOCKS, "END SELECT", "ends a SELECT"},
    {"ENDSELECT", CODE_END_SELECT, S, AREA_BLOCKS, "ENDSELECT", "ends a SELECT"},
    {"FOR", CODE_FOR, S, AREA_BLOCKS, "FOR variable = start TO limit [STEP step]", "counted loop over an INT variable"},
    {"NEXT", CODE_NEXT, S, AREA_BLOCKS, "NEXT variable", "steps the FOR variable and loops while within the limit"},

    // Labels, jumps and subroutines
    {"LABEL", CODE_LABEL, S, AREA_JUMPS, "LABEL name", "declares a label (also written name:)"},
    {"GOTO", CODE_GOTO, S, AREA_JUMPS, "GOTO name | GOTO $variable", "continues after the label"},
    {"JUMP", CODE_JUMP, S, AREA_JUMPS, "JUMP name | JUMP $variable", "the same as GOTO"},
    {"SUB", CODE_SUB, S, AREA_JUMPS, "SUB name", "starts a subroutine"},
    {"CALL", CODE_CALL, SF, AREA_JUMPS, "CALL name [, argument]... | CALL name(arguments)", "runs a subroutine (also written name arguments)"},
    {"RETURN", CODE_RETURN, S, AREA_JUMPS, "RETURN [value]", "leaves the subroutine, optionally with a value"},

    // Foreign routines
    {"DECLARE", CODE_DECLARE_ROUTINE, S, AREA_FOREIGN, "DECLARE [\"library\",] routine(parameters) [, TYPE]", "declares a library routine, or a subroutine's parameters"},
    {"INVOKE", CODE_CALL_FOREIGN, SF, AREA_FOREIGN, "INVOKE name [, argument]...", "calls a declared library routine (also written name arguments)"},
    {"FREELIB", CODE_FREE_LIBRARY, S, AREA_FOREIGN, "FREELIB \"library\"", "releases one load of a library"},

    // Files
    {"OPEN", CODE_FILE_OPEN, SF, AREA_FILES, "OPEN file, \"name\", \"mode\"", "opens a FILE or BFILE; gives the file status"},
    {"CLOSE", CODE_FILE_CLOSE, S, AREA_FILES, "CLOSE file", "closes a file"},
    {"READ", CODE_FILE_READ, SF, AREA_FILES, "READ file, variable [, variable]...", "reads values from a file; gives the file status"},
    {"WRITE", CODE_FILE_WRITE, SF, AREA_FILES, "WRITE file, value [, value]...", "writes a line (FILE) or raw values (BFILE); gives the file status"},
    {"EOF", CODE_FILE_EOF, F, AREA_FILES, "EOF(file)", "16 at the end of the file, else 0"},
    {"SEEK", CODE_FILE_POSITION, SF, AREA_FILES, "SEEK file [, position]", "sets, or with one argument gives, the byte position of a BFILE"},
    {"GET", CODE_FILE_GET_RECORD, SF, AREA_FILES, "GET file, record, variable", "reads record number record of a BFILE"},
    {"PUT", CODE_FILE_PUT_RECORD, SF, AREA_FILES, "PUT file, record, variable", "writes record number record of a BFILE"},

    // Operating-system services
    {"SHELL", CODE_SHELL_OPEN, SF, AREA_SYSTEM, "SHELL \"document\" [, \"parameters\"]", "opens a document or program; 0 on success"},
    {"LOADRES", CODE_LOAD_RESOURCE, SF, AREA_SYSTEM, "LOADRES(name, type, variable)", "loads a resource of the executable; 1 when found"},
    {"PLAYSOUND", CODE_PLAY_SOUND, S, AREA_SYSTEM, "PLAYSOUND sound, flags", "plays a sound file or MEMORY block"},
    {"MSGBOX", CODE_MESSAGE_BOX, SF, AREA_SYSTEM, "MSGBOX(owner, \"text\", \"caption\" [, style])", "shows a message box; gives the button"},
    {"FILECOPY", CODE_COPY_FILE, SF, AREA_SYSTEM, "FILECOPY \"from\", \"to\", keep", "copies a file; 1 on success"},
    {"KILL", CODE_DELETE_FILE, SF, AREA_SYSTEM, "KILL \"file\"", "deletes a file; 1 on success"},
    {"MKDIR", CODE_MAKE_DIR, SF, AREA_SYSTEM, "MKDIR \"directory\"", "creates a directory; 1 on success"},
    {"RMDIR", CODE_REMOVE_DIR, SF, AREA_SYSTEM, "RMDIR \"directory\"", "removes a directory; 1 on success"},
    {"DIROPEN", CODE_DIR_OPEN, SF, AREA_SYSTEM, "DIROPEN(\"pattern\")", "starts a directory listing; 0 when nothing matches"},
    {"DIRNEXT$", CODE_DIR_NEXT, F, AREA_SYSTEM, "DIRNEXT$(listing)", "the next entry of a listing; empty at the end"},
    {"DIRNEXT", CODE_DIR_NEXT, F, AREA_SYSTEM, "DIRNEXT(listing)", "the same as DIRNEXT$"},
    {"DIRCLOSE", CODE_DIR_CLOSE, S, AREA_SYSTEM, "DIRCLOSE listing", "ends a directory listing"},
    {"EXEDIR$", CODE_ENGINE_DIR, F, AREA_SYSTEM, "EXEDIR$()", "the directory of the running executable, with its separator"},
    {"EXEDIR", CODE_ENGINE_DIR, F, AREA_SYSTEM, "EXEDIR()", "the same as EXEDIR$"},
    {"DEFINE", CODE_DEFINE_CONSTANT, S, AREA_SYSTEM, "DEFINE \"name\", value", "defines a named value, read as @name in expressions"},
    {"NULL", CODE_CONSTANT_ZERO, F, AREA_SYSTEM, "NULL()", "the INT 0"},

    // Memory blocks
    {"MEMALLOC", CODE_MEM_ALLOC, SF, AREA_MEMORY, "MEMALLOC block, count, size", "allocates or resizes a MEMORY block; gives its size or -1"},
    {"MEMFREE", CODE_MEM_FREE, S, AREA_MEMORY, "MEMFREE block", "releases a MEMORY block"},
    {"MEMGET", CODE_MEM_GET, S, AREA_MEMORY, "MEMGET block, record, variable [, offset]", "copies a record of the block into a variable"},
    {"MEMPUT", CODE_MEM_PUT, S, AREA_MEMORY, "MEMPUT block, record, variable [, offset]", "copies a variable into a record of the block"},

    // Strings
    {"MID$", CODE_MID, F, AREA_STRINGS, "MID$(s, start [, length])", "part of s from start"},
    {"MID", CODE_MID, F, AREA_STRINGS, "MID(s, start [, length])", "the same as MID$"},
    {"LEFT$", CODE_LEFT, F, AREA_STRINGS, "LEFT$(s, n)", "the first n characters of s"},
    {"LEFT", CODE_LEFT, F, AREA_STRINGS, "LEFT(s, n)", "the same as LEFT$"},
    {"RIGHT$", CODE_RIGHT, F, AREA_STRINGS, "RIGHT$(s, n)", "the last n characters of s"},
    {"RIGHT", CODE_RIGHT, F, AREA_STRINGS, "RIGHT(s, n)", "the same as RIGHT$"},
    {"CONCAT$", CODE_CONCAT, F, AREA_STRINGS, "CONCAT$(s [, s]...)", "the strings joined"},
    {"CONCAT", CODE_CONCAT, F, AREA_STRINGS, "CONCAT(s [, s]...)", "the same as CONCAT$"},
    {"SIZEOF", CODE_SIZE_OF, F, AREA_STRINGS, "SIZEOF(value)", "length of a string, size of a block, file or variable in bytes"},
    {"LEN", CODE_SIZE_OF, F, AREA_STRINGS, "LEN(value)", "the same as SIZEOF"},
    {"ASC", CODE_CHAR_CODE, F, AREA_STRINGS, "ASC(s)", "the code of the first character (0 for an empty string)"},
    {"CHR$", CODE_CHAR_FROM_CODE, F, AREA_STRINGS, "CHR$(code)", "the one-character string of code"},
    {"CHR", CODE_CHAR_FROM_CODE, F, AREA_STRINGS, "CHR(code)", "the same as CHR$"},
    {"STRING$", CODE_REPEAT_CHAR, F, AREA_STRINGS, "STRING$(count, character)", "the character repeated count times"},
    {"STRING", CODE_REPEAT_CHAR, F, AREA_STRINGS, "STRING(count, character)", "the same as STRING$"},
    {"SPACE$", CODE_SPACES, F, AREA_STRINGS, "SPACE$(count)", "count spaces"},
    {"SPACE", CODE_SPACES, F, AREA_STRINGS, "SPACE(count)", "the same as SPACE$"},
    {"LTRIM$", CODE_TRIM_LEFT, F, AREA_STRINGS, "LTRIM$(s)", "s without leading spaces and tabs"},
    {"LTRIM", CODE_TRIM_LEFT, F, AREA_STRINGS, "LTRIM(s)", "the same as LTRIM$"},
    {"RTRIM$", CODE_TRIM_RIGHT, F, AREA_STRINGS, "RTRIM$(s)", "s without trailing white space"},
    {"RTRIM", CODE_TRIM_RIGHT, F, AREA_STRINGS, "RTRIM(s)", "the same as RTRIM$"},
    {"INSTR", CODE_FIND, F, AREA_STRINGS, "INSTR([start,] s, find)", "position of find in s from start, 0 when absent"},
    {"UCASE$", CODE_UPPER, F, AREA_STRINGS, "UCASE$(s)", "s in upper case"},
    {"UCASE", CODE_UPPER, F, AREA_STRINGS, "UCASE(s)", "the same as UCASE$"},
    {"LCASE$", CODE_LOWER, F, AREA_STRINGS, "LCASE$(s)", "s in lower case"},
    {"LCASE", CODE_LOWER, F, AREA_STRINGS, "LCASE(s)", "the same as LCASE$"},
    {"OVERWRITE", CODE_OVERWRITE, S, AREA_STRINGS, "OVERWRITE variable, position, count, source", "overwrites count characters of a string variable"},

    // Conversions and formatted numbers
    {"VAL", CODE_VAL, F, AREA_CONVERSIONS, "VAL(s)", "the number written in s"},
    {"STR$", CODE_STR, F, AREA_CONVERSIONS, "STR$(number)", "the number as text"},
    {"STR", CODE_STR, F, AREA_CONVERSIONS, "STR(number)", "the same as STR$"},
    {"HEX$", CODE_HEX, F, AREA_CONVERSIONS, "HEX$(number)", "the number in hexadecimal"},
    {"HEX", CODE_HEX, F, AREA_CONVERSIONS, "HEX(number)", "the same as HEX$"},
    {"FORMAT$", CODE_FORMAT, F, AREA_CONVERSIONS, "FORMAT$(pattern, value [, value]...)", "the values formatted by the pattern"},
    {"FORMAT", CODE_FORMAT, F, AREA_CONVERSIONS, "FORMAT(pattern, value [, value]...)", "the same as FORMAT$"},
    {"TARGETTYPE", CODE_POINTER_TARGET_TYPE, F, AREA_CONVERSIONS, "TARGETTYPE(pointer)", "the type code of the variable a POINTER designates"},
    {"ISARRAY", CODE_IS_INDEXED, F, AREA_CONVERSIONS, "ISARRAY(variable)", "1 when the variable is indexed (an array or a STRING)"},

    // Math, random numbers, date and time
    {"SIN", CODE_SIN, F, AREA_MATH, "SIN(x)", "sine (radians)"},
    {"COS", CODE_COS, F, AREA_MATH, "COS(x)", "cosine"},
    {"TAN", CODE_TAN, F, AREA_MATH, "TAN(x)", "tangent"},
    {"ASIN", CODE_ASIN, F, AREA_MATH, "ASIN(x)", "arc sine"},
    {"ACOS", CODE_ACOS, F, AREA_MATH, "ACOS(x)", "arc cosine"},
    {"ATN", CODE_ATAN, F, AREA_MATH, "ATN(x)", "arc tangent"},
    {"ATAN", CODE_ATAN, F, AREA_MATH, "ATAN(x)", "the same as ATN"},
    {"ABS", CODE_ABS, F, AREA_MATH, "ABS(x)", "absolute value"},
    {"CEIL", CODE_CEIL, F, AREA_MATH, "CEIL(x)", "smallest whole number not below x"},
    {"FLOOR", CODE_FLOOR, F, AREA_MATH, "FLOOR(x)", "largest whole number not above x"},
    {"SQR", CODE_SQRT, F, AREA_MATH, "SQR(x)", "square root"},
    {"SQRT", CODE_SQRT, F, AREA_MATH, "SQRT(x)", "the same as SQR"},
    {"EXP", CODE_EXP, F, AREA_MATH, "EXP(x)", "e to the power x"},
    {"RND", CODE_RANDOM, F, AREA_MATH, "RND(x)", "a random value from 0 up to, not including, x"},
    {"INT", CODE_INT_FUNCTION, F, AREA_MATH, "INT(x)", "x truncated toward zero to a 32-bit integer"},
    {"SINH", CODE_SINH, F, AREA_MATH, "SINH(x)", "hyperbolic sine"},
    {"COSH", CODE_COSH, F, AREA_MATH, "COSH(x)", "hyperbolic cosine"},
    {"TANH", CODE_TANH, F, AREA_MATH, "TANH(x)", "hyperbolic tangent"},
    {"LOG", CODE_LOG, F, AREA_MATH, "LOG(x)", "natural logarithm"},
    {"LOG10", CODE_LOG10, F, AREA_MATH, "LOG10(x)", "base-10 logarithm"},
    {"SGN", CODE_SIGN, F, AREA_MATH, "SGN(x)", "1, -1 or 0 by the sign of x"},
    {"NOT", CODE_BIT_NOT, F, AREA_MATH, "NOT(x)", "bitwise complement of the 32-bit integer x"},
    {"DATE$", CODE_DATE, F, AREA_MATH, "DATE$([picture])", "today's date as MM-DD-YYYY, or by a date picture"},
    {"DATE", CODE_DATE, F, AREA_MATH, "DATE([picture])", "the same as DATE$"},
    {"TIME$", CODE_TIME, F, AREA_MATH, "TIME$()", "the time of day as text"},
    {"TIME", CODE_TIME, F, AREA_MATH, "TIME()", "the same as TIME$"},
    {"TIMER", CODE_SECONDS_OF_DAY, F, AREA_MATH, "TIMER()", "seconds since midnight UTC"},
};

// The count follows the table by itself when rows are added or removed. It has to be computed
// here, where the array's size is known: the header declares the array without one, so sizeof
// KEYWORDS would not compile in a file that sees just the header.
const int KEYWORD_COUNT = static_cast<int>(sizeof KEYWORDS / sizeof KEYWORDS[0]);

// Entries of the engine's constant_table whose meaning is plain from their
// values: the file status cell, window styles, mouse and keyboard messages,
// common-control notifications and virtual keys.
const ConstantName CONSTANT_NAMES[] = {
    {"FILE_STATUS", 70},
    {"WS_THICKFRAME", 16},
    {"WS_CAPTION", 17},
    {"WS_MINIMIZEBOX", 18},
    {"WS_SYSMENU", 19},
    {"WS_MAXIMIZEBOX", 20},
    {"WS_HSCROLL", 21},
    {"WS_VSCROLL", 22},
    {"WM_LBUTTONDBLCLK", 23},
    {"WM_LBUTTONUP", 24},
    {"WM_RBUTTONUP", 25},
    {"WM_MOUSEMOVE", 26},
    {"WM_LBUTTONDOWN", 27},
    {"WM_RBUTTONDOWN", 28},
    {"WM_RBUTTONDBLCLK", 29},
    {"WM_INITMENUPOPUP", 34},
    {"WM_HSCROLL", 39},
    {"WM_VSCROLL", 40},
    {"WM_INITDIALOG", 41},
    {"WM_CHAR", 43},
    {"WM_KEYDOWN", 44},
    {"WM_KEYUP", 45},
    {"WM_TIMER", 48},
    {"WM_PAINT", 49},
    {"NM_CLICK", 229},
    {"NM_DBLCLK", 230},
    {"NM_KILLFOCUS", 231},
    {"NM_SETFOCUS", 232},
    {"NM_OUTOFMEMORY", 233},
    {"NM_RCLICK", 234},
    {"NM_RDBLCLK", 235},
    {"NM_RETURN", 236},
    {"LVN_COLUMNCLICK", 237},
    {"LVN_KEYDOWN", 238},
    {"LVN_BEGINLABELEDIT", 239},
    {"LVN_ENDLABELEDIT", 240},
    {"LVN_ITEMCHANGED", 241},
    {"LVN_ITEMCHANGING", 242},
    {"LVN_INSERTITEM", 243},
    {"LVN_DELETEITEM", 244},
    {"VK_PRIOR", 420},
    {"VK_NEXT", 421},
    {"VK_END", 422},
    {"VK_HOME", 423},
    {"VK_LEFT", 424},
    {"VK_UP", 425},
    {"VK_RIGHT", 426},
    {"VK_DOWN", 427},
    {"VK_SELECT", 428},
    {"VK_PRINT", 429},
    {"VK_EXECUTE", 430},
    {"VK_SNAPSHOT", 431},
    {"VK_INSERT", 432},
    {"VK_DELETE", 433},
    {"VK_HELP", 434},
};

// An index is a row number in the engine's table and not the constant's value: WM_PAINT is 49
// here, while the Windows message is number 15. Indices may have gaps, as between WM_RBUTTONDBLCLK
// at 29 and WM_INITMENUPOPUP at 34.
const int CONSTANT_NAME_COUNT = static_cast<int>(sizeof CONSTANT_NAMES / sizeof CONSTANT_NAMES[0]);

namespace {
// Compares a counted piece of text with a zero-terminated name, folding the case of a alone, so a
// lower-case letter in b could never match. Both must end together: "end" matches END, but not END
// IF.
bool same_word(std::string_view a, const char* b) {
    size_t i = 0;
    for (; i < a.size(); ++i) {
        // b may be the shorter one, and stopping at its terminator keeps the loop from reading
        // beyond it. With "printer" against PRINT this happens at i = 5.
        if (b[i] == 0) return false;
        // toupper is defined only for unsigned char values and EOF, so a byte above 127 must be
        // converted first where char is signed. A blank comes through unchanged, which is why a
        // two-word keyword needs exactly the one blank of the table: END IF with two blanks does
        // not match.
        if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
    }
    // All of a has matched, but b must end here too, or a is just its beginning, as "end" is of
    // END IF. An empty a matches just an empty name.
    return b[i] == 0;
}
}  // namespace

// Narrows the search to keywords with the word's first letter, then takes the first row that has a
// wanted role bit and the same spelling. GET asked for as a function is found, since 3 & 2 is 2;
// PRINT asked for as a function gives null, since 1 & 2 is 0. Passing ROLE_BOTH accepts a row with
// either role.
const Keyword* find_keyword(std::string_view word, uint8_t role) {
    // Every line looks its first word up, and every name before "(": the
    // keywords are bucketed by first letter, in table order.
    static const std::vector<std::vector<int>> by_letter = [] {
        // The initialiser runs once, at the first call, and later calls read the finished buckets.
        // A letter that starts no keyword, such as Q, keeps an empty bucket, so the search loop
        // falls straight through to null.
        std::vector<std::vector<int>> b(26);
        // Appending in table order keeps the earlier of two rows ahead in its bucket. PRINT goes
        // to bucket 'P' - 'A' = 15, followed by PUT and PLAYSOUND. A name starting with anything
        // but A to Z would index outside the 26 buckets.
        for (int i = 0; i < KEYWORD_COUNT; ++i) b[static_cast<size_t>(KEYWORDS[i].name[0] - 'A')].push_back(i);
        return b;
    }();
    // This must come before word[0] is read, which an empty view does not have.
    if (word.empty()) return nullptr;
    char first = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    // Bounds the bucket number to 0 through 25. Words beginning with a digit or an underscore end
    // here, without a comparison.
    if (first < 'A' || first > 'Z') return nullptr;
    // For "put" the bucket offers PRINT first, which fails at its second letter, and then PUT,
    // which is returned. The role test comes first and spares the comparison for rows of the wrong
    // kind.
    for (int i : by_letter[static_cast<size_t>(first - 'A')])
        if ((KEYWORDS[i].role & role) && same_word(word, KEYWORDS[i].name)) return &KEYWORDS[i];
    return nullptr;
}

// The letter buckets are no help when searching by code, so this reads the table from the top
// until a row fits. CODE_READ_KEY as a function gives INKEY$ and never INKEY; CODE_END_IF as a
// statement gives END IF rather than ENDIF. The role matters as much as the code: CODE_MID as a
// statement gives null, since both of its rows are functions.
const Keyword* keyword_for_code(uint8_t code, uint8_t role) {
    for (int i = 0; i < KEYWORD_COUNT; ++i)
        if (KEYWORDS[i].code == code && (KEYWORDS[i].role & role)) return &KEYWORDS[i];
    return nullptr;
}

// Scans the names in order with the same whole-word comparison as the keywords: "vk_left" gives
// the row with index 424, while "VK_L" gives null. There is no role to check, and an empty word
// finds nothing because no name in the table is empty.
const ConstantName* find_constant(std::string_view word) {
    for (int i = 0; i < CONSTANT_NAME_COUNT; ++i)
        if (same_word(word, CONSTANT_NAMES[i].name)) return &CONSTANT_NAMES[i];
    return nullptr;
}

// The way back from index to name. The row's 16-bit index is widened to int for the comparison, so
// a negative or too large argument just matches nothing. 49 gives WM_PAINT, and 30, which no row
// carries, gives null.
const ConstantName* constant_for_index(int index) {
    for (int i = 0; i < CONSTANT_NAME_COUNT; ++i)
        if (CONSTANT_NAMES[i].index == index) return &CONSTANT_NAMES[i];
    return nullptr;
}

}  // namespace pack
