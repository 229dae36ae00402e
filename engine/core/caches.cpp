// Kept lines and the kept arena: see core/caches.h.
#include "core/caches.h"

#include <cstdlib>
#include <cstring>

#include "core/characters.h"
#include "core/interpreter.h"
#include "core/statement_codes.h"
#include "flow/subroutines.h"
#include "values/symbols.h"

struct Chunk {
    Chunk* next;
};

namespace {

constexpr size_t CHUNK_SIZE = 64 * 1024;
constexpr size_t ALIGNMENT = 16;

// What the first run of a kept line found.
enum class Keep { KEPT, OWN, UNDECODED };

// The name a bare name line is looked up by, as the decoder cuts it; null
// when it is not a plain name, whose lookup could do more than find a
// record (evaluate an index, follow a member or a pointer).
const char* routine_name(Interpreter* in, const char* line) {
    const char* s = line;
    while (*s && !is_blank(*s) && *s != '(' && *s != '"') ++s;
    for (const char* p = line; p < s; ++p)
        if (*p == '[' || *p == '.' || *p == '#') return nullptr;
    return kept_copy(in, line, static_cast<size_t>(s - line));
}

// Decodes [text] into [st] and keeps the decoding in [k]. OWN when the line
// cannot be kept: [st] holds its decoding for this run and the line is
// decoded from its text on every run from now on.
Keep keep_line(Interpreter* in, Statement* st, KeptLine* k, char* text) {
    if (!decode_statement(in, st, text)) return Keep::UNDECODED;
    bool bare = static_cast<unsigned char>(text[0]) != TOKEN_BYTE && !std::strchr(text, '=');
    k->state = KEPT_NEVER;
    if (bare) {
        k->routine_name = routine_name(in, text);
        if (!k->routine_name) return Keep::OWN;
        k->bare_call = 1;
        k->routine_foreign = st->code == CODE_CALL_FOREIGN;
        k->generation = in->generation;
    }
    int n = st->arg_count;
    auto* args = static_cast<char**>(kept_allocate(in, sizeof(char*) * STATEMENT_ARGS));
    auto* kinds = static_cast<int32_t*>(kept_allocate(in, sizeof(int32_t) * STATEMENT_ARGS));
    auto* slots = static_cast<ArgSlot*>(kept_allocate(in, sizeof(ArgSlot) * STATEMENT_ARGS));
    if (!args || !kinds || !slots) return Keep::OWN;
    for (int i = 0; i < n; ++i) {
        args[i] = kept_copy(in, st->args[i], std::strlen(st->args[i]));
        if (!args[i]) return Keep::OWN;
        kinds[i] = st->kinds[i];
    }
    // Operations may look one past the count (an absent argument reads as
    // empty), as they could in the statement's own buffers.
    static char empty[1] = "";
    for (int i = n; i < STATEMENT_ARGS; ++i) {
        args[i] = empty;
        kinds[i] = ARG_OTHER;
    }
    k->code = st->code;
    k->arg_count = st->arg_count;
    k->raw_text = st->raw_text;
    k->args = args;
    k->kinds = kinds;
    k->slots = slots;
    k->partner = PARTNER_UNKNOWN;
    k->state = KEPT_READY;
    return Keep::KEPT;
}

// A kept bare call whose generation has moved on: true when its name still
// names a routine of the kind it was decoded for.
bool still_a_call(Interpreter* in, KeptLine* k) {
    // Slot 0 is the call's target, the same name: the call finds it there.
    Variable* routine = find_routine(in, k->routine_name, k->slots);
    if (!routine || (routine->foreign != 0) != (k->routine_foreign != 0)) {
        k->state = KEPT_NEVER;
        return false;
    }
    k->generation = in->generation;
    return true;
}

}  // namespace

void keep_lines(Interpreter* in) {
    release_kept_lines(in);
    if (!in->caches || !in->line_count) return;
    in->kept_lines = static_cast<KeptLine*>(std::calloc(in->line_count, sizeof(KeptLine)));
}

void release_kept_lines(Interpreter* in) {
    std::free(in->kept_lines);
    in->kept_lines = nullptr;
    Chunk* c = in->kept_arena.chunks;
    while (c) {
        Chunk* next = c->next;
        std::free(c);
        c = next;
    }
    in->kept_arena = KeptArena{};
}

void* kept_allocate(Interpreter* in, size_t bytes) {
    KeptArena& a = in->kept_arena;
    bytes = (bytes + ALIGNMENT - 1) & ~(ALIGNMENT - 1);
    if (!a.chunks || a.capacity - a.used < bytes) {
        size_t header = (sizeof(Chunk) + ALIGNMENT - 1) & ~(ALIGNMENT - 1);
        size_t size = bytes > CHUNK_SIZE - header ? bytes + header : CHUNK_SIZE;
        auto* c = static_cast<Chunk*>(std::malloc(size));
        if (!c) return nullptr;
        c->next = a.chunks;
        a.chunks = c;
        a.used = header;
        a.capacity = size;
    }
    char* p = reinterpret_cast<char*>(a.chunks) + a.used;
    a.used += bytes;
    std::memset(p, 0, bytes);
    return p;
}

char* kept_copy(Interpreter* in, const char* text, size_t length) {
    char* copy = static_cast<char*>(kept_allocate(in, length + 1));
    if (copy) std::memcpy(copy, text, length);  // the arena's memory is zeroed: the terminator is there
    return copy;
}

LineEnd run_unkept(Interpreter* in, Statement* st, KeptLine* k, char* text, Statement** ran) {
    if (ran) *ran = nullptr;
    if (!in->caches || k->state == KEPT_NEVER) return run_line(in, st, text, ran);
    if (k->state == KEPT_READY) {
        if (!still_a_call(in, k)) return run_line(in, st, text, ran);
    } else {
        Keep keep = keep_line(in, st, k, text);
        if (keep == Keep::UNDECODED) return LineEnd::UNDECODED;
        if (keep == Keep::OWN) return dispatch_line(in, st, ran);
    }
    use_kept(st, k);
    return dispatch_line(in, st, ran);
}
