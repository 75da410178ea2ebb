/*
 * Turns package bytes into a CellTemplate, writes such bytes, and builds scene nodes from a
 * template. Parse checks size and magic, walks the bytes with a bounds-checked reader, reads the
 * layout, decodes the images and last matches the nodes against them. The first failure ends it
 * with null and a reason, so Instantiate can rely on a parsed template and does no checks of its
 * own.
 */
#include "promo/CellPackage.h"

#include <webp/decode.h>

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/Node.h"
#include "engine/UI.h"
#include "state/WebpResources.h"

namespace promo {

namespace {

constexpr char kMagic[8] = {'Q', 'B', 'C', 'E', 'L', 'L', '1', '\n'};
// These limits are compared with a length or count before the data behind it is copied or decoded,
// which bounds the memory a package can claim.
constexpr std::uint32_t kMaxLayout = 64u << 10;
constexpr std::uint32_t kMaxImages = 8;
constexpr std::uint32_t kMaxImageBytes = 1u << 20;
constexpr int kMaxImageSide = 1024;
constexpr std::size_t kMaxNodes = 16;
constexpr float kMaxCellSide = 1080;

// A cursor over the package. Each read tests left() first and on failure moves nothing and leaves
// the output alone, so pos_ never passes the end and left() cannot wrap. It keeps a reference, so
// the vector must outlive it.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& b) : b_(b) {}
    bool U8(std::uint32_t& v) {
        if (left() < 1) return false;
        v = b_[pos_++];
        return true;
    }
    bool U32(std::uint32_t& v) {
        if (left() < 4) return false;
        // Lowest byte first, whatever the machine's own order: the bytes 00 01 00 00 read as 256.
        v = std::uint32_t(b_[pos_]) | std::uint32_t(b_[pos_ + 1]) << 8 | std::uint32_t(b_[pos_ + 2]) << 16 |
            std::uint32_t(b_[pos_ + 3]) << 24;
        pos_ += 4;
        return true;
    }
    bool Bytes(std::size_t n, std::vector<std::uint8_t>& out) {
        if (left() < n) return false;
        out.assign(b_.begin() + std::ptrdiff_t(pos_), b_.begin() + std::ptrdiff_t(pos_ + n));
        pos_ += n;
        return true;
    }
    std::size_t left() const { return b_.size() - pos_; }

private:
    const std::vector<std::uint8_t>& b_;
    std::size_t pos_ = 0;
};

// The counterpart of Reader::U32: 300 is written as 2C 01 00 00.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

bool IsImageName(const std::string& s) {
    if (s.empty() || s.size() > 32) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// "#RRGGBB" or "#RRGGBBAA".
bool ParseColor(const std::string& s, engine::Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    // i stands just before each pair of digits, at 0, 2, 4 and, with nine characters, 6. "#FF8000"
    // gives 255, 128 and 0, and alpha keeps its preset 255, which becomes 1.0.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        unsigned byte = 0;
        for (std::size_t k = i + 1; k < i + 3; ++k) {
            char c = s[k];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) return false;
            byte = byte * 16 + unsigned(d);
        }
        v[i / 2] = byte;
    }
    out = {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
    return true;
}

// Both bounds are allowed values.
bool Finite(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

bool ReadRect(const nlohmann::json& j, engine::Rect& r) {
    if (!j.is_array() || j.size() != 4) return false;
    // The types are tested first because get<float> throws on a value that is not a number.
    for (auto& v : j)
        if (!v.is_number()) return false;
    r = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    return Finite(r.x, -kMaxCellSide, kMaxCellSide) && Finite(r.y, -kMaxCellSide, kMaxCellSide) &&
           Finite(r.w, 0, kMaxCellSide) && Finite(r.h, 0, kMaxCellSide);
}

bool ReadLayout(const std::string& text, CellTemplate& t, std::string& error) {
    // With exceptions switched off, malformed text yields a discarded value, which the object test
    // below turns away.
    auto j = nlohmann::json::parse(text, nullptr, false);
    // The comma form used throughout sets the reason and then returns the value after the comma.
    if (!j.is_object()) return error = "layout is not a JSON object", false;
    auto size = j.find("size");
    if (size == j.end() || !size->is_array() || size->size() != 2 || !(*size)[0].is_number() || !(*size)[1].is_number())
        return error = "layout has no size", false;
    t.size = {(*size)[0].get<float>(), (*size)[1].get<float>()};
    if (!Finite(t.size.x, 1, kMaxCellSide) || !Finite(t.size.y, 1, kMaxCellSide)) return error = "bad cell size", false;
    auto nodes = j.find("nodes");
    if (nodes == j.end() || !nodes->is_array() || nodes->empty() || nodes->size() > kMaxNodes)
        return error = "layout needs 1 to " + std::to_string(kMaxNodes) + " nodes", false;
    for (auto& n : *nodes) {
        if (!n.is_object()) return error = "a node is not an object", false;
        CellNode c;
        c.name = n.value("name", std::string("Node"));
        if (c.name.empty() || c.name.size() > 32) return error = "bad node name", false;
        if (!n.contains("rect") || !ReadRect(n["rect"], c.rect)) return error = "node " + c.name + ": bad rect", false;
        // A node without a color keeps CellNode's white; a color that is given must parse.
        if (n.contains("color") && (!n["color"].is_string() || !ParseColor(n["color"].get<std::string>(), c.color)))
            return error = "node " + c.name + ": bad color", false;
        if (n.contains("image")) {
            if (!n["image"].is_string()) return error = "node " + c.name + ": bad image", false;
            c.image = n["image"].get<std::string>();
        }
        if (n.contains("text")) {
            if (!n["text"].is_string() || n["text"].get<std::string>().size() > 64)
                return error = "node " + c.name + ": bad text", false;
            c.text = n["text"].get<std::string>();
            if (c.text.empty()) return error = "node " + c.name + ": empty text", false;
        }
        // A node may have neither image nor text: Instantiate then draws a plain rectangle in its
        // color.
        if (!c.image.empty() && !c.text.empty()) return error = "node " + c.name + ": both image and text", false;
        if (n.contains("size")) {
            // The integer test must come before get<int>. Sizes 6 and 120 themselves are accepted.
            if (!n["size"].is_number_integer() || n["size"].get<int>() < 6 || n["size"].get<int>() > 120)
                return error = "node " + c.name + ": bad text size", false;
            c.fontSize = n["size"].get<int>();
        }
        t.nodes.push_back(std::move(c));
    }
    return true;
}

}  // namespace

std::shared_ptr<const CellTemplate> CellPackage::Parse(const std::vector<std::uint8_t>& bytes, std::string& error) {
    if (bytes.size() > kMaxFileSize) return error = "package too large", nullptr;
    // The size test comes first so that memcmp cannot read beyond a short buffer.
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return error = "not a cell package", nullptr;
    Reader r(bytes);
    std::vector<std::uint8_t> skip;
    // Steps over the magic; this cannot fail, since the size was just checked.
    r.Bytes(sizeof kMagic, skip);
    std::uint32_t layoutLen = 0;
    std::vector<std::uint8_t> layout;
    // The limit is tested before Bytes copies anything, and Bytes refuses a length greater than
    // what is left.
    if (!r.U32(layoutLen) || layoutLen == 0 || layoutLen > kMaxLayout || !r.Bytes(layoutLen, layout))
        return error = "bad layout length", nullptr;
    auto t = std::make_shared<CellTemplate>();
    if (!ReadLayout(std::string(layout.begin(), layout.end()), *t, error)) return nullptr;
    std::uint32_t count = 0;
    if (!r.U32(count) || count > kMaxImages) return error = "bad image count", nullptr;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t nameLen = 0, dataLen = 0;
        std::vector<std::uint8_t> name, data;
        if (!r.U8(nameLen) || !r.Bytes(nameLen, name)) return error = "truncated image name", nullptr;
        std::string imageName(name.begin(), name.end());
        // A zero name length reads as an empty name and is refused here, as is one longer than 32.
        if (!IsImageName(imageName)) return error = "bad image name", nullptr;
        if (t->images.count(imageName)) return error = "image " + imageName + " twice", nullptr;
        if (!r.U32(dataLen) || dataLen == 0 || dataLen > kMaxImageBytes || !r.Bytes(dataLen, data))
            return error = "image " + imageName + ": bad length", nullptr;
        int w = 0, h = 0;
        // Only the picture's header is read here, so the side limit applies before the full decode
        // spends memory on the pixels.
        if (!WebPGetInfo(data.data(), data.size(), &w, &h)) return error = "image " + imageName + ": not WebP", nullptr;
        if (w > kMaxImageSide || h > kMaxImageSide) return error = "image " + imageName + ": too large", nullptr;
        auto pic = state::WebpResources::Decode(data, imageName);
        if (!pic || !pic->pixels) return error = "image " + imageName + ": does not decode", nullptr;
        t->images[imageName] = pic->pixels;
    }
    if (r.left() != 0) return error = "bytes after the last image", nullptr;
    // Has to wait until all images are in, since the layout comes before them. It is what keeps
    // images.at in Instantiate from throwing. An image that no node names is accepted.
    for (auto& n : t->nodes)
        if (!n.image.empty() && !t->images.count(n.image))
            return error = "node " + n.name + " names a missing image " + n.image, nullptr;
    return t;
}

// Writes the fields in the order Parse reads them but checks nothing. The caller must keep to the
// limits for Parse to accept the result; the name length in particular has just one byte.
std::vector<std::uint8_t> CellPackage::Write(const std::string& layoutJson, const Images& images) {
    std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
    PutU32(out, std::uint32_t(layoutJson.size()));
    out.insert(out.end(), layoutJson.begin(), layoutJson.end());
    PutU32(out, std::uint32_t(images.size()));
    for (auto& [name, data] : images) {
        out.push_back(std::uint8_t(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        PutU32(out, std::uint32_t(data.size()));
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}

// Nodes are added in layout order. The template is only read, so one template can build cells
// repeatedly, and these share its decoded pixels.
engine::Node* CellTemplate::Instantiate(engine::Node& parent, const std::string& name) const {
    engine::Node* cell = parent.AddChild(name);
    cell->sizeDelta = size;
    for (const CellNode& c : nodes) {
        engine::Node* n = cell->AddChild(c.name);
        n->anchorMin = n->anchorMax = {0, 1};
        n->pivot = {0, 1};
        n->sizeDelta = {c.rect.w, c.rect.h};
        // Anchor and pivot both sit at the top left, while the layout counts y downwards and the
        // scene upwards: a rect y of 20 becomes -20.
        n->localPosition = {c.rect.x, -c.rect.y, 0};
        if (!c.text.empty()) {
            auto* t = n->AddComponent<engine::Text>();
            t->text = c.text;
            t->fontSize = c.fontSize;
            t->color = c.color;
            t->bestFit = true;
            t->wrap = false;
            continue;
        }
        auto* img = n->AddComponent<engine::Image>();
        img->color = c.color;
        // The pieces take no touches themselves; PushManager::PushOne puts a clear image and a
        // button on the cell as a whole.
        img->raycastTarget = false;
        if (!c.image.empty()) img->pixels = images.at(c.image);
    }
    return cell;
}

}  // namespace promo
