// The additive lagged-Fibonacci generator behind the default client identifier.
#pragma once
#include <cstdint>

struct RandomState {
    uint32_t table[55] = {};
    int32_t j = 0;
    int32_t k = 31;
    int seeded = 0;
};
extern RandomState random_state;

uint32_t random_next();
void random_seed();
void random_seed_mix(uint32_t seed);
