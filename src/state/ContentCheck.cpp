/*
 * Judges pictures, level configurations and picture lists by their content and reports the outcome
 * as true or false. The checks on in-memory data also put the reason for a refusal in why, which
 * they leave untouched on success. Pictures have two tests: one decodes every pixel, the other
 * reads only the start of a file and compares sizes.
 */
#include "state/ContentCheck.h"

#include <webp/decode.h>

#include <filesystem>
#include <fstream>

#include "engine/Settings.h"
#include "state/LevelFormat.h"
#include "state/SafeName.h"

namespace state {

ContentLimits ContentLimits::FromSettings() {
    ContentLimits l;
    auto& s = engine::Settings::Get();
    auto bytes = [&](const char* key, std::size_t fallback) {
        // A value below 1 keeps the default; 0.5, for example, would otherwise be cut to a limit
        // of 0 bytes.
        double v = s.GetFloat(key, double(fallback));
        return v >= 1 ? std::size_t(v) : fallback;
    };
    l.maxPictureBytes = bytes("download_max_picture_bytes", l.maxPictureBytes);
    l.maxTextBytes = bytes("download_max_text_bytes", l.maxTextBytes);
    // Unlike the byte limits, a side below 1 is raised to 1 and does not fall back to the default.
    l.maxPictureSide = std::max(1, s.GetInt("download_max_picture_side", l.maxPictureSide));
    return l;
}

bool CheckPicture(const std::vector<std::uint8_t>& bytes, int maxSide, std::string& why) {
    int w = 0, h = 0;
    if (bytes.empty() || !WebPGetInfo(bytes.data(), bytes.size(), &w, &h)) {
        why = "not a WebP picture";
        return false;
    }
    if (w < 1 || h < 1 || w > maxSide || h > maxSide) {
        why = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels";
        return false;
    }
    // Four bytes a pixel: 4096 x 4096 takes 64 MiB, so the side test has to come before this
    // allocation. The pixels are dropped afterwards; only whether the decoding succeeds matters,
    // since the header alone cannot show a cut body.
    std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4);
    if (!WebPDecodeRGBAInto(bytes.data(), bytes.size(), rgba.data(), rgba.size(), w * 4)) {
        why = "picture does not decode";
        return false;
    }
    return true;
}

bool PictureFileLooksWhole(const std::string& path, int maxSide) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    // 12 bytes of RIFF header and 8 of the first chunk's header; anything shorter cannot be a
    // picture.
    if (ec || size < 20) return false;
    std::uint8_t head[64] = {};
    std::ifstream in(path, std::ios::binary);
    std::size_t n = std::size_t(std::min<std::uintmax_t>(size, sizeof head));
    if (!in.read(reinterpret_cast<char*>(head), std::streamsize(n))) return false;
    if (std::string_view(reinterpret_cast<char*>(head), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<char*>(head) + 8, 4) != "WEBP")
        return false;
    // Little-endian size that leaves out the first 8 bytes, so a file of 1000 bytes announces 992.
    // The top byte is widened before its shift to keep it out of an int's sign bit.
    std::uintmax_t riff = head[4] | head[5] << 8 | head[6] << 16 | std::uintmax_t(head[7]) << 24;
    // The chunk may carry one pad byte past the announced size.
    if (riff + 8 != size && riff + 9 != size) return false;
    int w = 0, h = 0;
    if (!WebPGetInfo(head, n, &w, &h)) return false;
    return w >= 1 && h >= 1 && w <= maxSide && h <= maxSide;
}

bool CheckLevelConfig(std::string_view text, int needRows, std::string& why) {
    LevelConfig cfg = ParseLevelConfig(text);
    if (!cfg.errors.empty()) {
        why = "configuration " + cfg.errors.front();
        return false;
    }
    if (int(cfg.rows.size()) < needRows) {
        why = "configuration of " + std::to_string(cfg.rows.size()) + " rows, " + std::to_string(needRows) + " needed";
        return false;
    }
    return true;
}

bool CheckPictureList(std::string_view text, std::string& why) {
    std::vector<std::string_view> lines;
    // The piece after the last '\n' counts as a line too, so "h\n1,a\n" gives "h", "1,a" and "",
    // and lines[0] exists even for an empty text.
    for (std::size_t start = 0;;) {
        std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    auto trimmed = [](std::string_view l) {
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        return l;
    };
    if (trimmed(lines[0]).empty()) {
        why = "list without a header";
        return false;
    }
    int entries = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string_view l = trimmed(lines[i]);
        // Only the last line may be empty; an empty line further up goes on to the comma test and
        // fails there.
        if (l.empty() && i + 1 == lines.size()) break;
        std::size_t comma = l.find(',');
        if (comma == std::string_view::npos) {
            why = "list line " + std::to_string(i + 1) + " has no comma";
            return false;
        }
        std::string_view id = l.substr(comma + 1);
        // Just the second cell is the id: "3,cat,x" gives "cat". Without a second comma the whole
        // rest is taken.
        id = id.substr(0, id.find(','));
        if (!IsSafePictureName(id)) {
            why = "list line " + std::to_string(i + 1) + " names no safe picture id";
            return false;
        }
        ++entries;
    }
    if (entries == 0) {
        why = "list without entries";
        return false;
    }
    return true;
}

}  // namespace state
