// The classic linear congruential sequence with 15-bit results.
#include "automap/map_random.h"

int MapRandom::Next() {
    state_ = state_ * 1103515245u + 12345u;  // unsigned: wraps by definition
    return static_cast<int>((state_ / 65536u) % 32768u);
}
