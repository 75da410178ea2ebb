/*
 * Converts pictures between straight-alpha RGBA, cairo's premultiplied ARGB32 surfaces and WebP
 * bytes. PNG output goes through ToSurface and cairo, while the WebP functions work on the rgba
 * buffer directly. Encoding and PNG errors throw; inspecting and decoding report bad input through
 * their result.
 */
#include "common/Image.h"

#include <cairo.h>
#include <webp/decode.h>
#include <webp/encode.h>

#include <cstring>
#include <stdexcept>

namespace tools {

Image FromSurface(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        // Cairo may pad rows, so each one is found by stride, not by width * 4. A pixel is a
        // native-endian 32-bit word with alpha in the top byte, which is why it is read with
        // shifts.
        const std::uint32_t* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        std::uint8_t* o = img.At(0, y);
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = row[x];
            unsigned a = p >> 24;
            unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Undoes the premultiplication with rounding: 64 at alpha 128 gives (16320 + 64) / 128
            // = 128. Alpha 0 is left out to avoid dividing by zero, and at 255 nothing changes.
            if (a != 0 && a != 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            o[0] = static_cast<std::uint8_t>(r);
            o[1] = static_cast<std::uint8_t>(g);
            o[2] = static_cast<std::uint8_t>(b);
            o[3] = static_cast<std::uint8_t>(a);
            o += 4;
        }
    }
    return img;
}

cairo_surface_t* ToSurface(const Image& img) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
    cairo_surface_flush(s);
    int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < img.height; ++y) {
        std::uint32_t* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        const std::uint8_t* p = img.At(0, y);
        for (int x = 0; x < img.width; ++x, p += 4) {
            unsigned a = p[3];
            // Premultiplies and rounds down: 128 at alpha 128 gives 64. Colour under alpha 0 is
            // lost.
            unsigned r = p[0] * a / 255, g = p[1] * a / 255, b = p[2] * a / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Cairo has to be told that its pixels were changed directly.
    cairo_surface_mark_dirty(s);
    return s;
}

std::string EncodeWebp(const Image& img, const WebpOptions& opt) {
    WebPConfig config;
    if (!WebPConfigInit(&config)) throw std::runtime_error("webp config");
    config.lossless = opt.lossless ? 1 : 0;
    config.quality = opt.quality;
    config.method = opt.method;
    // Keeps the colour values under fully transparent pixels, which libwebp may otherwise change.
    config.exact = 1;
    config.thread_level = 0;  // byte-identical output whatever the machine
    if (!WebPValidateConfig(&config)) throw std::runtime_error("webp config invalid");
    WebPPicture pic;
    if (!WebPPictureInit(&pic)) throw std::runtime_error("webp picture");
    // Must be set before the import, so that the pixels are stored as ARGB, as lossless coding
    // needs, and not as YUV.
    pic.use_argb = 1;
    pic.width = img.width;
    pic.height = img.height;
    if (!WebPPictureImportRGBA(&pic, img.rgba.data(), img.width * 4)) {
        WebPPictureFree(&pic);
        throw std::runtime_error("webp import");
    }
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    pic.writer = WebPMemoryWrite;
    pic.custom_ptr = &writer;
    int ok = WebPEncode(&config, &pic);
    WebPPictureFree(&pic);
    std::string out(reinterpret_cast<const char*>(writer.mem), writer.size);
    WebPMemoryWriterClear(&writer);
    // Checked last, after the picture and the writer are released, so a failed encode leaks
    // neither.
    if (!ok) throw std::runtime_error("webp encode failed");
    return out;
}

WebpInfo InspectWebp(std::string_view bytes) {
    WebPBitstreamFeatures f;
    WebpInfo info;
    if (WebPGetFeatures(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &f) != VP8_STATUS_OK) return info;
    info.ok = true;
    // libwebp reports 2 for lossless, 1 for lossy and 0 for undefined or mixed.
    info.lossless = f.format == 2;
    info.alpha = f.has_alpha != 0;
    return info;
}

bool DecodeWebp(std::string_view bytes, Image& out) {
    int w = 0, h = 0;
    auto data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (!WebPGetInfo(data, bytes.size(), &w, &h)) return false;
    // Decodes into a local picture, so out keeps its old content on failure.
    Image img(w, h);
    if (!WebPDecodeRGBAInto(data, bytes.size(), img.rgba.data(), img.rgba.size(), w * 4)) return false;
    out = std::move(img);
    return true;
}

void WritePng(const Image& img, const std::string& path) {
    cairo_surface_t* s = ToSurface(img);
    cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path);
}

}  // namespace tools
