/*
 * Builds the keyword reference as Markdown text from the program's own tables, so the text follows
 * them when they change. It writes one table per keyword area, picking that area's rows from the
 * full keyword list, and then a table of the named constants with their values.
 */
#include "reference.h"

#include <cstdio>

#include "keywords.h"

namespace pack {

namespace {
// Indexed by a keyword's area number, so the order must match the AREA_ values, with AREA_MATH
// last.
const char* const AREA_TITLES[] = {
    "Program structure", "Variables and types", "Record types", "Assignment", "Console",
    "Blocks and loops", "Labels, jumps and subroutines", "Foreign routines", "Files",
    "Operating-system services", "Memory blocks", "Strings", "Conversions", "Math, date and time",
};
}  // namespace

std::string language_reference() {
    std::string out;
    char line[512];
    for (int area = 0; area <= AREA_MATH; ++area) {
        std::snprintf(line, sizeof line, "\n### %s\n\n| Keyword | Code | Form | Written as | Meaning |\n|---|---|---|---|---|\n",
                      AREA_TITLES[area]);
        out += line;
        // Scans the whole list for each area, so keywords need not be grouped; within an area they
        // keep list order.
        for (int i = 0; i < KEYWORD_COUNT; ++i) {
            const Keyword& k = KEYWORDS[i];
            if (k.area != area) continue;
            const char* role = k.role == ROLE_BOTH ? "statement, function" : k.role == ROLE_STATEMENT ? "statement" : "function";
            std::string synopsis;
            for (const char* p = k.synopsis; *p; ++p) {
                // A bare bar would end the Markdown table cell.
                if (*p == '|') synopsis += "\\|";
                else synopsis += *p;
            }
            std::snprintf(line, sizeof line, "| %s | %d | %s | `%s` | %s |\n", k.name, k.code, role,
                          synopsis.c_str(), k.summary);
            out += line;
        }
    }
    out += "\n### Named constants\n\n| Name | Entry | Value |\n|---|---|---|\n";
    for (int i = 0; i < CONSTANT_NAME_COUNT; ++i) {
        // The name entry holds only an index; the value comes from constant_table.
        std::snprintf(line, sizeof line, "| %s | %d | %d |\n", CONSTANT_NAMES[i].name, CONSTANT_NAMES[i].index,
                      constant_table[CONSTANT_NAMES[i].index]);
        out += line;
    }
    return out;
}

}  // namespace pack
