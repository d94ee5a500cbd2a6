// The automap's own pseudo-random generator: reseeded for every room texture and every road, so
// the picture depends only on the grid and is the same on every redraw and every machine. It is
// private so the map never disturbs (or depends on) the C library's global rand state.
#pragma once
#include <cstdint>

class MapRandom {
public:
    static constexpr int kMax = 32767;  // results are 15 bits, as rand() gives on many systems

    explicit MapRandom(uint32_t seed = 1) : state_(seed) {}
    void Seed(uint32_t seed) { state_ = seed; }
    // The next result, 0..kMax.
    int Next();

private:
    uint32_t state_;
};
