#pragma once
// Cell packages: one promoted app's ready-made cell, a small layout
// description (JSON) and the WebP images it names, in one file. Data only:
// reading one never runs anything, and a package is taken whole or not at all.
//
// File layout (integers little-endian):
//   8 bytes   magic "QBCELL1\n"
//   u32       layout length L (1 .. 64 KiB), then L bytes of UTF-8 JSON
//   u32       image count N (0 .. 8), then N times:
//               u8 name length (1 .. 32), the name ([a-z0-9_]),
//               u32 data length (1 .. 1 MiB), the WebP bytes
// and nothing after the last image. docs/content.md gives the layout JSON.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Node;
struct ImagePixels;
}

namespace promo {

struct CellNode {
    std::string name;
    engine::Rect rect;          // x, y from the cell's top-left corner, width, height
    engine::Color color = engine::Color::White();
    std::string image;          // one of the package's images, or none
    std::string text;           // a text node when set
    int fontSize = 28;
};

struct CellTemplate {
    engine::Vec2 size;          // the cell's design size
    std::vector<CellNode> nodes;
    std::map<std::string, std::shared_ptr<const engine::ImagePixels>> images;

    // A new cell node under `parent`, drawn as the layout says.
    engine::Node* Instantiate(engine::Node& parent, const std::string& name) const;
};

class CellPackage {
public:
    static constexpr std::size_t kMaxFileSize = 4u << 20;

    // The template, or null with the reason in `error`.
    static std::shared_ptr<const CellTemplate> Parse(const std::vector<std::uint8_t>& bytes, std::string& error);

    using Images = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;
    static std::vector<std::uint8_t> Write(const std::string& layoutJson, const Images& images);
};

}  // namespace promo
