// Round icon buttons: a glossy badge with a white glyph. Glyphs are drawn in a
// 100 x 100 box and placed in the badge's centre.
#include <cmath>

#include "Catalog.h"

namespace tools::art {
namespace {

const std::string W = "#ffffff";

// Attributes for line glyphs, whose fill is passed as "none". The round caps add half the width at
// each end: the back arrow runs from y 20 to 80, but with width 14 it covers about 13 to 87. Allow
// for that when placing points near the edge of the box.
std::string Stroke(double width) {
    return "stroke=\"#ffffff\" stroke-width=\"" + F(width) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
}

// Builds the wheel as a single path, a toothed outline and a round hole, so that the badge shows
// through the middle.
std::string Gear() {
    std::string d;
    const double pi = 3.14159265358979;
    for (int i = 0; i < 8; ++i) {
        // Each tooth takes 45 degrees. Its tip spans 11 degrees to either side of the centre line,
        // and a2 is the middle of the gap to the next tooth. All three angles are in radians.
        double a0 = (i * 45 - 11) * pi / 180, a1 = (i * 45 + 11) * pi / 180, a2 = (i * 45 + 22.5) * pi / 180;
        auto P = [&](double r, double a) { return F(50 + r * std::cos(a)) + " " + F(50 + r * std::sin(a)); };
        // The tip lies at radius 40 and the gap at 30. The offsets 0.12 and 0.2 are radians: the
        // gap starts at about 17.9 degrees and ends at about 34, where the next tip begins. One
        // flank is therefore sloped and the other almost radial.
        d += (i ? "L" : "M") + P(40, a0) + "L" + P(40, a1) + "L" + P(30, a1 + 0.12) + "L" + P(30, a2 + 0.2);
    }
    // The outline has to be closed before the hole's own outline follows. The even-odd rule then
    // leaves the inner circle empty whichever way it is drawn. The stroke of 6 eats 3 into it, so
    // the visible hole has a radius of 10, not 13.
    d += "Z" + EllipsePath(50, 50, 13, 13);
    return PathEl(d, W, "fill-rule=\"evenodd\" stroke=\"#ffffff\" stroke-width=\"6\" stroke-linejoin=\"round\"");
}

// The svg field holds only a fragment in the 100 x 100 box, not a whole drawing; Badge places it
// and adds the background.
struct Glyph { std::string name, use; std::string svg; };

// The names become asset names, and AddIcons compares some of them to decide which icons need a
// grey twin. Details inside a white shape are mostly translucent black, so they show as a grey
// shade on it and suit any badge colour.
std::vector<Glyph> Glyphs() {
    std::vector<Glyph> g;
    g.push_back({"icon_pause", "pause button (play screen)", RectEl(28, 22, 15, 56, 6, W) + RectEl(57, 22, 15, 56, 6, W)});
    g.push_back({"icon_back", "back button (special level, album play)", PathEl("M62 20L32 50L62 80", "none", Stroke(14))});
    // The body's outline steps inwards between x 44 and 56 up to y 62, which leaves the door open
    // so that the badge colour shows through.
    g.push_back({"icon_home", "home button (pause panel)",
                 PathEl("M14 50L50 18L86 50", "none", Stroke(11)) + PathEl("M26 46V82H44V62H56V82H74V46L50 26Z", W)});
    g.push_back({"icon_settings", "settings button (start and play screens)", Gear()});
    g.push_back({"icon_sound", "sound effects switch",
                 PathEl("M14 38H30L52 20V80L30 62H14Z", W, "stroke=\"#ffffff\" stroke-width=\"4\" stroke-linejoin=\"round\"") +
                     PathEl("M64 36Q74 50 64 64M74 26Q90 50 74 74", "none", Stroke(8))});
    g.push_back({"icon_music", "music switch",
                 PathEl("M38 24L80 14V66", "none", Stroke(9)) + PathEl("M38 24V74", "none", Stroke(9)) + EllipseEl(29, 76, 13, 10, W) +
                     EllipseEl(71, 68, 13, 10, W)});
    g.push_back({"icon_vibration", "vibration switch",
                 RectEl(34, 16, 32, 68, 8, W) + RectEl(40, 24, 20, 46, 3, "#000000", "fill-opacity=\"0.25\"") +
                     PathEl("M22 34L14 42L22 50L14 58L22 66M78 34L86 42L78 50L86 58L78 66", "none", Stroke(5))});
    g.push_back({"icon_album", "album entry (start screen)",
                 RectEl(18, 26, 58, 50, 7, "none", Stroke(7)) + RectEl(30, 16, 58, 50, 7, W) +
                     PathEl("M36 58L50 40L60 52L68 44L82 58Z", "#000000", "fill-opacity=\"0.3\"") + CircleEl(44, 30, 5, "#000000", "fill-opacity=\"0.3\"")});
    g.push_back({"icon_special", "special levels", PathEl(StarPath(50, 52, 40, 17, 5, 0), W, "stroke=\"#ffffff\" stroke-width=\"5\" stroke-linejoin=\"round\"") +
                                                       TextEl("10", 50, 62, 24, "#000000", "fill-opacity=\"0.35\"")});
    g.push_back({"icon_daily", "daily tasks button",
                 RectEl(16, 22, 68, 62, 10, W) + RectEl(16, 22, 68, 18, 9, "#000000", "fill-opacity=\"0.22\"") + RectEl(30, 12, 8, 20, 4, W) +
                     RectEl(62, 12, 8, 20, 4, W) + PathEl("M34 62L46 72L68 50", "", "fill=\"none\" stroke=\"#000000\" stroke-opacity=\"0.35\" stroke-width=\"8\" stroke-linecap=\"round\" stroke-linejoin=\"round\"")});
    g.push_back({"icon_shop", "coin shop button", CircleEl(50, 50, 34, "none", Stroke(8)) + PathEl("M50 34V66M34 50H66", "none", Stroke(9))});
    g.push_back({"icon_video", "watch-an-advert mark on buttons",
                 RectEl(12, 26, 58, 48, 10, W) + PathEl("M72 42L90 30V70L72 58Z", W, "stroke=\"#ffffff\" stroke-width=\"4\" stroke-linejoin=\"round\"") +
                     PathEl("M34 38L52 50L34 62Z", "#000000", "fill-opacity=\"0.3\"")});
    g.push_back({"icon_language", "language setting",
                 CircleEl(50, 50, 34, "none", Stroke(7)) + EllipseEl(50, 50, 14, 34, "none", Stroke(6)) + PathEl("M18 40H82M18 60H82", "none", Stroke(6))});
    // The paint dots have fixed colours of their own, so they stay colourful on every theme and
    // also do not change with the badge.
    g.push_back({"icon_theme", "theme setting",
                 PathEl("M50 14C24 14 12 36 14 54C16 74 34 86 50 86C58 86 60 80 56 74C52 68 56 62 64 62H74C84 62 88 54 88 46C88 28 72 14 50 14Z", W) +
                     CircleEl(32, 46, 7, "#ff7aa8") + CircleEl(44, 28, 7, "#ffd84d") + CircleEl(64, 28, 7, "#6fd3ff") + CircleEl(74, 44, 7, "#7ee06a")});
    g.push_back({"icon_privacy", "privacy policy",
                 PathEl("M50 12L82 24V48C82 68 68 82 50 90C32 82 18 68 18 48V24Z", W) +
                     PathEl("M36 50L47 61L66 40", "", "fill=\"none\" stroke=\"#000000\" stroke-opacity=\"0.35\" stroke-width=\"8\" stroke-linecap=\"round\" stroke-linejoin=\"round\"")});
    g.push_back({"icon_mail", "contact us (feedback mail)",
                 RectEl(12, 24, 76, 54, 9, W) + PathEl("M16 30L50 56L84 30", "", "fill=\"none\" stroke=\"#000000\" stroke-opacity=\"0.3\" stroke-width=\"6\" stroke-linejoin=\"round\"")});
    g.push_back({"icon_help", "how to play",
                 PathEl("M34 36C34 24 42 18 51 18C61 18 68 25 68 34C68 44 60 47 55 51C52 54 51 56 51 62", "none", Stroke(11)) + CircleEl(51, 79, 7, W)});
    // The last tile has a radius of 14, half its side, and so turns into a circle among the three
    // squares.
    g.push_back({"icon_more", "more games (cross-promotion)",
                 RectEl(18, 18, 28, 28, 7, W) + RectEl(54, 18, 28, 28, 7, W) + RectEl(18, 54, 28, 28, 7, W) + RectEl(54, 54, 28, 28, 14, W)});
    g.push_back({"icon_comment", "picture comment button (like / dislike banner)",
                 PathEl("M16 22H84V68H46L28 84V68H16Z", W, "stroke=\"#ffffff\" stroke-width=\"6\" stroke-linejoin=\"round\"") +
                     PathEl(HeartPath(50, 46, 34), "#ff6f91")});
    g.push_back({"icon_arrow", "open daily task (icon_arrow)", PathEl("M40 22L68 50L40 78", "none", Stroke(13))});
    g.push_back({"icon_plus", "plus on the coin counter", PathEl("M50 24V76M24 50H76", "none", Stroke(15))});
    return g;
}

// Thumbs down is the same drawing turned by 180 degrees about the centre of the box. As this is a
// turn and not a mirror image, the cuff also moves from the left side to the right.
std::string Thumb(bool up) {
    std::string t = PathEl("M14 46H30V86H14Z", W, "stroke=\"#ffffff\" stroke-width=\"5\" stroke-linejoin=\"round\"") +
                    PathEl("M36 46L52 16C60 14 64 20 62 28L58 42H80C88 42 90 50 86 56C90 60 88 66 84 68C86 72 84 78 79 80C80 86 76 88 70 88H36Z", W,
                           "stroke=\"#ffffff\" stroke-width=\"4\" stroke-linejoin=\"round\"");
    if (up) return t;
    return Group(t, "transform=\"rotate(180 50 50)\"");
}

// Every badge uses the same canvas and geometry, so icons can replace each other without a shift.
// Only the glyph and the three colours vary.
void Badge(AssetList& out, const Palette& p, const std::string& name, const std::string& glyph, const Color& top, const Color& bottom,
           const Color& rim, const std::string& use) {
    Svg s(140, 140);
    // The rim is centred 5 lower than the face and is 6 larger, so it shows 1 at the top and 11 at
    // the bottom as a raised edge.
    s.Add(CircleEl(70, 72, 62, rim.Str(), "filter=\"" + s.Shadow(0, 6, 4, p.shadow, 0.45) + "\""));
    s.Add(CircleEl(70, 67, 56, s.Linear({{0, top}, {1, bottom}}, 0, 11, 0, 123)));
    s.Add(EllipseEl(70, 42, 40, 22, s.Linear({{0, Color::Hex("#ffffff"), 0.5}, {1, Color::Hex("#ffffff"), 0.04}}, 0, 20, 0, 64)));
    // Scaling by 0.68 makes the glyph box 68 wide, and the move puts its centre on (70, 67), the
    // centre of the face: 36 + 34 and 33 + 34. The box corners lie about 48 from there, inside the
    // face radius of 56, so a glyph that keeps to its box never touches the rim.
    s.Add(Group(glyph, "transform=\"translate(36 33) scale(0.68)\" filter=\"" + s.Shadow(0, 3, 1.5, rim.Darker(0.3), 0.75) + "\""));
    // The size is written out here and must match the canvas created above.
    out.push_back({p.folder, name, 140, 140, "Icons", use, s.Str()});
}

// The daily tasks' pictures: one colour and glyph per task.
struct TaskGlyph { std::string name, use, svg, top, bottom, rim; };

// These colours are given here as text and do not come from the palette, so each task keeps its
// own colour in every theme.
std::vector<TaskGlyph> TaskGlyphs() {
    const std::string shade = "fill-opacity=\"0.3\"";
    // All six fields are strings filled by position, so a swapped pair would still compile. The
    // order is name, use, drawing, then the top, bottom and rim colours.
    return {
        {"task_login", "daily task picture: log in (gift)",
         RectEl(18, 46, 64, 40, 6, W) + RectEl(12, 32, 76, 18, 5, W) + RectEl(44, 32, 12, 54, 2, "#000000", shade) +
             PathEl("M50 32C40 14 24 18 30 30ZM50 32C60 14 76 18 70 30Z", W, Stroke(5)),
         "#ffb347", "#f07b1d", "#a84f0c"},
        {"task_levels", "daily task picture: win levels (cup)",
         PathEl("M28 16H72V40C72 54 62 62 50 62C38 62 28 54 28 40Z", W) +
             PathEl("M28 24H16C16 40 22 46 30 46M72 24H84C84 40 78 46 70 46", "none", Stroke(6)) + RectEl(44, 60, 12, 14, 2, W) +
             RectEl(30, 74, 40, 10, 4, W),
         "#7fe07a", "#3aa949", "#23702f"},
        {"task_hints", "daily task picture: use hints (bulb)",
         PathEl("M50 12C32 12 22 26 22 40C22 52 30 58 36 66H64C70 58 78 52 78 40C78 26 68 12 50 12Z", W) + RectEl(36, 70, 28, 8, 3, W) +
             RectEl(40, 82, 20, 8, 3, W) + PathEl("M42 40L50 52L58 40", "none", "stroke=\"#000000\" stroke-opacity=\"0.3\" stroke-width=\"5\" stroke-linecap=\"round\""),
         "#ffe066", "#f2b705", "#a67c00"},
        {"task_playtime", "daily task picture: play time (clock)",
         CircleEl(50, 50, 36, "none", Stroke(9)) + PathEl("M50 28V50L66 60", "none", Stroke(9)),
         "#79c8ff", "#2f86e0", "#1b5496"},
        {"task_fast", "daily task picture: quick wins (lightning)",
         PathEl("M58 10L24 56H46L38 90L76 40H54Z", W, "stroke=\"#ffffff\" stroke-width=\"5\" stroke-linejoin=\"round\""),
         "#c792ff", "#8a4fe0", "#5a2c9e"},
        {"task_video", "daily task picture: watch videos",
         RectEl(12, 26, 58, 48, 10, W) + PathEl("M72 42L90 30V70L72 58Z", W, "stroke=\"#ffffff\" stroke-width=\"4\" stroke-linejoin=\"round\"") +
             PathEl("M34 38L52 50L34 62Z", "#000000", shade),
         "#ff8a8a", "#e0474f", "#9c2430"},
    };
}

}  // namespace

// Appends the icons for one palette. The general glyphs take the palette's badge colours, while
// the task pictures, the thumbs and the grey twins use fixed ones and follow the palette only in
// their shadow and folder.
void AddIcons(AssetList& out, const Palette& p) {
    Color greyTop = Color::Hex("#d3d8e1"), greyBottom = Color::Hex("#8f97a8"), greyRim = Color::Hex("#5f6778");
    for (auto& g : Glyphs()) {
        Badge(out, p, g.name, g.svg, p.badgeTop, p.badgeBottom, p.badgeRim, g.use);
        // Only these three switches get an extra grey version for their off state. The match is by
        // exact name, so renaming one of them in Glyphs() drops its grey asset without an error.
        if (g.name == "icon_sound" || g.name == "icon_music" || g.name == "icon_vibration")
            Badge(out, p, g.name + "_grey", g.svg, greyTop, greyBottom, greyRim, g.use + ", off (grey sprite)");
    }
    for (auto& t : TaskGlyphs())
        Badge(out, p, t.name, t.svg, Color::Hex(t.top.c_str()), Color::Hex(t.bottom.c_str()), Color::Hex(t.rim.c_str()), t.use);
    Color green = Color::Hex("#5fd068"), greenDark = Color::Hex("#2f9a45"), greenRim = Color::Hex("#1f6e31");
    // Each thumb is made twice, grey when not chosen and green when chosen, from the same drawing,
    // so a tap changes only the colours.
    Badge(out, p, "icon_like", Thumb(true), greyTop, greyBottom, greyRim, "like, not chosen (like_normal)");
    Badge(out, p, "icon_like_green", Thumb(true), green, greenDark, greenRim, "like, chosen (like_green)");
    Badge(out, p, "icon_dislike", Thumb(false), greyTop, greyBottom, greyRim, "dislike, not chosen (dislike_normal)");
    Badge(out, p, "icon_dislike_green", Thumb(false), green, greenDark, greenRim, "dislike, chosen (dislike_green)");
    {
        // The canvas matches that of the badges, so the slash lines up when laid over one at the
        // same position.
        Svg s(140, 140);
        // The white line goes first and the red one over it. With widths of 22 and 13 this leaves
        // a white border of 4.5 on each side, which keeps the slash readable on any badge colour.
        s.Add(PathEl("M30 110L110 30", "none", "stroke=\"#ffffff\" stroke-width=\"22\" stroke-linecap=\"round\""));
        s.Add(PathEl("M30 110L110 30", "none", "stroke=\"#f03c4f\" stroke-width=\"13\" stroke-linecap=\"round\" filter=\"" +
                                                     s.Shadow(0, 2, 1.5, p.shadow, 0.5) + "\""));
        out.push_back({p.folder, "icon_off", 140, 140, "Icons", "\"off\" slash laid over a switch icon (gou)", s.Str()});
    }
}

}  // namespace tools::art
