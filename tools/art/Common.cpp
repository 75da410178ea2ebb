// Art shared by both themes: the 13 difference marks, the wrong-tap cross,
// plain masks and particle sprites.
#include <cmath>

#include "Catalog.h"

namespace tools::art {
namespace {

constexpr double kPi = 3.14159265358979323846;
const char* kMarkRed = "#ff2f45";

void Put(AssetList& out, const std::string& name, const Svg& s, const std::string& group, const std::string& use) {
    out.push_back({"Common", name, s.W(), s.H(), group, use, s.Str()});
}

// The mark's stroke: a white halo under a bright red line, so it reads on any picture.
void MarkStroke(Svg& s, const std::string& d, double width) {
    s.Add(PathEl(d, "none", "stroke=\"#000000\" stroke-opacity=\"0.25\" stroke-width=\"" + F(width * 1.9) +
                                "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" filter=\"" + s.Blur(width * 0.35) + "\""));
    s.Add(PathEl(d, "none", "stroke=\"#ffffff\" stroke-width=\"" + F(width * 1.6) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\""));
    s.Add(PathEl(d, "none", "stroke=\"" + std::string(kMarkRed) + "\" stroke-width=\"" + F(width) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\""));
}

// A hand-drawn loop round an ellipse, from `fromDeg` to `toDeg` of a stroke that
// starts at `startDeg` and goes `sweepDeg` round (more than 360 overlaps the
// start); its radius drifts by `drift` over the sweep and wobbles by `wobble`,
// so it looks drawn with a marker.
std::string Loop(double cx, double cy, double rx, double ry, double startDeg, double sweepDeg, double drift, double wobble, double phase,
                 double fromDeg, double toDeg) {
    std::string d;
    const int n = 160;
    for (int i = 0; i <= n; ++i) {
        double along = fromDeg + (toDeg - fromDeg) * i / n;
        double t = along / sweepDeg;
        double a = (startDeg + along) * kPi / 180;
        double k = 1 - drift * (t - 0.5) + wobble * std::sin(3 * a + phase);
        d += (i ? "L" : "M") + F(cx + rx * k * std::cos(a)) + " " + F(cy + ry * k * std::sin(a));
    }
    return d;
}

// The drift keeps the overlapping end a halo's width away from the start, so the
// two never melt into one thick blob.
void LoopMark(Svg& s, double cx, double cy, double rx, double ry, double startDeg, double sweepDeg, double drift, double wobble,
              double phase, double width) {
    MarkStroke(s, Loop(cx, cy, rx, ry, startDeg, sweepDeg, drift, wobble, phase, 0, sweepDeg), width);
}

void Marks(AssetList& out) {
    const std::string group = "Difference marks";
    {
        Svg s(256, 192);
        MarkStroke(s, RoundRectPath(22, 22, 212, 148, 34), 13);
        Put(out, "mark_00", s, group, "MarkType 0 (rounded rectangle); stretched to the difference's size");
    }
    struct CircleStyle { double start, sweep, drift, wobble, phase; const char* what; };
    const CircleStyle circles[] = {
        {-90, 360, 0, 0, 0, "clean circle"},
        {-60, 390, 0.2, 0.01, 0.5, "hand-drawn loop, overlapping end"},
        {-120, 405, 0.22, 0.015, 1.8, "hand-drawn loop, wide overlap"},
        {200, 372, 0.18, 0.02, 0.9, "wobbly marker circle"},
        {-30, 385, 0.2, 0.0, 0, "quick loop"},
        {-90, 360, 0, 0, 0, "double ring"},
    };
    for (int k = 0; k < 6; ++k) {
        Svg s(256, 256);
        const auto& c = circles[k];
        if (k == 5) {
            MarkStroke(s, EllipsePath(128, 128, 104, 104), 10);
            MarkStroke(s, EllipsePath(128, 128, 84, 84), 6);
        } else {
            LoopMark(s, 128, 128, 96, 96, c.start, c.sweep, c.drift, c.wobble, c.phase, 13);
        }
        char name[16];
        std::snprintf(name, sizeof name, "mark_%02d", k + 1);
        Put(out, name, s, group, "MarkType " + std::to_string(k + 1) + " (circle " + std::to_string(k + 1) + "): " + c.what);
    }
    // Ellipses: wider and wider; pick the one nearest the difference's width / height.
    const double aspects[] = {1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
    for (int k = 0; k < 6; ++k) {
        int w = 320, h = int(std::lround(320 / aspects[k]));
        Svg s(w, h);
        double drift = 0.2 + 0.03 * k, grow = 1 + drift / 2;  // the start rides outside by half the drift
        double rx = (w / 2.0 - 20) / grow, ry = (h / 2.0 - 20) / grow;
        LoopMark(s, w / 2.0, h / 2.0, rx, ry, -70 + 17 * k, 385, drift, 0.008, 0.4 * k, 13);
        char name[16];
        std::snprintf(name, sizeof name, "mark_%02d", k + 7);
        char what[64];
        std::snprintf(what, sizeof what, "ellipse %d, width:height %.2f", k + 1, aspects[k]);
        Put(out, name, s, group, "MarkType " + std::to_string(k + 7) + " (" + what + ")");
    }
}

void Misc(AssetList& out) {
    {
        Svg s(140, 140);
        std::string d = "M38 38L102 102M102 38L38 102";
        s.Add(PathEl(d, "none", "stroke=\"#000000\" stroke-opacity=\"0.3\" stroke-width=\"34\" stroke-linecap=\"round\" filter=\"" + s.Blur(4) + "\""));
        s.Add(PathEl(d, "none", "stroke=\"#ffffff\" stroke-width=\"30\" stroke-linecap=\"round\""));
        s.Add(PathEl(d, "none", "stroke=\"" + std::string(kMarkRed) + "\" stroke-width=\"18\" stroke-linecap=\"round\""));
        s.Add(PathEl("M40 36L58 54", "none", "stroke=\"#ffffff\" stroke-width=\"5\" stroke-linecap=\"round\" opacity=\"0.6\""));
        Put(out, "wrong_cross", s, "Play", "cross shown at a wrong tap (WrongMark)");
    }
    {
        Svg s(16, 16);
        s.Add("<rect width=\"16\" height=\"16\" fill=\"#ffffff\"/>");
        Put(out, "mask", s, "Play", "plain white square: transition masks, spotlight overlay, rectMask fill; tint from code");
    }
    {
        Svg s(64, 64);
        s.Add(CircleEl(32, 32, 30, s.Radial({{0, Color::Hex("#ffffff"), 0.9}, {1, Color::Hex("#ffffff"), 0}}, 32, 32, 30)));
        s.Add(PathEl(StarPath(32, 32, 26, 5, 4, 0), "#ffffff"));
        Put(out, "particle_star", s, "Play", "sparkle particle (found particle lizi, bursts)");
    }
    {
        Svg s(32, 32);
        s.Add(CircleEl(16, 16, 15, s.Radial({{0, Color::Hex("#ffffff"), 1}, {0.4, Color::Hex("#ffffff"), 0.7}, {1, Color::Hex("#ffffff"), 0}}, 16, 16, 15)));
        Put(out, "particle_dot", s, "Play", "soft round particle; tint from code");
    }
}

}  // namespace

void AddCommon(AssetList& out) {
    Marks(out);
    Misc(out);
}

}  // namespace tools::art
