#pragma once
// Deterministic random numbers for content: the same seed gives the same
// content on every machine and under any thread scheduling (each item of work
// derives its own generator from the build seed and its name).
#include <cstdint>
#include <string_view>
#include <vector>

namespace tools {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed ^ 0x9E3779B97F4A7C15ull) { Next(); }
    Rng(std::uint64_t seed, std::string_view salt) : Rng(Mix(seed, salt)) {}

    std::uint64_t Next() {
        std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [0, 1)
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // [lo, hi] inclusive
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    bool Chance(double p) { return Unit() < p; }
    template <class T> const T& Pick(const std::vector<T>& v) { return v[static_cast<std::size_t>(Int(0, static_cast<int>(v.size()) - 1))]; }
    template <class T> void Shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[Next() % i]);
    }
    Rng Fork(std::string_view salt) { return Rng(Next(), salt); }

    static std::uint64_t Mix(std::uint64_t seed, std::string_view salt) {
        std::uint64_t h = 1469598103934665603ull ^ seed;
        for (unsigned char c : salt) h = (h ^ c) * 1099511628211ull;
        return h;
    }

private:
    std::uint64_t s_;
};

}  // namespace tools
