// Not yet built.
#include "values/types.h"

const char* const type_name_table[TYPE_COUNT] = {};
const uint8_t element_size_table[TYPE_COUNT] = {};
const char* const print_format_table[TYPE_COUNT] = {};
bool is_numeric_type(int) { return false; }
int find_type_name(const char*) { return -1; }
