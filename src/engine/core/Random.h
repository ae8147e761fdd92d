// Random: the game's random numbers, seedable for repeatable runs (--seed).
// Depends on: nothing.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    // An integer in [min, max): the upper end is excluded. Returns min when the range is empty.
    static int Range(int min, int max);
    // A float in [min, max]: both ends included.
    static float Range(float min, float max);
    static void Seed(uint32_t seed);
};

} // namespace engine
