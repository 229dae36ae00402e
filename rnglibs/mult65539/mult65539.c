/* The multiplier 65539 modulo 2^31. The result is the state's remainder by the
 * range taken as unsigned. */
#include "rand32.h"

int32_t rand32_draw(int32_t range) {
    /* (s x 65539) mod 2^31 of the 64-bit product keeps only its low 31 bits,
     * and those are the low 31 bits of the 32-bit wrapped product as well. */
    uint32_t t = (rand32_state * 65539u) & 0x7FFFFFFFu;
    rand32_state = t;
    /* A remainder by 0 has no value; the step stands and the result is 0. */
    if (range == 0) return 0;
    return (int32_t)(t % (uint32_t)range);
}
