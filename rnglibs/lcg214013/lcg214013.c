/* The linear congruential step 214013 x s + 2531011 over all 32 bits. The
 * result is the 15-bit value from bits 16 to 30, reduced by the range taken
 * as unsigned. */
#include "rand32.h"

int32_t rand32_draw(int32_t range) {
    uint32_t t = rand32_state * 214013u + 2531011u; /* modulo 2^32 by unsigned wrap */
    rand32_state = t;
    uint32_t value = (t >> 16) & 0x7FFFu;
    /* A remainder by 0 has no value; the step stands and the result is 0. */
    if (range == 0) return 0;
    return (int32_t)(value % (uint32_t)range);
}
