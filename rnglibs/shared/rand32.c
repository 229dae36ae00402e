/* Seeding, array filling and the load notification, shared by the four
 * generator libraries. */
#include "rand32.h"

uint32_t rand32_state;

#define SEED_LIMIT 0x7FFFFFFFu

static uint32_t counter_low(void) {
    uint32_t low, high;
    __asm__ __volatile__("rdtsc" : "=a"(low), "=d"(high));
    (void)high;
    return low;
}

/* A time-based seed from 1 to 2147483646. The mask can also yield 2147483647,
 * which the seed rule would ignore, leaving a fresh library at state 0 where
 * the multiplicative generators stay for good; it is drawn again like 0. */
static uint32_t time_seed(void) {
    uint32_t seed;
    do {
        seed = counter_low() & SEED_LIMIT;
    } while (seed == 0 || seed == SEED_LIMIT);
    return seed;
}

/* Internal so that the exports never call each other through the dynamic
 * symbol table. */
static uint32_t seed_state(uint32_t seed) {
    if (seed == 0) seed = time_seed();
    if (seed < SEED_LIMIT) rand32_state = seed;
    return rand32_state;
}

RAND32_EXPORT uint32_t RAND32_CALL InitRand32(uint32_t seed) { return seed_state(seed); }

RAND32_EXPORT int32_t RAND32_CALL Rand32(int32_t range) { return rand32_draw(range); }

RAND32_EXPORT int32_t RAND32_CALL RandomIntArray(int32_t* array, uint32_t count, int32_t range,
                                                 uint32_t seed) {
    int32_t last = (int32_t)seed_state(seed);
    for (uint32_t i = 0; i < count; ++i) {
        last = rand32_draw(range);
        array[i] = last;
    }
    return last;
}

/* Every load notification reseeds from the counter: process and thread attach
 * and detach on Windows, load and unload elsewhere. */
#if defined(_WIN32)
int RAND32_CALL rand32_entry(void* module, uint32_t reason, void* reserved) {
    (void)module;
    (void)reason;
    (void)reserved;
    seed_state(0);
    return 1;
}
#else
__attribute__((constructor)) static void rand32_loaded(void) { seed_state(0); }
__attribute__((destructor)) static void rand32_unloaded(void) { seed_state(0); }
#endif
