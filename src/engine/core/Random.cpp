#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937& Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}
} // namespace

int Random::Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Engine());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // uniform_real_distribution excludes its upper end; draw on a closed 24-bit grid instead.
    const uint32_t bits = Engine()() >> 8;
    const float unit = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return min + (max - min) * unit;
}

void Random::Seed(uint32_t seed) {
    Engine().seed(seed);
}

} // namespace engine
