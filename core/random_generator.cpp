// The additive lagged-Fibonacci generator (lags 24 and 55) that makes the default client
// identifier. It seeds itself on first use from two addresses and the clock.
#include "core/random_generator.h"

#include <ctime>

RandomState random_state;

namespace {

constexpr int kTableSize = 55;
constexpr int kWarmUpSteps = 1000;

}  // namespace

uint32_t random_next() {
    RandomState& s = random_state;
    // The flag goes up before seeding: the warm-up steps inside the seeding come back here.
    if (s.seeded == 0) {
        s.seeded = 1;
        random_seed();
    }
    uint32_t v = s.table[s.j] + s.table[s.k];
    s.table[s.j] = v;
    if (++s.j == kTableSize) s.j = 0;
    if (++s.k == kTableSize) s.k = 0;
    return v;
}

void random_seed() {
    // Only the variety of the sequence depends on these, so the low 32 bits of each address do.
    random_seed_mix(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(random_state.table)));
    random_seed_mix(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&random_seed)));
    random_seed_mix(static_cast<uint32_t>(time(nullptr)));
}

void random_seed_mix(uint32_t seed) {
    uint32_t x = seed;
    for (int i = 0; i < kTableSize; ++i) {
        for (int b = 0; b < 4; ++b) {
            x = x * 1103515245u + 12345u;
            random_state.table[i] ^= ((x >> 8) & 0xffu) << (8 * b);
        }
    }
    for (int step = 0; step < kWarmUpSteps; ++step) random_next();
}
