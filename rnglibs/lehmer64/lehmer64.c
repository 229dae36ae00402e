/* The minimal-standard multiplicative generator, (s x 16807) mod (2^31 - 1)
 * from the 64-bit product, scaled to the range by the high half of a product
 * instead of a remainder. A range of 0 or below is refused with -1 and no step. */
#include "rand32.h"

#define MODULUS 0x7FFFFFFFu /* 2^31 - 1 */

/* p mod (2^31 - 1) without a 64-bit division. Write p = h x 2^31 + l with
 * l < 2^31. Since 2^31 = M + 1 with M = 2^31 - 1, p = h x M + (h + l), so
 * p and h + l leave the same remainder. For p = s x 16807 with s < 2^32,
 * p < 2^47, so h < 2^16 and h + l < 2^31 + 2^16 < 2M: at most one subtraction
 * of M brings it into 0..M-1. */
static uint32_t mod_mersenne31(uint64_t p) {
    uint32_t r = (uint32_t)(p & MODULUS) + (uint32_t)(p >> 31);
    if (r >= MODULUS) r -= MODULUS;
    return r;
}

int32_t rand32_draw(int32_t range) {
    if (range <= 0) return -1;
    uint32_t t = mod_mersenne31((uint64_t)rand32_state * 16807u);
    rand32_state = t;
    /* floor(t x range / 2^31): t < 2^31 and range < 2^31, so the product fits
     * in 62 bits and the result lies in 0..range-1. */
    return (int32_t)(((uint64_t)t * (uint32_t)range) >> 31);
}
