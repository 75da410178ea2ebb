// Build step "promo": the cross-promotion configuration and one cell package
// per promoted app of the publisher (Pebble Lane Games, made up), the game's
// own identifier among them, plus the built-in copy "Config/PushConfig".
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Registry.h"
#include "art/Render.h"
#include "common/Files.h"
#include "common/Image.h"
#include "levels/ContentPaths.h"
#include "promo/CellPackage.h"
#include "state/DeviceInfo.h"

namespace tools {
namespace {

// The id names the package file and is also packageName in the list, so the two cannot differ.
// Colours and glyph are pasted into SVG text without escaping and must already be valid there.
struct App {
    std::string id, title;
    std::string top, bottom, rim;  // card colours
    std::string glyph;             // SVG body of the icon on a 150 x 150 canvas
};

// Built on the first call and shared afterwards. The order here becomes the order of PushList.
const std::vector<App>& Apps() {
    static const std::vector<App> apps = {
        {"com.pebblelane.tilegarden", "Tile Garden", "#7ed957", "#2f9e44", "#1f6f2e",
         R"svg(<circle cx="75" cy="75" r="62" fill="#ffffff" opacity="0.25"/>
            <path d="M75 28 C104 40 112 78 75 122 C38 78 46 40 75 28 Z" fill="#f8fff0"/>
            <path d="M75 40 L75 114" stroke="#2f9e44" stroke-width="6" stroke-linecap="round"/>
            <path d="M75 70 L95 54 M75 90 L55 74" stroke="#2f9e44" stroke-width="5" stroke-linecap="round"/>)svg"},
        {"com.pebblelane.bubblereef", "Bubble Reef", "#4dc3ff", "#1971c2", "#0b4a85",
         R"svg(<circle cx="62" cy="82" r="36" fill="#ffffff" opacity="0.9"/>
            <circle cx="102" cy="52" r="22" fill="#ffffff" opacity="0.8"/>
            <circle cx="100" cy="104" r="14" fill="#ffffff" opacity="0.7"/>
            <circle cx="50" cy="70" r="10" fill="#a5e3ff"/>
            <circle cx="96" cy="46" r="6" fill="#a5e3ff"/>)svg"},
        {"com.pebblelane.wordlantern", "Word Lantern", "#ffb347", "#e8590c", "#a63c06",
         R"svg(<rect x="52" y="22" width="46" height="12" rx="6" fill="#5c2a06"/>
            <path d="M44 40 H106 L98 112 H52 Z" fill="#fff3bf"/>
            <rect x="52" y="112" width="46" height="12" rx="6" fill="#5c2a06"/>
            <text x="75" y="92" font-family="DejaVu Sans" font-weight="bold" font-size="44" fill="#e8590c" text-anchor="middle">A</text>)svg"},
        {"com.pebblelane.sudokucloud", "Sudoku Cloud", "#b197fc", "#6741d9", "#40248f",
         R"svg(<path d="M36 100 C18 100 18 70 40 70 C42 46 76 40 86 60 C104 48 128 62 120 84 C136 90 130 110 114 110 H40 Z" fill="#ffffff"/>
            <text x="76" y="100" font-family="DejaVu Sans" font-weight="bold" font-size="34" fill="#6741d9" text-anchor="middle">9</text>)svg"},
        {state::DeviceInfo::kPackageName, "Quibbly", "#ff8fab", "#d6336c", "#8f1d45",
         R"svg(<circle cx="64" cy="64" r="34" fill="none" stroke="#ffffff" stroke-width="12"/>
            <path d="M88 88 L118 118" stroke="#ffffff" stroke-width="16" stroke-linecap="round"/>
            <circle cx="64" cy="64" r="20" fill="#ffd6e0"/>)svg"},
    };
    return apps;
}

// A null surface throws with the renderer's message, so a drawing failure leaves the step by
// exception, while a bad package makes BuildPromo return 1. The surface is released here, once the
// Image has been made from it.
std::vector<std::uint8_t> RenderWebp(const std::string& svg, int w, int h) {
    std::string error;
    cairo_surface_t* s = art::RenderSvg(svg, w, h, error);
    if (!s) throw std::runtime_error("promo art: " + error);
    Image img = FromSurface(s);
    cairo_surface_destroy(s);
    std::string bytes = EncodeWebp(img, {true, 60, 4});
    return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> BuildCell(const App& a) {
    char card[1024];
    // The only percent signs are the three %s, filled as top, bottom, rim; a literal one would
    // have to be doubled. Longer output would be cut and lose the closing tag, but this text stays
    // under half the buffer. The stroke is centred on the rectangle's edge, so the outline just
    // reaches the canvas: 3 + 214 + 3 = 220 wide, 3 + 170 + 3 = 176 high.
    std::snprintf(card, sizeof card,
                  R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="220" height="176">
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient></defs>
<rect x="3" y="3" width="214" height="170" rx="26" fill="url(#g)" stroke="%s" stroke-width="6"/>
<rect x="14" y="10" width="192" height="50" rx="20" fill="#ffffff" opacity="0.18"/>
</svg>)svg",
                  a.top.c_str(), a.bottom.c_str(), a.rim.c_str());
    // The glyph comes after the plate so that it is painted over it. The icon is drawn at 150
    // pixels but laid out at 100, centred across the card: (220 - 100) / 2 = 60.
    std::string icon = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="150" height="150">
<rect x="4" y="4" width="142" height="142" rx="34" fill=")svg" +
                       a.rim + R"svg(" opacity="0.35"/>)svg" + a.glyph + "</svg>";
    // Low enough for the strip to fit under the success panel's lowest button.
    nlohmann::ordered_json layout = {
        {"size", {220, 176}},
        {"nodes",
         {{{"name", "Card"}, {"image", "card"}, {"rect", {0, 0, 220, 176}}},
          {{"name", "Icon"}, {"image", "icon"}, {"rect", {60, 10, 100, 100}}},
          {{"name", "Title"}, {"text", a.title}, {"rect", {8, 118, 204, 44}}, {"color", "#ffffff"}, {"size", 30}}}}};
    // The keys repeat the image values of the layout nodes; rename both together.
    return promo::CellPackage::Write(layout.dump(), {{"card", RenderWebp(card, 220, 176)},
                                                     {"icon", RenderWebp(icon, 150, 150)}});
}

int BuildPromo(const BuildContext& ctx) {
    ContentPaths paths(ctx.out);
    std::filesystem::create_directories(paths.CrossPromote());
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const App& a : Apps()) {
        std::vector<std::uint8_t> cell = BuildCell(a);
        std::string error;
        // Parsed before it is written, so a package that does not read back never reaches the
        // folder. The first failure ends the step with the configuration unwritten, while packages
        // of earlier apps stay on disk.
        if (!promo::CellPackage::Parse(cell, error)) {
            std::fprintf(stderr, "promo: %s does not read back: %s\n", a.id.c_str(), error.c_str());
            return 1;
        }
        WriteFile(paths.CrossPromote() / a.id, std::string(cell.begin(), cell.end()));
        list.push_back({{"packageName", a.id}, {"assetSize", cell.size()}, {"PushMode_Install", false}});
    }
    // The item size repeats the 220 by 176 of the cell layout and has to change with it.
    // PanelHeight equals ItemHeight plus SpaceHeight, 176 + 8 = 184. Across, four items and three
    // gaps take 4 * 220 + 3 * 40 = 1000 of the 1080.
    nlohmann::ordered_json config = {
        {"PushList", list},
        {"PanelSetting",
         {{"PanelWidth", 1080}, {"PanelHeight", 184}, {"ItemWidth", 220}, {"ItemHeight", 176}, {"SpacingWidth", 40},
          {"SpaceHeight", 8}}},
        {"minPushCount", 1},
        {"PushMode_random", false},
        {"PushMode_Install", false}};
    std::string text = config.dump(2) + "\n";
    // One string goes to both places, which keeps the two copies identical.
    WriteFile(paths.CrossPromote() / "PushConfig", text);
    WriteFile(paths.BuiltInResource("Config/PushConfig"), text);
    return 0;
}

RegisterStep promoStep("promo", 32, BuildPromo);

}  // namespace
}  // namespace tools
