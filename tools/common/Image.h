#pragma once
// Plain 8-bit RGBA pictures and their WebP and PNG files.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace tools {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // row-major, 4 bytes a pixel, straight alpha
    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    std::uint8_t* At(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Copies an opaque cairo ARGB32 image surface.
Image FromSurface(cairo_surface_t* surface);
// A new cairo ARGB32 surface holding the image (caller destroys it).
cairo_surface_t* ToSurface(const Image& img);

struct WebpOptions {
    bool lossless = true;
    float quality = 90;  // lossy quality, or lossless effort
    int method = 4;      // 0 fast .. 6 slow
};
std::string EncodeWebp(const Image& img, const WebpOptions& opt);

struct WebpInfo {
    bool ok = false;
    bool lossless = false;
    bool alpha = false;
};
WebpInfo InspectWebp(std::string_view bytes);
// Returns false for bytes that are not a decodable WebP picture.
bool DecodeWebp(std::string_view bytes, Image& out);

void WritePng(const Image& img, const std::string& path);

// Luma on 0..255 (Rec. 601 weights).
inline double Luma(const std::uint8_t* p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; }

}  // namespace tools
