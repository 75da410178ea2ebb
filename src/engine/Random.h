#pragma once
// The one seeded source of every random draw in the game.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static Random& Get() {
        static Random r;
        return r;
    }
    void Seed(std::uint64_t seed) { gen_.seed(seed); }
    // Whole number in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        return min + int(gen_() % std::uint64_t(maxExclusive - min));
    }
    // Real number in [min, max].
    float Range(float min, float max) { return min + (max - min) * Value(); }
    float Value() { return float(gen_() >> 40) / float(1 << 24); }
    std::mt19937_64& generator() { return gen_; }

private:
    std::mt19937_64 gen_{1};
};

}  // namespace engine
