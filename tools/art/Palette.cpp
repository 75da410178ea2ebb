/*
 * Builds the two colour themes and collects the art assets drawn from them into one list. Each
 * theme function fills a Palette on its first call and hands back a reference to that same
 * constant object afterwards. The catalog step passes each palette in turn to the control, icon,
 * object and scenery builders, which append to the shared list, and then adds the entries made
 * once for both themes.
 */
#include "Catalog.h"

namespace tools::art {

namespace {
Color H(const char* h) { return Color::Hex(h); }
}

// Night sky: deep blues, cool cyan buttons, gold stars.
const Palette& Starlight() {
    // A function-local static is built on first use, so callers do not depend on start-up order
    // between source files. The lambda lets the fields be set one by one while the finished object
    // stays const.
    static const Palette p = [] {
        Palette q;
        q.folder = "Starlight_Theme";
        // The scenery code reads theme and night separately: theme chooses cards or corner pieces,
        // night chooses the drawing style. Keep the two consistent when adding a palette.
        q.theme = 0;
        q.night = true;
        q.bgTop = H("#070f2e"); q.bgMid = H("#162a6e"); q.bgBottom = H("#3b56b8");
        q.panelTop = H("#2a4aa3"); q.panelBottom = H("#15276a"); q.panelRim = H("#0b1747");
        q.panelInner = H("#1a3080"); q.panelLine = H("#8cc8ff");
        q.primaryTop = H("#6fdcff"); q.primaryBottom = H("#1f7de8"); q.primaryRim = H("#0d4aa6");
        q.secondaryTop = H("#c3a8ff"); q.secondaryBottom = H("#7352e6"); q.secondaryRim = H("#4a2fae");
        q.dangerTop = H("#ff8fa3"); q.dangerBottom = H("#e8395c"); q.dangerRim = H("#a51d3c");
        q.accent = H("#ffd95a"); q.accentDark = H("#f0a020");
        q.ribbonTop = H("#ffe17a"); q.ribbonBottom = H("#f5a623"); q.ribbonDark = H("#b86e0b");
        q.badgeTop = H("#5aa8ff"); q.badgeBottom = H("#2a4fc9"); q.badgeRim = H("#13296e");
        q.glyph = H("#ffffff"); q.glyphShadow = H("#0a1a52");
        q.barTrack = H("#0c1a4d"); q.barTrackRim = H("#6f9be8"); q.barFillTop = H("#8ff0ff"); q.barFillBottom = H("#2aa6f0");
        q.shadow = H("#030818");
        q.deco1 = H("#fff3b0"); q.deco2 = H("#9fd8ff"); q.deco3 = H("#c9b6ff");
        return q;
    }();
    return p;
}

// Garden: fresh greens, soft pinks, sunny yellow flower hearts.
const Palette& Flower() {
    static const Palette p = [] {
        Palette q;
        q.folder = "Flower_Theme";
        q.theme = 1;
        q.night = false;
        q.bgTop = H("#e4f8e6"); q.bgMid = H("#f4fbe9"); q.bgBottom = H("#ffd6e4");
        q.panelTop = H("#fffdf7"); q.panelBottom = H("#ffeef4"); q.panelRim = H("#58a95a");
        q.panelInner = H("#fff6ef"); q.panelLine = H("#9ddc8f");
        q.primaryTop = H("#a2ea6e"); q.primaryBottom = H("#3fae49"); q.primaryRim = H("#267a33");
        q.secondaryTop = H("#ffb3cf"); q.secondaryBottom = H("#ef5f8f"); q.secondaryRim = H("#b13a66");
        q.dangerTop = H("#ff9a8a"); q.dangerBottom = H("#ea4f4f"); q.dangerRim = H("#a82c33");
        q.accent = H("#ffd84d"); q.accentDark = H("#f3a81c");
        q.ribbonTop = H("#ff9cc0"); q.ribbonBottom = H("#e9588a"); q.ribbonDark = H("#a8345f");
        q.badgeTop = H("#8fdc72"); q.badgeBottom = H("#3c9f4a"); q.badgeRim = H("#25703a");
        q.glyph = H("#ffffff"); q.glyphShadow = H("#1f5c2c");
        q.barTrack = H("#f3dfe5"); q.barTrackRim = H("#c98aa3"); q.barFillTop = H("#b6f07d"); q.barFillBottom = H("#48b54e");
        q.shadow = H("#5a3346");
        q.deco1 = H("#ff8fb6"); q.deco2 = H("#ffd84d"); q.deco3 = H("#7ccd6f");
        return q;
    }();
    return p;
}

AssetList Catalog() {
    AssetList out;
    // Taking addresses is fine here because both palettes are statics that outlive the loop.
    for (const Palette* p : {&Starlight(), &Flower()}) {
        AddControls(out, *p);
        AddIcons(out, *p);
        AddObjects(out, *p);
        AddScenery(out, *p);
    }
    AddCommon(out);
    AddThemePreviews(out);
    return out;
}

}  // namespace tools::art
