/*
 * Shrinks images of 3 or 4 bytes per pixel to 4-byte output by area averaging, weighting colour by
 * alpha so that transparent pixels do not tint their neighbours. Both entry points present the
 * source as a function from row number to row pointer and meet in AverageRows, which picks integer
 * halving or the general path. Unusable arguments leave the output untouched.
 */
#include "engine/PixelScale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace engine {

float LoadScale(float wanted) {
    // Written as a negation so that NaN also gives 1.
    if (!(wanted < 0.999f)) return 1;
    // Rounds up to 64ths, so the result is not below a wanted scale in range: 0.51 * 64 = 32.64
    // becomes 33/64. Zero and negatives give 1/64.
    return std::clamp(std::ceil(wanted * 64) / 64, 1.f / 64, 1.f);
}

namespace {

// For each target pixel of a row (or column), the source pixels it covers
// and how much of it each covers: an area average, as a box of `n / size`.
struct Taps {
    // One entry more than there are targets: target i owns first[i] up to, not including, first[i
    // + 1].
    std::vector<int> first;  // per target: index into src/weight
    std::vector<int> src;
    std::vector<float> weight;
};

// For 5 pixels into 2 the step is 2.5: target 0 takes pixels 0, 1 and half of 2, with weights 0.4,
// 0.4 and 0.2. The weights of a target add up to 1.
Taps AreaTaps(int n, int size) {
    Taps t;
    t.first.reserve(std::size_t(size) + 1);
    double step = double(n) / double(size);
    for (int i = 0; i < size; ++i) {
        t.first.push_back(int(t.src.size()));
        double a = i * step, b = std::min(double(n), (i + 1) * step);
        for (int s = int(a); s < n && s < b; ++s) {
            double cover = std::min(b, double(s + 1)) - std::max(a, double(s));
            // Drops slivers left by rounding at the box edges.
            if (cover <= 1e-9) continue;
            t.src.push_back(s);
            t.weight.push_back(float(cover / step));
        }
    }
    t.first.push_back(int(t.src.size()));
    return t;
}

template <int Bytes>
std::uint8_t AlphaOf(const std::uint8_t* p) {
    if constexpr (Bytes == 3) return 255;
    else return p[3];
}

// Half the size each way, the common case (a 540-wide window on the 1080-wide
// design): each pixel the average of four, in integers, rounded as the
// general average is.
template <int Bytes, class Rows>
void Halve(const Rows& row, std::uint8_t* out, int dw, int dh, int dpitch) {
    for (int y = 0; y < dh; ++y) {
        // Both row pointers are in use together, so a row function must keep one row valid while
        // it fetches the next.
        const std::uint8_t* top = row(2 * y);
        const std::uint8_t* bottom = row(2 * y + 1);
        std::uint8_t* dst = out + std::size_t(y) * std::size_t(dpitch);
        for (int x = 0; x < dw; ++x) {
            const std::uint8_t* p[4] = {top + x * 2 * Bytes, top + (x * 2 + 1) * Bytes, bottom + x * 2 * Bytes,
                                        bottom + (x * 2 + 1) * Bytes};
            std::uint8_t* o = dst + x * 4;
            std::uint32_t a = AlphaOf<Bytes>(p[0]) + AlphaOf<Bytes>(p[1]) + AlphaOf<Bytes>(p[2]) + AlphaOf<Bytes>(p[3]);
            // 1020 is 4 * 255. Three-byte pixels always take this branch, so the q[3] read below
            // is only reached with four bytes.
            if (a == 1020) {
                // All opaque: the weights are equal.
                for (int k = 0; k < 3; ++k) o[k] = std::uint8_t((p[0][k] + p[1][k] + p[2][k] + p[3][k] + 2) / 4);
                o[3] = 255;
                continue;
            }
            std::uint32_t c[3] = {0, 0, 0};
            for (const std::uint8_t* q : p)
                for (int k = 0; k < 3; ++k) c[k] += std::uint32_t(q[k]) * q[3];
            o[3] = std::uint8_t((a + 2) / 4);
            // Adding half the divisor rounds to nearest. One opaque pixel of value 255 among three
            // clear ones gives 130305 / 510 = 255, with alpha 64.
            for (int k = 0; k < 3; ++k) o[k] = a ? std::uint8_t((2 * c[k] + a) / (2 * a)) : 0;
        }
    }
}

template <int Bytes, class Rows>
void Average(const Rows& row, int w, int h, std::uint8_t* out, int dw, int dh, int dpitch) {
    Taps xs = AreaTaps(w, dw), ys = AreaTaps(h, dh);
    std::vector<float> acc(std::size_t(dw) * 4);
    for (int y = 0; y < dh; ++y) {
        std::fill(acc.begin(), acc.end(), 0.f);
        for (int k = ys.first[std::size_t(y)]; k < ys.first[std::size_t(y) + 1]; ++k) {
            const std::uint8_t* line = row(ys.src[std::size_t(k)]);
            float wy = ys.weight[std::size_t(k)];
            for (int x = 0; x < dw; ++x) {
                float r = 0, g = 0, b = 0, a = 0;
                for (int j = xs.first[std::size_t(x)]; j < xs.first[std::size_t(x) + 1]; ++j) {
                    const std::uint8_t* p = line + std::size_t(xs.src[std::size_t(j)]) * Bytes;
                    // Colour is summed times alpha, and the division by the summed alpha below
                    // undoes it.
                    float wa = xs.weight[std::size_t(j)] * AlphaOf<Bytes>(p);
                    r += wa * p[0], g += wa * p[1], b += wa * p[2], a += wa;
                }
                float* o = &acc[std::size_t(x) * 4];
                o[0] += wy * r, o[1] += wy * g, o[2] += wy * b, o[3] += wy * a;
            }
        }
        std::uint8_t* dst = out + std::size_t(y) * std::size_t(dpitch);
        for (int x = 0; x < dw; ++x) {
            const float* o = &acc[std::size_t(x) * 4];
            float a = o[3];
            auto byte = [](float v) { return std::uint8_t(std::clamp(int(v + 0.5f), 0, 255)); };
            dst[x * 4 + 3] = byte(a);
            for (int c = 0; c < 3; ++c) dst[x * 4 + c] = a > 0 ? byte(o[c] / a) : 0;
        }
    }
}

template <class Rows>
void AverageRows(const Rows& row, int w, int h, int bytes, std::uint8_t* dst, int dw, int dh, int dpitch) {
    if (!dst || w <= 0 || h <= 0 || dw <= 0 || dh <= 0 || (bytes != 3 && bytes != 4)) return;
    // Only an exact halving of both sides qualifies; 1081 to 540 takes the general path.
    const bool halve = w == 2 * dw && h == 2 * dh;
    if (bytes == 3) halve ? Halve<3>(row, dst, dw, dh, dpitch) : Average<3>(row, w, h, dst, dw, dh, dpitch);
    else halve ? Halve<4>(row, dst, dw, dh, dpitch) : Average<4>(row, w, h, dst, dw, dh, dpitch);
}

}  // namespace

void AverageDown(const std::uint8_t* src, int w, int h, int pitch, int bytes, std::uint8_t* dst, int dw, int dh,
                 int dpitch) {
    // Checked here because AverageRows sees only the lambda, not the pointer.
    if (!src) return;
    AverageRows([src, pitch](int y) { return src + std::size_t(y) * std::size_t(pitch); }, w, h, bytes, dst, dw, dh,
                dpitch);
}

// Rows are asked for in rising order, but one that straddles two targets is asked for twice, such
// as row 2 when 5 rows become 2.
void AverageDownRows(const std::function<const std::uint8_t*(int)>& row, int w, int h, int bytes, std::uint8_t* dst,
                     int dw, int dh, int dpitch) {
    AverageRows(row, w, h, bytes, dst, dw, dh, dpitch);
}

}  // namespace engine
