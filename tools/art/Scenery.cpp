// Backgrounds, the logo, the scene-transition art and the decorative pieces.
#include <cmath>

#include "Catalog.h"

namespace tools::art {
namespace {

constexpr double kPi = 3.14159265358979323846;
const Color kWhite = Color::Hex("#ffffff");

// Takes the asset size from the canvas itself, so the listed size and the drawing cannot disagree.
// The markup is captured here, which means every s.Add must come before this call.
void Put(AssetList& out, const Palette& p, const std::string& name, const Svg& s, const std::string& group, const std::string& use) {
    out.push_back({p.folder, name, s.W(), s.H(), group, use, s.Str()});
}

// ---- shared pieces -------------------------------------------------------

// A crescent: a lit disc with a second disc masked out of it.
std::string Crescent(Svg& s, const Palette& p, double cx, double cy, double r) {
    // White keeps and black cuts. For r = 100 the cutting disc has radius 86 and sits 42 right and
    // 30 up, about 52 from the centre, which leaves a crescent opening to the upper right and
    // about 66 wide at its thickest. The white disc is 2 larger than the moon so that the mask
    // does not eat into the moon's own edge.
    std::string mask = s.Mask(CircleEl(cx, cy, r + 2, "#ffffff") + CircleEl(cx + r * 0.42, cy - r * 0.3, r * 0.86, "#000000"));
    std::string moon = CircleEl(cx, cy, r, s.Linear({{0, p.deco1.Lighter(0.6)}, {1, p.accent}}, cx - r, cy - r, cx + r, cy + r));
    // The craters lie at the lower left, where the crescent is lit. They join the same masked
    // group as the disc, so the part of the larger one that reaches into the cutout is trimmed
    // along with it.
    moon += CircleEl(cx - r * 0.35, cy + r * 0.2, r * 0.12, p.accentDark.Str(), "opacity=\"0.25\"");
    moon += CircleEl(cx - r * 0.1, cy + r * 0.55, r * 0.08, p.accentDark.Str(), "opacity=\"0.2\"");
    return Group(moon, "mask=\"" + mask + "\"");
}

// A soft elliptical glow (a radial gradient squashed vertically).
std::string Glow(Svg& s, const Color& c, double cx, double cy, double rx, double ry, double opacity) {
    // Transforms apply from right to left: move the centre to the origin, squash vertically, move
    // back. Without the two translations the scale would also shift the glow up or down. With rx
    // 560 and ry 320 the vertical factor is about 0.57. rx must not be zero, as it is the divisor.
    return Group(CircleEl(cx, cy, rx, s.Radial({{0, c, opacity}, {1, c, 0}}, cx, cy, rx)),
                 "transform=\"translate(" + F(cx) + " " + F(cy) + ") scale(1 " + F(ry / rx) + ") translate(" + F(-cx) + " " + F(-cy) + ")\"");
}

// The halo reaches 1.6 times r, well past the star's points, so leave that much room around a
// twinkle. At r = 16 it needs 25.6 on each side.
std::string Twinkle(Svg& s, const Palette& p, double cx, double cy, double r) {
    return CircleEl(cx, cy, r * 1.6, s.Radial({{0, p.deco1, 0.55}, {1, p.deco1, 0}}, cx, cy, r * 1.6)) +
           PathEl(StarPath(cx, cy, r, r * 0.18, 4, 0), "#ffffff");
}

// Dots and sparkles draw from one random sequence, so changing the number of dots also moves every
// sparkle that follows.
std::string StarField(Svg& s, const Palette& p, double w, double h, int dots, int sparkles, unsigned long long seed) {
    Rng rng(seed);
    std::string out;
    for (int i = 0; i < dots; ++i) {
        double r = rng.Range(0.8, 3.2);
        // The test for 5 comes first, so an index divisible by both 5 and 7, such as 0 or 35,
        // takes deco2. In each run of 35 dots, 7 are deco2, 4 are deco3 and 24 are the pale deco1.
        Color c = i % 5 == 0 ? p.deco2 : (i % 7 == 0 ? p.deco3 : p.deco1.Lighter(0.5));
        out += CircleEl(rng.Range(0, w), rng.Range(0, h), r, c.Str(), "opacity=\"" + F(rng.Range(0.35, 1.0)) + "\"");
    }
    // The margin of 20 equals the largest sparkle radius, so the points stay inside the left,
    // right and top edges; only the faint halo can cross them. Sparkles also stop at 85% of the
    // given height, while dots use all of it.
    for (int i = 0; i < sparkles; ++i) out += Twinkle(s, p, rng.Range(20, w - 20), rng.Range(20, h * 0.85), rng.Range(9, 20));
    return out;
}

// Paints from back to front: outline, petals, creases, heart, then the dots on the heart. All
// sizes are fractions of r, so the blossom keeps its proportions at any scale. rot is in degrees.
std::string Flower5(Svg& s, const Palette& p, double cx, double cy, double r, double rot, const Color& petal) {
    std::string o;
    std::string d = PetalFlowerPath(cx, cy, r, 5, 0.62, rot);
    // The outline goes down before the fill, which then covers its inner half. Only about 0.035 r
    // of the 0.07 r stroke stays visible.
    o += PathEl(d, "none", "stroke=\"" + petal.Darker(0.15).Str() + "\" stroke-width=\"" + F(r * 0.07) + "\" stroke-linejoin=\"round\"");
    o += PathEl(d, s.Radial({{0, petal.Lighter(0.55)}, {0.6, petal.Lighter(0.15)}, {1, petal}}, cx, cy, r));
    // One crease for each petal, 72 degrees apart. They start at 0.3 r, just clear of the heart,
    // whose radius is 0.28 r.
    for (int k = 0; k < 5; ++k) {
        double a = (rot + k * 72) * kPi / 180;
        o += PathEl("M" + F(cx + r * 0.3 * std::cos(a)) + " " + F(cy + r * 0.3 * std::sin(a)) + "L" + F(cx + r * 0.62 * std::cos(a)) + " " +
                        F(cy + r * 0.62 * std::sin(a)),
                    "none", "stroke=\"" + petal.Darker(0.1).Str() + "\" stroke-width=\"" + F(r * 0.025) + "\" stroke-linecap=\"round\" opacity=\"0.5\"");
    }
    o += CircleEl(cx, cy, r * 0.28, s.Radial({{0, p.deco2.Lighter(0.5)}, {1, p.accentDark}}, cx - r * 0.05, cy - r * 0.05, r * 0.3));
    // The six dots reach out to 0.2 r (0.16 plus 0.04), so they stay within the heart.
    for (int k = 0; k < 6; ++k) {
        double a = (rot + k * 60) * kPi / 180;
        o += CircleEl(cx + r * 0.16 * std::cos(a), cy + r * 0.16 * std::sin(a), r * 0.04, p.accentDark.Darker(0.2).Str(), "opacity=\"0.7\"");
    }
    return o;
}

// (cx, cy) is the base of the leaf, not its middle, and the tip lies len away at angleDeg. Since y
// grows downwards, positive angles turn clockwise. From (20, 140) with length 150 and angle -45,
// the tip lands near (126, 34), up and to the right.
std::string Leaf(Svg& s, const Palette& p, double cx, double cy, double len, double angleDeg) {
    Color leaf = p.deco3;
    double a = angleDeg * kPi / 180;
    std::string o = PathEl(PetalFlowerPath(cx, cy, len, 1, 0.36, angleDeg), s.Linear({{0, leaf.Lighter(0.3)}, {1, leaf.Darker(0.25)}}, cx, cy,
                                                                                       cx + len * std::cos(a), cy + len * std::sin(a)),
                           "stroke=\"" + leaf.Darker(0.35).Str() + "\" stroke-width=\"" + F(len * 0.025) + "\" stroke-linejoin=\"round\"");
    o += PathEl("M" + F(cx + len * 0.18 * std::cos(a)) + " " + F(cy + len * 0.18 * std::sin(a)) + "L" + F(cx + len * 0.9 * std::cos(a)) + " " +
                    F(cy + len * 0.9 * std::sin(a)),
                "none", "stroke=\"" + leaf.Darker(0.35).Str() + "\" stroke-width=\"" + F(len * 0.03) + "\" stroke-linecap=\"round\" opacity=\"0.6\"");
    return o;
}

// A cluster of flowers and leaves around (cx, cy), spread over radius `r`.
std::string Bouquet(Svg& s, const Palette& p, double cx, double cy, double r, unsigned long long seed) {
    Rng rng(seed);
    std::string leaves, flowers;
    // The same angle a places the leaf and turns it, so each leaf points away from the centre. The
    // base lies 0.1 to 0.45 r out and the length is at most 0.55 r, so no tip goes further than r.
    for (int i = 0; i < 9; ++i) {
        double a = rng.Range(0, 360), d = rng.Range(0.2, 0.9) * r;
        leaves += Leaf(s, p, cx + d * std::cos(a * kPi / 180) * 0.5, cy + d * std::sin(a * kPi / 180) * 0.5, rng.Range(0.35, 0.55) * r, a);
    }
    const Color petals[] = {p.deco1, p.deco1.Lighter(0.45), kWhite.Mix(p.deco1, 0.15), p.secondaryTop};
    for (int i = 0; i < 6; ++i) {
        // The angle is in radians here, unlike the leaf loop above, which works in degrees because
        // Leaf expects them. Centres stay within 0.55 r and blossoms within 0.34 r, so flowers
        // reach at most about 0.89 r and leaf tips can show around them.
        double a = rng.Range(0, 2 * kPi), d = rng.Range(0, 0.55) * r;
        flowers += Flower5(s, p, cx + d * std::cos(a), cy + d * std::sin(a), rng.Range(0.2, 0.34) * r, rng.Range(0, 72), petals[i % 4]);
    }
    // No blur shadows here: at scenery size they are slow to render; outlines give the depth.
    return leaves + flowers;
}

// (x, y) is the top left of the cloud's nominal box and the height follows from the width: w = 440
// gives h of about 167. Opacity sits in the gradient stops, so callers need no group around the
// cloud.
std::string Cloud(Svg& s, const Color& c, double x, double y, double w, double opacity) {
    double h = w * 0.38;
    std::string d = "M" + F(x + w * 0.12) + " " + F(y + h) + "C" + F(x - w * 0.04) + " " + F(y + h) + " " + F(x) + " " + F(y + h * 0.45) + " " +
                    F(x + w * 0.18) + " " + F(y + h * 0.5) + "C" + F(x + w * 0.18) + " " + F(y + h * 0.05) + " " + F(x + w * 0.45) + " " + F(y) + " " +
                    F(x + w * 0.52) + " " + F(y + h * 0.3) + "C" + F(x + w * 0.62) + " " + F(y + h * 0.05) + " " + F(x + w * 0.88) + " " + F(y + h * 0.15) +
                    " " + F(x + w * 0.84) + " " + F(y + h * 0.5) + "C" + F(x + w * 1.02) + " " + F(y + h * 0.5) + " " + F(x + w * 1.02) + " " + F(y + h) + " " +
                    F(x + w * 0.88) + " " + F(y + h) + "Z";
    return PathEl(d, s.Linear({{0, c.Lighter(0.3), opacity}, {1, c, opacity}}, 0, y, 0, y + h));
}

// ---- backgrounds ---------------------------------------------------------

std::string NightSky(Svg& s, const Palette& p, bool start) {
    // The shapes below are laid out by hand for this 1080 x 1920 canvas. Later pieces cover
    // earlier ones, so the order of the additions is the depth order from sky to foreground.
    const double w = 1080, h = 1920;
    std::string o;
    o += RectEl(0, 0, w, h, 0, s.Linear({{0, p.bgTop}, {0.55, p.bgMid}, {1, p.bgBottom}}, 0, 0, 0, h));
    o += Glow(s, p.deco3, 260, 620, 560, 320, 0.3);
    o += Glow(s, p.deco2, 860, 1180, 560, 360, 0.22);
    o += StarField(s, p, w, h * 0.8, start ? 260 : 180, start ? 16 : 8, start ? 5 : 6);
    if (start) {
        // Crescent moon with a soft halo.
        o += CircleEl(840, 300, 190, s.Radial({{0, p.deco1, 0.35}, {1, p.deco1, 0}}, 840, 300, 190));
        o += Crescent(s, p, 840, 300, 100);
        // The hill runs from -40 to 1140, past both canvas edges, so its side edges never show.
        // The other hills overshoot in the same way.
        o += Group(PathEl("M-40 1500C120 1380 240 1380 420 1460S760 1400 900 1330S1080 1310 1140 1360V1920H-40Z",
                          s.Linear({{0, p.bgBottom.Darker(0.15)}, {1, p.bgMid.Darker(0.3)}}, 0, 1330, 0, 1920)),
                   "opacity=\"0.9\"");
        // A little village with lit windows, rounded trees in front, all sitting behind the near hill.
        Rng trees(9);
        // Houses stand about 70 apart, each shifted a little by the random draws. The walls all
        // run down to y = 1760, below the line of the near hill, which is painted later and hides
        // their feet.
        for (int i = 0; i < 7; ++i) {
            double x = 520 + i * 70 + trees.Range(-8, 8), top = 1560 + trees.Range(-10, 20), hw = trees.Range(26, 34);
            Color wall = p.bgMid.Darker(0.4);
            o += RectEl(x - hw, top, hw * 2, 1760 - top, 3, wall.Str());
            // The roof overhangs the walls by 8 on each side and starts 2 below the wall top, so
            // no gap of sky shows between them. With hw = 30 the ridge rises 27 above the wall
            // top.
            o += PathEl("M" + F(x - hw - 8) + " " + F(top + 2) + "L" + F(x) + " " + F(top - hw * 0.9) + "L" + F(x + hw + 8) + " " + F(top + 2) + "Z", wall.Darker(0.2).Str());
            o += RectEl(x - 8, top + 16, 16, 16, 3, p.accent.Str(), "opacity=\"0.9\"");
            o += CircleEl(x, top + 24, 22, s.Radial({{0, p.accent, 0.35}, {1, p.accent, 0}}, x, top + 24, 22));
        }
        // The trees go on with the random sequence the houses used, so a change to the house loop
        // moves the trees too. The sine lets the row rise and fall by 30 around y = 1660 instead
        // of standing in a straight line.
        for (int i = 0; i < 14; ++i) {
            double x = 20 + i * 78 + trees.Range(-20, 20), base = 1660 + 30 * std::sin(x / 170.0), r = trees.Range(26, 44);
            o += RectEl(x - 5, base - r * 0.6, 10, r * 1.4, 4, p.bgTop.Str());
            o += CircleEl(x, base - r * 0.9, r, p.bgMid.Darker(0.5).Str());
        }
        // This must stay after the houses and trees, because it covers the lower ends of the
        // walls.
        o += PathEl("M-40 1640C160 1560 320 1600 520 1660S860 1620 1120 1560V1920H-40Z", s.Linear({{0, p.bgMid.Darker(0.2)}, {1, p.bgTop}}, 0, 1560, 0, 1920));
        o += Cloud(s, p.deco2, 60, 1240, 360, 0.18) + Cloud(s, p.deco3, 640, 1120, 420, 0.15);
    } else {
        o += PathEl("M-40 1700C200 1640 420 1680 620 1720S960 1690 1120 1650V1920H-40Z", s.Linear({{0, p.bgMid.Darker(0.15)}, {1, p.bgTop}}, 0, 1650, 0, 1920));
        o += Cloud(s, p.deco2, 700, 140, 380, 0.12) + Cloud(s, p.deco3, -60, 1500, 420, 0.12);
    }
    return o;
}

// Follows the same back-to-front scheme as NightSky and returns markup that refers to gradients
// made through s, so the result has to be added to that same Svg.
std::string Garden(Svg& s, const Palette& p, bool start) {
    const double w = 1080, h = 1920;
    std::string o;
    o += RectEl(0, 0, w, h, 0, s.Linear({{0, p.bgTop}, {0.5, p.bgMid}, {1, p.bgBottom}}, 0, 0, 0, h));
    Rng rng(start ? 21 : 22);
    for (int i = 0; i < 18; ++i) {
        double cx = rng.Range(0, w), cy = rng.Range(0, h), r = rng.Range(30, 110);
        // Every third spot of light is pink and the rest are white: of the 18, six are pink.
        Color c = i % 3 ? kWhite : p.deco1.Lighter(0.4);
        o += CircleEl(cx, cy, r, s.Radial({{0, c, 0.45}, {1, c, 0}}, cx, cy, r));
    }
    // A faint pattern of tiny blossoms.
    for (int i = 0; i < (start ? 40 : 60); ++i) {
        double cx = rng.Range(0, w), cy = rng.Range(0, h * 0.9), r = rng.Range(8, 16);
        o += PathEl(PetalFlowerPath(cx, cy, r, 5, 0.6, rng.Range(0, 72)), (i % 2 ? p.deco1 : kWhite).Str(), "opacity=\"" + F(rng.Range(0.25, 0.5)) + "\"");
    }
    o += Cloud(s, kWhite, 80, 160, 380, 0.7) + Cloud(s, kWhite, 660, 300, 320, 0.55);
    // Rolling hills, then bouquets in the corners.
    o += PathEl("M-40 1580C180 1480 380 1500 560 1570S900 1520 1120 1460V1920H-40Z", s.Linear({{0, p.deco3.Lighter(0.35)}, {1, p.deco3}}, 0, 1460, 0, 1920));
    o += PathEl("M-40 1720C220 1650 460 1690 660 1740S960 1700 1120 1660V1920H-40Z", s.Linear({{0, p.deco3}, {1, p.deco3.Darker(0.25)}}, 0, 1660, 0, 1920));
    // The centres lie close to the canvas edges, so the edges crop the bouquets and they seem to
    // grow in from outside. Each has its own seed to keep the arrangements different.
    o += Bouquet(s, p, 60, 1800, 300, 31) + Bouquet(s, p, 1020, 1780, 280, 32);
    // Only the start screen is framed at the top as well; the play screen keeps that area open.
    if (start) o += Bouquet(s, p, 40, 60, 240, 33) + Bouquet(s, p, 1050, 80, 220, 34);
    return o;
}

// Each pass uses a fresh Svg, and the scene is both built with it and added to it, so the
// gradients and the shapes that use them end up in one document.
void Backgrounds(AssetList& out, const Palette& p) {
    for (bool start : {true, false}) {
        Svg s(1080, 1920);
        s.Add(p.night ? NightSky(s, p, start) : Garden(s, p, start));
        Put(out, p, start ? "bg_start" : "bg_game", s, "Backgrounds",
            start ? "start screen background, full canvas" : "play screen background, full canvas (calmer; pictures sit on it)");
    }
}

void Logo(AssetList& out, const Palette& p) {
    // The lettering is the same text painted several times at the same spot, widest first. A
    // stroke of 44 reaches 22 beyond the letters and the white one of 20 reaches 10, which leaves
    // a rim band 12 wide around a white band of 10. Only the outermost layer carries the shadow.
    Svg s(920, 380);
    Color rim = p.night ? Color::Hex("#0b1747") : Color::Hex("#2f7d3a");
    std::string fill = p.night ? s.Linear({{0, Color::Hex("#fff6b8")}, {0.5, p.accent}, {1, p.accentDark}}, 0, 110, 0, 280)
                               : s.Linear({{0, Color::Hex("#ffd1e2")}, {0.5, p.deco1}, {1, p.ribbonDark}}, 0, 110, 0, 280);
    std::string text = "Quibbly";
    std::string attrs = "font-family=\"DejaVu Sans\" font-weight=\"bold\" font-size=\"190\" text-anchor=\"middle\" stroke-linejoin=\"round\"";
    // Position and font are fixed here for every layer. Moving or resizing the text also means
    // adjusting the fill gradient (110 to 280) and the gloss band (100 to 182), which use absolute
    // coordinates.
    auto T = [&](const std::string& paint) { return "<text x=\"460\" y=\"262\" " + attrs + " " + paint + ">" + text + "</text>"; };
    s.Add(Group(T("fill=\"" + rim.Str() + "\" stroke=\"" + rim.Str() + "\" stroke-width=\"44\""), "filter=\"" + s.Shadow(0, 14, 8, p.shadow, 0.45) + "\""));
    s.Add(T("fill=\"#ffffff\" stroke=\"#ffffff\" stroke-width=\"20\""));
    s.Add(T("fill=\"" + fill + "\""));
    // The clip reuses the letter shapes with no paint of their own, so the gloss below appears
    // only on the letters. The id is written by hand and must stay unique within this drawing.
    s.Add("<clipPath id=\"logoclip\">" + T("") + "</clipPath>");
    s.Add(RectEl(0, 100, 920, 82, 0, s.Linear({{0, kWhite, 0.55}, {1, kWhite, 0}}, 0, 100, 0, 182), "clip-path=\"url(#logoclip)\""));
    if (p.night) {
        s.Add(Twinkle(s, p, 96, 84, 30) + Twinkle(s, p, 842, 70, 24) + Twinkle(s, p, 872, 318, 18) + Twinkle(s, p, 40, 300, 14));
        // The gradient spans the star exactly: centre 56 and radius 34 give 22 to 90.
        s.Add(PathEl(StarPath(700, 56, 34, 14, 5, 12), s.Linear({{0, p.deco1}, {1, p.accentDark}}, 0, 22, 0, 90), "stroke=\"" + rim.Str() + "\" stroke-width=\"6\""));
    } else {
        s.Add(Group(Flower5(s, p, 92, 96, 52, 10, p.deco1) + Flower5(s, p, 840, 300, 44, 30, p.secondaryTop) + Leaf(s, p, 120, 130, 60, 60) +
                        Flower5(s, p, 820, 70, 34, 0, kWhite.Mix(p.deco1, 0.2)),
                    "filter=\"" + s.Shadow(0, 4, 3, p.shadow, 0.3) + "\""));
    }
    Put(out, p, "logo", s, "Backgrounds", "game logo \"Quibbly\" (start and loading screens)");
}

// ---- transitions ---------------------------------------------------------

// The picture in the middle of each transition card: star, moon, planet, constellation, comet.
std::string CardMotif(Svg& s, const Palette& p, int k, double cx, double cy) {
    // The gradient runs 120 above and below the centre, enough for the big star's radius of 110.
    // It uses absolute coordinates, so the small stars of the constellation take their shade from
    // where they sit in the motif.
    std::string gold = s.Linear({{0, p.deco1.Lighter(0.4)}, {1, p.accentDark}}, 0, cy - 120, 0, cy + 120);
    switch (k % 5) {
        case 0:
            return PathEl(StarPath(cx, cy, 110, 46, 5, 0), gold, "stroke=\"#ffffff\" stroke-width=\"10\" stroke-linejoin=\"round\"");
        case 1:
            return Crescent(s, p, cx, cy, 120);
        case 2: {
            std::string planet = CircleEl(cx, cy, 90, s.Linear({{0, p.deco3.Lighter(0.3)}, {1, p.secondaryBottom}}, cx - 90, cy - 90, cx + 90, cy + 90));
            planet += PathEl("M" + F(cx - 88) + " " + F(cy - 10) + "Q" + F(cx) + " " + F(cy + 24) + " " + F(cx + 88) + " " + F(cy - 10), "none",
                             "stroke=\"#ffffff\" stroke-opacity=\"0.35\" stroke-width=\"12\"");
            std::string ring = EllipseEl(cx, cy, 160, 40, "none", "stroke=\"" + p.accent.Str() + "\" stroke-width=\"14\" transform=\"rotate(-18 " + F(cx) + " " + F(cy) + ")\"");
            // The planet is painted over the ring, so the ring seems to pass behind it. The ring
            // is 160 wide from the centre against the planet's 90, and therefore shows on both
            // sides.
            return ring + planet;
        }
        case 3: {
            const double pts[][2] = {{-150, 60}, {-80, -40}, {0, 10}, {70, -90}, {150, -20}, {110, 90}};
            std::string d, stars;
            // The bound must match the number of rows in pts. The first point starts the path and
            // the others extend it; the stars are returned after the dashed line so that they
            // cover its joints.
            for (int i = 0; i < 6; ++i) {
                d += (i ? "L" : "M") + F(cx + pts[i][0]) + " " + F(cy + pts[i][1]);
                stars += PathEl(StarPath(cx + pts[i][0], cy + pts[i][1], 22, 9, 5, 0), gold, "stroke=\"#ffffff\" stroke-width=\"3\"");
            }
            return PathEl(d, "none", "stroke=\"#ffffff\" stroke-opacity=\"0.6\" stroke-width=\"5\" stroke-dasharray=\"12 10\"") + stars;
        }
        default:
            // The tail fades in from a transparent tip at the upper left. Its two wide-end corners
            // lie within 28 of the head's centre, so the disc of radius 46, painted afterwards,
            // hides the blunt end.
            return PathEl("M" + F(cx - 200) + " " + F(cy - 140) + "L" + F(cx + 40) + " " + F(cy - 18) + "L" + F(cx + 20) + " " + F(cy + 22) + "Z",
                          s.Linear({{0, kWhite, 0}, {1, p.deco1, 0.85}}, cx - 200, cy - 140, cx + 30, cy)) +
                   CircleEl(cx + 40, cy + 10, 46, gold, "stroke=\"#ffffff\" stroke-width=\"8\"");
    }
}

void Cards(AssetList& out, const Palette& p) {
    // One base colour per card, indexed by k, so this list and the loop count must change
    // together, as must the "of 5" in the description.
    const char* hues[] = {"#2a4aa3", "#3b2f9e", "#1f5fa8", "#46368f", "#264c8c"};
    for (int k = 0; k < 5; ++k) {
        Svg s(720, 1000);
        Color base = Color::Hex(hues[k]);
        s.Add(SoftShadow(RoundRectPath(24, 14, 672, 958, 48), 0, 12, 8, p.shadow, 0.4));
        s.Add(RectEl(16, 12, 688, 960, 48, "#ffffff"));
        // The panel is inset by 18 on every side of the white card (34 - 16 and 30 - 12), which
        // leaves an even white border.
        s.Add(RectEl(34, 30, 652, 924, 34, s.Linear({{0, base.Darker(0.45)}, {0.6, base}, {1, base.Lighter(0.25)}}, 0, 30, 0, 954)));
        // The clip has the same outline as the panel. The stars are scattered over the full 720 x
        // 1000 canvas, and without the clip they would spill onto the border and past the card.
        std::string clip = s.Clip(PathEl(RoundRectPath(34, 30, 652, 924, 34), "#000"));
        std::string inner = StarField(s, p, 720, 1000, 120, 6, 40 + k);
        inner += CircleEl(360, 470, 170, s.Radial({{0, p.deco1, 0.45}, {1, p.deco1, 0}}, 360, 470, 170));
        inner += CardMotif(s, p, k, 360, 470);
        inner += PathEl("M34 800C180 740 320 760 460 810S640 800 700 780V960H34Z", base.Darker(0.35).Str(), "opacity=\"0.8\"");
        s.Add(Group(inner, "clip-path=\"" + clip + "\""));
        s.Add(RectEl(52, 48, 616, 888, 26, "none", "stroke=\"" + p.accent.Str() + "\" stroke-width=\"5\" stroke-dasharray=\"18 12\" opacity=\"0.8\""));
        Put(out, p, "card_" + std::to_string(k), s, "Transitions", "page-turn transition card " + std::to_string(k) + " of 5 (CutAnim pics)");
    }
}

void Corners(AssetList& out, const Palette& p) {
    struct C { const char* name; double sx, sy; };
    const C corners[] = {{"corner_ul", 1, 1}, {"corner_ur", -1, 1}, {"corner_bl", 1, -1}, {"corner_br", -1, -1}};
    // The seed moves on by 3 for each corner, one for every bouquet, so the corners use 50 to 61
    // without repeats and are not plain mirror images of each other.
    int seed = 50;
    for (auto& c : corners) {
        Svg s(620, 620);
        // Drawn for the upper-left corner, then mirrored into place.
        std::string g;
        // The backdrop fades to nothing at 540 from the corner, inside the shape's own edge at
        // about 560, so no hard outline is visible.
        g += PathEl("M0 0H560C560 320 320 560 0 560Z", s.Radial({{0, p.deco1.Lighter(0.55)}, {0.65, p.bgBottom}, {1, p.bgBottom, 0.0}}, 0, 0, 540));
        g += Bouquet(s, p, 150, 150, 360, seed);
        g += Bouquet(s, p, 380, 90, 200, seed + 1);
        g += Bouquet(s, p, 90, 380, 200, seed + 2);
        seed += 3;
        // A scale of -1 flips the drawing off the canvas and the translate of 620 brings it back,
        // so x becomes 620 - x. In corner_br the bouquet at (150, 150) lands at (470, 470).
        std::string tf = "transform=\"translate(" + F(c.sx < 0 ? 620 : 0) + " " + F(c.sy < 0 ? 620 : 0) + ") scale(" + F(c.sx) + " " + F(c.sy) + ")\"";
        s.Add(Group(g, tf));
        // Adding 7 skips the "corner_" prefix and leaves "ul", "ur" and so on. Names in the table
        // must keep a prefix of that length.
        Put(out, p, c.name, s, "Transitions", std::string("scene transition corner piece; its ") + (c.name + 7) + " corner goes to the screen corner (LoadingSceneAnim)");
    }
}

// ---- decorations ---------------------------------------------------------

// The eye that looks out of the logo's "Q": a white ball with the theme's iris.
// `lid` is how far the lid is down (0 open, 1 shut); the pupil sits at (dx, dy).
std::string Eye(Svg& s, const Palette& p, double lid, double dx, double dy) {
    // The centre and radius suit the 120 x 120 canvas the callers use; the lid path below has the
    // same size written into it.
    const double c = 60, r = 46;
    Color rim = p.night ? Color::Hex("#0b1747") : Color::Hex("#2f7d3a");
    Color iris = p.night ? p.primaryBottom : p.primaryBottom.Darker(0.1);
    Color lidColor = p.night ? p.accentDark : p.deco1;
    std::string ball = CircleEl(c, c, r, s.Radial({{0, kWhite}, {0.8, kWhite}, {1, Color::Hex("#dfe6f2")}}, c - 10, c - 12, r));
    std::string inner = CircleEl(c + dx, c + dy, 22, s.Linear({{0, iris.Lighter(0.35)}, {1, iris}}, 0, c - 22, 0, c + 22)) +
                        CircleEl(c + dx, c + dy, 11, rim.Str()) + CircleEl(c + dx - 7, c + dy - 8, 5, "#ffffff");
    if (lid > 0) {
        // Turns the lid fraction into a height: 0 gives 14, the top of the ball, 0.5 gives 60, the
        // middle, and 1 gives 106, the bottom. The curve starts and ends 8 above that height and
        // its control point is 8 below, so its middle passes exactly through it. A fully open eye
        // skips this and gets no lid line.
        double edge = c - r + 2 * r * lid;
        inner += PathEl("M0 0H120V" + F(edge - 8) + "Q60 " + F(edge + 8) + " 0 " + F(edge - 8) + "Z",
                        s.Linear({{0, lidColor.Lighter(0.3)}, {1, lidColor}}, 0, 0, 0, edge));
        inner += PathEl("M" + F(c - r) + " " + F(edge - 8) + "Q60 " + F(edge + 8) + " " + F(c + r) + " " + F(edge - 8), "none",
                        "stroke=\"" + rim.Str() + "\" stroke-width=\"5\" stroke-linecap=\"round\"");
    }
    // Iris, pupil and lid are cut to the ball, as the lid is drawn as wide as the canvas. The rim
    // is added outside the clipped group so that its stroke keeps its full width.
    std::string clip = s.Clip(CircleEl(c, c, r, "#000"));
    return Group(ball + Group(inner, "clip-path=\"" + clip + "\"") +
                     CircleEl(c, c, r, "none", "stroke=\"" + rim.Str() + "\" stroke-width=\"7\""),
                 "filter=\"" + s.Shadow(0, 4, 3, p.shadow, 0.3) + "\"");
}

void Eyes(AssetList& out, const Palette& p) {
    // A blink: half shut, shut, half shut, open.
    const double lids[] = {0.5, 1.0, 0.5, 0.0};
    // The last blink frame is drawn with the same values as the first look frame (lid up, pupil at
    // 0, 2), so the two sequences meet without a jump.
    for (int k = 0; k < 4; ++k) {
        Svg s(120, 120);
        s.Add(Eye(s, p, lids[k], 0, 2));
        Put(out, p, "eye_blink_" + std::to_string(k), s, "Decorations",
            "logo eye blinking, frame " + std::to_string(k) + " of 4 (EyeAnim closeSprites)");
    }
    // Looking round: ahead, left, up, right (played there and back).
    const double looks[][2] = {{0, 2}, {-16, 2}, {0, -14}, {16, 2}};
    for (int k = 0; k < 4; ++k) {
        Svg s(120, 120);
        s.Add(Eye(s, p, 0, looks[k][0], looks[k][1]));
        Put(out, p, "eye_look_" + std::to_string(k), s, "Decorations",
            "logo eye looking round, frame " + std::to_string(k) + " of 4 (EyeAnim roundSprite)");
    }
}

// The eyes are made for both themes and the rest depends on night. Both branches also produce a
// "deco_cloud" of the same size, so the folder is what tells the two apart.
void Decorations(AssetList& out, const Palette& p) {
    Eyes(out, p);
    if (p.night) {
        {
            Svg s(260, 260);
            s.Add(CircleEl(130, 130, 126, s.Radial({{0, p.deco1, 0.4}, {1, p.deco1, 0}}, 130, 130, 126)));
            s.Add(Crescent(s, p, 130, 130, 84));
            Put(out, p, "deco_moon", s, "Decorations", "crescent moon");
        }
        {
            Svg s(380, 120);
            s.Add(PathEl("M20 20L330 88L318 100Z", s.Linear({{0, kWhite, 0}, {1, p.deco1, 0.9}}, 20, 20, 330, 92)));
            s.Add(Twinkle(s, p, 330, 92, 16));
            Put(out, p, "deco_meteor", s, "Decorations", "meteor streak (Meteor), head at the right");
        }
        {
            Svg s(80, 80);
            s.Add(Twinkle(s, p, 40, 40, 26));
            Put(out, p, "deco_twinkle", s, "Decorations", "twinkling star (starAnim)");
        }
        // From frame to frame the star shrinks (outer radius 24, 19, 14) and its halo fades (0.6,
        // 0.45, 0.3).
        for (int k = 0; k < 3; ++k) {
            Svg s(64, 64);
            s.Add(CircleEl(32, 32, 30, s.Radial({{0, p.deco1, 0.6 - 0.15 * k}, {1, p.deco1, 0}}, 32, 32, 30)));
            s.Add(PathEl(StarPath(32, 32, 24 - 5 * k, 5 - k, 4, 45 * k), "#ffffff"));
            Put(out, p, "starline_" + std::to_string(k), s, "Decorations", "star at the head of the star line, frame " + std::to_string(k) + " (lineStar_sprits)");
        }
        {
            Svg s(640, 24);
            s.Add(RectEl(0, 8, 640, 8, 4, s.Linear({{0, p.deco1, 0}, {1, p.deco1, 0.9}}, 0, 0, 640, 0)));
            Put(out, p, "starline", s, "Decorations", "the star line itself, filled from the left (starline line)");
        }
        {
            Svg s(460, 190);
            s.Add(Cloud(s, p.deco2, 10, 10, 440, 0.35));
            Put(out, p, "deco_cloud", s, "Decorations", "drifting night cloud (CloudAnim)");
        }
    } else {
        {
            Svg s(200, 200);
            s.Add(Group(Flower5(s, p, 100, 100, 88, 0, p.deco1), "filter=\"" + s.Shadow(0, 4, 4, p.shadow, 0.3) + "\""));
            Put(out, p, "deco_flower_pink", s, "Decorations", "pink blossom");
        }
        {
            Svg s(200, 200);
            s.Add(Group(Flower5(s, p, 100, 100, 88, 18, kWhite.Mix(p.deco2, 0.35)), "filter=\"" + s.Shadow(0, 4, 4, p.shadow, 0.3) + "\""));
            Put(out, p, "deco_flower_yellow", s, "Decorations", "pale yellow blossom");
        }
        {
            Svg s(160, 160);
            s.Add(Leaf(s, p, 20, 140, 150, -45));
            Put(out, p, "deco_leaf", s, "Decorations", "leaf");
        }
        {
            Svg s(60, 60);
            // The petal grows from x = 8 to 54, and the gradient covers the same stretch.
            s.Add(PathEl(PetalFlowerPath(8, 30, 46, 1, 0.5, 0), s.Linear({{0, p.deco1.Lighter(0.5)}, {1, p.deco1}}, 8, 0, 54, 0)));
            Put(out, p, "deco_petal", s, "Decorations", "falling petal");
        }
        // Wide open, nearly shut, half open.
        const double openness[] = {1.0, 0.35, 0.65};
        for (int f = 0; f < 3; ++f) {
            Svg s(160, 140);
            double open = openness[f];
            std::string wings;
            // Only the left wings are drawn; the scale about x = 80, the body's centre line,
            // mirrors and folds them. At 0.35 open, a point at x = 10 moves to 55.5 on the left
            // side and 104.5 on the right. The body is added unscaled, so it stays the same in
            // every frame.
            for (int side : {-1, 1}) {
                std::string wg = PathEl("M80 70C60 10 10 10 16 50C20 74 50 80 80 74Z", s.Linear({{0, p.secondaryTop}, {1, p.secondaryBottom}}, 0, 10, 0, 80)) +
                                 PathEl("M80 74C54 80 30 100 44 122C58 134 76 108 80 80Z", s.Linear({{0, p.deco1.Lighter(0.3)}, {1, p.deco1}}, 0, 74, 0, 130)) +
                                 CircleEl(40, 44, 9, "#ffffff", "opacity=\"0.7\"");
                wings += Group(wg, "transform=\"translate(80 0) scale(" + F(side * open) + " 1) translate(-80 0)\"");
            }
            s.Add(Group(wings + RectEl(75, 40, 10, 70, 5, "#5a3346") + PathEl("M78 42C72 24 66 20 60 18M82 42C88 24 94 20 100 18", "none", "stroke=\"#5a3346\" stroke-width=\"3\" stroke-linecap=\"round\""),
                        "filter=\"" + s.Shadow(0, 4, 3, p.shadow, 0.3) + "\""));
            Put(out, p, "deco_butterfly_" + std::to_string(f), s, "Decorations", "butterfly wing frame " + std::to_string(f) + " (FlyAnim / FrameAnim)");
        }
        {
            Svg s(460, 190);
            s.Add(Group(Cloud(s, kWhite, 10, 10, 440, 0.95), "filter=\"" + s.Shadow(0, 6, 6, p.shadow, 0.15) + "\""));
            Put(out, p, "deco_cloud", s, "Decorations", "drifting cloud (CloudAnim)");
        }
    }
}

}  // namespace

void AddThemePreviews(AssetList& out) {
    for (const Palette* p : {&Starlight(), &Flower()}) {
        Svg s(340, 580);
        // Shrinks the full-size start screen to the 300 x 534 window. The vertical factor, 534 /
        // 1920, is about 0.2781 against 0.2778 here, so the distortion is too small to notice.
        const double k = 300.0 / 1080;
        std::string scene = p->night ? NightSky(s, *p, true) : Garden(s, *p, true);
        std::string clip = s.Clip(PathEl(RoundRectPath(20, 14, 300, 534, 26), "#000"));
        s.Add(SoftShadow(RoundRectPath(18, 8, 304, 548, 32), 0, 8, 5, p->shadow, 0.3));
        s.Add(RectEl(12, 6, 316, 550, 32, "#ffffff"));
        // The transform and the clip are on separate groups on purpose. The clip path is in
        // preview coordinates, and on the inner group it would be shrunk along with the scene.
        s.Add(Group(Group(scene, "transform=\"translate(20 14) scale(" + F(k) + " " + F(534.0 / 1920) + ")\""), "clip-path=\"" + clip + "\""));
        s.Add(Group(GlossyBody(s, 80, 380, 180, 64, 27, p->primaryTop, p->primaryBottom, p->primaryRim, *p), ""));
        Color rim = p->night ? Color::Hex("#0b1747") : Color::Hex("#2f7d3a");
        // The tag is left open so that both passes share position and font. The outlined text goes
        // first and the plain fill then covers the inner half of its stroke.
        std::string t = "<text x=\"170\" y=\"170\" font-family=\"DejaVu Sans\" font-weight=\"bold\" font-size=\"62\" text-anchor=\"middle\" ";
        s.Add(t + "fill=\"" + rim.Str() + "\" stroke=\"" + rim.Str() + "\" stroke-width=\"14\" stroke-linejoin=\"round\">Quibbly</text>");
        s.Add(t + "fill=\"" + (p->night ? p->accent : p->deco1).Str() + "\">Quibbly</text>");
        std::string name = p->theme == 0 ? "theme_preview_starlight" : "theme_preview_flower";
        // Pushed directly instead of through Put, because these belong in "Common" and not in the
        // palette's folder. The size is repeated by hand and must match the Svg above.
        out.push_back({"Common", name, 340, 580, "Theme panel", std::string("preview of the ") + (p->theme == 0 ? "Starlight" : "Flower") +
                                                                   " theme on its theme button", s.Str()});
    }
}

void AddScenery(AssetList& out, const Palette& p) {
    Backgrounds(out, p);
    Logo(out, p);
    // The transition art differs in kind between themes: theme 0 gets five cards, any other value
    // gets four corner pieces. Code that loads these assets cannot expect both sets in one folder.
    if (p.theme == 0) Cards(out, p);
    else Corners(out, p);
    Decorations(out, p);
}

}  // namespace tools::art
