// Opening, stepping and closing directory listings.
#include "statements/directories.h"

#include <cstdlib>
#include <cstring>

#include "core/interpreter.h"
#include "expressions/arguments.h"
#include "platform/platform.h"
#include "statements/string_arguments.h"
#include "statements/system.h"

namespace {

constexpr uint32_t HANDLE_MAX = 0x7FFFFFFFu;  // handles are positive INTs
constexpr uint32_t STATUS_NO_MEMORY = 8;

// Returns null so that an operation can set the code and stop in one statement.
Statement* fail(Interpreter* in, uint8_t code) {
    in->error_code = code;
    return nullptr;
}

// The index of the live listing [handle] in [table], or -1.
int32_t find_listing(const ListingTable* table, int32_t handle) {
    // The table does not exist before the first successful allocation in add_listing. Handles of 0
    // and below are turned away before the cast to unsigned, which would make a negative one look
    // like a large number.
    if (!table || handle <= 0) return -1;
    for (uint32_t i = 0; i < table->count; ++i)
        if (table->entries[i]->handle == static_cast<uint32_t>(handle)) return static_cast<int32_t>(i);
    return -1;
}

// Leaves the table alone: a caller destroying a listed entry must also drop its pointer.
void destroy_listing(Listing* listing) {
    platform::directory_close(listing->search);
    std::free(listing);
}

// Adds [listing] to the table of [in], giving it the next handle. False when
// memory runs out or the handles are spent.
bool add_listing(Interpreter* in, Listing* listing) {
    if (!in->listings) {
        in->listings = static_cast<ListingTable*>(std::calloc(1, sizeof(ListingTable)));
        if (!in->listings) return false;
        // calloc gives zero bytes and does not run the initialisers of ListingTable, so the first
        // handle is set here; 0 has to stay free to mean failure.
        in->listings->next_handle = 1;
    }
    ListingTable* table = in->listings;
    // Keeps the handle positive when op_dir_open casts it to a signed result.
    if (table->next_handle > HANDLE_MAX) return false;
    if (table->count == table->slots) {
        // Room grows 8, 16, 32 and so on. If realloc fails, the old array and its size stay valid,
        // as both are replaced only afterwards.
        uint32_t slots = table->slots ? table->slots * 2 : 8;
        void* grown = std::realloc(table->entries, slots * sizeof(Listing*));
        if (!grown) return false;
        table->entries = static_cast<Listing**>(grown);
        table->slots = slots;
    }
    // The number is drawn once nothing can fail any more, so a failed add uses none up.
    listing->handle = table->next_handle++;
    table->entries[table->count++] = listing;
    return true;
}

// Takes one argument as a listing handle into [handle] and finds its
// listing: [at] its index in the table, -1 when it names none. False with
// the ErrorCode set.
bool fetch_listing(Interpreter* in, Statement* st, int32_t* handle, int32_t* at) {
    if (st->arg_count != 1) {
        in->error_code = ERR_ARGUMENT_COUNT;
        return false;
    }
    ArgValue v;
    if (!fetch_arg(in, &v, st, 0, TYPE_INT)) return false;
    *handle = v.int_value;
    *at = find_listing(in->listings, v.int_value);
    return true;
}

}  // namespace

Statement* op_dir_open(Interpreter* in, Statement* st) {
    if (st->arg_count != 1) return fail(in, ERR_ARGUMENT_COUNT);
    const char* text = fetch_text(in, st, 0);
    if (!text) return nullptr;
    // An empty pattern lists everything that "*.*" matches.
    const char* pattern = *text ? text : "*.*";
    auto* listing = static_cast<Listing*>(std::calloc(1, sizeof(Listing)));
    if (!listing) {
        in->listing_status = STATUS_NO_MEMORY;
        int_result(in, st, 0);
        return st;
    }
    listing->found = listing->names[0];
    listing->spare = listing->names[1];
    uint32_t error = 0;
    // The search is opened with the found buffer as its target, so op_dir_next starts with an
    // entry in hand and always looks one ahead.
    listing->search = platform::directory_open(pattern, listing->found, &error);
    if (!listing->search) {
        in->listing_status = error;
    } else if (!platform::full_path_fits(pattern)) {
        in->listing_status = LISTING_ENDED;
    } else if (!add_listing(in, listing)) {
        in->listing_status = STATUS_NO_MEMORY;
    } else {
        in->listing_status = 0;
        int_result(in, st, static_cast<int32_t>(listing->handle));
        return st;
    }
    // Each failure above ends here with the listing not in the table, so it is freed directly and
    // the result is 0.
    destroy_listing(listing);
    int_result(in, st, 0);
    return st;
}

// Yields the entry found earlier while fetching the one after it. With entries A and B, the first
// call fetches B and yields A; the second meets the end, yields B and sets 123; the third gives an
// empty string and sets the status back to 0.
Statement* op_dir_next(Interpreter* in, Statement* st) {
    int32_t handle, at;
    if (!fetch_listing(in, st, &handle, &at)) return nullptr;
    // 0 is what a failed open returns; no result is stored for it.
    if (handle == 0) return st;
    if (at < 0) {
        string_result(in, st, "", 0);
        return st;
    }
    Listing* listing = in->listings->entries[at];
    // Shared by all listings: a 123 left by another listing makes this call give an empty string
    // and clear it, and the next call advances again.
    uint32_t& status = in->listing_status;
    // An ended listing's search is gone: it cannot advance, as a closed
    // search fails on Windows.
    if (status != LISTING_ENDED && listing->search) {
        platform::DirectoryStep step = platform::directory_next(listing->search, listing->spare);
        if (step == platform::DIRECTORY_ENTRY) {
            string_result(in, st, listing->found, static_cast<uint32_t>(strnlen(listing->found, platform::ENTRY_NAME_SIZE)));
            char* yielded = listing->found;
            // Swapping the pointers makes the entry just fetched the next to yield, and the
            // yielded buffer the one written next, without copying names.
            listing->found = listing->spare;
            listing->spare = yielded;
            return st;
        }
        // A step that fails for another reason sets 0 and falls through to the empty string.
        status = step == platform::DIRECTORY_END ? platform::STATUS_NO_MORE_FILES : 0;
    }
    if (status == platform::STATUS_NO_MORE_FILES && listing->search) {
        string_result(in, st, listing->found, static_cast<uint32_t>(strnlen(listing->found, platform::ENTRY_NAME_SIZE)));
        status = LISTING_ENDED;
        platform::directory_close(listing->search);
        // The null marks the listing as ended; it keeps its handle until it is closed.
        listing->search = nullptr;
        return st;
    }
    string_result(in, st, "", 0);
    status = 0;
    return st;
}

Statement* op_dir_close(Interpreter* in, Statement* st) {
    int32_t handle, at;
    if (!fetch_listing(in, st, &handle, &at)) return nullptr;
    if (at < 0) return st;
    ListingTable* table = in->listings;
    destroy_listing(table->entries[at]);
    // Closes the gap and keeps the opening order. With three listings and at = 1, one pointer
    // moves; for the last one, none does. Other handles stay valid because they are looked up by
    // number, not by position.
    std::memmove(table->entries + at, table->entries + at + 1, (table->count - at - 1) * sizeof(Listing*));
    --table->count;
    in->listing_status = 0;
    return st;
}

void release_listings(Interpreter* in) {
    ListingTable* table = in->listings;
    if (!table) return;
    for (uint32_t i = 0; i < table->count; ++i) destroy_listing(table->entries[i]);
    std::free(table->entries);
    std::free(table);
    // Makes a second call harmless and lets a later open start a new table, again from handle 1.
    in->listings = nullptr;
}
