// Creating records in their chains and finding them again by name text.
// Lookup runs for almost every name of every line, so it works on the text
// in place: no copies and no allocation unless an index must be evaluated
// or the name is run as a call.
#include "values/symbols.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/characters.h"
#include "core/caches.h"
#include "core/interpreter.h"
#include "core/scan.h"
#include "values/liveness.h"
#include "values/results.h"
#include "values/scopes.h"

namespace {

constexpr size_t NAME_SIGNIFICANT = 30;
// No variable's storage may exceed this; larger requests count as exhausted
// memory rather than wrapping the size arithmetic.
constexpr uint64_t STORAGE_LIMIT = 0x7FFFFFF0u;

// True when [record_name] equals the [len] characters at [text], both cut to
// the significant length, without regard to case. An empty name matches
// nothing, so the nameless head of a member chain is never found.
bool name_matches(const char* record_name, const char* text, size_t len) {
    if (len == 0) return false;
    if (len > NAME_SIGNIFICANT) len = NAME_SIGNIFICANT;
    for (size_t i = 0; i < len; ++i) {
        char a = record_name[i];
        if (a == 0 || ascii_upper(a) != ascii_upper(text[i])) return false;
    }
    return record_name[len] == 0;
}

// Lookup walks the chain on every name of every line, so most records are
// passed over on their first character or their length (the byte after the
// significant length is non-zero only in a longer name) before a full
// comparison. The first character is tested in both cases at once.
Variable* find_in_chain(Variable* start, const char* name, size_t len) {
    if (len == 0) return nullptr;
    size_t cut = len > NAME_SIGNIFICANT ? NAME_SIGNIFICANT : len;
    const char upper = ascii_upper(name[0]);
    const char lower = is_letter(static_cast<unsigned char>(upper)) ? static_cast<char>(upper - 'A' + 'a') : upper;
    for (Variable* r = start; r; r = r->next) {
        char c = r->name[0];
        if ((c == upper || c == lower) && r->name[cut] == 0 && name_matches(r->name, name, len)) return r;
    }
    return nullptr;
}

// The upper-case significant characters of a name, mixed with the chain,
// select the lookup table entry.
uint32_t lookup_slot(const Variable* chain, const char* name, size_t cut) {
    uint32_t h = 2166136261u ^ static_cast<uint32_t>(reinterpret_cast<uintptr_t>(chain) >> 3);
    for (size_t i = 0; i < cut; ++i) h = (h ^ static_cast<unsigned char>(ascii_upper(name[i]))) * 16777619u;
    return (h ^ (h >> 15)) & (LOOKUP_ENTRIES - 1);
}

// The hash of a name's significant characters in upper case.
uint32_t name_hash(const char* name, size_t len) {
    size_t cut = len > NAME_SIGNIFICANT ? NAME_SIGNIFICANT : len;
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < cut; ++i) h = (h ^ static_cast<unsigned char>(ascii_upper(name[i]))) * 16777619u;
    return h ^ (h >> 15);
}

void index_insert(ChainIndex* x, Variable* v) {
    uint32_t mask = x->capacity - 1;
    uint32_t i = name_hash(v->name, std::strlen(v->name)) & mask;
    while (x->records[i]) i = (i + 1) & mask;
    x->records[i] = v;
    ++x->count;
}

// Room for one more record; false when memory ran out.
bool index_room(ChainIndex* x) {
    if ((x->count + 1) * 2 <= x->capacity) return true;
    uint32_t capacity = x->capacity ? x->capacity * 2 : 64;
    Variable** records = static_cast<Variable**>(std::calloc(capacity, sizeof(Variable*)));
    if (!records) return false;
    Variable** old = x->records;
    uint32_t old_capacity = x->capacity;
    x->records = records;
    x->capacity = capacity;
    x->count = 0;
    for (uint32_t i = 0; i < old_capacity; ++i)
        if (old[i]) index_insert(x, old[i]);
    std::free(old);
    return true;
}

// The record of [x] named [name] ([len] characters), or null.
Variable* index_find(const ChainIndex* x, const char* name, size_t len) {
    if (!x->capacity) return nullptr;
    uint32_t mask = x->capacity - 1;
    for (uint32_t i = name_hash(name, len) & mask; x->records[i]; i = (i + 1) & mask)
        if (name_matches(x->records[i]->name, name, len)) return x->records[i];
    return nullptr;
}

void drop_index(Interpreter* in) {
    if (in->chain_index) std::free(in->chain_index->records);
    std::free(in->chain_index);
    in->chain_index = nullptr;
}

// The index of the current scope's chain, built again when it is stale;
// null with the caches off or without memory for it.
ChainIndex* current_index(Interpreter* in) {
    if (!in->caches) return nullptr;
    ChainIndex* x = in->chain_index;
    if (x && x->generation == in->generation) return x;
    if (!x) {
        x = static_cast<ChainIndex*>(std::calloc(1, sizeof(ChainIndex)));
        if (!x) return nullptr;
        in->chain_index = x;
    }
    if (x->records) std::memset(x->records, 0, sizeof(Variable*) * x->capacity);
    x->count = 0;
    for (Variable* r = &in->system_stdin;; r = r->next) {
        if (!index_room(x)) {
            drop_index(in);
            return nullptr;
        }
        // The first of two records with one name is the one a walk finds.
        if (!index_find(x, r->name, std::strlen(r->name))) index_insert(x, r);
        if (!r->next) {
            x->last = r;
            break;
        }
    }
    x->generation = in->generation;
    return x;
}

// find_in_chain through the lookup table (core/caches.h): a search is taken
// from its entry while the generation it was made at still holds.
[[gnu::always_inline]] inline Variable* find_cached(Interpreter* in, Variable* start, const char* name, size_t len) {
    if (!in->caches || len == 0) return find_in_chain(start, name, len);
    if (!in->lookup_table) {
        in->lookup_table = static_cast<LookupTable*>(std::calloc(1, sizeof(LookupTable)));
        if (!in->lookup_table) return find_in_chain(start, name, len);
    }
    size_t cut = len > NAME_SIGNIFICANT ? NAME_SIGNIFICANT : len;
    LookupEntry& e = in->lookup_table->entries[lookup_slot(start, name, cut)];
    if (e.generation == in->generation && e.chain == start && e.length == cut) {
        size_t i = 0;
        while (i < cut && e.name[i] == ascii_upper(name[i])) ++i;
        if (i == cut) return e.found;
    }
    // The variable chain is searched through the index of the current
    // scope's names, behind the first built-in record, while the index
    // holds: a lookup does not build it again (creations do), since after a
    // scope change a walk of a short chain costs less.
    Variable* found;
    ChainIndex* x = start == &in->system_stdout && in->chain_index &&
                            in->chain_index->generation == in->generation
                        ? in->chain_index
                        : nullptr;
    if (x) found = name_matches(start->name, name, len) ? start : index_find(x, name, len);
    else found = find_in_chain(start, name, len);
    e.generation = in->generation;
    e.chain = start;
    e.found = found;
    e.length = static_cast<uint32_t>(cut);
    for (size_t i = 0; i < cut; ++i) e.name[i] = ascii_upper(name[i]);
    return found;
}

// Bytes per storage unit as laid out in memory. Handle types without an
// element size still hold one 32-bit handle per element, and a record
// element holds one pointer to its member chain.
uint32_t storage_unit(uint8_t type) {
    if (type == TYPE_USER_0) return sizeof(Variable*);
    uint32_t size = element_size_table[type];
    return size ? size : 4;
}

// Splits [begin, end) at commas outside quotes, brackets and parentheses,
// so that a call with several arguments stays one index or size text.
// Stores up to MAX_DIMENSIONS pieces; later ones are ignored. Returns the
// number stored.
int split_dimensions(const char* begin, const char* end, const char* piece_begin[],
                     const char* piece_end[]) {
    int n = 0;
    bool quoted = false;
    int depth = 0;
    const char* start = begin;
    for (const char* p = begin;; ++p) {
        if (p == end || (!quoted && depth == 0 && *p == ',')) {
            piece_begin[n] = start;
            piece_end[n] = p;
            if (++n == MAX_DIMENSIONS || p == end) return n;
            start = p + 1;
            continue;
        }
        if (*p == '"') quoted = !quoted;
        else if (!quoted && (*p == '(' || *p == '[')) ++depth;
        else if (!quoted && (*p == ')' || *p == ']') && depth > 0) --depth;
    }
}

bool has_operator(const char* begin, const char* end) {
    for (const char* p = begin; p < end; ++p)
        if (is_index_operator(static_cast<unsigned char>(*p))) return true;
    return false;
}

// A terminated copy of [begin, end): in [local] when it fits, else on the
// heap (released by the destructor). [text] is null when memory ran out.
struct PieceText {
    char local[ARG_BUFFER_SIZE];
    char* heap = nullptr;
    char* text = nullptr;

    PieceText(const char* begin, const char* end) {
        size_t n = static_cast<size_t>(end - begin);
        char* into = local;
        if (n >= sizeof local) into = heap = static_cast<char*>(std::malloc(n + 1));
        if (!into) return;
        std::memcpy(into, begin, n);
        into[n] = 0;
        text = into;
    }
    ~PieceText() { std::free(heap); }
    PieceText(const PieceText&) = delete;
    PieceText& operator=(const PieceText&) = delete;
};

// Evaluates [text] as a number, truncated toward zero, into [out]. An
// ErrorCode present before (from an earlier name of the same statement) is
// put back on success. False with the ErrorCode set on failure.
bool evaluate_integer(Interpreter* in, const char* text, int64_t* out, ArgSlot* site = nullptr) {
    uint8_t earlier = in->error_code;
    in->error_code = ERR_NONE;
    ResultValue result = site ? in->lookup.evaluate_at(in, site, text) : in->lookup.evaluate(in, text);
    double value = result.number;
    if (in->error_code != ERR_NONE) return false;
    if (result.is_string) {
        in->error_code = ERR_NUMBER_REQUIRED;
        return false;
    }
    in->error_code = earlier;
    // Beyond the 32-bit range every index is out of range and every size
    // too large; keep such values representable without overflow.
    if (!std::isfinite(value)) value = value < 0 ? -1e12 : 1e12;
    if (value > 1e12) value = 1e12;
    if (value < -1e12) value = -1e12;
    // An index fits 32 bits, which SSE2 truncates in one instruction; the
    // 64-bit conversion of a 32-bit build switches the x87 control word.
    *out = value > -2147483649.0 && value < 2147483648.0 ? static_cast<int32_t>(value) : static_cast<int64_t>(value);
    return true;
}

Variable* resolve_text(Interpreter* in, const char* text, Variable* chain, bool allow_call);

// What happens to a name that is not in the searched chain: inside a
// subroutine the top-level scope is tried, then the name may run as a call.
Variable* fallback(Interpreter* in, const char* text, Variable* chain, bool allow_call) {
    Variable* top = chain ? nullptr : globals(in);
    if (top) {
        Variable* found = resolve_text(in, text, top, false);
        if (found) return found;
    }
    if (in->error_code == ERR_NONE) in->error_code = ERR_UNKNOWN_NAME;
    if (allow_call && in->error_code != ERR_INDEX_RANGE) {
        in->error_code = ERR_NONE;
        return in->lookup.run_as_call(in, text);
    }
    return nullptr;
}

// The value of the index name [text] that a lookup without the call
// fallback found as [v] (null: not found, and it is looked up again with
// it), or false with the ErrorCode set.
[[gnu::noinline]] bool name_index(Interpreter* in, const char* text, Variable* v, int64_t* out) {
    if (!v) {
        in->error_code = ERR_NONE;
        v = resolve_text(in, text, nullptr, true);
        if (!v) return false;
    }
    if (v->type != TYPE_INT || !v->data) {
        in->error_code = ERR_WRONG_TYPE;
        return false;
    }
    int32_t value;
    std::memcpy(&value, v->data, sizeof value);
    *out = value;
    return true;
}

// The value of one index text, or false with the ErrorCode set.
bool read_index(Interpreter* in, const char* begin, const char* end, int64_t* out, ArgSlot* site) {
    while (begin < end && is_blank(*begin)) ++begin;
    if (begin == end) {
        in->error_code = ERR_MALFORMED;
        return false;
    }
    PieceText piece(begin, end);
    if (!piece.text) {
        in->error_code = ERR_NO_MEMORY;
        return false;
    }
    if (has_operator(begin, end)) return evaluate_integer(in, piece.text, out, site);
    if (is_digit(static_cast<unsigned char>(*begin))) {
        *out = std::strtol(piece.text, nullptr, 0);
        return true;
    }
    return name_index(in, piece.text, resolve_text(in, piece.text, nullptr, false), out);
}

// Whether [index] lies within dimension [k] of [v]; else ErrorCode 7.
bool within(Interpreter* in, const Variable* v, int k, int64_t index) {
    if (index >= 0 && index < v->dims[k]) return true;
    in->error_code = ERR_INDEX_RANGE;
    return false;
}

// Puts the indexed [v] on the element its [given] indices (each within its
// dimension) select; ErrorCode 7 for a record without storage.
bool put_on_element(Interpreter* in, Variable* v, const int64_t index[], int given) {
    if (!v->base) {
        in->error_code = ERR_INDEX_RANGE;
        return false;
    }
    int64_t offset = index[0] + static_cast<int64_t>(v->dims[0]) *
                                    (index[1] + static_cast<int64_t>(v->dims[1]) * index[2]);
    if (v->type == TYPE_STRING) {
        v->data = v->base + offset * v->stride;
        if (v->stride == 1)
            v->view = given == 1 ? 1 : static_cast<int32_t>(v->dims[0] - index[0]);
    } else {
        v->data = v->base + offset * storage_unit(v->type);
    }
    return true;
}

// Positions the indexed [v] on the element that the index part between
// [open] (its [) and [end] selects.
bool select_element(Interpreter* in, Variable* v, const char* open, const char* end, ArgSlot* site) {
    const char* close = matching_bracket(open, end);
    if (!close) {
        in->error_code = ERR_MALFORMED;
        return false;
    }
    const char* piece_begin[MAX_DIMENSIONS];
    const char* piece_end[MAX_DIMENSIONS];
    int given = split_dimensions(open + 1, close, piece_begin, piece_end);
    int64_t index[MAX_DIMENSIONS] = {0, 0, 0};
    // Each index is checked against its dimension as soon as it is read.
    // Reading may move this very record's data (a[a[1]]), never its dims.
    for (int k = 0; k < given; ++k) {
        if (!read_index(in, piece_begin[k], piece_end[k], &index[k], given == 1 ? site : nullptr)) return false;
        if (!within(in, v, k, index[k])) return false;
    }
    return put_on_element(in, v, index, given);
}

// The plan of the index part at [open] of the site text [text]; null when
// the part does not close (the lookup fails there as it always did) or
// there was no memory for it.
IndexPlan* make_plan(Interpreter* in, const char* text, const char* open) {
    const char* end = open + std::strlen(open);
    const char* close = matching_bracket(open, end);
    if (!close) return nullptr;
    auto* plan = static_cast<IndexPlan*>(kept_allocate(in, sizeof(IndexPlan)));
    if (!plan) return nullptr;
    // A plan that could not be completed stays with the site unusable (no
    // text), so that it is not made again on every use.
    char* copy = kept_copy(in, text, std::strlen(text));
    if (!copy) return plan;
    const char* piece_begin[MAX_DIMENSIONS];
    const char* piece_end[MAX_DIMENSIONS];
    plan->given = split_dimensions(open + 1, close, piece_begin, piece_end);
    for (int k = 0; k < plan->given; ++k) {
        IndexPiece& piece = plan->pieces[k];
        const char* b = piece_begin[k];
        while (b < piece_end[k] && is_blank(*b)) ++b;
        if (b == piece_end[k]) {
            piece.kind = PIECE_EMPTY;
            continue;
        }
        piece.text = kept_copy(in, b, static_cast<size_t>(piece_end[k] - b));
        if (!piece.text) return plan;
        if (has_operator(b, piece_end[k])) {
            piece.kind = PIECE_EXPRESSION;
        } else if (is_digit(static_cast<unsigned char>(*b))) {
            piece.kind = PIECE_NUMBER;
            piece.number = std::strtol(piece.text, nullptr, 0);
            piece.element = piece.number >= 0 && piece.number <= INT32_MAX ? static_cast<uint32_t>(piece.number)
                                                                            : UINT32_MAX;
        } else {
            piece.kind = PIECE_NAME;
        }
    }
    plan->text_at = text;
    plan->text = copy;
    return plan;
}

// [plan] when it was read from [text] and is whole; else null.
IndexPlan* plan_of(IndexPlan* plan, const char* text) {
    if (!plan || !plan->text) return nullptr;
    return plan->text_at == text || std::strcmp(plan->text, text) == 0 ? plan : nullptr;
}

// The plan of [site] for its text [text], made at its first use; null when
// the text has no index part or the plan is of another text or unusable.
IndexPlan* site_plan(Interpreter* in, ArgSlot* site, const char* text) {
    if (!site->index) {
        const char* open = std::strchr(text, '[');
        if (!open) return nullptr;
        site->index = make_plan(in, text, open);
    }
    return plan_of(site->index, text);
}

// read_index for a piece of a plan.
bool read_planned(Interpreter* in, IndexPiece& piece, int64_t* out) {
    switch (piece.kind) {
        case PIECE_NUMBER: *out = piece.number; return true;
        case PIECE_EXPRESSION: return evaluate_integer(in, piece.text, out, &piece.site);
        case PIECE_NAME: break;
        default: in->error_code = ERR_MALFORMED; return false;
    }
    return name_index(in, piece.text, resolve_at_site(in, piece.text, &piece.site, false), out);
}

// select_element by a plan: the same indices read in the same order, the
// same checks, the same element.
bool select_planned(Interpreter* in, Variable* v, IndexPlan* plan) {
    int given = plan->given;
    int64_t index[MAX_DIMENSIONS] = {0, 0, 0};
    for (int k = 0; k < given; ++k) {
        if (!read_planned(in, plan->pieces[k], &index[k])) return false;
        if (!within(in, v, k, index[k])) return false;
    }
    return put_on_element(in, v, index, given);
}

// The one effect a lookup has on the record it finds, and one the language
// makes visible: a single string's view opens to its whole capacity, and an
// indexed record is put on the element that the index part between [open]
// and [end] selects. Until the next lookup of the record its data is that
// element. Everything else a lookup does leaves records as they were.
[[gnu::always_inline]] inline bool position(Interpreter* in, Variable* v, const char* open, const char* end,
                                            ArgSlot* site = nullptr) {
    if (v->type == TYPE_STRING && v->stride == 1) v->view = v->dims[0];
    if (!v->indexed) return true;
    if (!open) {
        v->data = v->base;
        return true;
    }
    return select_element(in, v, open, end, site);
}

// position for the indexed [v] whose index part was read once into [plan].
bool position_planned(Interpreter* in, Variable* v, IndexPlan* plan) {
    if (v->type == TYPE_STRING && v->stride == 1) v->view = v->dims[0];
    return select_planned(in, v, plan);
}

// resolve_text, and with [planned] the index part of [text] read once into
// [plan] (a site's) when the record found is indexed; made twice so that
// the lookup of every other name is not burdened with the plan.
template <bool planned>
[[gnu::always_inline]] inline Variable* resolve_with(Interpreter* in, const char* text, Variable* chain, bool allow_call,
                                                 IndexPlan* plan) {
    size_t length = std::strlen(text);
    const char* end = text + length;
    const char* dot = length > 1 ? find_outside_brackets(text, end, '.') : nullptr;
    const char* part_end = dot ? dot : end;

    const char* name = text;
    bool designate = false;
    if (*name == '#') {
        designate = true;
        ++name;
    }
    const char* open = nullptr;
    if (part_end - name > 1)
        open = static_cast<const char*>(std::memchr(name, '[', static_cast<size_t>(part_end - name)));
    const char* name_end = name;
    const char* name_limit = open ? open : part_end;
    while (name_end < name_limit && !is_blank(*name_end)) ++name_end;

    Variable* found = find_cached(in, chain ? chain : &in->system_stdout, name,
                                  static_cast<size_t>(name_end - name));
    // A parameter whose variable was removed has no storage left to use.
    if (found && found->borrowed && !storage_alive(in, found)) {
        in->error_code = ERR_UNKNOWN_NAME;
        return nullptr;
    }
    // A pointer whose variable was removed designates nothing.
    if (found && designate) found = pointer_designation(in, found);
    if (!found) return fallback(in, text, chain, allow_call);
    // A parameter that received no argument has no storage; using it is a
    // wrong-kind error, never a read or write through nothing.
    if (!found->data && found->type != TYPE_LABEL_0) {
        in->error_code = ERR_WRONG_TYPE;
        return nullptr;
    }

    bool positioned = planned && open && found->indexed ? position_planned(in, found, plan)
                                                        : position(in, found, open, part_end);
    if (!positioned) return nullptr;
    // A bare indexed name stands for the whole record, members and all.
    if (found->indexed && !open) return found;
    if (dot && found->type == TYPE_USER_0) {
        Variable* members = nullptr;
        if (found->data) std::memcpy(&members, found->data, sizeof members);
        if (!members) {
            in->error_code = ERR_UNKNOWN_NAME;
            return nullptr;
        }
        return resolve_text(in, dot + 1, members, true);
    }
    return found;
}

Variable* resolve_text(Interpreter* in, const char* text, Variable* chain, bool allow_call) {
    return resolve_with<false>(in, text, chain, allow_call, nullptr);
}

// Reads the sizes between [open] and [end] into [dims]. Returns the number
// of sizes, or -1 with the ErrorCode set. [evaluated] tells whether an
// expression ran (and so might have changed the chain).
int read_sizes(Interpreter* in, const char* open, const char* end, int32_t dims[],
               bool* evaluated) {
    const char* close = matching_bracket(open, end);
    if (!close) {
        in->error_code = ERR_MALFORMED;
        return -1;
    }
    const char* piece_begin[MAX_DIMENSIONS];
    const char* piece_end[MAX_DIMENSIONS];
    int given = split_dimensions(open + 1, close, piece_begin, piece_end);
    for (int k = 0; k < given; ++k) {
        const char* b = piece_begin[k];
        while (b < piece_end[k] && is_blank(*b)) ++b;
        PieceText piece(b, piece_end[k]);
        if (!piece.text) {
            in->error_code = ERR_NO_MEMORY;
            return -1;
        }
        unsigned char first = static_cast<unsigned char>(*piece.text);
        int64_t size;
        // A size written as a sum or product, or as a constant reference,
        // is an expression as well: read as an integer it would stop at
        // its first operator.
        if (first == '(' || first == '@' || is_letter(first) || first == TOKEN_BYTE ||
            has_operator(b, piece_end[k])) {
            *evaluated = true;
            if (!evaluate_integer(in, piece.text, &size)) return -1;
        } else {
            size = std::strtol(piece.text, nullptr, 0);
        }
        if (size < 1) {
            in->error_code = ERR_ZERO_DIMENSION;
            return -1;
        }
        if (static_cast<uint64_t>(size) > STORAGE_LIMIT) {
            in->error_code = ERR_NO_MEMORY;
            return -1;
        }
        dims[k] = static_cast<int32_t>(size);
    }
    return given;
}

// Walks the chain that a new record joins: reports a duplicate of [name]
// and yields the last record. The current scope's chain is searched through
// its index.
bool check_chain(Interpreter* in, Variable* chain, const char* name, size_t len, Variable** last) {
    if (!chain) {
        if (ChainIndex* x = current_index(in)) {
            if (index_find(x, name, len)) {
                in->error_code = ERR_DUPLICATE_NAME;
                return false;
            }
            *last = x->last;
            return true;
        }
    }
    Variable* r = chain ? chain : &in->system_stdin;
    for (;;) {
        if (name_matches(r->name, name, len)) {
            in->error_code = ERR_DUPLICATE_NAME;
            return false;
        }
        if (!r->next) break;
        r = r->next;
    }
    *last = r;
    return true;
}

// The name part of a new record's text: the name, its significant length
// (0: none), and the [ that starts its sizes (null: none) before [end].
struct NewName {
    const char* name;
    size_t length;
    const char* open;
    const char* end;
};

NewName read_new_name(const char* text) {
    NewName n{};
    n.name = skip_blanks(text);
    n.end = n.name + std::strlen(n.name);
    bool quoted = false;
    for (const char* p = n.name; p < n.end && !n.open; ++p) {
        if (*p == '"') quoted = !quoted;
        else if (*p == '[' && !quoted) n.open = p;
    }
    const char* name_end = n.name;
    const char* name_limit = n.open ? n.open : n.end;
    while (name_end < name_limit && !is_blank(*name_end)) ++name_end;
    n.length = static_cast<size_t>(name_end - n.name);
    if (n.length > NAME_SIGNIFICANT) n.length = NAME_SIGNIFICANT;
    return n;
}

// The storage a new record gets: its sizes and its storage units.
struct Layout {
    int32_t dims[MAX_DIMENSIONS] = {0, 0, 0};
    int given = 0;
    uint64_t units = 0;
};

// Reads the sizes of [n] into [out]. A size expression may run a call that
// changes the chain, which is then checked again for a duplicate and its
// last record taken anew into [last]. False with the ErrorCode set.
bool lay_out(Interpreter* in, const NewName& n, uint8_t type, uint32_t count, Variable* chain,
             Layout* out, Variable** last) {
    out->units = count;
    if (type == TYPE_STRING && count != 0) out->units = STRING_DEFAULT_SIZE;
    if (count == 0 || !n.open) return true;
    bool evaluated = false;
    out->given = read_sizes(in, n.open, n.end, out->dims, &evaluated);
    if (out->given < 0) return false;
    if (type == TYPE_ISTRING && out->given > 1) {
        in->error_code = ERR_MALFORMED;
        return false;
    }
    for (int k = 0; k < out->given && out->units <= STORAGE_LIMIT; ++k)
        out->units *= static_cast<uint64_t>(out->dims[k]);
    if (type == TYPE_ISTRING) {
        out->dims[0] += 1;
        out->units += 1;
    }
    return !evaluated || check_chain(in, chain, n.name, n.length, last);
}

// Fills the fresh record [v] of [type] with [storage] as [layout] describes.
void fill_record(Variable* v, uint8_t type, uint32_t count, bool sized, const Layout& layout,
                 unsigned char* storage) {
    v->type = type;
    if (type == TYPE_STRING) v->view = v->stride = STRING_DEFAULT_SIZE;
    if (count == 0) {
        // Templates of labels, routines and parameters keep their declared
        // type and get no storage.
        v->indexed = (sized || type == TYPE_STRING) ? 1 : 0;
        return;
    }
    v->data = storage;
    v->count = static_cast<uint32_t>(layout.units);
    if (layout.given > 0) {
        for (int k = 0; k < MAX_DIMENSIONS; ++k) v->dims[k] = layout.dims[k];
        v->base = storage;
        v->indexed = 1;
        if (type == TYPE_ISTRING) {
            v->stride = 1;
            v->view = v->dims[0];
        }
    } else if (type == TYPE_STRING) {
        v->stride = 1;
        v->dims[0] = STRING_DEFAULT_SIZE;
        v->base = storage;
        v->indexed = 1;
    }
    if (type == TYPE_ISTRING) v->type = TYPE_STRING;
}

}  // namespace

// ISTRING takes exactly one size: its rows would be addressed with a stride
// of the first size plus one, which storage for several sizes does not fit,
// so more than one is refused as a malformed declaration. Sizes and indices
// are separated only by commas outside parentheses, brackets and quotes, so
// a call with several arguments can stand as one size or index.
Variable* create_variable(Interpreter* in, const char* name_text, uint8_t type, uint32_t count,
                          Variable* chain) {
    if (!name_text || type >= TYPE_COUNT) {
        in->error_code = ERR_MALFORMED;
        return nullptr;
    }
    NewName n = read_new_name(name_text);
    if (n.length == 0) {
        in->error_code = ERR_MALFORMED;
        return nullptr;
    }
    if (type == TYPE_ISTRING && !n.open) {
        in->error_code = ERR_ISTRING_WITHOUT_SIZE;
        return nullptr;
    }
    Variable* last = nullptr;
    if (!check_chain(in, chain, n.name, n.length, &last)) return nullptr;

    Layout layout;
    if (!lay_out(in, n, type, count, chain, &layout, &last)) return nullptr;
    uint64_t bytes = count != 0 ? layout.units * storage_unit(type) : 0;
    if (layout.units > STORAGE_LIMIT || bytes > STORAGE_LIMIT) {
        in->error_code = ERR_NO_MEMORY;
        return nullptr;
    }

    Variable* v = static_cast<Variable*>(std::calloc(1, sizeof(Variable)));
    unsigned char* storage = nullptr;
    if (v && bytes) storage = static_cast<unsigned char*>(std::calloc(1, static_cast<size_t>(bytes)));
    if (!v || (bytes && !storage) || !live_track(&in->live_records, v)) {
        std::free(storage);
        std::free(v);
        in->error_code = ERR_NO_MEMORY;
        return nullptr;
    }
    std::memcpy(v->name, n.name, n.length);
    fill_record(v, type, count, n.open != nullptr, layout, storage);
    // The index still describes the chain [v] joins: it takes [v] in.
    ChainIndex* x = !chain && in->chain_index && in->chain_index->generation == in->generation &&
                            in->chain_index->last == last && index_room(in->chain_index)
                        ? in->chain_index
                        : nullptr;
    v->prev = last;
    last->next = v;
    // A record joining a running call's own scope is seen by that call
    // alone, and released when it ends.
    if (!chain && in->scopes.entered > 0) scope_changed(in);
    else symbols_changed(in);
    if (x) {
        index_insert(x, v);
        x->last = v;
        x->generation = in->generation;
    }
    return v;
}

Variable* resolve_name(Interpreter* in, const char* text, Variable* chain, bool allow_call) {
    if (!text) {
        in->error_code = ERR_UNKNOWN_NAME;
        return nullptr;
    }
    // An ErrorCode left by an earlier part of the running statement is not
    // this lookup's: it is set aside and restored when the lookup succeeds.
    uint8_t earlier = in->error_code;
    in->error_code = ERR_NONE;
    Variable* found = resolve_text(in, text, chain, allow_call);
    // Null without an ErrorCode only when a statement for a call could not
    // be allocated: the run state has then been released for lack of memory.
    if (found) in->error_code = earlier;
    return found;
}

void view_whole(Variable* v) {
    if (v->indexed && v->base) v->data = v->base;
    if (v->type == TYPE_STRING && v->stride == 1 && v->dims[0] > 0) v->view = v->dims[0];
}

namespace {

// A name a site may keep its record for: a plain name (no member, no
// designation, no blank), or such a name followed by an index part that
// ends the text, found by that name (not the result of a call it ran), and
// a record whose storage is its own.
bool keepable(const char* text, const Variable* v) {
    if (v->borrowed) return false;
    size_t length = 0;
    for (; text[length] && text[length] != '['; ++length) {
        char c = text[length];
        if (c == '.' || c == '#' || is_blank(c)) return false;
    }
    if (text[length] == '[') {
        size_t end = length + std::strlen(text + length);
        if (text[end - 1] != ']' || std::memchr(text + length, '.', end - length)) return false;
    }
    return name_matches(v->name, text, length);
}

// resolve_name of [text] in the variable chain, its index part read through
// [plan].
[[gnu::noinline]] Variable* resolve_planned(Interpreter* in, const char* text, bool allow_call, IndexPlan* plan) {
    uint8_t earlier = in->error_code;
    in->error_code = ERR_NONE;
    Variable* found = resolve_with<true>(in, text, nullptr, allow_call, plan);
    if (found) in->error_code = earlier;
    return found;
}

// An element is selected again by its index part, as every lookup of it
// does: through the plan [site] keeps of that part, or from [text]. Kept
// out of resolve_at_site_fully, whose other paths are the common ones.
[[gnu::noinline]] Variable* select_at_site(Interpreter* in, Variable* v, const char* text, ArgSlot* site) {
    uint8_t earlier = in->error_code;
    in->error_code = ERR_NONE;
    bool positioned;
    if (IndexPlan* plan = site_plan(in, site, text)) {
        positioned = position_planned(in, v, plan);
    } else {
        const char* open = std::strchr(text, '[');
        positioned = position(in, v, open, open ? open + std::strlen(open) : nullptr, site);
    }
    if (!positioned) return nullptr;
    in->error_code = earlier;
    return v;
}

}  // namespace

Variable* resolve_at_site_fully(Interpreter* in, const char* text, ArgSlot* site, bool allow_call) {
    if (!site || !in->caches) return resolve_name(in, text, nullptr, allow_call);
    Variable* v = site_stamped(in, site);
    if (v && (v->data || v->type == TYPE_LABEL_0)) {
        // A bare name (a single string, a whole array) is put on its first
        // element.
        if (!v->indexed || (!site->index && !std::strchr(text, '['))) {
            position(in, v, nullptr, nullptr);
            return v;
        }
        if (Variable* element = site_element(in, text, site)) return element;
        return select_at_site(in, v, text, site);
    }
    // Found under a shape, the record is what every call of that shape
    // finds there (a copy standing for its parameter's copy). The index
    // part is read through the plan the site has of it, if any.
    IndexPlan* plan = site->index ? plan_of(site->index, text) : nullptr;
    uint64_t before = lookup_stamp(in);
    uint64_t issued = in->generation_issued;
    v = plan ? resolve_planned(in, text, allow_call, plan) : resolve_name(in, text, nullptr, allow_call);
    // A lookup that gave out a generation (a call it ran, even one that
    // restored its caller's generation at its end; a release of the run
    // state with the site in it) leaves the site as it is: stale.
    if (in->generation_issued != issued) return v;
    bool keep = v && keepable(text, v);
    site->variable = keep ? v : nullptr;
    site->generation = keep ? before : 0;
    // An indexed record kept: its index part is read once from now on.
    if (keep && v->indexed && !site->index) site_plan(in, site, text);
    return v;
}

void release_lookup_table(Interpreter* in) {
    std::free(in->lookup_table);
    in->lookup_table = nullptr;
    drop_index(in);
}
