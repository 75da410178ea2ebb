#pragma once
// What a downloaded file must be before it replaces the cached copy, and
// whether a cached copy is still one the readers accept. Server answers can be
// anything (a portal page, a cut body, the wrong file), so each kind of level
// content is checked for what its reader needs.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace state {

struct ContentLimits {
    std::size_t maxPictureBytes = 4u << 20;  // "download_max_picture_bytes"
    std::size_t maxTextBytes = 256u << 10;   // "download_max_text_bytes"
    int maxPictureSide = 4096;               // "download_max_picture_side"
    // From the settings, these defaults where unset.
    static ContentLimits FromSettings();
};

// A WebP that decodes completely, each side 1 .. maxPictureSide pixels.
bool CheckPicture(const std::vector<std::uint8_t>& bytes, int maxSide, std::string& why);
// Cheap test of a cached picture: the RIFF header is a WebP whose announced
// size matches the file's, and its sides are within the limit. Catches cut
// and foreign files without decoding.
bool PictureFileLooksWhole(const std::string& path, int maxSide);
// A level configuration without malformed lines holding at least needRows rows.
bool CheckLevelConfig(std::string_view text, int needRows, std::string& why);
// A picture list: a header, then "position,id" lines (a comma on every line,
// one empty last line allowed), every id a safe name, at least one entry.
bool CheckPictureList(std::string_view text, std::string& why);

}  // namespace state
