// Full-colour objects: play items, coins, chests, gift box, stars, lock, the
// pointing hand, the pinch reminder and the trophy.
#include <cmath>

#include "Catalog.h"

namespace tools::art {
namespace {

constexpr double kPi = 3.14159265358979323846;
const Color kWhite = Color::Hex("#ffffff");
const Color kGold = Color::Hex("#ffd54a");
const Color kGoldDark = Color::Hex("#e89a12");
const Color kGoldDeep = Color::Hex("#b06a08");

// The gradient runs from the ellipse's top edge (65% white) to its bottom edge (fully clear), so
// the gloss fades out within the shape. The paint comes from `s`, so the returned markup belongs
// in that same drawing.
std::string Sheen(Svg& s, double cx, double cy, double rx, double ry) {
    return EllipseEl(cx, cy, rx, ry, s.Linear({{0, kWhite, 0.65}, {1, kWhite, 0.0}}, 0, cy - ry, 0, cy + ry));
}

// Takes the finished markup with `s.Str()` at once, so call it after the last `s.Add`; shapes
// added later would not reach the list. The palette's folder goes into the entry with the name, so
// two palettes with different folders can use the same asset names.
void Put(AssetList& out, const Palette& p, const std::string& name, const Svg& s, const std::string& group, const std::string& use) {
    out.push_back({p.folder, name, s.W(), s.H(), group, use, s.Str()});
}

// A gold coin seen at a turn: `squeeze` 1 is face-on, near 0 is edge-on.
std::string CoinShape(Svg& s, double cx, double cy, double r, double squeeze, bool mirrored) {
    // The width never drops below 12% of the radius, so an edge-on coin stays visible: with r 46
    // and squeeze 0.1 the half-width is 5.52 instead of 4.6.
    double rx = std::max(r * 0.12, r * squeeze);
    std::string o;
    // The visible rim thickens as the coin turns: for r 46 it is 3 at squeeze 1 and about 8 at
    // squeeze 0.1. Half of it is used as the sideways shift of the dark ellipse below.
    double edge = r * 0.12 * (1 - squeeze) + 3;
    // The dark ellipse goes down first and the gold face covers most of it, leaving a crescent of
    // rim. `mirrored` moves that crescent to the left side for the second half of a spin.
    o += EllipseEl(cx + (mirrored ? -edge : edge) * 0.5, cy + 3, rx, r, kGoldDeep.Str());
    o += EllipseEl(cx, cy, rx, r, s.Linear({{0, kGold.Lighter(0.35)}, {0.5, kGold}, {1, kGoldDark}}, cx - rx, cy - r, cx + rx, cy + r));
    // Below this width the ring, star and highlight would crowd into a sliver, so a nearly edge-on
    // coin is left plain.
    if (squeeze > 0.3) {
        o += EllipseEl(cx, cy, rx * 0.74, r * 0.74, "none", "stroke=\"" + kGoldDark.Str() + "\" stroke-width=\"" + F(r * 0.07) + "\"");
        // The star is built around the origin because SVG applies the rightmost transform first:
        // it is squeezed about its own centre and then moved to the coin. Swapping the two would
        // scale the position as well. The pale star, slightly smaller and shifted up and left,
        // leaves a dark border that looks embossed.
        o += Group(PathEl(StarPath(0, 0, r * 0.45, r * 0.19, 5, 0), kGoldDark.Darker(0.05).Str()) +
                       PathEl(StarPath(-r * 0.02, -r * 0.03, r * 0.42, r * 0.17, 5, 0), kGold.Lighter(0.5).Str()),
                   "transform=\"translate(" + F(cx) + " " + F(cy) + ") scale(" + F(squeeze) + " 1)\"");
        o += EllipseEl(cx - rx * 0.3, cy - r * 0.45, rx * 0.35, r * 0.2, "#ffffff", "opacity=\"0.55\"");
    }
    return o;
}

void Items(AssetList& out, const Palette& p) {
    std::string sh;
    {
        // Each asset gets its own Svg in its own block, since gradients and filters are made
        // through the drawing that uses them. A paint or shadow string from one Svg should not be
        // reused in another.
        Svg s(160, 160);
        sh = "filter=\"" + s.Shadow(0, 5, 4, p.shadow, 0.4) + "\"";
        std::string g;
        // The handle is drawn before the lens so that the rim hides its inner end: (96, 98) lies
        // about 41 from the lens centre, inside the radius of 48. Two strokes, 24 and 14 wide,
        // give it a dark border.
        g += PathEl("M96 98L132 134", "none", "stroke=\"" + Color::Hex("#7a4a22").Str() + "\" stroke-width=\"24\" stroke-linecap=\"round\"");
        g += PathEl("M98 100L130 132", "none", "stroke=\"" + Color::Hex("#b8763a").Str() + "\" stroke-width=\"14\" stroke-linecap=\"round\"");
        g += CircleEl(68, 68, 48, s.Linear({{0, kGold.Lighter(0.3)}, {1, kGoldDark}}, 20, 20, 116, 116));
        // The glass leaves 11 units of the gold rim showing. Its gradient is centred up and to the
        // left of the glass centre, so the bright spot sits off-centre like a reflection.
        g += CircleEl(68, 68, 37, s.Radial({{0, Color::Hex("#e8fbff")}, {0.7, Color::Hex("#9fe3ff")}, {1, Color::Hex("#4fb3e8")}}, 60, 58, 44));
        g += PathEl("M44 60A26 26 0 0 1 66 40", "none", "stroke=\"#ffffff\" stroke-width=\"8\" stroke-linecap=\"round\" opacity=\"0.9\"");
        s.Add(Group(g, sh));
        Put(out, p, "item_hint", s, "Play items", "hint item (magnifier)");
    }
    // Layers run from back to front: bells and legs, case, dial, then the caller's `face`, then
    // the gloss. The case covers the inner ends of the legs, so it has to come after them.
    auto clock = [&](Svg& s, const std::string& face) {
        std::string g;
        g += CircleEl(40, 32, 14, p.dangerBottom.Str()) + CircleEl(120, 32, 14, p.dangerBottom.Str());
        g += PathEl("M52 132L40 148M108 132L120 148", "none", "stroke=\"" + p.dangerRim.Str() + "\" stroke-width=\"10\" stroke-linecap=\"round\"");
        g += CircleEl(80, 84, 58, s.Linear({{0, p.dangerTop}, {1, p.dangerBottom}}, 0, 26, 0, 142));
        g += CircleEl(80, 84, 46, s.Linear({{0, kWhite}, {1, Color::Hex("#e4e9f2")}}, 0, 38, 0, 130));
        g += face;
        g += Sheen(s, 64, 54, 22, 10);
        return Group(g, "filter=\"" + s.Shadow(0, 5, 4, p.shadow, 0.4) + "\"");
    };
    {
        Svg s(160, 160);
        // Both hands start at (80, 84), the centre of the dial, and the small hub circle is drawn
        // last to cover their joint. Moving the dial means moving all three.
        std::string face = PathEl("M80 84V56M80 84L98 94", "none", "stroke=\"#3a3f52\" stroke-width=\"7\" stroke-linecap=\"round\"") +
                           CircleEl(80, 84, 6, p.dangerBottom.Str());
        s.Add(clock(s, face));
        // The badge is a group of its own with a smaller shadow, so it casts that shadow onto the
        // clock and looks raised above it. The text is placed 9 below the circle's centre because
        // SVG text sits on its baseline.
        s.Add(Group(CircleEl(124, 122, 28, s.Linear({{0, p.primaryTop}, {1, p.primaryBottom}}, 0, 94, 0, 150), "stroke=\"#ffffff\" stroke-width=\"5\"") +
                        TextEl("+10", 124, 131, 24, "#ffffff"),
                    "filter=\"" + s.Shadow(0, 2, 2, p.shadow, 0.4) + "\""));
        Put(out, p, "item_time", s, "Play items", "extra-time item (+10 seconds)");
    }
    {
        Svg s(160, 160);
        std::string g;
        g += RectEl(34, 14, 92, 16, 8, s.Linear({{0, Color::Hex("#c98a4b")}, {1, Color::Hex("#7a4a22")}}, 0, 14, 0, 30));
        g += RectEl(34, 130, 92, 16, 8, s.Linear({{0, Color::Hex("#c98a4b")}, {1, Color::Hex("#7a4a22")}}, 0, 130, 0, 146));
        // The glass runs from y 30 to 130, exactly between the two caps, and narrows to 12 units
        // (x 74 to 86) at y 80. It is almost opaque, so the sand has to be drawn after it to be
        // seen.
        g += PathEl("M46 30H114C114 60 90 70 86 80C90 90 114 100 114 130H46C46 100 70 90 74 80C70 70 46 60 46 30Z",
                    s.Linear({{0, Color::Hex("#e9fbff"), 0.95}, {1, Color::Hex("#9fdcf5"), 0.95}}, 0, 30, 0, 130), "stroke=\"#ffffff\" stroke-width=\"4\"");
        g += PathEl("M58 44H102C98 58 84 66 80 74C76 66 62 58 58 44Z", s.Linear({{0, kGold}, {1, kGoldDark}}, 0, 44, 0, 74));
        g += PathEl("M80 92C76 104 58 112 56 122H104C102 112 84 104 80 92Z", s.Linear({{0, kGold}, {1, kGoldDark}}, 0, 92, 0, 122));
        s.Add(Group(g, "filter=\"" + s.Shadow(0, 5, 4, p.shadow, 0.4) + "\""));
        // The lying figure eight is one closed curve that passes twice through (122, 120), the
        // badge centre, so its two loops stay balanced in the circle.
        s.Add(Group(CircleEl(122, 120, 30, s.Linear({{0, p.secondaryTop}, {1, p.secondaryBottom}}, 0, 90, 0, 150), "stroke=\"#ffffff\" stroke-width=\"5\"") +
                        PathEl("M106 120C106 110 116 110 122 120C128 130 138 130 138 120C138 110 128 110 122 120C116 130 106 130 106 120Z", "none",
                               "stroke=\"#ffffff\" stroke-width=\"5\""),
                    "filter=\"" + s.Shadow(0, 2, 2, p.shadow, 0.4) + "\""));
        Put(out, p, "item_infinite", s, "Play items", "infinite-time item (stops the clock)");
    }
    {
        Svg s(160, 160);
        std::string g;
        g += CircleEl(80, 80, 62, s.Linear({{0, p.secondaryTop}, {1, p.secondaryBottom}}, 0, 18, 0, 142), "stroke=\"#ffffff\" stroke-width=\"6\"");
        // The white stroke with round joins softens the corners and grows each triangle by 4
        // units. That makes the two triangles overlap slightly and the second tip reach the bar at
        // x 114, so the parts read as one glyph.
        g += PathEl("M44 52L76 80L44 108Z", kWhite.Str(), "stroke=\"#ffffff\" stroke-width=\"8\" stroke-linejoin=\"round\"");
        g += PathEl("M80 52L112 80L80 108Z", kWhite.Str(), "stroke=\"#ffffff\" stroke-width=\"8\" stroke-linejoin=\"round\"");
        g += RectEl(114, 50, 12, 60, 5, kWhite.Str());
        g += Sheen(s, 70, 44, 36, 14);
        s.Add(Group(g, "filter=\"" + s.Shadow(0, 5, 4, p.shadow, 0.4) + "\""));
        Put(out, p, "item_skip", s, "Play items", "skip item");
    }
}

void Coins(AssetList& out, const Palette& p) {
    {
        // The centre and radius are the same as in the spin frames below, so the icon and the
        // frames line up when swapped.
        Svg s(110, 110);
        s.Add(Group(CoinShape(s, 55, 52, 46, 1.0, false), "filter=\"" + s.Shadow(0, 3, 2.5, p.shadow, 0.35) + "\""));
        Put(out, p, "coin", s, "Coins", "coin icon (counter, prices, rewards)");
    }
    // One half turn that loops: the coin narrows to 0.1 at frame 3, widens to 0.78 at frame 5 and
    // wraps to the full face of frame 0. Frames 4 and 5 are mirrored, so the rim moves to the
    // other side once the coin has passed edge-on. The loop's count of 6 has to match this array.
    const double squeeze[] = {1.0, 0.78, 0.45, 0.1, 0.45, 0.78};
    for (int i = 0; i < 6; ++i) {
        Svg s(110, 110);
        s.Add(CoinShape(s, 55, 52, 46, squeeze[i], i >= 4));
        Put(out, p, "coin_spin_" + std::to_string(i), s, "Coins", "flying coin spin frame " + std::to_string(i) + " of 6 (coinImgs)");
    }
    {
        Svg s(180, 180);
        // The glow is a ring: clear out to 55% of the radius (44 units), strongest at 75% (60
        // units) and clear again at 80. The eight sparkles sit at radius 62, close to the
        // brightest part, one every 45 degrees.
        s.Add(CircleEl(90, 90, 80, s.Radial({{0, kWhite, 0}, {0.55, kWhite, 0}, {0.75, kGold.Lighter(0.4), 0.9}, {1, kGold, 0}}, 90, 90, 80)));
        for (int k = 0; k < 8; ++k)
            s.Add(PathEl(StarPath(90 + 62 * std::cos(k * kPi / 4), 90 + 62 * std::sin(k * kPi / 4), 11, 3, 4, 0), "#ffffff", "opacity=\"0.9\""));
        Put(out, p, "coin_effect", s, "Coins", "burst shown where a flying coin lands (coinefect)");
    }
    // Packs: stacks of coins growing with the price; the two largest add a sack and a chest.
    for (int pack = 0; pack < 6; ++pack) {
        Svg s(260, 220);
        std::string g;
        // Appends straight to `g`, so the moment of the call decides what the stack covers. Coins
        // go from the bottom up, each 11 higher and overlapping the one below: six coins on base
        // 186 put the top one at y 131.
        auto stack = [&](double x, double base, int n) {
            for (int k = 0; k < n; ++k) {
                double y = base - k * 11;
                g += EllipseEl(x, y + 4, 34, 13, kGoldDeep.Str());
                g += EllipseEl(x, y, 34, 13, s.Linear({{0, kGold.Lighter(0.3)}, {1, kGoldDark}}, x - 34, 0, x + 34, 0), "stroke=\"" + kGoldDeep.Str() + "\" stroke-width=\"1.5\"");
            }
        };
        // Packs 4 and 5 share the sack shape and differ in its colours. The sack is added to `g`
        // before any stack, which keeps it behind the coins.
        if (pack >= 4) {
            // A bulging sack behind the coins.
            Color sackTop = pack == 4 ? Color::Hex("#d9a86b") : p.secondaryTop, sackBottom = pack == 4 ? Color::Hex("#9c6a34") : p.secondaryBottom;
            g += PathEl("M130 30C112 30 108 44 118 52C74 66 62 130 76 160C86 184 174 184 184 160C198 130 186 66 142 52C152 44 148 30 130 30Z",
                        s.Linear({{0, sackTop}, {1, sackBottom}}, 0, 30, 0, 180));
            g += PathEl("M112 52Q130 60 148 52", "none", "stroke=\"" + kGold.Str() + "\" stroke-width=\"7\" stroke-linecap=\"round\"");
            g += Group(CoinShape(s, 130, 112, 30, 1.0, false), "");
        }
        // One row per pack, one column per position in `xs` and `bases`; 0 means no stack there.
        // The totals are 3, 7, 12, 18, 12 and 24 coins, so pack 4 has fewer loose coins than pack
        // 3 and relies on the sack to look larger.
        const int counts[6][5] = {{3, 0, 0, 0, 0}, {4, 3, 0, 0, 0}, {5, 4, 3, 0, 0}, {6, 5, 4, 3, 0}, {4, 3, 5, 0, 0}, {6, 5, 4, 6, 3}};
        // Positions are listed from back to front: centre, left, right, then the two gaps between
        // them. The bases grow from 186 to 202 in the same order, so a stack drawn later stands
        // lower and covers the ones behind it. Reordering one array means reordering the other and
        // the columns of `counts`.
        const double xs[5] = {130, 86, 174, 108, 152};
        const double bases[5] = {186, 192, 192, 202, 202};
        for (int k = 0; k < 5; ++k)
            if (counts[pack][k]) stack(xs[k], bases[k], counts[pack][k]);
        g += Group(CoinShape(s, 200, 150, 22, 0.8, false), "transform=\"rotate(-15 200 150)\"");
        if (pack >= 2) g += Group(CoinShape(s, 58, 156, 20, 0.7, false), "transform=\"rotate(12 58 156)\"");
        s.Add(Group(g, "filter=\"" + s.Shadow(0, 5, 4, p.shadow, 0.35) + "\""));
        // The sparkles are added outside the shadowed group, so they cast no shadow and lie on top
        // of everything.
        if (pack >= 3)
            for (int k = 0; k < 3; ++k)
                s.Add(PathEl(StarPath(60 + k * 70, 40 + (k % 2) * 24, 12, 3.5, 4, 0), "#ffffff", "opacity=\"0.9\""));
        Put(out, p, "coinpack_" + std::to_string(pack), s, "Coins", "shop coin pack " + std::to_string(pack) + " (50, 120, 350, 800, 1200, 2000 coins)");
    }
}

// A treasure chest; `open` tips the lid back, lets the light out and shows the coins.
std::string Chest(Svg& s, const Palette& p, bool open, bool star, double w, double h) {
    // The star chest uses the secondary colours in both themes; the theme matters only for the
    // plain chest, which is blue at night and takes the primary colours otherwise.
    Color wood = star ? p.secondaryBottom : (p.night ? Color::Hex("#3f6fd8") : p.primaryBottom);
    Color woodLight = star ? p.secondaryTop : (p.night ? Color::Hex("#7fb0ff") : p.primaryTop);
    Color trim = kGold, trimDark = kGoldDark;
    std::string g;
    // The outline scales with the canvas, while details such as strap widths and the lock are
    // fixed in units, so a very different size would change the proportions. At 280 by 260 the
    // body spans x 33.6 to 246.4 and y 124.8 to 241.8.
    const double x0 = w * 0.12, x1 = w * 0.88, top = h * 0.48, bottom = h * 0.93, lidTop = h * 0.17;
    // Straps are 16 wide, so subtracting 32 on the right leaves the same 16 unit margin as on the
    // left.
    const double sx0 = x0 + 16, sx1 = x1 - 32;  // the two straps
    // One gradient covers the whole height from lid to floor. The lid and body pieces of a strap
    // share it, so the shading does not jump where they meet.
    std::string strapFill = s.Linear({{0, trim.Lighter(0.2)}, {1, trimDark}}, 0, lidTop, 0, bottom);
    if (open) {
        // Light from inside, then the lid tipped back showing its darker inside.
        g += PathEl("M" + F(x0 + 14) + " " + F(top) + "L" + F(x0 - 10) + " " + F(h * 0.0) + "L" + F(x1 + 10) + " " + F(h * 0.0) + "L" + F(x1 - 14) + " " + F(top) + "Z",
                    s.Linear({{0, p.accent.Lighter(0.6), 0}, {1, p.accent.Lighter(0.4), 0.9}}, 0, 0, 0, top));
        // The tipped lid is drawn before the body and ends 4 above its top edge. It narrows by 10
        // on each side towards the top, which makes it appear to lean away.
        std::string lid = "M" + F(x0) + " " + F(top - 4) + "L" + F(x0 + 10) + " " + F(h * 0.2) + "Q" + F(w / 2) + " " + F(h * 0.13) + " " + F(x1 - 10) + " " +
                          F(h * 0.2) + "L" + F(x1) + " " + F(top - 4) + "Z";
        g += PathEl(lid, s.Linear({{0, wood.Darker(0.45)}, {1, wood.Darker(0.2)}}, 0, h * 0.15, 0, top));
        g += PathEl(lid, "none", "stroke=\"" + trimDark.Str() + "\" stroke-width=\"7\" stroke-linejoin=\"round\"");
        // Coins heaped at the rim.
        std::string coins;
        // The first four coins form the lower row and the last three lie on top, so the order of
        // the entries matters. Lower coins reach below the rim on purpose: at height 260 the first
        // one ends near y 131, and the body drawn later hides all below 124.8, so they seem to sit
        // inside.
        const double cx[] = {0.3, 0.42, 0.55, 0.68, 0.36, 0.5, 0.62};
        const double cy[] = {0.47, 0.44, 0.43, 0.46, 0.41, 0.38, 0.4};
        for (int k = 0; k < 7; ++k) {
            double x = w * cx[k], y = h * cy[k];
            coins += EllipseEl(x, y + 3, 20, 9, kGoldDeep.Str()) + EllipseEl(x, y, 20, 9, s.Linear({{0, kGold.Lighter(0.4)}, {1, kGoldDark}}, x - 20, 0, x + 20, 0));
        }
        g += coins;
        g += PathEl(StarPath(w * 0.5, h * 0.33, 16, 6, 4, 0), "#ffffff", "opacity=\"0.95\"");
    }
    // Kept in a variable because the same path is filled here and stroked again near the end,
    // after the planks, band and straps, so that none of them covers the outline.
    std::string body = RoundRectPath(x0, top, x1 - x0, bottom - top, 18);
    g += PathEl(body, s.Linear({{0, woodLight}, {1, wood}}, 0, top, 0, bottom));
    // Planks.
    for (int k = 1; k < 3; ++k)
        g += PathEl("M" + F(x0 + 6) + " " + F(top + (bottom - top) * k / 3) + "H" + F(x1 - 6), "none",
                    "stroke=\"" + wood.Darker(0.3).Str() + "\" stroke-width=\"3\" opacity=\"0.45\"");
    g += RectEl(x0, top, x1 - x0, 18, 8, s.Linear({{0, trim}, {1, trimDark}}, 0, top, 0, top + 18));
    g += RectEl(sx0, top, 16, bottom - top, 6, strapFill) + RectEl(sx1, top, 16, bottom - top, 6, strapFill);
    if (!open) {
        // A cubic curve does not reach its control points, so the dome is lower than `lidTop - 10`
        // suggests: at height 260 the controls are at y 34.2 but the crown is near y 57.
        std::string lid = "M" + F(x0) + " " + F(top) + "C" + F(x0) + " " + F(lidTop - 10) + " " + F(x1) + " " + F(lidTop - 10) + " " + F(x1) + " " + F(top) + "Z";
        // Only the shape counts in an SVG clip path, so the black fill is never seen. The lid
        // straps are plain rectangles starting above the crown, and the clip trims them and the
        // highlight to the dome.
        std::string clip = s.Clip(PathEl(lid, "#000"));
        g += PathEl(lid, s.Linear({{0, woodLight.Lighter(0.25)}, {1, wood}}, 0, lidTop, 0, top));
        g += Group(RectEl(sx0, lidTop - 20, 16, top - lidTop + 20, 0, strapFill) + RectEl(sx1, lidTop - 20, 16, top - lidTop + 20, 0, strapFill) +
                       EllipseEl(w / 2, h * 0.27, w * 0.25, h * 0.045, "#ffffff", "opacity=\"0.35\""),
                   "clip-path=\"" + clip + "\"");
        g += PathEl(lid, "none", "stroke=\"" + trimDark.Str() + "\" stroke-width=\"6\" stroke-linejoin=\"round\"");
    }
    g += PathEl(body, "none", "stroke=\"" + wood.Darker(0.35).Str() + "\" stroke-width=\"4\"");
    // The lock plate, or the emblem of the star chest.
    if (star) g += PathEl(StarPath(w / 2, top + (bottom - top) * 0.5, 30, 13, 5, 0), s.Linear({{0, kGold.Lighter(0.4)}, {1, kGoldDark}}, 0, top, 0, bottom), "stroke=\"#ffffff\" stroke-width=\"4\" stroke-linejoin=\"round\"");
    else {
        // The plate starts 8 above the body's top edge, so on a closed chest it bridges lid and
        // body. It therefore has to follow both.
        g += RectEl(w / 2 - 22, top - 8, 44, 54, 10, s.Linear({{0, trim.Lighter(0.3)}, {1, trimDark}}, 0, top, 0, top + 50), "stroke=\"" + kGoldDeep.Str() + "\" stroke-width=\"3\"");
        g += CircleEl(w / 2, top + 14, 6, kGoldDeep.Str()) + RectEl(w / 2 - 3, top + 16, 6, 14, 2, kGoldDeep.Str());
    }
    g += EllipseEl(w * 0.3, top + 40, 20, 8, "#ffffff", "opacity=\"0.3\"");
    // The filter is on the whole group, so the chest casts one shadow instead of one per part. The
    // sparkles of the open chest are added afterwards and stay without it.
    std::string out = Group(g, "filter=\"" + s.Shadow(0, 8, 5, p.shadow, 0.4) + "\"");
    if (open)
        for (int k = 0; k < 4; ++k)
            out += PathEl(StarPath(w * (0.22 + 0.19 * k), h * (0.1 + 0.09 * (k % 2)), 11, 3, 4, 0), "#ffffff", "opacity=\"0.95\"");
    return out;
}

// The gift box of the reward panels; `lift` 0..1 raises and tilts the lid.
std::string Gift(Svg& s, const Palette& p, double w, double h, double lift) {
    Color box = p.night ? p.secondaryBottom : p.secondaryTop.Mix(p.secondaryBottom, 0.4);
    Color boxLight = p.night ? p.secondaryTop : p.secondaryTop.Lighter(0.3);
    Color ribbon = p.night ? kGold : p.primaryBottom;
    Color ribbonDark = p.night ? kGoldDark : p.primaryRim;
    double x0 = w * 0.18, x1 = w * 0.82, top = h * 0.55, bottom = h * 0.93;
    std::string g;
    // Skipped when the lid is almost shut. Otherwise the beam widens and brightens with `lift`: at
    // width 280 its top edge spans about 115 to 165 at lift 0.2 and 14 to 266 at lift 1.
    if (lift > 0.05)
        g += PathEl("M" + F(x0 + 6) + " " + F(top) + "L" + F(w * 0.5 - w * 0.45 * lift) + " " + F(h * 0.0) + "L" + F(w * 0.5 + w * 0.45 * lift) + " " + F(h * 0.0) + "L" + F(x1 - 6) + " " + F(top) + "Z",
                    s.Linear({{0, p.accent.Lighter(0.6), 0}, {1, p.accent.Lighter(0.5), 0.9 * lift}}, 0, 0, 0, top));
    g += RectEl(x0, top, x1 - x0, bottom - top, 12, s.Linear({{0, boxLight}, {1, box}}, 0, top, 0, bottom));
    g += RectEl(w / 2 - 16, top, 32, bottom - top, 4, s.Linear({{0, ribbon}, {1, ribbonDark}}, 0, top, 0, bottom));
    // `ly` is the top of the lid, which is 40 tall. At height 280 the closed lid runs from y 120
    // to 160 and overlaps the box top at 154 by 6, so no gap shows; at lift 1 it starts at y 64.
    double ly = top - 34 - lift * h * 0.2, rot = -16 * lift;
    std::string lid;
    lid += RectEl(x0 - 12, ly, x1 - x0 + 24, 40, 12, s.Linear({{0, boxLight.Lighter(0.2)}, {1, box}}, 0, ly, 0, ly + 40));
    lid += RectEl(w / 2 - 18, ly, 36, 40, 4, s.Linear({{0, ribbon}, {1, ribbonDark}}, 0, ly, 0, ly + 40));
    // Each loop of the bow starts and ends at the knot point, and the next line mirrors this one
    // about the middle. The circle after them hides the place where they meet.
    lid += PathEl("M" + F(w / 2) + " " + F(ly + 2) + "C" + F(w / 2 - 50) + " " + F(ly - 40) + " " + F(w / 2 - 70) + " " + F(ly - 4) + " " + F(w / 2) + " " + F(ly + 2) + "Z", ribbon.Str(), "stroke=\"" + ribbonDark.Str() + "\" stroke-width=\"4\"");
    lid += PathEl("M" + F(w / 2) + " " + F(ly + 2) + "C" + F(w / 2 + 50) + " " + F(ly - 40) + " " + F(w / 2 + 70) + " " + F(ly - 4) + " " + F(w / 2) + " " + F(ly + 2) + "Z", ribbon.Str(), "stroke=\"" + ribbonDark.Str() + "\" stroke-width=\"4\"");
    lid += CircleEl(w / 2, ly + 2, 12, ribbonDark.Str());
    lid += EllipseEl(w * 0.34, ly + 12, 26, 7, "#ffffff", "opacity=\"0.4\"");
    // The pivot is near the lid's lower left corner and is taken from `ly`, so it rises with the
    // lid. A negative angle turns anticlockwise in SVG, so the right side swings up, by 16 degrees
    // at full lift.
    g += Group(lid, "transform=\"rotate(" + F(rot) + " " + F(x0) + " " + F(ly + 40) + ")\"");
    g += EllipseEl(w * 0.32, top + 30, 18, 8, "#ffffff", "opacity=\"0.3\"");
    return Group(g, "filter=\"" + s.Shadow(0, 8, 5, p.shadow, 0.4) + "\"");
}

void Chests(AssetList& out, const Palette& p) {
    for (bool star : {false, true})
        for (bool open : {false, true}) {
            Svg s(280, 260);
            // The size passed to `Chest` repeats the canvas size, because its proportions are
            // fractions of it; change both together.
            s.Add(Chest(s, p, open, star, 280, 260));
            std::string name = std::string(star ? "chest_star_" : "chest_daily_") + (open ? "open" : "closed");
            Put(out, p, name, s, "Chests and rewards",
                std::string(star ? "star chest" : "daily chest") + (open ? ", opened (chestSprite_open)" : ", closed (chestSprite_close)"));
        }
    for (bool open : {false, true}) {
        Svg s(280, 280);
        s.Add(Gift(s, p, 280, 280, open ? 1.0 : 0.0));
        Put(out, p, open ? "box_open" : "box_closed", s, "Chests and rewards", open ? "reward box, open (box_open)" : "reward box, closed (box_close)");
    }
    for (int f = 0; f < 6; ++f) {
        Svg s(280, 280);
        // Dividing by 5.0 rather than 6 makes the last frame reach exactly 1, so the first and
        // last frames show the same box as `box_closed` and `box_open`. An integer 5 would leave
        // frames 0 to 4 all shut.
        double lift = f / 5.0;
        // Stretches the box sideways and flattens it by up to 6% in mid-opening, with none at
        // either end. Frame 2 has lift 0.4, giving about 1.057 wide and 0.943 high. The two
        // translates keep the bottom centre (140, 280) fixed, so the box stays on the ground.
        s.Add(Group(Gift(s, p, 280, 280, lift), "transform=\"translate(140 280) scale(" + F(1 + 0.06 * std::sin(lift * kPi)) + " " +
                                                    F(1 - 0.06 * std::sin(lift * kPi)) + ") translate(-140 -280)\""));
        Put(out, p, "gift_open_" + std::to_string(f), s, "Chests and rewards", "guide reward box opening, frame " + std::to_string(f) + " of 6 (boxOpenSprite)");
    }
    {
        Svg s(600, 600);
        std::string rays;
        for (int k = 0; k < 16; ++k) {
            // Sixteen wedges, one every 22.5 degrees and each 10 degrees wide, leave gaps of 12.5.
            // All go into a single path as separate closed pieces, so one gradient fills them.
            double a0 = (k * 22.5 - 5) * kPi / 180, a1 = (k * 22.5 + 5) * kPi / 180;
            rays += "M300 300L" + F(300 + 300 * std::cos(a0)) + " " + F(300 + 300 * std::sin(a0)) + "L" + F(300 + 300 * std::cos(a1)) + " " +
                    F(300 + 300 * std::sin(a1)) + "Z";
        }
        // The paint fades to nothing at radius 300, which is also the length of the rays, so no
        // hard edge shows when the picture is turned.
        s.Add(PathEl(rays, s.Radial({{0, p.accent.Lighter(0.6), 0.9}, {0.6, p.accent.Lighter(0.3), 0.35}, {1, p.accent, 0}}, 300, 300, 300)));
        s.Add(CircleEl(300, 300, 150, s.Radial({{0, kWhite, 0.8}, {1, kWhite, 0}}, 300, 300, 150)));
        Put(out, p, "light_rays", s, "Chests and rewards", "turning light behind a prize (lightImg, success panel)");
    }
    {
        Svg s(320, 320);
        std::string g;
        g += RectEl(100, 262, 120, 36, 10, s.Linear({{0, p.secondaryTop}, {1, p.secondaryBottom}}, 0, 262, 0, 298));
        g += RectEl(130, 220, 60, 46, 6, s.Linear({{0, kGold}, {1, kGoldDark}}, 0, 220, 0, 266));
        // The gradient runs across the bowl instead of down it, from a bright left side to a dark
        // right side, which makes the cup look round.
        g += PathEl("M70 60H250C250 150 210 200 160 214C110 200 70 150 70 60Z", s.Linear({{0, kGold.Lighter(0.4)}, {0.5, kGold}, {1, kGoldDark}}, 70, 0, 250, 0));
        // The two handles mirror each other about x 160: matching x values add up to 320, such as
        // 72 and 248. Keep that sum when changing either.
        g += PathEl("M72 78C30 78 28 140 96 160", "none", "stroke=\"" + kGoldDark.Str() + "\" stroke-width=\"14\" stroke-linecap=\"round\"");
        g += PathEl("M248 78C290 78 292 140 224 160", "none", "stroke=\"" + kGoldDark.Str() + "\" stroke-width=\"14\" stroke-linecap=\"round\"");
        g += EllipseEl(160, 60, 90, 14, kGoldDark.Str());
        g += PathEl(StarPath(160, 124, 40, 17, 5, 0), "#ffffff", "opacity=\"0.95\"");
        g += PathEl("M100 80C104 130 120 170 140 186", "none", "stroke=\"#ffffff\" stroke-width=\"10\" stroke-linecap=\"round\" opacity=\"0.5\"");
        s.Add(Group(g, "filter=\"" + s.Shadow(0, 8, 6, p.shadow, 0.4) + "\""));
        for (int k = 0; k < 4; ++k) s.Add(PathEl(StarPath(40 + k * 80, 30 + (k % 2) * 30, 12, 3.5, 4, 0), "#ffffff", "opacity=\"0.9\""));
        Put(out, p, "cup", s, "Chests and rewards", "trophy on the success panel (cup)");
    }
}

void Stars(AssetList& out, const Palette& p) {
    for (int kind = 0; kind < 2; ++kind) {
        Svg s(150, 150);
        if (kind == 0) {
            // The dark star is larger and 4 lower than the gold one, and its stroke adds 5 more on
            // each side, so it shows as a thick lower rim. The shadow is on this star alone, as it
            // forms the outer shape.
            s.Add(PathEl(StarPath(75, 78, 66, 30, 5, 0), kGoldDeep.Str(), "stroke=\"" + kGoldDeep.Str() + "\" stroke-width=\"10\" stroke-linejoin=\"round\" filter=\"" + s.Shadow(0, 5, 4, p.shadow, 0.4) + "\""));
            s.Add(PathEl(StarPath(75, 74, 62, 28, 5, 0), s.Linear({{0, kGold.Lighter(0.4)}, {1, kGoldDark}}, 0, 14, 0, 130), "stroke=\"" + kGold.Lighter(0.5).Str() + "\" stroke-width=\"5\" stroke-linejoin=\"round\""));
            s.Add(PathEl("M52 56L75 22L86 50Z", "#ffffff", "opacity=\"0.5\""));
        } else {
            // Has the same radii as the gold star, so the two fit the same slot. The fill is only
            // 25% black, letting the background through, and the outline colour follows the theme.
            s.Add(PathEl(StarPath(75, 76, 62, 28, 5, 0), Color::Hex("#000000").Str(), "fill-opacity=\"0.25\" stroke=\"" + (p.night ? Color::Hex("#8fa6d8") : Color::Hex("#c9a9b6")).Str() + "\" stroke-width=\"7\" stroke-linejoin=\"round\""));
        }
        Put(out, p, kind == 0 ? "star" : "star_empty", s, "Chests and rewards", kind == 0 ? "star (daily chest reward, rating star, decorations)" : "empty rating star");
    }
    {
        Svg s(120, 140);
        std::string g;
        // The shackle is one path stroked twice, dark and wide, then light and narrow. Its ends
        // stop at y 62, just inside the body that starts at 58 and is drawn over them.
        g += PathEl("M32 62V44C32 20 88 20 88 44V62", "none", "stroke=\"" + Color::Hex("#9aa4b8").Str() + "\" stroke-width=\"14\"");
        g += PathEl("M32 62V44C32 20 88 20 88 44V62", "none", "stroke=\"" + Color::Hex("#dfe5ef").Str() + "\" stroke-width=\"6\"");
        g += RectEl(16, 58, 88, 70, 16, s.Linear({{0, kGold.Lighter(0.2)}, {1, kGoldDark}}, 0, 58, 0, 128));
        g += CircleEl(60, 86, 10, kGoldDeep.Str()) + PathEl("M55 90L52 110H68L65 90Z", kGoldDeep.Str());
        g += EllipseEl(42, 70, 18, 6, "#ffffff", "opacity=\"0.5\"");
        s.Add(Group(g, "filter=\"" + s.Shadow(0, 4, 3, p.shadow, 0.45) + "\""));
        Put(out, p, "lock", s, "Chests and rewards", "lock on locked album pictures and categories (lockImg)");
    }
}

// Cartoon hands are built from simple parts (palm, finger capsules, a sleeve);
// every part is stroked first and filled afterwards, so the outline runs round
// the silhouette only.
struct HandPart { std::string d; bool sleeve = false; };

// Returns a template, not finished markup: the words FILL and STYLE stand in for the paint until
// `DrawHand` replaces them. (x, y) is the middle of the near end and the capsule extends `len`
// from there; 0 degrees points right and -90 up, so the index finger at (74, 108) with length 96
// ends at (74, 12).
std::string Capsule(double x, double y, double len, double width, double angleDeg) {
    double r = width / 2;
    std::string local = RoundRectPath(0, -r, len, width, r);
    return "<g transform=\"translate(" + F(x) + " " + F(y) + ") rotate(" + F(angleDeg) + ")\">" + PathEl(local, "FILL", "STYLE") + "</g>";
}

std::string DrawHand(Svg& s, const Palette& p, const std::vector<std::string>& parts, const std::string& sleeve) {
    const std::string ink = "#37405a";
    std::string skin = s.Linear({{0, kWhite}, {1, Color::Hex("#e3e8f1")}}, 0, 0, 0, s.H());
    // `part` is taken by value, so the template survives and can be painted twice. The search
    // restarts from the beginning after each replacement, so a fill or style containing the word
    // it replaces would loop forever.
    auto paint = [](std::string part, const std::string& fill, const std::string& style) {
        for (auto [from, to] : {std::pair<std::string, std::string>{"FILL", fill}, {"STYLE", style}}) {
            size_t at;
            while ((at = part.find(from)) != std::string::npos) part.replace(at, from.size(), to);
        }
        return part;
    };
    std::string outline, fill;
    for (auto& part : parts) {
        // All outlines are collected apart from the fills and placed before them. The fills then
        // cover the strokes where parts overlap, leaving about 6 units of ink round the outside;
        // drawing part by part would leave lines across the palm.
        outline += paint(part, ink, "stroke=\"" + ink + "\" stroke-width=\"12\" stroke-linejoin=\"round\"");
        fill += paint(part, skin, "");
    }
    // The sleeve is filled and stroked in one step and placed last, so it keeps its full outline
    // and covers the wrist.
    std::string sl = paint(sleeve, (p.night ? p.primaryBottom : p.secondaryBottom).Str(), "stroke=\"" + ink + "\" stroke-width=\"6\" stroke-linejoin=\"round\"");
    return Group(outline + fill + sl, "filter=\"" + s.Shadow(4, 8, 4, p.shadow, 0.35) + "\"");
}

std::string Hand(Svg& s, const Palette& p, bool pressed) {
    std::vector<std::string> parts = {
        "<g>" + PathEl(RoundRectPath(52, 96, 100, 92, 38), "FILL", "STYLE") + "</g>",
        Capsule(74, 108, 96, 34, -90),           // index finger, up
        Capsule(106, 112, 40, 30, -80),          // folded fingers
        Capsule(128, 118, 34, 28, -72),
        Capsule(146, 128, 28, 24, -62),
        Capsule(64, 150, 50, 30, -150),          // thumb
    };
    std::string sleeve = Capsule(70, 200, 86, 34, -8);
    std::string hand = DrawHand(s, p, parts, sleeve);
    // The fills have hidden the borders between the folded fingers, so these short lines put a
    // hint of them back on top.
    hand += PathEl("M106 112V128M128 118V132M146 128V138", "none", "stroke=\"#37405a\" stroke-width=\"4\" stroke-linecap=\"round\" opacity=\"0.5\"");
    hand += PathEl("M66 30Q70 22 78 24", "none", "stroke=\"#ffffff\" stroke-width=\"5\" stroke-linecap=\"round\"");
    std::string out;
    if (pressed) {
        // The press rings go in before the hand and stay behind it. They are centred on (74, 16),
        // the pivot of the final rotation, so they keep their centre when the hand is tilted.
        out += CircleEl(74, 16, 20, "none", "stroke=\"#ffffff\" stroke-width=\"5\" opacity=\"0.9\"");
        out += CircleEl(74, 16, 34, "none", "stroke=\"#ffffff\" stroke-width=\"4\" opacity=\"0.5\"");
        out += Group(hand, "transform=\"translate(0 10) rotate(-4 100 200)\"");
    } else {
        out += hand;
    }
    // The rotation turns about the fingertip point (74, 16), which therefore only moves down by 36
    // and lands at (74, 52). That is the position given in the text for `hand_up`, so update that
    // text if these numbers change.
    return Group(out, "transform=\"translate(0 36) rotate(-14 74 16)\"");
}

void Guides(AssetList& out, const Palette& p) {
    for (bool pressed : {false, true}) {
        Svg s(200, 280);
        s.Add(Hand(s, p, pressed));
        Put(out, p, pressed ? "hand_press" : "hand_up", s, "Tutorial",
            pressed ? "pointing hand, finger pressed (GuideHand sprite 1); fingertip near (74, 60)" : "pointing hand, finger up (GuideHand sprite 0); fingertip at (74, 52)");
    }
    for (int f = 0; f < 2; ++f) {
        Svg s(280, 280);
        // Thumb and index finger meet (frame 0) or spread apart (frame 1).
        // Frame 0: the tips meet in front of the palm; frame 1: index up, thumb out.
        const double ia = f ? -108 : -152, ta = f ? -178 : -124;
        // Start points and lengths of the index finger and thumb are named because the dots below
        // are computed from them. Only the angles differ between frames, so both fingers swing
        // about fixed joints.
        const double ix = 178, iy = 160, il = 100, tx = 168, ty = 212, tl = 112;
        std::vector<std::string> parts = {
            "<g>" + PathEl(RoundRectPath(150, 150, 104, 96, 40), "FILL", "STYLE") + "</g>",
            Capsule(ix, iy, il, 36, ia),
            Capsule(tx, ty, tl, 40, ta),
            Capsule(206, 160, 40, 30, -100),
            Capsule(230, 168, 34, 28, -90),
        };
        std::string sleeve = Capsule(178, 262, 96, 34, -30);
        s.Add(DrawHand(s, p, parts, sleeve));
        const double pi = 3.14159265358979;
        // Subtracting half the finger's width, 18 here and 20 for the thumb, gives the centre of
        // the rounded tip instead of its outer end. In frame 0 the tips are near (106, 121) and
        // (117, 136), about 18 apart; in frame 1 near (153, 82) and (76, 209), about 148 apart.
        double tipIx = ix + (il - 18) * std::cos(ia * pi / 180), tipIy = iy + (il - 18) * std::sin(ia * pi / 180);
        double tipTx = tx + (tl - 20) * std::cos(ta * pi / 180), tipTy = ty + (tl - 20) * std::sin(ta * pi / 180);
        Color dot = p.night ? p.barFillTop : p.secondaryBottom;
        s.Add(CircleEl(tipIx, tipIy, 12, dot.Str(), "opacity=\"0.6\""));
        s.Add(CircleEl(tipTx, tipTy, 12, dot.Str(), "opacity=\"0.6\""));
        Put(out, p, "pinch_" + std::to_string(f), s, "Tutorial", f ? "pinch reminder, fingers apart (ScaleRemind sprite 1)" : "pinch reminder, fingers together (ScaleRemind sprite 0)");
    }
    {
        Svg s(240, 240);
        // Both arrows start at the centre (120, 120) and are point mirrors of each other, with
        // matching coordinates adding up to 240. The path is stroked twice, so the wider one
        // leaves a soft 5 unit border that keeps the white visible on light backgrounds.
        std::string arrow = "M120 120L200 40M200 40H156M200 40V84M120 120L40 200M40 200H84M40 200V156";
        s.Add(PathEl(arrow, "none", "stroke=\"" + p.glyphShadow.Str() + "\" stroke-width=\"24\" stroke-linecap=\"round\" stroke-linejoin=\"round\" opacity=\"0.5\""));
        s.Add(PathEl(arrow, "none", "stroke=\"#ffffff\" stroke-width=\"14\" stroke-linecap=\"round\" stroke-linejoin=\"round\""));
        Put(out, p, "pinch_arrow", s, "Tutorial", "arrows shown with the spread pinch frame (ScaleRemind arrow)");
    }
}

}  // namespace

// Appends 40 entries for one palette and leaves what is already in `out` untouched. The order of
// the calls is the order of the entries; a second call with the same palette would add the same
// names again.
void AddObjects(AssetList& out, const Palette& p) {
    Items(out, p);
    Coins(out, p);
    Chests(out, p);
    Stars(out, p);
    Guides(out, p);
}

}  // namespace tools::art
