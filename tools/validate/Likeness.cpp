/*
 * Reduces an image to a 64-bit fingerprint of its coarse brightness pattern and counts the bits in
 * which two fingerprints differ. Averaging to a small grid removes size and fine detail, so a
 * small HashDistance suggests pictures that look alike.
 */
#include "validate/Likeness.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace tools {

std::uint64_t PerceptualHash(const Image& img) {
    constexpr int N = 32, K = 8;
    // Below 32 pixels a side some cells would hold no pixels and divide by zero. Two such images
    // are at distance 0 whatever they show.
    if (img.width < N || img.height < N) return 0;
    // Mean brightness of a 32 x 32 grid of cells.
    std::array<double, N * N> cell{};
    for (int gy = 0; gy < N; ++gy)
        for (int gx = 0; gx < N; ++gx) {
            // Neighbouring cells share a bound, so no pixel is lost or counted twice: at width
            // 100, cell 0 covers 0 to 2 and cell 31 covers 96 to 99.
            int x0 = gx * img.width / N, x1 = (gx + 1) * img.width / N;
            int y0 = gy * img.height / N, y1 = (gy + 1) * img.height / N;
            double sum = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) sum += Luma(img.At(x, y));
            cell[static_cast<std::size_t>(gy * N + gx)] = sum / ((x1 - x0) * (y1 - y0));
        }
    // The lowest 8 x 8 frequencies of its cosine transform.
    std::array<double, K * N> cosines{};
    for (int k = 0; k < K; ++k)
        for (int n = 0; n < N; ++n) cosines[static_cast<std::size_t>(k * N + n)] = std::cos(M_PI / N * (n + 0.5) * k);
    std::array<double, K * N> rows{};  // [v][x]: along y first
    for (int v = 0; v < K; ++v)
        for (int x = 0; x < N; ++x) {
            double s = 0;
            for (int y = 0; y < N; ++y) s += cell[static_cast<std::size_t>(y * N + x)] * cosines[static_cast<std::size_t>(v * N + y)];
            rows[static_cast<std::size_t>(v * N + x)] = s;
        }
    std::array<double, K * K> freq{};
    for (int v = 0; v < K; ++v)
        for (int u = 0; u < K; ++u) {
            double s = 0;
            for (int x = 0; x < N; ++x) s += rows[static_cast<std::size_t>(v * N + x)] * cosines[static_cast<std::size_t>(u * N + x)];
            freq[static_cast<std::size_t>(v * K + u)] = s;
        }
    // One bit a frequency: above or below the median (the constant term left out of it).
    std::array<double, K * K - 1> rest{};
    std::copy(freq.begin() + 1, freq.end(), rest.begin());
    std::nth_element(rest.begin(), rest.begin() + rest.size() / 2, rest.end());
    // Of the 63 values, index 31 is the middle one.
    double median = rest[rest.size() / 2];
    std::uint64_t hash = 0;
    for (int i = 0; i < K * K; ++i)
        if (freq[static_cast<std::size_t>(i)] > median) hash |= std::uint64_t{1} << i;
    return hash;
}

int HashDistance(std::uint64_t a, std::uint64_t b) { return std::popcount(a ^ b); }

}  // namespace tools
