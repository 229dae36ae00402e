// The table of open streams: a short array searched from the newest entry,
// since a program keeps few files open at once.
#include "values/streams.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/interpreter.h"

namespace {

OpenStream* standard_entry(OpenStream* entry, FILE* file) {
    if (!entry->file) {
        entry->file = file;
        entry->standard = 1;
    }
    return entry;
}

// [at] must be below count. With 3 entries, erasing 1 moves one entry down; erasing the last moves
// none.
void erase(StreamTable* table, uint32_t at) {
    std::memmove(table->entries + at, table->entries + at + 1,
                 (table->count - at - 1) * sizeof(OpenStream));
    --table->count;
}

}  // namespace

OpenStream* stream_find(Interpreter* in, const void* handle) {
    if (!handle) return nullptr;
    StreamTable* table = &in->streams;
    // Handles are only compared, never followed, so any word may be asked about. The unsigned
    // index is tested before it is lowered: a count of 3 visits 2, 1, 0.
    for (uint32_t i = table->count; i-- > 0;)
        if (table->entries[i].file == handle) return &table->entries[i];
    if (handle == stdout) return standard_entry(&table->standard_output, stdout);
    if (handle == stdin) return standard_entry(&table->standard_input, stdin);
    return nullptr;
}

OpenStream* stream_add(Interpreter* in, void* file, Variable* owner, bool binary) {
    StreamTable* table = &in->streams;
    if (table->count == table->slots) {
        uint32_t slots = table->slots ? table->slots * 2 : 8;
        // Growth may move the array, which invalidates entry pointers handed out earlier. When it
        // fails, the old array and its count stay as they were.
        void* grown = std::realloc(table->entries, static_cast<size_t>(slots) * sizeof(OpenStream));
        if (!grown) return nullptr;
        table->entries = static_cast<OpenStream*>(grown);
        table->slots = slots;
    }
    OpenStream* entry = &table->entries[table->count++];
    *entry = OpenStream{file, owner, static_cast<uint8_t>(binary ? 1 : 0), 0, STREAM_IDLE, 0};
    return entry;
}

bool stream_close(Interpreter* in, OpenStream* stream) {
    // The standard entries lie outside the array, so the index computed below would be meaningless
    // for them.
    if (!stream || stream->standard) return true;
    StreamTable* table = &in->streams;
    // Closing comes before erasing, because erase moves the next entry into the slot [stream]
    // points at. The entry goes even when fclose fails, since the FILE cannot be used afterwards.
    bool ok = std::fclose(static_cast<FILE*>(stream->file)) == 0;
    erase(table, static_cast<uint32_t>(stream - table->entries));
    return ok;
}

void stream_release_owned(Interpreter* in, Variable* owner, bool close) {
    StreamTable* table = &in->streams;
    // Runs backward because closing shifts later entries down. Closing entry 2 of 4 moves entry 3,
    // already examined, into its place; a forward walk would skip it.
    for (uint32_t i = table->count; i-- > 0;) {
        OpenStream* entry = &table->entries[i];
        if (entry->owner != owner) continue;
        if (close) stream_close(in, entry);
        else entry->owner = nullptr;
    }
}

void stream_release_all(Interpreter* in) {
    StreamTable* table = &in->streams;
    for (uint32_t i = 0; i < table->count; ++i) std::fclose(static_cast<FILE*>(table->entries[i].file));
    std::free(table->entries);
    table->entries = nullptr;
    table->count = table->slots = 0;
    // Clears the direction and end marks as well; stream_find fills these entries again at the
    // next lookup of a standard handle.
    table->standard_input = OpenStream{};
    table->standard_output = OpenStream{};
    in->stdin_stream = stdin;
    in->stdout_stream = stdout;
}
