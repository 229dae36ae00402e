// The growable text, the bounded copy, the named values and the pointer list.
// Everything lives on the standard heap; a failed allocation leaves the
// record as it was and reports false.
#include "core/text.h"

#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------
// GrowableText

namespace {

// Reallocates [t] to [size] bytes, keeping its contents. A fresh buffer
// starts as the empty text.
bool grow_to(GrowableText& t, uint32_t size) {
    // With a null t.text, realloc allocates afresh. On failure it leaves the old block alone, so
    // returning before t is touched keeps both the text and the capacity valid.
    char* bigger = static_cast<char*>(std::realloc(t.text, size));
    if (!bigger) return false;
    // Must run while t.text still holds the old pointer: null there means the new bytes are
    // uninitialised and need a terminator.
    if (!t.text) bigger[0] = 0;
    t.text = bigger;
    t.capacity = size;
    return true;
}

}  // namespace

bool GrowableText::assign(const char* source) {
    if (!source) {
        if (text) text[0] = 0;
        return true;
    }
    size_t length = std::strlen(source);
    // The extra 100 bytes spare later reallocations: storing "abc" with no buffer allocates 104
    // bytes, after which texts of up to 103 characters fit as they are.
    if (capacity < length + 1) {
        // The source may live inside our own buffer: keep it readable across
        // the reallocation by measuring its offset first.
        bool inside = text && source >= text && source < text + capacity;
        size_t offset = inside ? static_cast<size_t>(source - text) : 0;
        if (!grow_to(*this, static_cast<uint32_t>(length + 101))) return false;
        if (inside) source = text + offset;
    }
    // memmove, because [source] may overlap the buffer: assigning text + 2 of "abcdef" shifts
    // "cdef" down over itself. The extra byte carries the terminator.
    std::memmove(text, source, length + 1);
    return true;
}

void GrowableText::release() {
    std::free(text);
    text = nullptr;
    capacity = 0;
}

// ---------------------------------------------------------------------------
// bounded_copy

char* bounded_copy(char* destination, const char* source, int32_t n) {
    if (n < 0) return destination;
    if (!destination || !source) return nullptr;
    if (n == 0) {
        destination[0] = source[0];
        return destination;
    }
    int32_t i = 0;
    // Two terminators follow. For "ab" with n = 5, zeros go to bytes 2 and 5 while bytes 3 and 4
    // keep their old contents; for "abcdef" with n = 3 both zeros land on byte 3.
    for (; i < n && source[i]; ++i) destination[i] = source[i];
    destination[i] = 0;
    destination[n] = 0;
    return destination;
}

// ---------------------------------------------------------------------------
// NamedValueList

bool NamedValueList::set(const char* name, int32_t value) {
    for (NamedValue* e = first; e; e = e->next) {
        if (std::strcmp(e->name.c_str(), name) == 0) {
            e->value = value;
            return true;
        }
    }
    NamedValue* e = static_cast<NamedValue*>(std::malloc(sizeof(NamedValue)));
    if (!e) return false;
    // malloc leaves the record raw. The name must become an empty GrowableText first, or assign()
    // would hand a garbage pointer to realloc.
    e->name = GrowableText{};
    // The entry is linked in only after its name is stored, so a failure here leaves the list
    // unchanged and only the bare entry to free.
    if (!e->name.assign(name)) {
        std::free(e);
        return false;
    }
    e->value = value;
    e->next = nullptr;
    if (last)
        last->next = e;
    else
        first = e;
    last = e;
    return true;
}

bool NamedValueList::find(const char* name, int32_t* value) const {
    for (NamedValue* e = first; e; e = e->next) {
        if (std::strcmp(e->name.c_str(), name) == 0) {
            *value = e->value;
            return true;
        }
    }
    return false;
}

void NamedValueList::clear() {
    NamedValue* e = first;
    while (e) {
        // Read before the entry is freed, since the link lives inside it.
        NamedValue* next = e->next;
        e->name.release();
        std::free(e);
        e = next;
    }
    first = last = nullptr;
}

// ---------------------------------------------------------------------------
// PointerList

namespace {

// A node block: the link to the previously allocated block, then its nodes.
struct NodeBlock {
    NodeBlock* older;
};
// Keeps the nodes aligned, as they start directly behind the header.
static_assert(sizeof(NodeBlock) % alignof(PointerNode) == 0);

PointerNode* block_nodes(NodeBlock* b) {
    return reinterpret_cast<PointerNode*>(reinterpret_cast<char*>(b) + sizeof(NodeBlock));
}

// Every node lives inside a block, so the list ends and the free chain are reset along with the
// blocks; per_block is kept.
void free_blocks(PointerList& list) {
    NodeBlock* b = static_cast<NodeBlock*>(list.blocks);
    while (b) {
        NodeBlock* older = b->older;
        std::free(b);
        b = older;
    }
    list.blocks = nullptr;
    list.first = list.last = nullptr;
    list.free_chain = nullptr;
    list.count = 0;
}

// [node] must already be unlinked. Its next field now links the free chain, and when it was the
// last one in use its own block is freed here, so callers must not touch it afterwards.
void recycle(PointerList& list, PointerNode* node) {
    node->next = list.free_chain;
    node->prev = nullptr;
    list.free_chain = node;
    if (--list.count == 0) free_blocks(list);
}

}  // namespace

bool PointerList::add_tail(void* value) {
    if (!free_chain) {
        uint32_t n = per_block ? per_block : 1;
        NodeBlock* b =
            static_cast<NodeBlock*>(std::malloc(sizeof(NodeBlock) + sizeof(PointerNode) * n));
        if (!b) return false;
        b->older = static_cast<NodeBlock*>(blocks);
        blocks = b;
        PointerNode* nodes = block_nodes(b);
        // Pushing each node in front reverses the block: with n = 3 the chain runs nodes[2],
        // nodes[1], nodes[0].
        for (uint32_t i = 0; i < n; ++i) {
            nodes[i].next = free_chain;
            free_chain = &nodes[i];
        }
    }
    PointerNode* node = free_chain;
    free_chain = node->next;
    node->value = value;
    node->next = nullptr;
    node->prev = last;
    if (last)
        last->next = node;
    else
        first = node;
    last = node;
    ++count;
    return true;
}

void* PointerList::remove_head() {
    PointerNode* node = first;
    if (!node) return nullptr;
    // Taken out before recycle(), which may free the node's memory.
    void* value = node->value;
    first = node->next;
    if (first)
        first->prev = nullptr;
    else
        last = nullptr;
    recycle(*this, node);
    return value;
}

void* PointerList::remove_tail() {
    PointerNode* node = last;
    if (!node) return nullptr;
    void* value = node->value;
    last = node->prev;
    if (last)
        last->next = nullptr;
    else
        first = nullptr;
    recycle(*this, node);
    return value;
}

// Stored values are not freed; what they point to stays with the caller.
void PointerList::clear() { free_blocks(*this); }
