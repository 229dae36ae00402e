/* The part every generator library shares: the process-wide state word, the
 * seeding and array-filling exports, and the load-time seeding. Each library
 * adds only rand32_draw, its generator step and reduction.
 *
 * The libraries link nothing, not even the compiler's runtime helpers, so all
 * arithmetic here and in the steps is plain 32-bit work or 32x32->64-bit
 * products; no 64-bit division appears anywhere. */
#ifndef RAND32_H
#define RAND32_H

#include <stdint.h>

#if defined(_WIN32)
#define RAND32_EXPORT /* exported by name and ordinal through rand32.def */
#else
#define RAND32_EXPORT __attribute__((visibility("default")))
#endif
/* The exports use the callee-cleans convention on both hosts, so programs
 * declare and call them the same way everywhere. */
#define RAND32_CALL __attribute__((stdcall))

/* The one state word of this library, shared by every caller in the process. */
extern uint32_t rand32_state;

/* Seeds the generator with [seed]: 0 asks for a seed from the time-stamp
 * counter; 1..2147483646 become the state; anything larger leaves the state
 * as it is. Returns the state in effect afterwards. */
RAND32_EXPORT uint32_t RAND32_CALL InitRand32(uint32_t seed);

/* Steps the generator and returns the new value reduced to [range] by the
 * library's own rule (rand32_draw). */
RAND32_EXPORT int32_t RAND32_CALL Rand32(int32_t range);

/* Seeds with [seed] as InitRand32 does, then stores [count] results of
 * Rand32([range]) into [array], which has room for [count] words. Returns the
 * last value stored, or the seeding result when [count] is 0. */
RAND32_EXPORT int32_t RAND32_CALL RandomIntArray(int32_t* array, uint32_t count, int32_t range,
                                                 uint32_t seed);

/* Supplied by each library: advances rand32_state one step (or not, where the
 * library's rule says so) and returns the value reduced to [range]. */
int32_t rand32_draw(int32_t range);

#endif
