// The PNG decoder of the desktop build: the pixels and surface formats of
// SDL_image for every PNG the game ships, and the files it leaves to SDL_image
// (other kinds) or refuses (damaged), which platform::ReadImage still reads as
// SDL_image does.
#include "platform/desktop/Png.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ImageFiles.h"
#include "platform/TextureCache.h"
#include "support/HeadlessGame.h"

namespace fs = std::filesystem;
using platform::desktop::DecodePng;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface BySdlImage(const Bytes& png) {
    return Surface(IMG_Load_RW(SDL_RWFromConstMem(png.data(), int(png.size())), 1));
}

Surface ByReadImage(const Bytes& png) {
    return Surface(platform::ReadImage(SDL_RWFromConstMem(png.data(), int(png.size()))));
}

void ExpectSame(const SDL_Surface* got, const SDL_Surface* want) {
    ASSERT_TRUE(got && want);
    EXPECT_EQ(got->format->format, want->format->format);
    ASSERT_EQ(got->w, want->w);
    ASSERT_EQ(got->h, want->h);
    ASSERT_EQ(got->pitch, want->pitch);
    const int rowBytes = got->w * got->format->BytesPerPixel;
    for (int y = 0; y < got->h; ++y)
        ASSERT_EQ(std::memcmp(static_cast<const char*>(got->pixels) + y * got->pitch,
                              static_cast<const char*>(want->pixels) + y * want->pitch, size_t(rowBytes)),
                  0)
            << "row " << y;
}

void Put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

void Chunk(Bytes& out, const char* type, const Bytes& body) {
    Put32(out, std::uint32_t(body.size()));
    size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, libdeflate_crc32(0, out.data() + at, body.size() + 4));
}

struct Header {
    std::uint32_t w = 3, h = 2;
    int depth = 8, colour = 2, interlace = 0;
};

// A PNG of `h` rows of `rowBytes` each, filtered with `filter` (0: the bytes
// are the pixels), with `extra` chunks before the image data.
Bytes MakePng(const Header& hd, size_t rowBytes, int filter = 0,
              const std::vector<std::pair<const char*, Bytes>>& extra = {}) {
    Bytes raw;
    for (std::uint32_t y = 0; y < hd.h; ++y) {
        raw.push_back(std::uint8_t(filter));
        for (size_t i = 0; i < rowBytes; ++i) raw.push_back(std::uint8_t(y * 40 + i * 7 + 1));
    }
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    Put32(ihdr, hd.w);
    Put32(ihdr, hd.h);
    for (int b : {hd.depth, hd.colour, 0, 0, hd.interlace}) ihdr.push_back(std::uint8_t(b));
    Chunk(png, "IHDR", ihdr);
    for (auto& [type, body] : extra) Chunk(png, type, body);
    libdeflate_compressor* z = libdeflate_alloc_compressor(6);
    Bytes packed(libdeflate_zlib_compress_bound(z, raw.size()));
    packed.resize(libdeflate_zlib_compress(z, raw.data(), raw.size(), packed.data(), packed.size()));
    libdeflate_free_compressor(z);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    return png;
}

// Averaged down from a mapping of its own, or row by row, a picture has the
// pixels of the whole one averaged.
void ExpectAveragedAsWhole(const Bytes& png, int w, int h) {
    Surface whole(ByReadImage(png));
    ASSERT_TRUE(whole);
    Surface want(platform::DownscaleSurface(whole.get(), w, h));
    Surface got(platform::ReadImageDownscaled(SDL_RWFromConstMem(png.data(), int(png.size())), w, h));
    ExpectSame(got.get(), want.get());
}

// Each read whole, at half size, and every tenth at an odd scale too.
TEST(Png, EveryShippedPngReadsAsSdlImageReadsIt) {
    if (!testsupport::HeadlessGame::ContentBuilt()) GTEST_SKIP() << "content not built";
    int files = 0;
    for (auto& e : fs::recursive_directory_iterator(fs::path(QUIBBLY_BINARY_DIR) / "assets")) {
        if (e.path().extension() != ".png") continue;
        SCOPED_TRACE(e.path().string());
        std::ifstream in(e.path(), std::ios::binary);
        Bytes png((std::istreambuf_iterator<char>(in)), {});
        Surface ours(DecodePng(png.data(), png.size()));
        ExpectSame(ours.get(), BySdlImage(png).get());
        ASSERT_TRUE(ours);
        ExpectAveragedAsWhole(png, std::max(1, ours->w / 2), std::max(1, ours->h / 2));
        if (++files % 10 == 0) ExpectAveragedAsWhole(png, std::max(1, ours->w * 3 / 10), std::max(1, ours->h * 3 / 10));
    }
    EXPECT_GT(files, 0);
}

TEST(Png, APictureLeftToSdlImageIsAveragedDownAsWell) {
    ExpectAveragedAsWhole(MakePng({4, 2, 16, 6, 0}, 32), 2, 1);  // 16 bits a channel
}

TEST(Png, TheFiveRowFiltersOfRgbAndRgba) {
    for (int colour : {2, 6})
        for (int filter = 0; filter <= 4; ++filter) {
            SCOPED_TRACE("colour " + std::to_string(colour) + ", filter " + std::to_string(filter));
            Header hd{5, 4, 8, colour, 0};
            Bytes png = MakePng(hd, hd.w * (colour == 6 ? 4 : 3), filter);
            Surface ours(DecodePng(png.data(), png.size()));
            ExpectSame(ours.get(), BySdlImage(png).get());
        }
}

TEST(Png, OtherKindsAreLeftToSdlImage) {
    struct Case {
        const char* what;
        Bytes png;
    };
    const Bytes palette = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    std::vector<Case> cases = {
        {"palette", MakePng({3, 2, 8, 3, 0}, 3, 0, {{"PLTE", palette}})},
        {"grey", MakePng({3, 2, 8, 0, 0}, 3)},
        {"grey and alpha", MakePng({3, 2, 8, 4, 0}, 6)},
        {"16 bits a channel", MakePng({3, 2, 16, 6, 0}, 24)},
        {"a transparent colour", MakePng({3, 2, 8, 2, 0}, 9, 0, {{"tRNS", {0, 1, 0, 8, 0, 15}}})},
        // One pixel: its only pass holds the same bytes as a plain image.
        {"interlaced", MakePng({1, 1, 8, 2, 1}, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Surface(DecodePng(c.png.data(), c.png.size())));
        Surface want = BySdlImage(c.png);
        ASSERT_TRUE(want) << IMG_GetError();
        ExpectSame(ByReadImage(c.png).get(), want.get());
    }
}

TEST(Png, DamagedFilesAreNotDecoded) {
    const Bytes good = MakePng({4, 3, 8, 6, 0}, 16, 1);
    ASSERT_TRUE(Surface(DecodePng(good.data(), good.size())));
    auto idat = [&] {
        for (size_t i = 8; i + 8 < good.size();) {
            std::uint32_t len = std::uint32_t(good[i]) << 24 | good[i + 1] << 16 | good[i + 2] << 8 | good[i + 3];
            if (std::memcmp(&good[i + 4], "IDAT", 4) == 0) return i;
            i += 12 + len;
        }
        return size_t(0);
    }();
    Bytes flipped = good;
    flipped[idat + 10] ^= 0x40;
    Bytes cut(good.begin(), good.begin() + std::ptrdiff_t(good.size() - 20));
    Header hd{4, 3, 8, 6, 0};
    Bytes shortRows = MakePng({4, 4, 8, 6, 0}, 16);
    // The header says 4 rows: rewrite it to 5 with a matching checksum.
    Bytes longer = shortRows;
    longer[16 + 7] = 5;
    std::uint32_t crc = libdeflate_crc32(0, longer.data() + 12, 17);
    for (int k = 0; k < 4; ++k) longer[29 + k] = std::uint8_t(crc >> (24 - 8 * k));
    struct Case {
        const char* what;
        Bytes png;
    } cases[] = {
        {"a checksum that does not match", flipped},
        {"cut short", cut},
        {"an unknown row filter", MakePng(hd, 16, 5)},
        {"fewer rows than its header says", longer},
        {"not a PNG", Bytes(64, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Surface(DecodePng(c.png.data(), c.png.size())));
        EXPECT_FALSE(Surface(platform::desktop::DecodePngDownscaled(c.png.data(), c.png.size(), 2, 1)));
    }
}

// Large pictures are averaged down as they are inflated, a row at a time:
// the pixels of the whole picture averaged, whatever the filters and the scale.
TEST(Png, ALargePictureAveragedRowByRowHasThePixelsOfTheWholeOne) {
    for (int colour : {2, 6})
        for (int filter = 0; filter <= 4; ++filter) {
            SCOPED_TRACE("colour " + std::to_string(colour) + ", filter " + std::to_string(filter));
            Header hd{520, 512, 8, colour, 0};
            Bytes png = MakePng(hd, hd.w * (colour == 6 ? 4 : 3), filter);
            for (auto [w, h] : {std::pair{260, 256}, std::pair{157, 154}, std::pair{1, 1}}) ExpectAveragedAsWhole(png, w, h);
        }
}

}  // namespace
