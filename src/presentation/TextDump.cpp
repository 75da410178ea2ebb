#include "presentation/TextDump.h"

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

std::string PathOf(const engine::Node& node, const engine::Node& canvas) {
    std::string path = node.name;
    for (const engine::Node* p = node.parent(); p && p != &canvas; p = p->parent()) path = p->name + "/" + path;
    return path;
}

nlohmann::json Describe(const engine::Text& text, const engine::Node& canvas) {
    // One output pixel per canvas unit: sizes read as design units.
    platform::FittedText fit = platform::FitText(text, 1);
    nlohmann::json lines = nlohmann::json::array();
    for (const auto& line : fit.block.lines) {
        std::u32string s;
        for (const auto& run : line.runs) s += run.text;
        lines.push_back(platform::EncodeUtf8(s));
    }
    nlohmann::json j = {{"path", canvas.name + ":" + PathOf(*text.node(), canvas)},
                        {"text", text.text},
                        {"shown", text.node()->activeInHierarchy()},
                        {"fontSize", text.fontSize},
                        {"px", fit.style.px},
                        {"lines", lines},
                        {"width", fit.block.width},
                        {"height", fit.block.height},
                        {"boxW", fit.boxW},
                        {"boxH", fit.boxH},
                        {"missing", platform::FontLibrary::Get().MissingGlyphs(text.font, text.text)}};
    if (auto* l = text.node()->GetComponent<LanguageText>()) j["key"] = l->Key;
    return j;
}

}  // namespace

void AddTextDump() {
    engine::ScriptRunner::AddDumpProvider("texts", [](nlohmann::json& j) {
        auto& out = j["texts"] = nlohmann::json::array();
        engine::Engine* e = engine::Engine::current();
        if (!e) return;
        for (engine::Node* canvas : e->CanvasesInDrawOrder()) {
            std::vector<engine::Text*> texts;
            canvas->GetComponentsInChildren<engine::Text>(texts, true);
            for (engine::Text* t : texts)
                if (!t->text.empty()) out.push_back(Describe(*t, *canvas));
        }
    });
}

}  // namespace presentation
