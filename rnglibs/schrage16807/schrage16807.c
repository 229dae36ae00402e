/* The multiplier 16807 by Schrage's decomposition, without the modulus that
 * the textbook step adds to a negative difference: such a difference wraps to
 * a state of 2^31 or more, which the next step divides as an unsigned number.
 * The result is the state's remainder by the range taken as unsigned. */
#include "rand32.h"

int32_t rand32_draw(int32_t range) {
    uint32_t s = rand32_state;
    uint32_t hi = s / 127773u;
    uint32_t lo = s % 127773u;
    uint32_t t = 16807u * lo - 2836u * hi; /* modulo 2^32 by unsigned wrap */
    rand32_state = t;
    /* A remainder by 0 has no value; the step stands and the result is 0. */
    if (range == 0) return 0;
    return (int32_t)(t % (uint32_t)range);
}
