#pragma once
// Every piece of UI art: where it goes, its size, what it is for and its SVG.
#include <string>
#include <vector>

#include "Svg.h"

namespace tools::art {

// The look of one UI theme.
struct Palette {
    std::string folder;   // UI/<folder>/, the theme's enumeration name
    int theme = 0;        // UITheme value
    bool night = true;    // dark theme (light text on dark panels)
    Color bgTop, bgMid, bgBottom;
    Color panelTop, panelBottom, panelRim, panelInner, panelLine;
    Color primaryTop, primaryBottom, primaryRim;
    Color secondaryTop, secondaryBottom, secondaryRim;
    Color dangerTop, dangerBottom, dangerRim;
    Color accent, accentDark;          // gold / sunny yellow
    Color ribbonTop, ribbonBottom, ribbonDark;
    Color badgeTop, badgeBottom, badgeRim;
    Color glyph, glyphShadow;
    Color barTrack, barTrackRim, barFillTop, barFillBottom;
    Color shadow;
    Color deco1, deco2, deco3;         // theme decorations: stars, flowers, leaves
};

const Palette& Starlight();
const Palette& Flower();

struct Asset {
    std::string folder;   // "Starlight_Theme", "Flower_Theme" or "Common"
    std::string name;     // file is UI/<folder>/<name>.png
    int w = 0, h = 0;
    std::string group;    // heading in the docs and on the contact sheet
    std::string use;      // what the scenes use it for
    std::string svg;
};

using AssetList = std::vector<Asset>;

void AddControls(AssetList& out, const Palette& p);     // buttons, panels, bars, plates, toggles
void AddIcons(AssetList& out, const Palette& p);        // round icon buttons and glyphs
void AddObjects(AssetList& out, const Palette& p);      // items, coins, chests, stars, hands
void AddScenery(AssetList& out, const Palette& p);      // backgrounds, logo, transitions, decorations
void AddCommon(AssetList& out);                         // marks, cross, masks, particles
void AddThemePreviews(AssetList& out);                  // both themes' previews, for the theme panel

// All art of both themes and the shared folder, in a fixed order.
AssetList Catalog();

// Helper used by several files: a glossy button body filling (x, y, w, h).
std::string GlossyBody(Svg& s, double x, double y, double w, double h, double r, const Color& top, const Color& bottom,
                       const Color& rim, const Palette& p);

}  // namespace tools::art
