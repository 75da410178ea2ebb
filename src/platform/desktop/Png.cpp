#include "platform/desktop/Png.h"

#include <SDL2/SDL.h>
#include <libdeflate.h>
#include <sys/mman.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "engine/PixelScale.h"

namespace platform::desktop {
namespace {

std::uint32_t Be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The row filters of the PNG format, undone in place: `row` holds the
// filtered bytes, `prior` the row above as decoded (zeros above the first).
template <int Bpp>
void Unfilter(int filter, std::uint8_t* row, const std::uint8_t* prior, std::size_t n) {
    switch (filter) {
        case 1:
            for (std::size_t i = Bpp; i < n; ++i) row[i] = std::uint8_t(row[i] + row[i - Bpp]);
            break;
        case 2:
            for (std::size_t i = 0; i < n; ++i) row[i] = std::uint8_t(row[i] + prior[i]);
            break;
        case 3:
            for (std::size_t i = 0; i < Bpp; ++i) row[i] = std::uint8_t(row[i] + (prior[i] >> 1));
            for (std::size_t i = Bpp; i < n; ++i) row[i] = std::uint8_t(row[i] + ((row[i - Bpp] + prior[i]) >> 1));
            break;
        case 4:
            for (std::size_t i = 0; i < Bpp; ++i) row[i] = std::uint8_t(row[i] + prior[i]);
            for (std::size_t i = Bpp; i < n; ++i) {
                int a = row[i - Bpp], b = prior[i], c = prior[i - Bpp];
                int pa = b - c, pb = a - c;
                int pc = pa + pb;
                pa = pa < 0 ? -pa : pa;
                pb = pb < 0 ? -pb : pb;
                pc = pc < 0 ? -pc : pc;
                // Without branches: which way each byte goes is not predictable.
                int pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                row[i] = std::uint8_t(row[i] + pred);
            }
            break;
        default: break;  // 0: as it stands
    }
}

// Larger pictures drawn smaller are decoded a row at a time.
constexpr std::uint64_t kRowByRowPixels = 512 * 512;

struct Decompressor {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// The picture's memory: the heap's, owned by the surface, or a mapping of its
// own, which goes back to the system whole when it is unmapped.
struct Buffer {
    bool mapped = false;
    std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    bool Allocate(std::size_t n) {
        size = n;
        if (!mapped) {
            bytes = static_cast<std::uint8_t*>(SDL_malloc(n));
            return bytes;
        }
        void* m = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        bytes = m == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(m);
        return bytes;
    }
    void Free() {
        if (!bytes) return;
        if (mapped) munmap(bytes, size);
        else SDL_free(bytes);
        bytes = nullptr;
    }
};

// A PNG of the common kind: its size, bytes a pixel and image data, or
// nothing (anything amiss or uncommon).
struct Parsed {
    std::uint32_t w = 0, h = 0;
    int bpp = 0;
    std::vector<std::uint8_t> stream;
};

SDL_Surface* Decode(const Parsed& parsed, Buffer& buffer);
std::optional<Parsed> Parse(const std::uint8_t* data, std::size_t size);

}  // namespace

SDL_Surface* DecodePng(const std::uint8_t* data, std::size_t size) {
    auto parsed = Parse(data, size);
    if (!parsed) return nullptr;
    Buffer heap;
    SDL_Surface* s = Decode(*parsed, heap);
    if (s) s->flags &= ~Uint32(SDL_PREALLOC);  // the surface frees the buffer
    return s;
}

namespace {

std::optional<Parsed> Parse(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 + 25 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0 ||
        Be32(data + 8) != 13)
        return std::nullopt;
    const std::uint8_t* ihdr = data + 16;
    Parsed p;
    p.w = Be32(ihdr), p.h = Be32(ihdr + 4);
    const int depth = ihdr[8], colour = ihdr[9], interlace = ihdr[12];
    // Within SDL's int sizes and libpng's default limits; anything else is
    // left to SDL_image.
    if (depth != 8 || (colour != 2 && colour != 6) || ihdr[10] != 0 || ihdr[11] != 0 || interlace != 0 || p.w == 0 ||
        p.h == 0 || p.w > 100000 || p.h > 100000 || std::uint64_t(p.w) * p.h > (1u << 28))
        return std::nullopt;
    p.bpp = colour == 6 ? 4 : 3;
    for (std::size_t at = 8;;) {
        if (size - at < 12) return std::nullopt;
        const std::uint32_t length = Be32(data + at);
        if (length > size - at - 12) return std::nullopt;
        const std::uint8_t* type = data + at + 4;
        if (libdeflate_crc32(0, type, length + 4) != Be32(type + 4 + length)) return std::nullopt;
        // A transparent colour becomes SDL_image's colour key.
        if (std::memcmp(type, "tRNS", 4) == 0) return std::nullopt;
        if (std::memcmp(type, "IDAT", 4) == 0) p.stream.insert(p.stream.end(), type + 4, type + 4 + length);
        if (std::memcmp(type, "IEND", 4) == 0) break;
        at += 12 + std::size_t(length);
    }
    return p;
}

SDL_Surface* Decode(const Parsed& parsed, Buffer& buffer) {
    const std::uint32_t w = parsed.w, h = parsed.h;
    const int bpp = parsed.bpp;
    const std::vector<std::uint8_t>& stream = parsed.stream;

    const std::size_t rowBytes = std::size_t(w) * bpp;
    const std::size_t rawSize = (rowBytes + 1) * h;
    // SDL's row length for the format; the rows are unfiltered where they
    // were inflated, then moved up to it, and the surface takes the buffer:
    // no second copy of the picture. Not zero-filled first: every byte is
    // written by the inflate.
    const std::size_t pitch = (rowBytes + 3) & ~std::size_t(3);
    if (!buffer.Allocate(std::max(rawSize, pitch * h))) return nullptr;
    std::uint8_t* raw = buffer.bytes;
    std::unique_ptr<libdeflate_decompressor, Decompressor> inflater(libdeflate_alloc_decompressor());
    bool ok = inflater && libdeflate_zlib_decompress(inflater.get(), stream.data(), stream.size(), raw, rawSize,
                                                     nullptr) == LIBDEFLATE_SUCCESS;
    std::vector<std::uint8_t> zeros(rowBytes, 0);
    const std::uint8_t* prior = zeros.data();
    for (std::size_t y = 0; ok && y < h; ++y) {
        std::uint8_t* row = raw + y * (rowBytes + 1);
        const int filter = row[0];
        ok = filter <= 4;
        if (bpp == 4) Unfilter<4>(filter, row + 1, prior, rowBytes);
        else Unfilter<3>(filter, row + 1, prior, rowBytes);
        prior = row + 1;
    }
    if (ok && pitch <= rowBytes + 1) {
        for (std::size_t y = 0; y < h; ++y) std::memmove(raw + y * pitch, raw + y * (rowBytes + 1) + 1, rowBytes);
    } else if (ok) {
        for (std::size_t y = h; y-- > 0;) std::memmove(raw + y * pitch, raw + y * (rowBytes + 1) + 1, rowBytes);
    }
    SDL_Surface* s = ok ? SDL_CreateRGBSurfaceWithFormatFrom(raw, int(w), int(h), bpp * 8, int(pitch),
                                                             bpp == 4 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24)
                        : nullptr;
    if (!s) buffer.Free();
    return s;
}

}  // namespace

SDL_Surface* DecodePngDownscaled(const std::uint8_t* data, std::size_t size, int dw, int dh) {
    auto parsed = Parse(data, size);
    if (!parsed || dw <= 0 || dh <= 0) return nullptr;
    const int w = int(parsed->w), h = int(parsed->h), bpp = parsed->bpp;
    if (std::uint64_t(w) * std::uint64_t(h) < kRowByRowPixels) {
        // Small: whole at once, in a mapping of its own (a large block freed
        // in the heap would stay resident there).
        Buffer mapping{true};
        SDL_Surface* whole = Decode(*parsed, mapping);
        if (!whole) return nullptr;
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, SDL_PIXELFORMAT_RGBA32);
        if (out)
            engine::AverageDown(static_cast<const std::uint8_t*>(whole->pixels), w, h, whole->pitch, bpp,
                                static_cast<std::uint8_t*>(out->pixels), dw, dh, out->pitch);
        SDL_FreeSurface(whole);
        mapping.Free();
        return out;
    }
    const std::size_t rowBytes = std::size_t(w) * std::size_t(bpp);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return nullptr;
    z.next_in = parsed->stream.data();
    z.avail_in = uInt(parsed->stream.size());
    // The last two rows, each with its filter byte first, and zeros above
    // the first row.
    std::array<std::vector<std::uint8_t>, 2> rows{std::vector<std::uint8_t>(rowBytes + 1),
                                                  std::vector<std::uint8_t>(rowBytes + 1)};
    const std::vector<std::uint8_t> zeros(rowBytes, 0);
    int last = -1;
    bool ok = true;
    auto row = [&](int y) -> const std::uint8_t* {
        while (ok && last < y) {
            std::vector<std::uint8_t>& r = rows[std::size_t(last + 1) % 2];
            z.next_out = r.data();
            z.avail_out = uInt(r.size());
            while (ok && z.avail_out > 0) {
                int status = inflate(&z, Z_NO_FLUSH);
                ok = status == Z_OK || (status == Z_STREAM_END && z.avail_out == 0);
            }
            ok = ok && r[0] <= 4;
            if (!ok) break;
            const std::uint8_t* prior = last < 0 ? zeros.data() : rows[std::size_t(last) % 2].data() + 1;
            if (bpp == 4) Unfilter<4>(r[0], r.data() + 1, prior, rowBytes);
            else Unfilter<3>(r[0], r.data() + 1, prior, rowBytes);
            ++last;
        }
        return ok ? rows[std::size_t(y) % 2].data() + 1 : zeros.data();
    };
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, SDL_PIXELFORMAT_RGBA32);
    if (out) engine::AverageDownRows(row, w, h, bpp, static_cast<std::uint8_t*>(out->pixels), dw, dh, out->pitch);
    // Every row read, and the stream ends there, its checksum good.
    row(h - 1);
    if (ok) {
        std::uint8_t extra = 0;
        z.next_out = &extra;
        z.avail_out = 1;
        ok = inflate(&z, Z_FINISH) == Z_STREAM_END && z.avail_out == 1;
    }
    inflateEnd(&z);
    if (!ok && out) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    return out;
}

}  // namespace platform::desktop
