// The temporaries of one expression evaluation: the numeric and string
// results of inner parenthesis levels that the work text refers to by marker
// pairs, and the bump storage their texts live in. Everything here belongs
// to one evaluation on the stack; nested evaluations have their own.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "expressions/evaluator.h"

// Marker bytes written into the work text, each followed by a one-byte index
// counted from 1.
constexpr unsigned char MARKER_NUMBER = 4;  // numeric temporary
constexpr unsigned char MARKER_STRING = 5;  // string temporary holding a string value
constexpr unsigned char MARKER_NAME = 6;    // string temporary holding a name not yet resolved
constexpr unsigned char MARKER_EMPTY = 7;   // an empty pair of parentheses

inline bool is_marker(unsigned char c) { return c >= MARKER_NUMBER && c <= MARKER_EMPTY; }

// Bump storage for texts: an inline block of [INLINE] bytes, then heap
// chunks. Texts stay where they were put until reset(), which frees the
// chunks; the destructor does the same.
template <uint32_t INLINE>
class TextPool {
public:
    TextPool() = default;
    TextPool(const TextPool&) = delete;
    TextPool& operator=(const TextPool&) = delete;
    ~TextPool() { reset(); }

    // Room for [n] bytes, or null when out of memory.
    char* allocate(uint32_t n) {
        if (INLINE - used_ >= n) {
            char* p = block_ + used_;
            used_ += n;
            return p;
        }
        if (chunks_ && chunks_->size - chunks_->used >= n) {
            char* p = reinterpret_cast<char*>(chunks_ + 1) + chunks_->used;
            chunks_->used += n;
            return p;
        }
        uint32_t size = n > 4096 ? n : 4096;
        Chunk* c = static_cast<Chunk*>(std::malloc(sizeof(Chunk) + size));
        if (!c) return nullptr;
        c->next = chunks_;
        c->size = size;
        c->used = n;
        chunks_ = c;
        return reinterpret_cast<char*>(c + 1);
    }

    // Copies [length] bytes of [text] with a terminator; null when out of memory.
    char* copy(const char* text, uint32_t length) {
        char* p = allocate(length + 1);
        if (!p) return nullptr;
        for (uint32_t i = 0; i < length; ++i) p[i] = text[i];
        p[length] = 0;
        return p;
    }

    void reset() {
        while (chunks_) {
            Chunk* next = chunks_->next;
            std::free(chunks_);
            chunks_ = next;
        }
        used_ = 0;
    }

private:
    struct Chunk {
        Chunk* next;
        uint32_t size;
        uint32_t used;
    };
    char block_[INLINE];
    uint32_t used_ = 0;
    Chunk* chunks_ = nullptr;
};

// The two temporary tables of one evaluation. String temporaries are
// terminated texts in [pool].
struct ExpressionTemporaries {
    double numbers[NUMERIC_TEMPORARIES];
    char* strings[STRING_TEMPORARIES];
    uint32_t lengths[STRING_TEMPORARIES];
    int number_count = 0;
    int string_count = 0;
    TextPool<512> pool;
};
