// Directory listings: the searches a program holds open, named by opaque
// handles. A handle is a number that names one live listing (1, 2, 3, ... in
// the order listings were opened, never reused while the run state lives),
// so a closed or invented handle is recognised and never followed. All
// listings share one listing status in the Interpreter: 0 clear, 18 the
// search ran out, 123 a listing ended; its transitions let interleaved
// listings behave as they do on Windows, without depending on anything else
// that fails in between.
#pragma once

#include <cstdint>

struct Interpreter;

namespace platform {
struct DirectorySearch;
}

constexpr uint32_t LISTING_ENDED = 123;

// One listing: its search (null once it has ended) and the entry found
// last, which the next step yields.
struct Listing {
    uint32_t handle;
    platform::DirectorySearch* search;
    char* found;   // the entry the next step yields
    char* spare;   // where the search writes the entry after it
    char names[2][260];
};

// The listings of a run, in the order they were opened. Owned by the
// Interpreter from the first listing until the run state is released.
struct ListingTable {
    Listing** entries = nullptr;
    uint32_t count = 0;
    uint32_t slots = 0;
    uint32_t next_handle = 1;
};

// Ends every listing of [in] and frees the table.
void release_listings(Interpreter* in);
