// Buttons, panels, ribbons, plates, bars, slots and other frames of the UI.
#include <cmath>

#include "Catalog.h"

namespace tools::art {

// Returns the markup instead of adding it, while the shadow and gradients are requested from s as
// it goes. The caller must therefore add the result to that same s, or the filter and fill values
// in it would refer to another drawing. The pieces are stacked back to front: rim with drop
// shadow, face, sheen, edge line and a small glint.
std::string GlossyBody(Svg& s, double x, double y, double w, double h, double r, const Color& top, const Color& bottom,
                       const Color& rim, const Palette& p) {
    std::string out;
    // The lip is the strip of rim left showing under the face, which makes the body look raised.
    // It is 7% of the height but at least 6, so the floor takes over below a height of about 86. A
    // body 152 high gets 10.64, one 92 high gets 6.44.
    double lip = std::max(6.0, h * 0.07);
    out += PathEl(RoundRectPath(x, y, w, h, r), rim.Str(), "filter=\"" + s.Shadow(0, h * 0.05, h * 0.04, p.shadow, 0.45) + "\"");
    // The face is inset 4 at the sides and 3 at the top, and its lower edge is at y + h - lip - 1.
    // The rim so shows lip + 1 at the bottom, which is 11.64 for a body 152 high. The radius
    // shrinks by 3 to keep the corners roughly parallel to the rim.
    out += PathEl(RoundRectPath(x + 4, y + 3, w - 8, h - lip - 4, r - 3),
                  s.Linear({{0, top}, {0.55, top.Mix(bottom, 0.55)}, {1, bottom}}, 0, y, 0, y + h - lip));
    // A bright upper sheen and a faint bottom rim light give the candy look.
    out += PathEl(RoundRectPath(x + w * 0.05, y + 8, w * 0.9, (h - lip) * 0.42, std::max(4.0, r - 8)),
                  s.Linear({{0, Color::Hex("#ffffff"), 0.6}, {1, Color::Hex("#ffffff"), 0.06}}, 0, y + 8, 0, y + 8 + (h - lip) * 0.42));
    // Traces the same outline as the face, and comes after the sheen so that the sheen does not
    // cover the light edge.
    out += PathEl(RoundRectPath(x + 4, y + 3, w - 8, h - lip - 4, r - 3), "none",
                  "stroke=\"" + top.Lighter(0.5).Str() + "\" stroke-opacity=\"0.55\" stroke-width=\"2\"");
    // The glint sits near the rounded left corner. Its offset follows the radius, capped at a
    // fifth of the width so that a very round but narrow body keeps it on the left. For a body 464
    // wide with radius 63.84 the radius wins and the offset is about 57.5.
    out += CircleEl(x + std::min(r, w * 0.2) * 0.9, y + 15 + (h - lip) * 0.12, std::max(3.0, h * 0.035), "#ffffff", "opacity=\"0.85\"");
    return out;
}

namespace {

// Takes the size and the text from s at the moment of the call, so everything has to be added to s
// before this. The values fill the record by position, so their order must follow the order of the
// fields in Asset.
Asset Make(const Palette& p, const std::string& name, const Svg& s, const std::string& group, const std::string& use) {
    return {p.folder, name, s.W(), s.H(), group, use, s.Str()};
}

// A white check mark path in a box of size `sz` at (x, y).
std::string CheckPath(double x, double y, double sz) {
    // The path is open and has three points, so callers pass "none" as the fill and give colour
    // and width through the stroke. For a box of 50 at (20, 20) it runs from (29, 46) down to (41,
    // 57.5) and up to (62, 34).
    return "M" + F(x + 0.18 * sz) + " " + F(y + 0.52 * sz) + "L" + F(x + 0.42 * sz) + " " + F(y + 0.75 * sz) + "L" + F(x + 0.84 * sz) +
           " " + F(y + 0.28 * sz);
}

// The body starts at (8, 4) and is 16 narrower and 18 lower than the canvas, which leaves 14 free
// below it for the drop shadow. The radius is 0.42 of the body's height, a little short of a full
// pill: a 480 x 170 canvas gives a 464 x 152 body with radius 63.84.
void Button(AssetList& out, const Palette& p, const std::string& name, int w, int h, const Color& top, const Color& bottom,
            const Color& rim, const std::string& use) {
    Svg s(w, h);
    s.Add(GlossyBody(s, 8, 4, w - 16, h - 18, (h - 18) * 0.42, top, bottom, rim, p));
    out.push_back(Make(p, name, s, "Buttons", use));
}

void Buttons(AssetList& out, const Palette& p) {
    // These greys are fixed and not taken from the palette, so a disabled button has the same face
    // and rim colours in every theme. Only its shadow follows the palette.
    Color greyTop = Color::Hex("#d9dde6"), greyBottom = Color::Hex("#9aa2b3"), greyRim = Color::Hex("#6b7385");
    Button(out, p, "btn_primary", 480, 170, p.primaryTop, p.primaryBottom, p.primaryRim, "main action button (Play, Continue, OK); label on top");
    Button(out, p, "btn_secondary", 480, 170, p.secondaryTop, p.secondaryBottom, p.secondaryRim, "second action (Skip, Restart, Later)");
    // There is no separate colour set for this button; its top and rim are derived from the accent
    // colours, so changing those in a palette changes it too.
    Button(out, p, "btn_ad", 480, 170, p.accent.Lighter(0.25), p.accentDark, p.accentDark.Darker(0.35), "rewarded-advert button; put icon_video on its left");
    Button(out, p, "btn_grey", 480, 170, greyTop, greyBottom, greyRim, "greyed state of a wide button (ButtonColor grey sprite)");
    Button(out, p, "btn_small_primary", 260, 110, p.primaryTop, p.primaryBottom, p.primaryRim, "small button in lists: Claim, Go");
    Button(out, p, "btn_small_secondary", 260, 110, p.secondaryTop, p.secondaryBottom, p.secondaryRim, "small button in lists: Watch");
    Button(out, p, "btn_small_grey", 260, 110, greyTop, greyBottom, greyRim, "finished task button (claimBtn_grey)");
    {
        Svg s(170, 170);
        // The rim circle is larger than the face and centred 3 lower. It shows 3 at the top (7 to
        // 10) but 9 at the bottom (150 to 159), the same raised edge that the lip gives the wide
        // buttons.
        s.Add(PathEl(EllipsePath(85, 83, 76, 76), p.badgeRim.Str(), "filter=\"" + s.Shadow(0, 6, 5, p.shadow, 0.45) + "\""));
        s.Add(CircleEl(85, 80, 70, s.Linear({{0, p.badgeTop}, {1, p.badgeBottom}}, 0, 12, 0, 150)));
        s.Add(EllipseEl(85, 50, 50, 30, s.Linear({{0, Color::Hex("#ffffff"), 0.55}, {1, Color::Hex("#ffffff"), 0.05}}, 0, 20, 0, 80)));
        out.push_back(Make(p, "btn_round", s, "Buttons", "round icon button background; glyph on top"));
    }
    {
        Svg s(120, 120);
        s.Add(CircleEl(60, 58, 52, p.dangerRim.Str(), "filter=\"" + s.Shadow(0, 4, 4, p.shadow, 0.45) + "\""));
        s.Add(CircleEl(60, 55, 46, s.Linear({{0, p.dangerTop}, {1, p.dangerBottom}}, 0, 10, 0, 100)));
        s.Add(EllipseEl(60, 36, 32, 17, s.Linear({{0, Color::Hex("#ffffff"), 0.6}, {1, Color::Hex("#ffffff"), 0.05}}, 0, 18, 0, 54)));
        // The cross is centred on (60, 55), the centre of the face and not of the canvas. Its
        // shadow uses the rim colour, so it reads as a darker red tone of the button itself if the
        // danger colours are red.
        s.Add(PathEl("M42 37L78 73M78 37L42 73", "none", "stroke=\"#ffffff\" stroke-width=\"13\" stroke-linecap=\"round\" filter=\"" +
                                                     s.Shadow(0, 2, 1.5, p.dangerRim, 0.8) + "\""));
        out.push_back(Make(p, "btn_close", s, "Buttons", "close button at a panel's top-right corner"));
    }
}

// Small sparkles or blossoms scattered on panels and plates.
std::string Sprinkles(Svg& s, const Palette& p, double x, double y, double w, double h, int count, unsigned long long seed, double scale) {
    // One generator feeds every position, size, angle and opacity, so an extra draw anywhere
    // changes the items that follow. A count of zero gives an empty string.
    Rng rng(seed);
    std::string out;
    for (int i = 0; i < count; ++i) {
        // The area bounds the centres only, so an item may stick out of it by its radius, up to 11
        // * scale. Callers should leave that much room: with scale 1.3 it is 14.3.
        double cx = x + rng.Range(0, w), cy = y + rng.Range(0, h), r = rng.Range(4, 11) * scale;
        if (p.night) {
            // A four-pointed star looks the same after 90 degrees, so a turn of up to 45 is enough
            // to vary it without leaving the upright look far behind.
            out += PathEl(StarPath(cx, cy, r, r * 0.32, 4, rng.Range(0, 45)), p.deco1.Str(), "opacity=\"" + F(rng.Range(0.35, 0.9)) + "\"");
        } else {
            // Colours go round in threes by index rather than at random, so even a handful of
            // blossoms shows all three tints. Indexes 0, 3 and 6 get the plain first colour.
            Color c = i % 3 == 0 ? p.deco1 : (i % 3 == 1 ? p.deco2.Lighter(0.3) : p.deco1.Lighter(0.4));
            // Five petals repeat every 72 degrees, so this range covers each distinct turn of the
            // flower once.
            out += PathEl(PetalFlowerPath(cx, cy, r, 5, 0.55, rng.Range(0, 72)), c.Str(), "opacity=\"" + F(rng.Range(0.5, 0.9)) + "\"");
            out += CircleEl(cx, cy, r * 0.28, p.deco2.Str(), "opacity=\"0.9\"");
        }
    }
    (void)s;
    return out;
}

// A corner ornament: a cluster of stars or a little flower with leaves.
std::string CornerOrnament(Svg& s, const Palette& p, double cx, double cy, double size, double rot) {
    std::string out;
    if (p.night) {
        out += PathEl(StarPath(cx, cy, size, size * 0.42, 5, rot), s.Radial({{0, p.deco1}, {1, p.accent}}, cx, cy, size),
                      "filter=\"" + s.Glow(size * 0.25, p.accent, 0.8) + "\"");
        // The companion star is placed by size alone; rot turns only the large star and does not
        // swing this one around it.
        out += PathEl(StarPath(cx + size * 1.2, cy + size * 0.5, size * 0.4, size * 0.15, 4, 0), p.deco1.Str(), "opacity=\"0.8\"");
    } else {
        const double pi = 3.14159265358979;
        std::string leaves;
        // Three leaves fan out 55 degrees apart. With rot 0 they point at 200, 255 and 310
        // degrees, and because y grows downwards that is left, up and right above the flower. The
        // companion blossom at the lower right so stays clear of most of the green.
        for (int k = 0; k < 3; ++k) {
            double a = (rot + 200 + k * 55) * pi / 180;
            double lx = cx + std::cos(a) * size * 0.5, ly = cy + std::sin(a) * size * 0.5;
            // A flower path with a single petal serves as a leaf. It is turned by the same angle
            // that moved its origin half a size outwards, so it points away from the blossom.
            leaves += PathEl(PetalFlowerPath(lx, ly, size * 1.1, 1, 0.42, rot + 200 + k * 55), s.Linear({{0, p.deco3.Lighter(0.3)}, {1, p.deco3.Darker(0.2)}}, lx, ly - size, lx, ly + size));
        }
        // The leaves go into the output before the blossoms, which then cover their inner ends.
        // Grouping them gives the three one common shadow instead of one shadow falling on the
        // next leaf.
        out += Group(leaves, "filter=\"" + s.Shadow(0, 2, 2, p.shadow, 0.25) + "\"");
        // The stroke is drawn first and the filled petals over it, so only its outer half stays
        // visible, as a thin darker border of about 0.05 r. Drawn the other way round, the lines
        // between overlapping petals would show.
        auto blossom = [&](double x, double y, double r, double turn, const Color& c) {
            std::string d = PetalFlowerPath(x, y, r, 5, 0.6, turn);
            return PathEl(d, "none", "stroke=\"" + c.Darker(0.15).Str() + "\" stroke-width=\"" + F(r * 0.1) + "\" stroke-linejoin=\"round\"") +
                   PathEl(d, s.Radial({{0, c.Lighter(0.6)}, {1, c}}, x, y, r)) +
                   CircleEl(x, y, r * 0.3, s.Radial({{0, p.deco2.Lighter(0.4)}, {1, p.accentDark}}, x, y, r * 0.3));
        };
        out += Group(blossom(cx, cy, size, rot, p.deco1) + blossom(cx + size * 1.15, cy + size * 0.35, size * 0.55, rot + 20, Color::Hex("#ffffff").Mix(p.deco1, 0.25)),
                     "filter=\"" + s.Shadow(0, 2, 2, p.shadow, 0.3) + "\"");
    }
    return out;
}

// Draws straight into s, from back to front, with everything placed relative to w and h. The fixed
// margins take up 250 of the height around the inner area, so h must be clearly larger than that
// when withInner is set.
void PanelBody(Svg& s, const Palette& p, double w, double h, bool withInner) {
    // A two-tone frame (light above, deep below) around a softly lit body.
    s.Add(SoftShadow(RoundRectPath(22, 12, w - 44, h - 36, 60), 0, 12, 8, p.shadow, p.night ? 0.45 : 0.28));
    // The frame ends at h - 24 and the body drawn next ends at h - 38, while their top edges are
    // only 10 apart. The frame is therefore 10 thick at the top and sides and 14 at the bottom.
    s.Add(PathEl(RoundRectPath(14, 10, w - 28, h - 34, 64), s.Linear({{0, p.night ? p.panelRim.Mix(p.panelLine, 0.4) : p.panelRim.Lighter(0.15)}, {1, p.panelRim.Darker(0.15)}}, 0, 10, 0, h - 24)));
    s.Add(PathEl(RoundRectPath(24, 20, w - 48, h - 58, 56), s.Linear({{0, p.panelTop}, {1, p.panelBottom}}, 0, 20, 0, h - 38)));
    // A soft light from the top centre laid over the same body shape. The outer stop has zero
    // opacity, so the glow fades into the body gradient without an edge. Night themes use a weak
    // tint, as a strong white would wash out the dark body.
    s.Add(PathEl(RoundRectPath(24, 20, w - 48, h - 58, 56),
                 s.Radial({{0, p.night ? p.deco2 : Color::Hex("#ffffff"), p.night ? 0.35 : 0.9}, {1, p.panelTop, 0}}, w / 2, 40, w * 0.55)));
    // Night themes get a solid line and the others a stitched one. The round caps add 2 at each
    // end of a dash, so the 16 10 pattern shows as dashes of 20 with gaps of 6.
    s.Add(PathEl(RoundRectPath(34, 30, w - 68, h - 78, 48), "none",
                 "stroke=\"" + p.panelLine.Str() + "\" stroke-width=\"4\" stroke-opacity=\"0.75\" stroke-dasharray=\"" +
                     std::string(p.night ? "none" : "16 10") + "\" stroke-linecap=\"round\""));
    if (withInner) {
        // The inner area runs from y 150 to h - 100. In a 920 x 1180 panel it is 800 x 930, and in
        // a 920 x 760 panel 800 x 510. The start at 150 is also given in the catalogue text of
        // panel_bg, so the two have to change together.
        std::string inner = RoundRectPath(60, 150, w - 120, h - 250, 36);
        // The shade below is a square-cornered rectangle that is 10 wider than the inner area on
        // each side. Without this clip it would spill over the rounded corners onto the frame.
        std::string clip = s.Clip(PathEl(inner, "#000"));
        s.Add(PathEl(inner, p.panelInner.Str()));
        // Inset look: a shade under the top edge and a light line along the bottom.
        s.Add(Group(RectEl(50, 140, w - 100, 34, 0, s.Linear({{0, p.shadow, p.night ? 0.35 : 0.12}, {1, p.shadow, 0}}, 0, 150, 0, 184)),
                    "clip-path=\"" + clip + "\""));
        s.Add(PathEl(inner, "none", "stroke=\"" + p.panelRim.Str() + "\" stroke-opacity=\"" + std::string(p.night ? "0.5" : "0.25") +
                                        "\" stroke-width=\"3\""));
        // The line lies 4 above the inner area's lower edge and stops 40 short of each side, which
        // keeps it off the corners of radius 36.
        s.Add(PathEl("M" + F(100) + " " + F(h - 104) + "H" + F(w - 100), "none",
                     "stroke=\"#ffffff\" stroke-opacity=\"" + std::string(p.night ? "0.18" : "0.8") + "\" stroke-width=\"3\" stroke-linecap=\"round\""));
    }
    // The seed comes from the width, so two panels of the same width get the same scatter at the
    // top, while the one at the bottom is seeded from the height. The strip covers y 44 to 114 and
    // stays above the inner area.
    s.Add(Sprinkles(s, p, 70, 44, w - 140, 70, 7, 11 + unsigned(w), 1.0));
    s.Add(Sprinkles(s, p, 70, h - 118, w - 140, 40, 6, 29 + unsigned(h), 1.0));
    // The ornaments come last so that they lie over the frame, the stitching and the sprinkles.
    // They take opposite corners, top left and bottom right.
    s.Add(CornerOrnament(s, p, 60, 56, p.night ? 30 : 34, 10));
    s.Add(CornerOrnament(s, p, w - 66, h - 82, p.night ? 24 : 28, -20));
}

void Panels(AssetList& out, const Palette& p) {
    {
        Svg s(920, 1180);
        PanelBody(s, p, 920, 1180, true);
        out.push_back(Make(p, "panel_bg", s, "Panels", "large panel (settings, shop, daily tasks, language); content area from y 150"));
    }
    {
        Svg s(920, 760);
        PanelBody(s, p, 920, 760, true);
        out.push_back(Make(p, "panel_small", s, "Panels", "small panel (pause, skip, quit, time-out, fail, rating)"));
    }
    {
        Svg s(780, 200);
        Color dark = p.ribbonDark;
        // One formula draws both tails: dir flips the horizontal steps. The left tail runs from x
        // 6 to 166 with its notch at 58, and the right one from 774 to 614 with its notch at 722.
        auto tail = [&](bool left) {
            double x0 = left ? 6 : 774, dir = left ? 1 : -1;
            std::string d = "M" + F(x0) + " 64L" + F(x0 + dir * 160) + " 56L" + F(x0 + dir * 160) + " 172L" + F(x0) + " 180L" +
                            F(x0 + dir * 52) + " 122Z";
            return PathEl(d, s.Linear({{0, dark.Lighter(0.15)}, {1, dark}}, 0, 60, 0, 160), "");
        };
        // The same filter value is used for the tails and for the band, so both shadows match. The
        // tails form one group and are added first, because the band has to cover their inner
        // ends.
        std::string shadow = "filter=\"" + s.Shadow(0, 8, 6, p.shadow, 0.4) + "\"";
        s.Add(Group(tail(true) + tail(false), shadow));
        // These dark triangles join the lower corners of the band to the tails behind it and read
        // as the folded back of the ribbon. They reach from x 110 to 166, exactly the part of the
        // tail that lies under the band.
        s.Add(PathEl("M110 140L166 172L166 140Z", dark.Darker(0.3).Str()));
        s.Add(PathEl("M670 140L614 172L614 140Z", dark.Darker(0.3).Str()));
        // Both long edges are quadratic curves, which pass only halfway towards their control
        // point. The top edge starts at y 30, aims at -2 and so peaks at 14 in the middle; the
        // lower one rises from 140 to 125.
        std::string band = "M110 30Q390 -2 670 30L670 140Q390 110 110 140Z";
        s.Add(PathEl(band, s.Linear({{0, p.ribbonTop}, {1, p.ribbonBottom}}, 0, 20, 0, 140), shadow));
        s.Add(PathEl("M125 42Q390 14 655 42L655 70Q390 44 125 70Z",
                     s.Linear({{0, Color::Hex("#ffffff"), 0.45}, {1, Color::Hex("#ffffff"), 0.0}}, 0, 20, 0, 70)));
        // The stitches repeat the band's curves 14 inside its edges at the ends, so a change to
        // the band's shape has to be made here as well.
        s.Add(PathEl("M122 44Q390 14 658 44M122 126Q390 98 658 126", "none",
                     "stroke=\"#ffffff\" stroke-opacity=\"0.55\" stroke-width=\"3\" stroke-dasharray=\"10 8\""));
        out.push_back(Make(p, "panel_ribbon", s, "Panels", "title ribbon across a panel's top edge; title text centred at y 85"));
    }
    {
        Svg s(440, 140);
        // Each radius is half the height of its shape, 58 of 116 and 50 of 100, which makes both
        // full pills.
        s.Add(PathEl(RoundRectPath(10, 8, 420, 116, 58), p.panelRim.Str(), "filter=\"" + s.Shadow(0, 6, 5, p.shadow, 0.45) + "\""));
        s.Add(PathEl(RoundRectPath(17, 14, 406, 100, 50), s.Linear({{0, p.panelTop}, {1, p.panelBottom}}, 0, 14, 0, 114)));
        s.Add(PathEl(RoundRectPath(30, 20, 380, 36, 18), s.Linear({{0, Color::Hex("#ffffff"), 0.35}, {1, Color::Hex("#ffffff"), 0}}, 0, 20, 0, 56)));
        s.Add(CornerOrnament(s, p, 44, 64, 14, 0));
        s.Add(CornerOrnament(s, p, 396, 64, 14, 30));
        out.push_back(Make(p, "caption_plate", s, "Panels", "level caption plate on the play screen (\"Level\" / \"Special\" and the number)"));
    }
    {
        Svg s(16, 16);
        // The flat colour lets so small an image be stretched to any size without visible
        // distortion. It is fully opaque, so the dimming depends on the alpha set where it is
        // used.
        s.Add("<rect width=\"16\" height=\"16\" fill=\"#000000\"/>");
        out.push_back(Make(p, "panel_mask", s, "Panels", "black dimming mask behind panels; stretch to the screen, alpha from code"));
    }
    {
        Svg s(580, 230);
        std::string d = RoundRectPath(10, 10, 560, 170, 50);
        // Body and tail share one group so that the filter casts a single shadow for the joined
        // shape. The tail begins at y 176, 4 inside the body's lower edge at 180, to leave no gap
        // between them.
        s.Add(Group(PathEl(d, p.panelTop.Lighter(p.night ? 0.1 : 0).Str()) + PathEl("M260 176L290 220L320 176Z", p.panelTop.Lighter(p.night ? 0.1 : 0).Str()),
                    "filter=\"" + s.Shadow(0, 6, 6, p.shadow, 0.4) + "\""));
        s.Add(PathEl(d, "none", "stroke=\"" + p.panelLine.Str() + "\" stroke-width=\"4\""));
        s.Add(PathEl(RoundRectPath(30, 20, 520, 50, 25), s.Linear({{0, Color::Hex("#ffffff"), 0.35}, {1, Color::Hex("#ffffff"), 0}}, 0, 20, 0, 70)));
        out.push_back(Make(p, "bubble", s, "Panels", "speech bubble with a tail at the bottom (guide text, chest hints)"));
    }
    {
        Svg s(840, 140);
        // The dark fill is fixed so that the toast keeps the same contrast in every theme; only
        // the outline and the shadow follow the palette.
        s.Add(PathEl(RoundRectPath(10, 10, 820, 112, 56), Color::Hex("#101426").Str(),
                     "fill-opacity=\"0.82\" filter=\"" + s.Shadow(0, 5, 5, p.shadow, 0.35) + "\""));
        s.Add(PathEl(RoundRectPath(14, 14, 812, 104, 52), "none", "stroke=\"" + p.panelLine.Str() + "\" stroke-opacity=\"0.6\" stroke-width=\"3\""));
        out.push_back(Make(p, "toast_bg", s, "Panels", "background of the short toast message (HintObject)"));
    }
}

void Rows(AssetList& out, const Palette& p) {
    // Shared recipe for the plain rows, which differ only in size, name and state. The selected
    // look takes the primary button colours blended with those of the panel, so a chosen row
    // stands out but still fits the theme.
    auto row = [&](const std::string& name, int w, int h, bool selected, const std::string& use) {
        Svg s(w, h);
        Color top = selected ? p.primaryTop.Mix(p.panelTop, 0.35) : p.panelInner.Lighter(p.night ? 0.12 : 0.4);
        Color bottom = selected ? p.primaryBottom.Mix(p.panelBottom, 0.3) : p.panelInner.Darker(p.night ? 0.05 : 0.02);
        s.Add(SoftShadow(RoundRectPath(12, 6, w - 24, h - 16, 30), 0, 4, 3, p.shadow, 0.22));
        // In light themes the rim of an unselected row is only 55% opaque, which keeps a long list
        // calm. A selected row and all night rows get the full rim.
        s.Add(PathEl(RoundRectPath(8, 6, w - 16, h - 16, 30), (selected ? p.primaryRim : p.panelRim).Str(),
                     "fill-opacity=\"" + std::string(p.night || selected ? "1" : "0.55") + "\""));
        s.Add(PathEl(RoundRectPath(12, 9, w - 24, h - 24, 26), s.Linear({{0, top}, {1, bottom}}, 0, 9, 0, h - 15)));
        // The sheen covers 40% of the face height, and the gradient ends exactly where the shape
        // does. For a row 124 high the face is 100 high and the sheen runs from y 13 to 53.
        s.Add(PathEl(RoundRectPath(22, 13, w - 44, (h - 24) * 0.4, 18), s.Linear({{0, Color::Hex("#ffffff"), 0.25}, {1, Color::Hex("#ffffff"), 0}}, 0, 13, 0, 13 + (h - 24) * 0.4)));
        out.push_back(Make(p, name, s, "Lists and cells", use));
    };
    row("list_item", 820, 124, false, "language list row, and other plain list rows");
    row("list_item_selected", 820, 124, true, "language list row, chosen (toggle on)");
    row("task_row", 920, 190, false, "daily task row background");
    {
        Svg s(520, 360);
        s.Add(SoftShadow(RoundRectPath(16, 8, 488, 330, 34), 0, 8, 5, p.shadow, 0.3));
        s.Add(PathEl(RoundRectPath(10, 8, 500, 330, 34), p.panelRim.Str()));
        s.Add(PathEl(RoundRectPath(18, 15, 484, 314, 28), s.Linear({{0, p.panelTop.Lighter(0.1)}, {1, p.panelBottom}}, 0, 15, 0, 330)));
        // This recess has the size and radius of album_mask below, 452 x 282 with 18. Keep them
        // equal, together with the numbers in the catalogue text, or the overlay will no longer
        // cover the thumbnail.
        s.Add(PathEl(RoundRectPath(34, 30, 452, 282, 18), Color::Hex("#000000").Str(), "fill-opacity=\"0.18\""));
        out.push_back(Make(p, "album_cell", s, "Lists and cells", "album thumbnail cell frame; thumbnail inside (34, 30, 452 x 282)"));
    }
    {
        Svg s(452, 282);
        s.Add(PathEl(RoundRectPath(0, 0, 452, 282, 18), Color::Hex("#000000").Str(), "fill-opacity=\"0.45\""));
        out.push_back(Make(p, "album_mask", s, "Lists and cells", "dim overlay over an album thumbnail (next to play, locked)"));
    }
    {
        Svg s(960, 270);
        s.Add(SoftShadow(RoundRectPath(16, 8, 928, 240, 44), 0, 8, 5, p.shadow, 0.3));
        s.Add(PathEl(RoundRectPath(10, 8, 940, 240, 44), p.panelRim.Str()));
        s.Add(PathEl(RoundRectPath(18, 15, 924, 224, 38), s.Linear({{0, p.secondaryTop.Mix(p.panelTop, 0.5)}, {1, p.secondaryBottom.Mix(p.panelBottom, 0.5)}}, 0, 15, 0, 240)));
        s.Add(PathEl(RoundRectPath(40, 35, 300, 190, 24), Color::Hex("#000000").Str(), "fill-opacity=\"0.2\""));
        // The scatter starts at x 380, which is 40 right of the cover recess. The largest sparkle
        // has a radius of 14.3, so none can reach the cover.
        s.Add(Sprinkles(s, p, 380, 30, 540, 200, 9, 77, 1.3));
        out.push_back(Make(p, "album_category", s, "Lists and cells", "album category card; cover in (40, 35, 300 x 190), name to the right"));
    }
    {
        Svg s(220, 220);
        s.Add(PathEl(RoundRectPath(10, 8, 200, 196, 54), p.panelRim.Str(), "filter=\"" + s.Shadow(0, 7, 5, p.shadow, 0.45) + "\""));
        s.Add(PathEl(RoundRectPath(17, 13, 186, 178, 48), s.Linear({{0, p.panelTop.Lighter(0.25)}, {1, p.panelBottom}}, 0, 13, 0, 191)));
        s.Add(PathEl(RoundRectPath(30, 20, 160, 70, 34), s.Linear({{0, Color::Hex("#ffffff"), 0.4}, {1, Color::Hex("#ffffff"), 0}}, 0, 20, 0, 90)));
        out.push_back(Make(p, "item_button", s, "Lists and cells", "play-item button base (hint, time, skip); item icon on top"));
    }
    {
        Svg s(84, 84);
        s.Add(CircleEl(42, 42, 36, p.dangerRim.Str(), "filter=\"" + s.Shadow(0, 3, 2, p.shadow, 0.4) + "\""));
        s.Add(CircleEl(42, 40, 31, s.Linear({{0, p.dangerTop}, {1, p.dangerBottom}}, 0, 9, 0, 71)));
        s.Add(EllipseEl(42, 28, 20, 10, "#ffffff", "opacity=\"0.4\""));
        out.push_back(Make(p, "badge_count", s, "Lists and cells", "corner badge behind an item's free-use count"));
    }
    {
        Svg s(40, 40);
        // The red is fixed, so the notification dot looks alike in every theme.
        s.Add(CircleEl(20, 20, 16, "#ff3b3b", "stroke=\"#ffffff\" stroke-width=\"4\" filter=\"" + s.Shadow(0, 1, 1, p.shadow, 0.4) + "\""));
        s.Add(EllipseEl(16, 15, 6, 4, "#ffffff", "opacity=\"0.6\""));
        out.push_back(Make(p, "red_dot", s, "Lists and cells", "red notification dot (hotpoint)"));
    }
    {
        Svg s(28, 28);
        s.Add(CircleEl(14, 14, 10, p.panelLine.Darker(0.25).Str(), "fill-opacity=\"0.8\" stroke=\"#ffffff\" stroke-opacity=\"0.7\" stroke-width=\"2\""));
        out.push_back(Make(p, "page_dot", s, "Lists and cells", "page dot of a paged view"));
    }
    {
        Svg s(40, 40);
        // The current page is marked by size as well as by colour: radius 15 here against 10 for
        // the other dots, on a canvas of 40 instead of 28. A layout that swaps the two has to
        // allow for the different sizes.
        s.Add(CircleEl(20, 20, 15, s.Linear({{0, p.primaryTop}, {1, p.primaryBottom}}, 0, 5, 0, 35),
                       "stroke=\"#ffffff\" stroke-width=\"4\" filter=\"" + s.Shadow(0, 1, 1, p.shadow, 0.4) + "\""));
        s.Add(EllipseEl(16, 14, 6, 3.5, "#ffffff", "opacity=\"0.55\""));
        out.push_back(Make(p, "page_dot_now", s, "Lists and cells", "the current page's dot of a paged view"));
    }
    {
        Svg s(190, 70);
        // A white plate would glare on a dark theme, so night themes get a translucent black one
        // with a faint white outline.
        if (p.night) {
            s.Add(PathEl(RoundRectPath(6, 6, 178, 56, 28), Color::Hex("#000000").Str(), "fill-opacity=\"0.35\""));
            s.Add(PathEl(RoundRectPath(6, 6, 178, 56, 28), "none", "stroke=\"#ffffff\" stroke-opacity=\"0.35\" stroke-width=\"2\""));
        } else {
            s.Add(PathEl(RoundRectPath(6, 6, 178, 56, 28), "#ffffff", "fill-opacity=\"0.9\" stroke=\"" + p.secondaryTop.Str() + "\" stroke-width=\"3\""));
        }
        out.push_back(Make(p, "price_plate", s, "Lists and cells", "price or count plate under an item (coin icon at its left)"));
    }
}

// Makes two images of equal size, a track and a fill, named by adding _bg and _fill to the prefix.
// Laid at the same position they fit without any offset.
void Bar(AssetList& out, const Palette& p, const std::string& prefix, int w, int h, const std::string& group, const std::string& what) {
    // Dividing by 2.0 keeps the half of an odd height. The offsets turn r into half the height of
    // each shape: for h 64, r is 29, the rim is 60 high with radius 30 and the groove 54 high with
    // radius 27.
    double r = h / 2.0 - 3;
    {
        Svg s(w, h);
        s.Add(PathEl(RoundRectPath(2, 2, w - 4, h - 4, r + 1), p.barTrackRim.Str()));
        s.Add(PathEl(RoundRectPath(5, 5, w - 10, h - 10, r - 2), s.Linear({{0, p.barTrack.Darker(0.2)}, {1, p.barTrack.Lighter(0.1)}}, 0, 5, 0, h - 5)));
        out.push_back(Make(p, prefix + "_bg", s, group, what + " track"));
    }
    {
        Svg s(w, h);
        // Uses the same rectangle and radius as the groove in the track. Change both together, or
        // the fill will overlap the rim or leave a gap.
        s.Add(PathEl(RoundRectPath(5, 5, w - 10, h - 10, r - 2), s.Linear({{0, p.barFillTop}, {1, p.barFillBottom}}, 0, 5, 0, h - 5)));
        s.Add(PathEl(RoundRectPath(12, 8, w - 24, (h - 10) * 0.38, (h - 10) * 0.19), "#ffffff", "opacity=\"0.45\""));
        out.push_back(Make(p, prefix + "_fill", s, group, what + " fill (filled horizontally from the left)"));
    }
}

void Bars(AssetList& out, const Palette& p) {
    Bar(out, p, "timer", 860, 64, "Timer and counters", "level timer bar");
    {
        Svg s(100, 100);
        // The last stop is fully transparent at the circle's own radius, so the glow ends softly
        // instead of showing a disc.
        s.Add(CircleEl(50, 50, 46, s.Radial({{0, Color::Hex("#ffffff"), 1}, {0.3, p.deco1.Lighter(0.3), 0.8}, {1, p.barFillTop, 0}}, 50, 50, 46)));
        s.Add(PathEl(StarPath(50, 50, 30, 5, 4, 0), "#ffffff", "opacity=\"0.9\""));
        out.push_back(Make(p, "timer_glow", s, "Timer and counters", "glow riding on the end of the timer fill (efxImg)"));
    }
    {
        Svg s(860, 64);
        // Six slanted stripes, 140 apart and 40 wide, lean 30 to the left towards the bottom. The
        // first spans x 40 to 80 at the top and 10 to 50 at the bottom. They keep to y 8 to 56,
        // inside the timer bar's groove of 5 to 59.
        for (int i = 0; i < 6; ++i) {
            double x = 40 + i * 140;
            s.Add(PathEl("M" + F(x) + " 8L" + F(x + 40) + " 8L" + F(x + 10) + " 56L" + F(x - 30) + " 56Z", "#ffffff", "opacity=\"0.35\""));
        }
        out.push_back(Make(p, "timer_infinite_line", s, "Timer and counters", "moving shine stripes over the full bar in infinite time (lineA, lineB)"));
    }
    {
        Svg s(120, 120);
        s.Add(CircleEl(60, 62, 52, p.badgeRim.Str(), "filter=\"" + s.Shadow(0, 4, 3, p.shadow, 0.45) + "\""));
        s.Add(CircleEl(60, 58, 46, s.Linear({{0, Color::Hex("#ffffff")}, {1, Color::Hex("#dde6f5")}}, 0, 12, 0, 104)));
        s.Add(CircleEl(60, 58, 40, "none", "stroke=\"" + p.badgeBottom.Str() + "\" stroke-width=\"5\""));
        for (int k = 0; k < 12; ++k) {
            double a = k * 30 * 3.14159265 / 180;
            // Sine for x and minus cosine for y start the ticks at twelve o'clock and go
            // clockwise, so k 0 lands on (60, 26). Every third tick is larger and marks the
            // quarter hours.
            s.Add(CircleEl(60 + 32 * std::sin(a), 58 - 32 * std::cos(a), k % 3 ? 2 : 3.5, p.badgeBottom.Str()));
        }
        s.Add(PathEl("M60 58L60 32M60 58L78 66", "none", "stroke=\"" + p.glyphShadow.Str() + "\" stroke-width=\"6\" stroke-linecap=\"round\""));
        s.Add(CircleEl(60, 58, 5, p.dangerBottom.Str()));
        s.Add(RectEl(50, 2, 20, 12, 4, p.badgeRim.Str()));
        out.push_back(Make(p, "timer_icon", s, "Timer and counters", "clock at the left end of the timer bar"));
    }
    // Both states use the same canvas and centre, so one sprite can replace the other without a
    // jump.
    for (bool found : {false, true}) {
        Svg s(84, 84);
        if (!found) {
            s.Add(CircleEl(42, 42, 34, p.barTrack.Str(), "stroke=\"" + p.barTrackRim.Str() + "\" stroke-width=\"5\""));
            s.Add(CircleEl(42, 45, 26, "#000000", "opacity=\"0.15\""));
        } else {
            s.Add(CircleEl(42, 42, 36, p.accentDark.Darker(0.2).Str(), "filter=\"" + s.Shadow(0, 3, 2, p.shadow, 0.4) + "\""));
            s.Add(CircleEl(42, 40, 31, s.Linear({{0, p.accent.Lighter(0.3)}, {1, p.accentDark}}, 0, 9, 0, 71)));
            // The found mark is a star in night themes and a tick in the others, in line with the
            // stars and blossoms used as ornaments.
            if (p.night) s.Add(PathEl(StarPath(42, 42, 20, 8.5, 5, 0), "#ffffff", "filter=\"" + s.Shadow(0, 1.5, 1, p.accentDark.Darker(0.4), 0.8) + "\""));
            else s.Add(PathEl(CheckPath(18, 18, 48), "none", "stroke=\"#ffffff\" stroke-width=\"9\" stroke-linecap=\"round\" stroke-linejoin=\"round\" filter=\"" + s.Shadow(0, 1.5, 1, p.accentDark.Darker(0.4), 0.8) + "\""));
            s.Add(EllipseEl(36, 26, 14, 7, "#ffffff", "opacity=\"0.45\""));
        }
        out.push_back(Make(p, found ? "slot_found" : "slot_empty", s, "Timer and counters",
                           found ? "found-counter slot, difference found (foundSpr)" : "found-counter slot, not found yet (notFoundSpr)"));
    }
    Bar(out, p, "progress", 720, 44, "Loading", "loading progress bar");
    Bar(out, p, "reward_bar", 620, 50, "Result panels", "success panel bonus bar (10 steps)");
    Bar(out, p, "task_bar", 320, 36, "Lists and cells", "daily task and chest progress bar");
    {
        Svg s(150, 150);
        for (int k = 0; k < 8; ++k) {
            double a = k * 45 * 3.14159265 / 180;
            // Dividing by 7.0 avoids integer division, which would give 0 for all but the last
            // dot. Opacity grows from 0.25 to 1 and the radius from 10 to 16.3 going clockwise, so
            // the brightest dot leads a clockwise turn. With eight dots, a 45 degree step puts
            // each one in its neighbour's place.
            double op = 0.25 + 0.75 * (k / 7.0);
            s.Add(CircleEl(75 + 52 * std::sin(a), 75 - 52 * std::cos(a), 10 + k * 0.9, (p.night ? p.barFillTop : p.primaryBottom).Str(),
                           "opacity=\"" + F(op) + "\""));
        }
        out.push_back(Make(p, "spinner", s, "Loading", "loading / advert spinner; turn it in 45 degree steps"));
    }
    {
        Svg s(80, 80);
        s.Add(CircleEl(40, 40, 36, s.Radial({{0, Color::Hex("#ffffff")}, {0.35, p.accent.Lighter(0.4), 0.9}, {1, p.accent, 0}}, 40, 40, 36)));
        s.Add(PathEl(StarPath(40, 40, 24, 10, 5, 0), "#ffffff"));
        out.push_back(Make(p, "reward_marker", s, "Result panels", "marker travelling along the bonus bar (efxImg)"));
    }
}

void Toggles(AssetList& out, const Palette& p) {
    for (bool on : {true, false}) {
        Svg s(170, 96);
        Color top = on ? p.primaryTop : Color::Hex("#cfd4de"), bottom = on ? p.primaryBottom : Color::Hex("#98a0b0");
        s.Add(PathEl(RoundRectPath(6, 8, 158, 78, 39), (on ? p.primaryRim : Color::Hex("#6b7385")).Str(),
                     "filter=\"" + s.Shadow(0, 3, 2, p.shadow, 0.35) + "\""));
        // The stops are swapped compared with the buttons, darker colour first, which makes the
        // track look sunk in rather than raised.
        s.Add(PathEl(RoundRectPath(11, 12, 148, 66, 33), s.Linear({{0, bottom}, {1, top}}, 0, 12, 0, 78)));
        // The two knob positions lie 37 to either side of the middle at x 85, so the knob has the
        // same margin in both states.
        double kx = on ? 122 : 48;
        s.Add(CircleEl(kx, 45, 29, s.Linear({{0, Color::Hex("#ffffff")}, {1, Color::Hex("#dfe4ec")}}, 0, 16, 0, 74),
                       "filter=\"" + s.Shadow(0, 3, 2, p.shadow, 0.4) + "\""));
        // The tick fills the free part of the track. It ends at x 76, or 80 with its stroke, and
        // the knob begins at 93. When the switch is off the knob covers that side, so no mark is
        // drawn.
        if (on) s.Add(PathEl(CheckPath(34, 20, 50), "none", "stroke=\"#ffffff\" stroke-width=\"8\" stroke-linecap=\"round\" stroke-linejoin=\"round\""));
        out.push_back(Make(p, on ? "toggle_on" : "toggle_off", s, "Buttons", on ? "switch, on" : "switch, off"));
    }
    {
        Svg s(90, 90);
        s.Add(CircleEl(45, 45, 38, s.Linear({{0, p.primaryTop}, {1, p.primaryBottom}}, 0, 7, 0, 83), "stroke=\"#ffffff\" stroke-width=\"5\" filter=\"" + s.Shadow(0, 3, 2, p.shadow, 0.4) + "\""));
        s.Add(PathEl(CheckPath(20, 20, 50), "none", "stroke=\"#ffffff\" stroke-width=\"9\" stroke-linecap=\"round\" stroke-linejoin=\"round\""));
        out.push_back(Make(p, "check_mark", s, "Buttons", "chosen mark (theme buttons, language list, finished task icon_wancheng)"));
    }
}

}  // namespace

// Appends one full set of controls for a single palette and leaves what is already in out
// untouched. The asset names are the same for every palette, so it is the palette's folder in each
// record that tells the sets apart.
void AddControls(AssetList& out, const Palette& p) {
    Buttons(out, p);
    Toggles(out, p);
    Panels(out, p);
    Rows(out, p);
    Bars(out, p);
}

}  // namespace tools::art
