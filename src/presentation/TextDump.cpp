/*
 * Registers a dump provider that describes the non-empty texts, the buttons and the sizes of the
 * current engine's canvases as JSON. Each time a dump is taken it walks the canvases in draw order
 * and lays every such text out again through the platform's fitting code. Text, button and mask
 * rects all pass through one conversion into the units of their canvas, so they can be compared
 * with each other and with the canvas size directly. The walk makes the font library load things,
 * so it ends by releasing them.
 */
#include "presentation/TextDump.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Script.h"
#include "engine/UI.h"
#include "platform/Fonts.h"
#include "platform/Renderer.h"
#include "platform/Utf8.h"
#include "presentation/LanguageText.h"

namespace presentation {

namespace {

// Climbs from the node and puts each parent's name in front, stopping before the canvas. A node
// Label under Panel under the canvas gives "Panel/Label"; callers add the canvas name themselves.
std::string PathOf(const engine::Node& node, const engine::Node& canvas) {
    std::string path = node.name;
    for (const engine::Node* p = node.parent(); p && p != &canvas; p = p->parent()) path = p->name + "/" + path;
    return path;
}

// A rect of the node's own space in canvas units, origin at the canvas's
// bottom left.
nlohmann::json CanvasRect(const engine::Node& node, engine::Rect local, const engine::Node& canvas) {
    // The right-hand matrix applies first: node space to world, then world to canvas space. Scale
    // and rotation of the nodes in between are therefore part of the result.
    engine::Affine toCanvas = canvas.WorldMatrix().Inverse() * node.WorldMatrix();
    engine::Rect c = canvas.rect();
    // The bounds start inside out, so the first corner replaces all four of them.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (engine::Vec2 p : {engine::Vec2{local.x, local.y}, engine::Vec2{local.x + local.w, local.y},
                           engine::Vec2{local.x, local.y + local.h}, engine::Vec2{local.x + local.w, local.y + local.h}}) {
        engine::Vec2 q = toCanvas.Apply(p);
        // Subtracting the canvas rect's own corner moves the origin there: with a canvas rect
        // starting at x = -540, a point at x = -500 becomes 40.
        x0 = std::min(x0, q.x - c.x);
        y0 = std::min(y0, q.y - c.y);
        x1 = std::max(x1, q.x - c.x);
        y1 = std::max(y1, q.y - c.y);
    }
    // The array is x, y, width, height of the upright box around the four corners, so a rotated
    // node reports a box larger than itself.
    return {x0, y0, x1 - x0, y1 - y0};
}

// Fits the text once and takes the lines, pixel size, block size and box size from that one
// result, so these fields agree with each other.
nlohmann::json Describe(const engine::Text& text, const engine::Node& canvas) {
    // One output pixel per canvas unit: sizes read as design units.
    platform::FittedText fit = platform::FitText(text, 1);
    nlohmann::json lines = nlohmann::json::array();
    for (const auto& line : fit.block.lines) {
        // A laid out line may consist of several runs; they are joined as code points and encoded
        // to UTF-8 once.
        std::u32string s;
        for (const auto& run : line.runs) s += run.text;
        lines.push_back(platform::EncodeUtf8(s));
    }
    nlohmann::json j = {{"path", canvas.name + ":" + PathOf(*text.node(), canvas)},
                        {"text", text.text},
                        {"shown", text.node()->activeInHierarchy()},
                        {"alpha", text.EffectiveAlpha()},
                        {"color", {text.color.r, text.color.g, text.color.b, text.color.a}},
                        {"outline", {text.outlineColor.r, text.outlineColor.g, text.outlineColor.b, text.outlineColor.a}},
                        {"outlineWidth", text.outlineWidth},
                        {"fontSize", text.fontSize},
                        {"px", fit.style.px},
                        {"lines", lines},
                        {"width", fit.block.width},
                        {"height", fit.block.height},
                        {"boxW", fit.boxW},
                        {"boxH", fit.boxH},
                        {"missing", platform::FontLibrary::Get().MissingGlyphs(text.font, text.text)},
                        {"rect", CanvasRect(*text.node(),
                                            platform::TextBlockRect(text, float(fit.block.width), float(fit.block.height)),
                                            canvas)}};
    // Only a text with a LanguageText component gets a "key" member.
    if (auto* l = text.node()->GetComponent<LanguageText>()) j["key"] = l->Key;
    // Scrolled out of a masked view: where it lies does not count.
    const nlohmann::json& r = j["rect"];
    // Tests the text's block against each masking ancestor below the canvas. Sticking out on one
    // side is enough: a block at x = 90 with width 30 ends at 120 and is clipped by a mask
    // spanning 0 to 100. Without an overflow the "clipped" member is absent. The reference r stays
    // valid when that member is added, because nlohmann's default object is a std::map.
    for (const engine::Node* p = text.node()->parent(); p && p != &canvas; p = p->parent()) {
        if (!p->GetComponent<engine::RectMask>()) continue;
        nlohmann::json m = CanvasRect(*p, p->rect(), canvas);
        if (r[0].get<float>() < m[0].get<float>() || r[1].get<float>() < m[1].get<float>() ||
            r[0].get<float>() + r[2].get<float>() > m[0].get<float>() + m[2].get<float>() ||
            r[1].get<float>() + r[3].get<float>() > m[1].get<float>() + m[3].get<float>())
            j["clipped"] = true;
    }
    return j;
}

}  // namespace

void AddTextDump() {
    engine::ScriptRunner::AddDumpProvider("texts", [](nlohmann::json& j) {
        // All three members are created before the engine is looked up, so a dump without an
        // engine still has them, empty.
        auto& out = j["texts"] = nlohmann::json::array();
        auto& buttons = j["textButtons"] = nlohmann::json::array();
        auto& canvases = j["textCanvases"] = nlohmann::json::object();
        engine::Engine* e = engine::Engine::current();
        if (!e) return;
        for (engine::Node* canvas : e->CanvasesInDrawOrder()) {
            engine::Rect c = canvas->rect();
            // Keyed by canvas name, so a later canvas of the same name replaces the earlier size.
            canvases[canvas->name] = {c.w, c.h};
            std::vector<engine::Text*> texts;
            canvas->GetComponentsInChildren<engine::Text>(texts, true);
            for (engine::Text* t : texts)
                if (!t->text.empty()) out.push_back(Describe(*t, *canvas));
            // What a text may not run under.
            std::vector<engine::Button*> found;
            canvas->GetComponentsInChildren<engine::Button>(found, true);
            for (engine::Button* b : found) {
                // Only images on direct children count, not one on the button's own node. The
                // child's own active flag is tested, so the icons of a hidden button are still
                // listed.
                nlohmann::json icons = nlohmann::json::array();
                for (const auto& child : b->node()->children())
                    if (auto* img = child->GetComponent<engine::Image>(); img && child->activeSelf())
                        icons.push_back(img->sprite);
                buttons.push_back({{"path", canvas->name + ":" + PathOf(*b->node(), *canvas)},
                                   {"shown", b->node()->activeInHierarchy()},
                                   {"rect", CanvasRect(*b->node(), b->node()->rect(), *canvas)},
                                   {"icons", icons}});
            }
        }
        // A dump does not leave the font files it shaped with mapped, nor
        // the faces it opened to find glyphs no text is drawn with.
        platform::FontLibrary::Get().ReleaseShapers();
        platform::FontLibrary::Get().ReleaseUndrawn();
    });
}

}  // namespace presentation
