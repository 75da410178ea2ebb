/*
 * Composes whole pictures from a theme name, a random generator and a ramp value. ComposeTheme
 * looks the name up in Table, and the theme function found there sets the backdrop and adds its
 * main items through the Composer; Dress then reads that backdrop's style, horizon and colours and
 * adds more items the higher the ramp. The theme functions share helpers for sky, flowers,
 * shelves, tables and floor things. Choices are drawn in sequence, so adding, dropping or moving a
 * draw changes what a given seed yields from there on.
 */
#include "levels/Themes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "levels/Backdrops.h"
#include "levels/Composer.h"

namespace tools::pict {
namespace {

constexpr double W = 921, H = 614;

// Colours and mood of one sky. The flags steer more than the gradient: night swaps the sun for a
// moon and stars and darkens the land in some themes, while warm tints the clouds, and both can
// end up as bits in Backdrop::variant.
struct Sky {
    Color top, bottom, glow;
    bool night = false;
    bool warm = false;
};

// Picks one of six skies, five by day and one by night. With allowNight false the draw stops at 4,
// so the default branch, the only night sky, is out of reach. Farm, Garden, Beach and Autumn ask
// for that, having no night colours for their land.
Sky PickSky(Rng& rng, bool allowNight = true) {
    int k = rng.Int(0, allowNight ? 5 : 4);
    switch (k) {
    case 0: return {Rgb(0x5fb8f5), Rgb(0xcdeeff), Rgb(0xffffff), false, false};
    case 1: return {Rgb(0x7cc4f0), Rgb(0xfde8c8), Rgb(0xfff2c0), false, true};
    case 2: return {Rgb(0x6a7fd8), Rgb(0xffb58a), Rgb(0xffd27a), false, true};
    case 3: return {Rgb(0x48a8e8), Rgb(0xe2f6ff), Rgb(0xffffff), false, false};
    case 4: return {Rgb(0x8f86e0), Rgb(0xffc6d8), Rgb(0xfff0f4), false, true};
    default: return {Rgb(0x1c2458), Rgb(0x4a5aa0), Rgb(0xaab8ff), true, false};
    }
}

// Hills and grass under a night sky.
void Nightfall(Color& hill, Color& ground) {
    // Works on the caller's colours in place, so it has to run before OutdoorBackdrop, which
    // copies them and derives a darker ground shade from them.
    hill = Mix(Darker(hill, 0.5), Rgb(0x303a70), 0.25);
    ground = Mix(Darker(ground, 0.42), Rgb(0x303a70), 0.2);
}

// A random leaf or grass green. l is the middle of the lightness range, so 0.45 gives 0.40 to
// 0.50, and each call is a new shade.
Color Green(Rng& rng, double l = 0.5) { return Hsl(rng.Range(82, 135), rng.Range(0.45, 0.62), l + rng.Range(-0.05, 0.05)); }

// Places a moon and stars or a sun, then the clouds. hz need not be the backdrop's horizon: Street
// passes a value 200 higher up, because its houses fill the space above the real one. Clouds come
// in the number given, while stars go through More.
void SkyThings(Composer& c, const Sky& sky, double hz, int clouds) {
    Rng& r = c.rng();
    if (sky.night) {
        // The max keeps the y range from turning round when hz is small: Street's 100 to 130 would
        // give an upper end of at most 20, below the lower end of 60, so 80 is used. The sun has
        // the same guard at 90.
        c.Add("moon", r.Range(90, W - 90), r.Range(60, std::max(80.0, hz - 110)), r.Range(80, 100), Rgb(0xfff4c8),
              Rgb(0xffffff), Rgb(0xffffff), 0, 60, 50, W - 60, hz - 80);
        int stars = c.More(r.Int(2, 4));
        for (int i = 0; i < stars; ++i)
            c.Scatter("star", 40, 30, W - 40, hz - 70, 34, 44, Rgb(0xffe066), Rgb(0xffe066), Rgb(0xffe066), 0);
    } else {
        c.Add("sun", r.Range(90, W - 90), r.Range(70, std::max(90.0, hz - 120)), r.Range(95, 115),
              Rgb(0xffd23a), Rgb(0xffb12e), Rgb(0xffffff), 0, 60, 50, W - 60, hz - 90);
    }
    for (int i = 0; i < clouds; ++i) {
        Color cc = sky.night ? Rgb(0x8c96c8) : (sky.warm ? Rgb(0xfff6f0) : Rgb(0xffffff));
        c.Scatter("cloud", 70, 40, W - 70, hz - 70, 70, 95, cc, cc, cc, 0, 0.05);
    }
}

// Draws a palette of its own, apart from the theme's, and gives each bird two separate picks from
// it. Layer 1 puts birds over the sky things on layer 0 and behind whatever is on layer 2.
void Birds(Composer& c, double hz, int n) {
    Palette p = MakePalette(c.rng(), 0.65, 0.55);
    for (int i = 0; i < n; ++i) c.Scatter("bird", 60, 50, W - 60, hz - 40, 46, 58, p.Pick(c.rng()), p.Pick(c.rng()), Rgb(0), 1, 0.05);
}

// Builds the backdrop shared by the outdoor themes. The slots matter beyond the painting: Dress
// reads col[1] as haze for far trees and col[3] as the base for grass blades, so moving a colour
// to another slot changes both. Slots 6 to 8 keep their default.
Backdrop OutdoorBackdrop(Rng& rng, const Sky& sky, double hz, Color hill, Color ground) {
    Backdrop bg;
    bg.style = kOutdoor;
    bg.horizon = hz;
    bg.seed = rng.Next();
    bg.col[0] = sky.top;
    bg.col[1] = sky.bottom;
    bg.col[2] = hill;
    bg.col[3] = ground;
    bg.col[4] = Darker(ground, 0.12);
    bg.col[5] = Hsl(35, 0.45, 0.78);
    bg.col[9] = sky.glow;
    // Four flags packed in one number: 1 for a warm sky, 2 and 4 by chance, 8 for night. A warm
    // day with the first chance missed and the second hit gives 1 + 4 = 5.
    bg.variant = (sky.warm ? 1 : 0) | (rng.Chance(0.4) ? 2 : 0) | (rng.Chance(0.35) ? 4 : 0) | (sky.night ? 8 : 0);
    return bg;
}

// Ground band between the back row and the bottom edge.
struct Ground {
    // Three y values going down the picture: the horizon, the line where the back row stands, and
    // the start of the foreground. Meadow with hz 250 gets 250, 305 and 400.
    double hz, back, front;
};

void Flowers(Composer& c, const Ground& g, int n, const Palette& p) {
    Rng& r = c.rng();
    for (int i = 0; i < n; ++i) {
        const char* k = r.Chance(0.7) ? "flower" : "tulip";
        c.Scatter(k, 40, g.front - 70, W - 40, H - 12, 70, 95, p.Pick(r), Rgb(0xffd23a), p.Pick(r), 2, 0.12);
    }
}

// Builds from the sky down to the foreground. Houses, trees, animals and flowers share layer 2, so
// y alone decides what covers what: an animal further down the picture is drawn over a tree higher
// up without any extra care.
void Meadow(Composer& c) {
    Rng& r = c.rng();
    c.SetScale(1.2);
    Sky sky = PickSky(r);
    double hz = r.Range(235, 290);
    Color hill = Green(r, 0.55), ground = Green(r, 0.58);
    if (sky.night) Nightfall(hill, ground);
    c.scene().bg = OutdoorBackdrop(r, sky, hz, hill, ground);
    Palette p = MakePalette(r);
    SkyThings(c, sky, hz, r.Int(2, 3));
    Birds(c, hz, r.Int(0, 2));
    Ground g{hz, hz + 55, hz + 150};
    int houses = c.More(r.Int(0, 2));
    for (int i = 0; i < houses; ++i)
        c.Scatter("house", 80, g.back, W - 80, g.back + 30, 105, 120, p.Pick(r), Hsl(r.Range(0, 30), 0.55, 0.5),
                  p.Pick(r), 2, 0.0);
    int trees = c.More(r.Int(3, 5));
    for (int i = 0; i < trees; ++i) {
        const char* k = r.Chance(0.3) ? "pine" : "tree";
        c.Scatter(k, 50, g.back, W - 50, g.front + 60, 120, 175, Green(r, 0.45), Rgb(0x8a5a3c), Hsl(r.Range(0, 40), 0.8, 0.55), 2, 0.12);
    }
    int bushes = c.More(r.Int(1, 3));
    for (int i = 0; i < bushes; ++i)
        c.Scatter("bush", 50, g.back + 40, W - 50, H - 40, 60, 85, Green(r, 0.42), Rgb(0), p.Pick(r), 2, 0.1);
    if (r.Chance(0.4))
        c.Scatter("fence", 140, g.back + 50, W - 140, g.front + 40, 62, 75, Hsl(30, 0.5, 0.75), Rgb(0), Rgb(0), 2, 0.05);
    static const std::vector<std::string> animals = {"sheep", "rabbit", "fox", "hedgehog", "chick", "snail", "frog", "dog", "cat"};
    int na = c.More(r.Int(1, 3));
    for (int i = 0; i < na; ++i) {
        std::string k = r.Pick(animals);
        Color fur = k == "sheep" ? Rgb(0xfbfbf6) : k == "fox" ? Hsl(24, 0.8, 0.55) : k == "chick" ? Rgb(0xffd84a)
                    : k == "frog" ? Hsl(100, 0.55, 0.5) : Hsl(r.Range(20, 40), r.Range(0.2, 0.6), r.Range(0.45, 0.75));
        c.Scatter(k, 60, g.back + 60, W - 60, H - 20, 70, 100, fur, p.Pick(r), p.Pick(r), 2, 0.08);
    }
    if (r.Chance(0.5)) c.Scatter("mushroom", 40, g.front, W - 40, H - 10, 45, 60, Hsl(r.Chance(0.5) ? 2 : 30, 0.75, 0.55), Rgb(0), Rgb(0), 2, 0.1);
    if (r.Chance(0.5)) c.Scatter("rock", 40, g.back + 40, W - 40, H - 10, 45, 65, Hsl(r.Range(200, 260), 0.08, 0.62), Rgb(0), Rgb(0), 2, 0.1);
    Flowers(c, g, c.More(r.Int(3, 5)), p);
    int flies = c.More(r.Int(1, 2));
    for (int i = 0; i < flies; ++i)
        c.Scatter("butterfly", 60, hz - 20, W - 60, H - 80, 36, 46, p.Pick(r), p.Pick(r), Rgb(0), 4, 0.05);
}

// The windmill and the house each get a try in the narrow strip at g.back, where they end up
// behind what stands lower; fences, trees and animals spread over the deeper band.
void Farm(Composer& c) {
    Rng& r = c.rng();
    c.SetScale(1.2);
    Sky sky = PickSky(r, false);
    double hz = r.Range(230, 280);
    c.scene().bg = OutdoorBackdrop(r, sky, hz, Green(r, 0.55), Hsl(r.Range(70, 95), 0.5, 0.6));
    Palette p = MakePalette(r);
    SkyThings(c, sky, hz, r.Int(2, 4));
    Ground g{hz, hz + 55, hz + 150};
    c.Scatter("windmill", 80, g.back, W - 80, g.back + 20, 150, 170, Hsl(r.Range(0, 40), 0.3, 0.85), Hsl(r.Range(0, 360), 0.55, 0.6), Rgb(0x8a5a3c), 2, 0);
    c.Scatter("house", 80, g.back, W - 80, g.back + 30, 110, 125, Hsl(r.Range(0, 60), 0.55, 0.72), Hsl(r.Range(0, 20), 0.65, 0.48), p.Pick(r), 2, 0);
    int fences = c.More(r.Int(1, 2));
    for (int i = 0; i < fences; ++i)
        c.Scatter("fence", 140, g.back + 40, W - 140, g.front + 30, 60, 72, Hsl(30, 0.45, 0.72), Rgb(0), Rgb(0), 2, 0.05);
    int trees = c.More(r.Int(2, 3));
    for (int i = 0; i < trees; ++i)
        c.Scatter("tree", 50, g.back, W - 50, g.front + 50, 120, 165, Green(r, 0.45), Rgb(0x8a5a3c), Hsl(r.Range(0, 30), 0.8, 0.55), 2, 0.12);
    int sheep = c.More(r.Int(2, 4));
    for (int i = 0; i < sheep; ++i)
        c.Scatter(r.Chance(0.7) ? "sheep" : "chick", 60, g.back + 70, W - 60, H - 20, 65, 95,
                  r.Chance(0.8) ? Rgb(0xfbfbf6) : Rgb(0xffd84a), p.Pick(r), p.Pick(r), 2, 0.08);
    if (r.Chance(0.6)) c.Scatter("dog", 60, g.front, W - 60, H - 20, 80, 95, Hsl(r.Range(20, 40), 0.5, 0.6), Hsl(25, 0.45, 0.35), p.Pick(r), 2, 0.08);
    Flowers(c, g, c.More(r.Int(3, 5)), p);
    c.Scatter("bush", 50, g.back + 40, W - 50, H - 40, 60, 80, Green(r, 0.42), Rgb(0), p.Pick(r), 2, 0.1);
    Birds(c, hz, r.Int(0, 2));
}

// Meadow's layout with the balance shifted to trees: five to eight before More, half of them
// pines, with an overlap of 0.2 where Meadow gives 0.12, so they can close up into a wood. The
// horizon also lies higher, which leaves more ground.
void Forest(Composer& c) {
    Rng& r = c.rng();
    c.SetScale(1.15);
    Sky sky = PickSky(r);
    double hz = r.Range(200, 240);
    Color hill = Green(r, 0.4), ground = Hsl(r.Range(85, 120), 0.45, 0.5);
    if (sky.night) Nightfall(hill, ground);
    c.scene().bg = OutdoorBackdrop(r, sky, hz, hill, ground);
    Palette p = MakePalette(r);
    SkyThings(c, sky, hz, r.Int(1, 2));
    Ground g{hz, hz + 50, hz + 170};
    int trees = c.More(r.Int(5, 8));
    for (int i = 0; i < trees; ++i) {
        const char* k = r.Chance(0.5) ? "pine" : "tree";
        c.Scatter(k, 40, g.back, W - 40, g.front + 40, 130, 190, Green(r, 0.38), Rgb(0x7a4a2c), Hsl(r.Range(0, 30), 0.8, 0.55), 2, 0.2);
    }
    static const std::vector<std::string> animals = {"fox", "rabbit", "owl", "hedgehog", "snail", "frog"};
    int na = c.More(r.Int(2, 3));
    for (int i = 0; i < na; ++i) {
        std::string k = r.Pick(animals);
        Color fur = k == "fox" ? Hsl(22, 0.8, 0.55) : k == "owl" ? Hsl(28, 0.45, 0.5) : k == "frog" ? Hsl(100, 0.55, 0.5)
                    : k == "snail" ? Hsl(r.Range(0, 360), 0.5, 0.6) : Hsl(30, 0.3, r.Range(0.45, 0.7));
        c.Scatter(k, 60, g.back + 90, W - 60, H - 20, 70, 95, fur, Hsl(30, 0.4, 0.4), p.Pick(r), 2, 0.08);
    }
    int mush = c.More(r.Int(2, 4));
    for (int i = 0; i < mush; ++i)
        c.Scatter("mushroom", 40, g.front - 30, W - 40, H - 10, 40, 62, Hsl(r.Chance(0.6) ? 2 : 28, 0.75, 0.55), Rgb(0), Rgb(0), 2, 0.1);
    c.Scatter("rock", 40, g.back + 60, W - 40, H - 10, 45, 65, Hsl(r.Range(200, 260), 0.08, 0.6), Rgb(0), Rgb(0), 2, 0.1);
    c.Scatter("bush", 50, g.back + 60, W - 50, H - 30, 55, 80, Green(r, 0.36), Rgb(0), p.Pick(r), 2, 0.1);
    Flowers(c, g, c.More(r.Int(2, 3)), p);
    if (r.Chance(0.6)) c.Scatter("butterfly", 60, hz, W - 60, H - 100, 36, 44, p.Pick(r), p.Pick(r), Rgb(0), 4, 0.05);
}

// The whole garden hangs on the fence line fy: trees stand at or just behind it, while bushes,
// flowers and animals are placed before it. Moving fy moves them all.
void Garden(Composer& c) {
    Rng& r = c.rng();
    c.SetScale(1.2);
    Sky sky = PickSky(r, false);
    double hz = r.Range(220, 260);
    c.scene().bg = OutdoorBackdrop(r, sky, hz, Green(r, 0.5), Green(r, 0.6));
    Palette p = MakePalette(r, 0.7, 0.62);
    SkyThings(c, sky, hz, r.Int(1, 3));
    double fy = hz + 85;
    Color wood = Hsl(r.Range(20, 40), r.Range(0.2, 0.5), r.Range(0.72, 0.85));
    // Panels stand at 125, 375, 625 and 875, so the row runs across the whole width. The range
    // given with each is 10 either way in x and none in y, which keeps the row straight.
    for (double x = 125; x < W; x += 250)
        c.Add("fence", x, fy, 70, wood, Rgb(0), Rgb(0), 1, x - 10, fy, x + 10, fy);
    int trees = c.More(r.Int(1, 2));
    // Layer 0 against the fence's 1 puts the trees behind it even where their y is the same. They
    // share the layer with sun and clouds, but are drawn after those because their y is larger.
    for (int i = 0; i < trees; ++i)
        c.Scatter("tree", 60, fy - 10, W - 60, fy, 150, 170, Green(r, 0.45), Rgb(0x8a5a3c), Hsl(r.Range(0, 40), 0.8, 0.55), 0, 0.1);
    int bushes = c.More(r.Int(3, 4));
    for (int i = 0; i < bushes; ++i)
        c.Scatter("bush", 50, fy + 10, W - 50, fy + 60, 65, 80, Green(r, 0.42), Rgb(0), p.Pick(r), 2, 0.05);
    Ground g{hz, fy, fy + 120};
    Flowers(c, g, c.More(r.Int(7, 10)), p);
    static const std::vector<std::string> critters = {"cat", "dog", "chick", "frog", "snail", "rabbit", "hedgehog"};
    int na = c.More(r.Int(2, 3));
    for (int i = 0; i < na; ++i) {
        std::string k = r.Pick(critters);
        Color fur = k == "chick" ? Rgb(0xffd84a) : k == "frog" ? Hsl(100, 0.55, 0.5)
                    : Hsl(r.Range(15, 45), r.Range(0.2, 0.7), r.Range(0.4, 0.8));
        c.Scatter(k, 60, fy + 50, W - 60, H - 20, 70, 95, fur, p.Pick(r), p.Pick(r), 2, 0.08);
    }
    if (r.Chance(0.5)) c.Scatter("mushroom", 40, fy + 60, W - 40, H - 10, 40, 55, Hsl(2, 0.75, 0.55), Rgb(0), Rgb(0), 2, 0.1);
    int flies = c.More(r.Int(1, 3));
    for (int i = 0; i < flies; ++i) c.Scatter("butterfly", 60, hz - 30, W - 60, H - 90, 34, 44, p.Pick(r), p.Pick(r), Rgb(0), 4, 0.05);
    Birds(c, hz, r.Int(0, 1));
}

// Needs no Nightfall: the snow has a bluish night shade of its own, and the hill is that same
// shade made darker.
void Winter(Composer& c) {
    Rng& r = c.rng();
    c.SetScale(1.15);
    Sky sky = PickSky(r);
    if (!sky.night && r.Chance(0.5)) sky = {Rgb(0x9cc8ec), Rgb(0xeef6ff), Rgb(0xffffff), false, false};
    double hz = r.Range(230, 280);
    Color snow = sky.night ? Rgb(0xc8d4f0) : Rgb(0xf2f7ff);
    c.scene().bg = OutdoorBackdrop(r, sky, hz, Darker(snow, 0.06), snow);
    // Has to follow the assignment above, which fills this slot with the sandy tone from
    // OutdoorBackdrop.
    c.scene().bg.col[5] = Rgb(0xd6e2f2);
    Palette p = MakePalette(r, 0.6, 0.55);
    SkyThings(c, sky, hz, r.Int(1, 2));
    Ground g{hz, hz + 55, hz + 150};
    int houses = c.More(r.Int(1, 2));
    for (int i = 0; i < houses; ++i) {
        int h = c.Scatter("house", 80, g.back, W - 80, g.back + 30, 105, 120, p.Pick(r), Rgb(0xf4f8ff), p.Pick(r), 2, 0);
        // Scatter can return a negative index when it places nothing, so the result is tested
        // before it is used on the list; cast to size_t, a negative value would point far outside
        // it.
        if (h >= 0) c.scene().items[static_cast<std::size_t>(h)].variant |= sky.night ? 1 : 0;
    }
    int pines = c.More(r.Int(3, 6));
    for (int i = 0; i < pines; ++i) {
        int t = c.Scatter("pine", 40, g.back, W - 40, g.front + 60, 120, 180, Hsl(r.Range(130, 160), 0.45, 0.35), Rgb(0), Rgb(0), 2, 0.15);
        // Bit 0 is forced on for each pine placed here. Dress sets the same bit on its far row in
        // winter and clears it in the other outdoor themes.
        if (t >= 0) c.scene().items[static_cast<std::size_t>(t)].details |= 1;
    }
    int men = c.More(r.Int(1, 2));
    for (int i = 0; i < men; ++i)
        c.Scatter("snowman", 60, g.back + 80, W - 60, H - 20, 100, 130, p.Pick(r), Hsl(r.Range(0, 360), 0.3, 0.25), Rgb(0), 2, 0.08);
    static const std::vector<std::string> animals = {"rabbit", "fox", "owl"};
    int na = c.More(r.Int(1, 2));
    for (int i = 0; i < na; ++i) {
        std::string k = r.Pick(animals);
        Color fur = k == "fox" ? Hsl(22, 0.8, 0.55) : k == "owl" ? Hsl(28, 0.4, 0.55) : Rgb(0xf6f2ec);
        c.Scatter(k, 60, g.back + 80, W - 60, H - 20, 70, 90, fur, p.Pick(r), p.Pick(r), 2, 0.08);
    }
    c.Scatter("gift", 40, g.front, W - 40, H - 10, 55, 70, p.Pick(r), p.Pick(r), Rgb(0), 2, 0.1);
    Birds(c, hz, r.Int(0, 1));
}

// Fills its own backdrop, since the slots are used differently from the outdoor ones: two sea
// colours in 2 and 3, two sand colours in 4 and 5. Boats then go above the shore line, umbrellas
// and beach things below it.
void Beach(Composer& c) {
    Rng& r = c.rng();
    c.SetScale(1.2);
    Sky sky = PickSky(r, false);
    double hz = r.Range(225, 265);
    Backdrop bg;
    bg.style = kBeach;
    bg.horizon = hz;
    bg.seed = r.Next();
    bg.col[0] = sky.top;
    bg.col[1] = sky.bottom;
    double sea = r.Range(185, 205);
    bg.col[2] = Hsl(sea, 0.65, 0.45);
    bg.col[3] = Hsl(sea - 10, 0.6, 0.6);
    bg.col[4] = Hsl(r.Range(38, 46), 0.7, 0.8);
    bg.col[5] = Hsl(r.Range(32, 40), 0.6, 0.7);
    bg.col[9] = sky.glow;
    bg.variant = sky.warm ? 1 : 0;
    c.scene().bg = bg;
    Palette p = MakePalette(r, 0.7, 0.58);
    SkyThings(c, sky, hz, r.Int(1, 3));
    // The shore is taken at 45 percent of the height under the horizon. With hz 254 that is 254 +
    // 360 * 0.45 = 416, so boats stay between 284 and 396 and umbrellas start at 476.
    double shore = hz + (H - hz) * 0.45;
    // Starts near the left or right edge, not in the middle, though the range passed with it spans
    // nearly the full width. Boats share its layer but have a larger y, so they are drawn over it.
    if (r.Chance(0.5)) c.Add("lighthouse", r.Chance(0.5) ? r.Range(40, 120) : r.Range(W - 120, W - 40), hz + 8, 90, p.Pick(r), Rgb(0), Rgb(0), 1, 30, hz + 8, W - 30, hz + 8);
    int boats = c.More(r.Int(1, 3));
    for (int i = 0; i < boats; ++i)
        c.Scatter("sailboat", 80, hz + 30, W - 80, shore - 20, 60, 95, p.Pick(r), Rgb(0xfdfaf4), p.Pick(r), 1, 0.05);
    Birds(c, hz, r.Int(1, 2));
    if (r.Chance(0.6)) c.Scatter("palm", 30, shore + 60, W - 30, shore + 110, 200, 240, Green(r, 0.45), Rgb(0), Rgb(0), 2, 0.05);
    int umbrellas = c.More(r.Int(1, 2));
    for (int i = 0; i < umbrellas; ++i)
        c.Scatter("umbrella", 80, shore + 60, W - 80, H - 60, 120, 150, p.Pick(r), Rgb(0xfffaf4), Rgb(0), 2, 0.05);
    static const std::vector<std::string> sand = {"bucket", "crab", "lifebuoy", "ball", "starfish", "shell", "duck"};
    int n = c.More(r.Int(4, 6));
    for (int i = 0; i < n; ++i) {
        std::string k = r.Pick(sand);
        Color m = k == "crab" ? Hsl(r.Range(0, 15), 0.75, 0.55) : p.Pick(r);
        double size = k == "ball" || k == "lifebuoy" ? 55 : k == "starfish" || k == "shell" ? 45 : 60;
        c.Scatter(k, 50, shore + 50, W - 50, H - 25, size * 0.9, size * 1.2, m, p.Pick(r), p.Pick(r), 2, 0.05);
    }
}

// The horizon here is the far edge of the sea bed rather than a sky line: swimming things stay
// above or close to it, standing things start below it. Layers go from the floor at 1 over
// swimmers at 3 to bubbles at 4.
void Underwater(Composer& c) {
    Rng& r = c.rng();
    c.SetScale(1.35);
    Backdrop bg;
    bg.style = kUnderwater;
    bg.horizon = r.Range(380, 420);
    bg.seed = r.Next();
    double hue = r.Range(185, 215);
    bg.col[0] = Hsl(hue, 0.7, 0.58);
    bg.col[1] = Hsl(hue + 10, 0.65, 0.32);
    bg.col[2] = Hsl(r.Range(35, 45), 0.55, 0.7);
    c.scene().bg = bg;
    Palette p = MakePalette(r, 0.75, 0.6);
    // Dress works out the same floor line from the horizon; change both together, or its weeds and
    // stones no longer meet the ones placed here. For horizon 400 it is 470, leaving 144 pixels of
    // ground.
    double floor = bg.horizon + 70;
    int corals = c.More(r.Int(3, 4));
    for (int i = 0; i < corals; ++i)
        c.Scatter("coral", 50, floor, W - 50, H - 20, 95, 130, Hsl(r.Chance(0.5) ? r.Range(340, 380) : r.Range(20, 40), 0.75, 0.6), Rgb(0), Rgb(0), 1, 0.1);
    int weeds = c.More(r.Int(2, 3));
    for (int i = 0; i < weeds; ++i)
        c.Scatter("seaweed", 40, floor, W - 40, H - 10, 110, 150, Hsl(r.Range(95, 140), 0.55, 0.42), Rgb(0), Rgb(0), 1, 0.1);
    static const std::vector<std::string> floorThings = {"shell", "starfish", "chest", "crab"};
    int nf = c.More(r.Int(2, 3));
    for (int i = 0; i < nf; ++i) {
        std::string k = r.Pick(floorThings);
        double s = k == "chest" ? 80 : 50;
        c.Scatter(k, 60, floor + 20, W - 60, H - 25, s, s * 1.15, k == "chest" ? Hsl(28, 0.5, 0.45) : p.Pick(r), Rgb(0xffc83a), p.Pick(r), 1, 0.05);
    }
    int fish = c.More(r.Int(5, 7));
    for (int i = 0; i < fish; ++i)
        c.Scatter("fish", 70, 60, W - 70, bg.horizon + 20, 45, 75, p.Pick(r), p.Pick(r), Rgb(0xffffff), 3, 0.05);
    if (r.Chance(0.6)) c.Scatter("jellyfish", 60, 60, W - 60, bg.horizon - 40, 60, 80, Hsl(r.Range(280, 340), 0.6, 0.75), Rgb(0), Rgb(0), 3, 0.05);
    if (r.Chance(0.5)) c.Scatter("turtle", 90, 80, W - 90, bg.horizon - 20, 60, 75, Hsl(r.Range(80, 130), 0.5, 0.4), Rgb(0), Rgb(0), 3, 0.05);
    int bubbles = c.More(r.Int(2, 4));
    for (int i = 0; i < bubbles; ++i) c.Scatter("bubble", 40, 40, W - 40, bg.horizon, 22, 36, Rgb(0xffffff), Rgb(0), Rgb(0), 4, 0.0);
}

// Stacks the picture in strips from back to front: sky things on layer 0, houses on 1, far
// pavement on 2, cars on 3, near pavement on 4. The near pavement repeats kinds of the far one at
// larger sizes, such as a lamp of 230 against 185, which makes it look closer.
void Street(Composer& c) {
    Rng& r = c.rng();
    Sky sky = PickSky(r);
    double hz = r.Range(300, 330);
    Backdrop bg;
    bg.style = kStreet;
    bg.horizon = hz;
    bg.seed = r.Next();
    bg.col[0] = sky.top;
    bg.col[1] = sky.bottom;
    bg.col[2] = Hsl(r.Range(20, 40), 0.15, 0.8);
    bg.col[3] = Hsl(230, 0.08, 0.45);
    bg.col[4] = Hsl(230, 0.08, 0.38);
    bg.col[5] = Hsl(230, 0.2, sky.night ? 0.2 : 0.55);
    bg.variant = sky.night ? 8 : 0;
    c.scene().bg = bg;
    Palette p = MakePalette(r, 0.5, 0.66);
    SkyThings(c, sky, hz - 200, r.Int(1, 2));
    double x = r.Range(-40, 0);
    // Lays houses side by side from just outside the left edge until the right edge is passed, so
    // no bare strip is left at the sides. w is the width taken per house, 1.22 times its size,
    // which comes to 250 to 323 pixels.
    while (x < W + 40) {
        double size = r.Range(205, 265);
        double w = size * 1.22;
        Color trim = Hsl(r.Range(0, 360), 0.15, 0.92);
        int b = c.Add("building", x + w / 2, hz + 2, size, p.Pick(r), trim, p.Pick(r), 1, x + w / 2, hz + 2, x + w / 2, hz + 2);
        // By night each house gets a variant from 0 to 11; by day it keeps the one it came with.
        // The index from Add is used unchecked, as it is wherever these functions need one.
        if (sky.night) c.scene().items[static_cast<std::size_t>(b)].variant = r.Int(0, 11);
        x += w + r.Range(0, 10);
    }
    static const std::vector<std::string> walk = {"streetlamp", "tree", "bench", "hydrant", "mailbox", "trafficlight", "signpost", "plant", "cat", "dog"};
    int n = c.More(r.Int(3, 5));
    for (int i = 0; i < n; ++i) {
        std::string k = r.Pick(walk);
        // Sizes are set per kind to keep things in proportion: a lamp of 185 stands beside a bench
        // of 70. Kinds not named here get 85.
        double s = k == "streetlamp" ? 185 : k == "trafficlight" ? 170 : k == "tree" ? 185 : k == "bench" ? 70 : k == "plant" ? 90 : 85;
        Color m = k == "tree" ? Green(r, 0.45) : k == "streetlamp" || k == "trafficlight" ? Hsl(r.Range(180, 260), 0.25, 0.35) : p.Pick(r);
        Color m2 = k == "plant" ? Green(r, 0.45) : p.Pick(r);
        c.Scatter(k, 40, hz + 34, W - 40, hz + 50, s * 0.92, s * 1.05, m, m2, Hsl(r.Range(0, 30), 0.8, 0.55), 2, 0.05);
    }
    // With hz 315 the road runs from 379 to 556 and cars stand at 449 to 550; the 70 taken off at
    // the top leaves room for most of a car's own height.
    double road0 = hz + 64, road1 = H - 58;
    int cars = c.More(r.Int(2, 3));
    for (int i = 0; i < cars; ++i)
        c.Scatter("car", 100, road0 + 70, W - 100, road1 - 6, 95, 115, p.Pick(r), p.Pick(r), Rgb(0), 3, 0.0);
    static const std::vector<std::string> front = {"streetlamp", "bench", "hydrant", "plant", "dog", "cat", "mailbox"};
    int m = c.More(r.Int(2, 3));
    for (int i = 0; i < m; ++i) {
        std::string k = r.Pick(front);
        double s = k == "streetlamp" ? 230 : k == "bench" ? 85 : k == "plant" ? 105 : 100;
        Color col = k == "streetlamp" ? Hsl(r.Range(180, 260), 0.25, 0.35) : k == "cat" || k == "dog" ? Hsl(r.Range(15, 45), 0.5, 0.6) : p.Pick(r);
        c.Scatter(k, 50, H - 22, W - 50, H - 14, s * 0.92, s * 1.05, col, Green(r, 0.45), p.Pick(r), 4, 0.05);
    }
    Birds(c, hz - 200, r.Int(0, 2));
}

// Backdrop for the room themes, built from a wall colour. The wood hue is drawn once and used for
// both the boards and col[4], so the two match; with a carpet the floor takes a free hue and only
// col[4] keeps the wood.
Backdrop RoomBackdrop(Rng& r, double hz, Color wall) {
    Backdrop bg;
    bg.style = kRoom;
    bg.horizon = hz;
    bg.seed = r.Next();
    bg.col[0] = wall;
    double h, s, l;
    ToHsl(wall, h, s, l);
    // The second colour lies 0.2 from the wall in lightness: 0.75 gives 0.55, 0.5 gives 0.7. The
    // callers here pass walls of 0.7 and up, so they get the darker one. The hue shift may leave 0
    // to 360 and counts on Hsl to wrap.
    bg.col[1] = Hsl(h + r.Range(-30, 30), s, l > 0.6 ? l - 0.2 : l + 0.2);
    double wood = r.Range(22, 38);
    bool carpet = r.Chance(0.3);
    bg.col[2] = carpet ? Hsl(r.Range(0, 360), 0.25, 0.6) : Hsl(wood, 0.45, r.Range(0.5, 0.62));
    bg.col[3] = Darker(bg.col[2], 0.15);
    bg.col[4] = Hsl(wood, 0.2, 0.92);
    bg.variant = r.Int(0, 7);
    return bg;
}

// Tries a window four times in five, then the asked number of frames and clocks. A sky is picked
// just for the window's second colour and has no tie to any other part of the picture.
void WallDecor(Composer& c, double hz, const Palette& p, int frames) {
    Rng& r = c.rng();
    Sky sky = PickSky(r);
    // The composer holds this switch, so it stays on until turned off; leaving early without that
    // would carry it over to the theme's floor items.
    c.SetAllLayers(true);
    double wy = r.Range(150, std::max(160.0, hz - 140));
    if (r.Chance(0.8))
        c.Scatter("window", 130, wy, W - 130, wy + 10, 190, 210, Rgb(0xfaf6f0), sky.top, p.Pick(r), 1, 0.0);
    for (int i = 0; i < frames; ++i)
        c.Scatter(r.Chance(0.7) ? "frame" : "clock", 70, 80, W - 70, hz - 100, 85, 110, Hsl(r.Range(20, 45), 0.5, 0.45),
                  p.Pick(r), p.Pick(r), 1, 0.0);
    c.SetAllLayers(false);
}

// A wall shelf with things standing on it; the shelf keeps clear of the
// wall's other things.
void ShelfWith(Composer& c, double y, const std::vector<std::string>& kinds, const Palette& p) {
    // Thirty random places are tried against each item already in the scene; if none is free, the
    // function returns without adding anything and the caller isn't told. Because it looks only at
    // what exists, room themes that have a shelf call it before WallDecor, while the wall is still
    // empty.
    Rng& r = c.rng();
    double x = 0;
    bool free = false;
    for (int t = 0; t < 30 && !free; ++t) {
        x = r.Range(170, W - 170);
        free = true;
        for (const Item& o : c.scene().items) {
            double x0, y0, x1, y1;
            ItemBounds(o, x0, y0, x1, y1);
            // Two boxes overlap when each starts before the other ends, in x and in y. The shelf's
            // box reaches 160 to each side, 100 up for the things standing on it and 20 down for
            // the board.
            if (x1 > x - 160 && x0 < x + 160 && y1 > y - 100 && y0 < y + 20) free = false;
        }
    }
    if (!free) return;
    int s = c.Add("shelf", x, y + 5, 105, Hsl(r.Range(20, 40), 0.45, 0.55), Rgb(0), Rgb(0), 1, x, y, x, y);
    c.scene().items[static_cast<std::size_t>(s)].fixed = true;
    double left = x - 145, right = x + 145;
    double at = left + r.Range(0, 20);
    // Fills the board from left to right, with at as the left edge of the next thing. The first
    // thing too wide for what is left ends the row, even if another kind would have fitted.
    while (at < right - 30) {
        std::string k = r.Pick(kinds);
        double size = k == "books" ? r.Range(70, 85) : r.Range(62, 78);
        Item probe;
        probe.kind = KindIndex(k);
        // Same half width that ItemBounds computes: size 80 and aspect 0.75 give 30, so the thing
        // takes 60 of the 290 pixels of board.
        double half = 50 * KindOf(probe).aspect * size / 100;
        if (at + 2 * half > right) break;
        // The range is drawn in by half a width at both ends, so a copy placed within it stays
        // wholly on the board. The gap that follows is 14 to 34 at ramp 0 and 6 to 16 at ramp 1.
        c.Add(k, at + half, y, size, p.Pick(r), p.Pick(r), p.Pick(r), 2, left + half, y, right - half, y);
        // Shelves fill up along the ramp.
        at += 2 * half + r.Range(14 - 8 * c.ramp(), 34 - 18 * c.ramp());
    }
}

// A table with things on its top; the table itself is fixed.
void TableWith(Composer& c, double x, double y, double size, const std::vector<std::string>& kinds, int n, const Palette& p,
               int layer) {
    // The things go in one layer above the table. On the same layer their smaller y would put them
    // behind it.
    Rng& r = c.rng();
    int t = c.Add("table", x, y, size, Hsl(r.Range(20, 40), 0.45, 0.5), p.Pick(r), Rgb(0), layer, x, y, x, y);
    // This reference is good only until the next item is added, since growing the list may move
    // its elements. It must not be used once the loop below has begun.
    auto& table = c.scene().items[static_cast<std::size_t>(t)];
    table.fixed = true;
    // The surface lies at 0.94 of the height, and the usable half width is 90 percent of half of
    // 2.3 times the size. Size 170 at y 574 gives a top of 414.2 and a half of 175.95, so things
    // stand within about 151 of the middle.
    double top = y - size * 0.94;
    double half = size * 2.3 / 2 * 0.9;
    for (int i = 0; i < n; ++i) {
        std::string k = r.Pick(kinds);
        c.Scatter(k, x - half + 25, top, x + half - 25, top, size * 0.45, size * 0.55, p.Pick(r), p.Pick(r), p.Pick(r),
                  layer + 1, 0.02);
    }
}

// Floor things in two rows: against the wall and nearer the viewer.
void FloorThings(Composer& c, double hz, const std::vector<std::string>& kinds, int n, const Palette& p, bool petsHeavy) {
    // Everything goes into one band from hz + 95 to just above the bottom edge on layer 3, and y
    // sorts near from far. A name given twice in kinds comes up more often, which Pets uses for
    // cats and dogs.
    Rng& r = c.rng();
    for (int i = 0; i < n; ++i) {
        std::string k = r.Pick(kinds);
        // Nominal sizes; the call spreads them by 0.85 to 1.15, so a ball is asked for at 52.7 to
        // 71.3. Kinds not named, cat and dog among them, start from 110.
        double s = k == "ball" ? 62 : k == "armchair" ? 130 : k == "books" ? 75 : k == "rocket" ? 140 : k == "blocks" ? 105
                   : k == "drum" ? 85 : k == "duck" ? 80 : k == "gift" ? 95 : 110;
        Color m = k == "cat" || k == "dog" ? Hsl(r.Range(15, 45), r.Range(0.2, 0.75), r.Range(0.4, 0.82))
                  : k == "rabbit" ? Hsl(30, 0.25, r.Range(0.7, 0.9)) : k == "chick" ? Rgb(0xffd84a)
                  : k == "teddy" ? Hsl(r.Range(20, 35), 0.5, r.Range(0.5, 0.65)) : p.Pick(r);
        if (petsHeavy && (k == "cat" || k == "dog")) s = 125;
        c.Scatter(k, 70, hz + 95, W - 70, H - 14, s * 0.85, s * 1.15, m, p.Pick(r), p.Pick(r), 3, 0.08);
    }
}

// Works from the wall to the front. The shelf comes first because ShelfWith needs a free stretch
// of wall, and WallDecor follows; furniture stands on layer 2 along fy, and loose things go on
// layer 3 before it.
void Room(Composer& c) {
    Rng& r = c.rng();
    double hz = r.Range(330, 365);
    c.scene().bg = RoomBackdrop(r, hz, Hsl(r.Range(0, 360), r.Range(0.25, 0.5), r.Range(0.7, 0.82)));
    Palette p = MakePalette(r, 0.55, 0.58);
    if (r.Chance(0.6)) ShelfWith(c, r.Range(115, 140), {"books", "vase", "plant", "books", "clock"}, p);
    WallDecor(c, hz, p, r.Int(1, 3));
    double fy = hz + 40;
    if (r.Chance(0.7)) c.Scatter("sofa", 220, fy, W - 220, fy + 10, 135, 150, p.Pick(r), p.Pick(r), p.Pick(r), 2, 0.0);
    else c.Scatter("armchair", 120, fy, W - 120, fy + 10, 130, 145, p.Pick(r), p.Pick(r), p.Pick(r), 2, 0.0);
    c.Scatter("lamp", 60, fy, W - 60, fy + 20, 215, 240, p.Pick(r), Hsl(30, 0.2, 0.4), Rgb(0), 2, 0.05);
    c.Scatter("plant", 60, fy, W - 60, fy + 40, 140, 165, Hsl(r.Range(0, 40), 0.55, 0.55), Green(r, 0.42), Rgb(0), 2, 0.05);
    if (r.Chance(0.4)) c.Scatter("armchair", 120, fy, W - 120, fy + 10, 125, 140, p.Pick(r), p.Pick(r), p.Pick(r), 2, 0.0);
    // Layer 1 puts the rug under all furniture and floor things, whatever its y. Dress looks for a
    // rug by name and adds one only when this draw has missed.
    if (r.Chance(0.6)) c.Add("rug", r.Range(300, W - 300), r.Range(hz + 150, hz + 180), 85, p.Pick(r), p.Pick(r), Rgb(0), 1, 250, hz + 150, W - 250, hz + 180);
    FloorThings(c, hz, {"cat", "dog", "ball", "books", "teddy", "vase", "blocks", "duck", "plant"}, c.More(r.Int(3, 5)), p, false);
}

// Follows the order of Room, with the shelf tried each time rather than by chance. The kite
// belongs to the wall, so it needs the all-layers switch again, which WallDecor has turned off on
// return.
void ToyRoom(Composer& c) {
    Rng& r = c.rng();
    double hz = r.Range(320, 355);
    c.scene().bg = RoomBackdrop(r, hz, Hsl(r.Range(0, 360), r.Range(0.45, 0.65), r.Range(0.76, 0.84)));
    Palette p = MakePalette(r, 0.7, 0.6);
    ShelfWith(c, r.Range(115, 145), {"books", "robot", "duck", "blocks", "rocket", "teddy"}, p);
    WallDecor(c, hz, p, r.Int(0, 2));
    c.SetAllLayers(true);
    c.Scatter("kite", 80, 80, W - 80, hz - 110, 105, 125, p.Pick(r), p.Pick(r), p.Pick(r), 1, 0.0);
    c.SetAllLayers(false);
    double fy = hz + 40;
    if (r.Chance(0.5)) c.Scatter("bed", 220, fy, W - 220, fy + 10, 110, 120, p.Pick(r), Rgb(0xffe066), Rgb(0), 2, 0.0);
    else c.Scatter("armchair", 120, fy, W - 120, fy + 10, 120, 135, p.Pick(r), p.Pick(r), p.Pick(r), 2, 0.0);
    c.Scatter("lamp", 60, fy, W - 60, fy + 20, 200, 225, p.Pick(r), Hsl(30, 0.2, 0.4), Rgb(0), 2, 0.05);
    FloorThings(c, hz, {"teddy", "blocks", "ball", "rocket", "duck", "drum", "robot", "gift"}, c.More(r.Int(5, 7)), p, false);
}

// The animals are the subject, so FloorThings runs twice: first for animals, with cats and dogs at
// 125 instead of 110, then for one or two toys before More. Joining the lists would leave the
// number of animals to chance.
void Pets(Composer& c) {
    Rng& r = c.rng();
    double hz = r.Range(330, 365);
    c.scene().bg = RoomBackdrop(r, hz, Hsl(r.Range(0, 360), r.Range(0.3, 0.55), r.Range(0.74, 0.84)));
    Palette p = MakePalette(r, 0.6, 0.6);
    if (r.Chance(0.5)) ShelfWith(c, r.Range(115, 140), {"books", "plant", "vase", "clock"}, p);
    WallDecor(c, hz, p, r.Int(1, 2));
    double fy = hz + 40;
    if (r.Chance(0.5)) c.Scatter("sofa", 220, fy, W - 220, fy + 10, 130, 145, p.Pick(r), p.Pick(r), p.Pick(r), 2, 0.0);
    else c.Scatter("armchair", 120, fy, W - 120, fy + 10, 125, 140, p.Pick(r), p.Pick(r), p.Pick(r), 2, 0.0);
    c.Scatter("plant", 60, fy, W - 60, fy + 40, 135, 160, Hsl(r.Range(0, 40), 0.55, 0.55), Green(r, 0.42), Rgb(0), 2, 0.05);
    if (r.Chance(0.6)) c.Add("rug", r.Range(300, W - 300), r.Range(hz + 150, hz + 180), 85, p.Pick(r), p.Pick(r), Rgb(0), 1, 250, hz + 150, W - 250, hz + 180);
    FloorThings(c, hz, {"cat", "dog", "rabbit", "chick", "cat", "dog"}, c.More(r.Int(3, 4)), p, true);
    FloorThings(c, hz, {"ball", "duck", "teddy", "books"}, c.More(r.Int(1, 2)), p, false);
}

// Decorations come first, then the table with its cake, then gifts on layer 5 in front of the
// table. The table's place and size are worked out here because this function, not TableWith, adds
// the cake.
void Party(Composer& c) {
    Rng& r = c.rng();
    double hz = r.Range(345, 375);
    // 280 to 420 spans violet through red to yellow in one range; values past 360 count on Hsl to
    // wrap.
    c.scene().bg = RoomBackdrop(r, hz, Hsl(r.Range(280, 420), r.Range(0.4, 0.6), r.Range(0.78, 0.86)));
    Palette p = MakePalette(r, 0.75, 0.6);
    for (double x = 150; x < W; x += 310)
        c.Add("bunting", x, r.Range(40, 60), 95, p.Pick(r), p.Pick(r), p.Pick(r), 1, x, 40, x, 60);
    WallDecor(c, hz, p, r.Int(0, 1));
    int balloons = c.More(r.Int(4, 6));
    for (int i = 0; i < balloons; ++i)
        c.Scatter("balloon", 50, 130, W - 50, hz - 70, 115, 140, p.Pick(r), Rgb(0), Rgb(0), 2, 0.1);
    double tx = r.Range(300, W - 300);
    double ts = 175;
    // Must match the top that TableWith finds for y = H - 30 and size ts: 584 - 164.5 = 419.5. If
    // 0.94 changes there and not here, the cake floats or sinks.
    double top = H - 30 - ts * 0.94;
    // Layer 4 is what TableWith gives to things on a table passed as 3, so the cake is drawn over
    // the table although it is added first.
    c.Add("cake", tx + r.Range(-40, 40), top, r.Range(135, 155), Hsl(r.Range(300, 360), 0.6, 0.78),
          Hsl(r.Range(20, 50), 0.6, 0.7), p.Pick(r), 4, tx - 60, top, tx + 60, top);
    TableWith(c, tx, H - 30, ts, {"cupcake", "gift", "mug", "partyhat", "lollipop"}, r.Int(2, 3), p, 3);
    int gifts = c.More(r.Int(2, 4));
    for (int i = 0; i < gifts; ++i)
        c.Scatter(r.Chance(0.75) ? "gift" : "teddy", 50, hz + 90, W - 50, H - 14, 90, 115, p.Pick(r), p.Pick(r), p.Pick(r), 5, 0.04);
    c.Scatter("partyhat", 50, hz + 90, W - 50, H - 14, 80, 95, p.Pick(r), p.Pick(r), p.Pick(r), 5, 0.04);
    int bits = c.More(r.Int(1, 2));
    for (int i = 0; i < bits; ++i)
        c.Scatter("confetti", 60, 130, W - 60, hz - 40, 85, 100, p.Pick(r), p.Pick(r), p.Pick(r), 2, 0.0);
}

// One table top fills the picture below the horizon, with a short stretch of wall above it for a
// shelf and frames or clocks. Standing and lying sweets share layer 2, so y settles which covers
// which; the standing ones start lower down, at hz + 120.
void Sweets(Composer& c) {
    Rng& r = c.rng();
    Backdrop bg;
    bg.style = kTabletop;
    bg.horizon = r.Range(200, 235);
    bg.seed = r.Next();
    bg.variant = r.Int(0, 3);
    bg.col[0] = Hsl(r.Range(0, 360), r.Range(0.3, 0.5), r.Range(0.8, 0.88));
    bg.col[1] = Hsl(r.Range(0, 360), 0.3, 0.7);
    // Reads the second bit of variant: 0 and 1 mean cloth, 2 and 3 mean wood, and the colour of
    // the top is chosen to suit.
    bool cloth = bg.variant / 2 % 2 == 0;
    bg.col[2] = cloth ? Rgb(0xfdf8f2) : Hsl(r.Range(22, 36), 0.45, 0.58);
    bg.col[3] = Darker(bg.col[2], 0.08);
    bg.col[4] = Hsl(r.Range(0, 360), 0.55, 0.62);
    c.scene().bg = bg;
    Palette p = MakePalette(r, 0.7, 0.66);
    double hz = bg.horizon;
    ShelfWith(c, hz - 45, {"jar", "teapot", "mug", "vase"}, p);
    c.SetAllLayers(true);
    for (int i = 0; i < 2; ++i)
        c.Scatter(r.Chance(0.5) ? "frame" : "clock", 70, 70, W - 70, hz - 110, 80, 95, Hsl(r.Range(20, 45), 0.5, 0.45),
                  p.Pick(r), p.Pick(r), 1, 0.0);
    c.SetAllLayers(false);
    static const std::vector<std::string> standing = {"cake", "cupcake", "jar", "teapot", "mug", "lollipop", "icecream", "pie", "cupcake"};
    static const std::vector<std::string> lying = {"donut", "cookie", "candy", "apple", "orange", "pear", "cherries", "watermelon", "donut"};
    int ns = c.More(r.Int(5, 7));
    for (int i = 0; i < ns; ++i) {
        std::string k = r.Pick(standing);
        double s = k == "cake" ? 165 : k == "lollipop" || k == "icecream" ? 150 : k == "jar" ? 135 : k == "teapot" ? 120
                   : k == "pie" ? 95 : 110;
        Color m = k == "cake" ? Hsl(r.Range(300, 380), 0.6, 0.78) : p.Pick(r);
        c.Scatter(k, 70, hz + 120, W - 70, H - 16, s * 0.85, s * 1.05, m, p.Pick(r), p.Pick(r), 2, 0.06);
    }
    int nl = c.More(r.Int(4, 6));
    for (int i = 0; i < nl; ++i) {
        std::string k = r.Pick(lying);
        Color m = k == "apple" ? Hsl(r.Chance(0.5) ? 2 : 95, 0.7, 0.5) : k == "orange" ? Hsl(32, 0.9, 0.58)
                  : k == "pear" ? Hsl(70, 0.6, 0.6) : k == "cherries" ? Hsl(355, 0.75, 0.45)
                  : k == "cookie" ? Hsl(32, 0.55, 0.62) : k == "watermelon" ? Hsl(355, 0.75, 0.62) : p.Pick(r);
        c.Scatter(k, 70, hz + 70, W - 70, H - 50, 80, 100, m, p.Pick(r), p.Pick(r), 2, 0.06);
    }
}

// Sets the horizon low, at 460 to 500, so most of the picture is sky. What floats stays above that
// line on layers 0 to 2; what stands starts 40 or more below it on layer 3. Dress later takes
// col[0] as the night colour and col[4] as the ground.
void SpaceTheme(Composer& c) {
    Rng& r = c.rng();
    c.SetScale(1.15);
    Backdrop bg;
    bg.style = kSpace;
    bg.horizon = r.Range(460, 500);
    bg.seed = r.Next();
    double hue = r.Range(220, 290);
    bg.col[0] = Hsl(hue, 0.5, 0.1);
    bg.col[1] = Hsl(hue + 20, 0.5, 0.25);
    bg.col[2] = Hsl(r.Range(280, 340), 0.7, 0.5);
    bg.col[3] = Hsl(r.Range(170, 210), 0.7, 0.5);
    bg.col[4] = Hsl(r.Range(0, 360), 0.35, 0.55);
    bg.col[5] = Darker(bg.col[4], 0.3);
    c.scene().bg = bg;
    Palette p = MakePalette(r, 0.7, 0.62);
    int planets = c.More(r.Int(2, 3));
    for (int i = 0; i < planets; ++i)
        c.Scatter("planet", 80, 70, W - 80, bg.horizon - 120, 70, 110, p.Pick(r), p.Pick(r), Rgb(0), 1, 0.0);
    c.Add("moon", r.Range(80, W - 80), r.Range(70, 200), 70, Rgb(0xfff4c8), Rgb(0), Rgb(0), 0, 60, 60, W - 60, 220);
    int stars = c.More(r.Int(2, 4));
    for (int i = 0; i < stars; ++i) c.Scatter("star", 40, 30, W - 40, bg.horizon - 60, 26, 36, Rgb(0xffe066), Rgb(0), Rgb(0), 0, 0.0);
    c.Scatter("ufo", 90, 80, W - 90, bg.horizon - 100, 60, 80, p.Pick(r), Rgb(0xfff07a), Rgb(0), 2, 0.0);
    int rockets = c.More(r.Int(1, 2));
    for (int i = 0; i < rockets; ++i) c.Scatter("rocket", 60, bg.horizon + 50, W - 60, H - 20, 110, 140, p.Pick(r), p.Pick(r), Rgb(0), 3, 0.05);
    int robots = c.More(r.Int(1, 2));
    for (int i = 0; i < robots; ++i) c.Scatter("robot", 60, bg.horizon + 60, W - 60, H - 20, 75, 95, p.Pick(r), p.Pick(r), p.Pick(r), 3, 0.05);
    c.Scatter("rock", 60, bg.horizon + 40, W - 60, H - 20, 45, 60, Hsl(r.Range(200, 260), 0.1, 0.55), Rgb(0), Rgb(0), 3, 0.05);
}

// Meadow's layout by day only, with pumpkins and fallen leaves. Dress checks for this theme's name
// to keep what it adds in autumn colours.
void Autumn(Composer& c) {
    Rng& r = c.rng();
    c.SetScale(1.2);
    Sky sky = PickSky(r, false);
    double hz = r.Range(225, 275);
    Color ground = Hsl(r.Range(38, 60), 0.45, 0.55);
    c.scene().bg = OutdoorBackdrop(r, sky, hz, Hsl(r.Range(30, 50), 0.45, 0.5), ground);
    Palette p = MakePalette(r, 0.65, 0.55);
    SkyThings(c, sky, hz, r.Int(1, 3));
    Ground g{hz, hz + 55, hz + 150};
    // Draws anew on each call, so every tree and leaf has its own tone: half of them orange to
    // yellow, half red.
    auto fall = [&] { return Hsl(r.Chance(0.5) ? r.Range(15, 45) : r.Range(0, 12), 0.75, r.Range(0.45, 0.58)); };
    if (r.Chance(0.6))
        c.Scatter("house", 80, g.back, W - 80, g.back + 30, 105, 120, p.Pick(r), Hsl(r.Range(0, 30), 0.55, 0.45), p.Pick(r), 2, 0.0);
    int trees = c.More(r.Int(3, 5));
    for (int i = 0; i < trees; ++i)
        c.Scatter("tree", 50, g.back, W - 50, g.front + 60, 125, 175, fall(), Rgb(0x7a4a2c), Hsl(r.Range(0, 30), 0.8, 0.5), 2, 0.12);
    if (r.Chance(0.6))
        c.Scatter("fence", 140, g.back + 50, W - 140, g.front + 40, 60, 72, Hsl(28, 0.4, 0.6), Rgb(0), Rgb(0), 2, 0.05);
    int pumpkins = c.More(r.Int(2, 4));
    for (int i = 0; i < pumpkins; ++i)
        c.Scatter("pumpkin", 50, g.front - 20, W - 50, H - 14, 55, 80, Hsl(r.Range(22, 34), 0.85, 0.55), Rgb(0), Rgb(0), 2, 0.08);
    c.Scatter("birdhouse", 60, g.back + 40, W - 60, g.front + 40, 100, 120, p.Pick(r), Hsl(r.Range(0, 20), 0.55, 0.4), Rgb(0), 2, 0.05);
    static const std::vector<std::string> animals = {"hedgehog", "fox", "owl", "rabbit", "snail"};
    int na = c.More(r.Int(1, 3));
    for (int i = 0; i < na; ++i) {
        std::string k = r.Pick(animals);
        Color fur = k == "fox" ? Hsl(22, 0.8, 0.55) : k == "owl" ? Hsl(28, 0.45, 0.5) : Hsl(30, 0.35, r.Range(0.45, 0.7));
        c.Scatter(k, 60, g.back + 70, W - 60, H - 20, 70, 95, fur, Hsl(30, 0.4, 0.4), p.Pick(r), 2, 0.08);
    }
    int mush = c.More(r.Int(1, 3));
    for (int i = 0; i < mush; ++i)
        c.Scatter("mushroom", 40, g.front - 20, W - 40, H - 10, 40, 58, Hsl(r.Chance(0.6) ? 2 : 28, 0.75, 0.55), Rgb(0), Rgb(0), 2, 0.1);
    int leaves = c.More(r.Int(4, 6));
    for (int i = 0; i < leaves; ++i) c.Scatter("leaf", 40, g.back + 40, W - 40, H - 20, 30, 44, fall(), Rgb(0), Rgb(0), 2, 0.1);
    Birds(c, hz, r.Int(0, 2));
}

// Pines stand in a strip 60 pixels deep at the back, tents further down and the fire lower still,
// all on layer 2 with y doing the sorting.
void Camp(Composer& c) {
    Rng& r = c.rng();
    c.SetScale(1.15);
    Sky sky = PickSky(r);
    double hz = r.Range(215, 255);
    Color hill = Green(r, 0.4), ground = Hsl(r.Range(80, 110), 0.4, 0.5);
    if (sky.night) Nightfall(hill, ground);
    c.scene().bg = OutdoorBackdrop(r, sky, hz, hill, ground);
    Palette p = MakePalette(r, 0.65, 0.58);
    SkyThings(c, sky, hz, r.Int(1, 2));
    Ground g{hz, hz + 50, hz + 160};
    int pines = c.More(r.Int(3, 5));
    for (int i = 0; i < pines; ++i)
        c.Scatter(r.Chance(0.7) ? "pine" : "tree", 40, g.back, W - 40, g.back + 60, 130, 180, Green(r, 0.36), Rgb(0x7a4a2c), Rgb(0xd04a3a), 2, 0.2);
    int tents = c.More(r.Int(1, 2));
    for (int i = 0; i < tents; ++i)
        c.Scatter("tent", 90, g.back + 70, W - 90, g.front + 50, 115, 135, p.Pick(r), p.Pick(r), Rgb(0), 2, 0.04);
    int f = c.Scatter("campfire", 120, g.front + 30, W - 120, H - 40, 70, 85, Rgb(0x8a5a3c), Rgb(0), Rgb(0), 2, 0.05);
    // Bit 0 is set on the fire in each camp, while the lanterns below get it only under a night
    // sky. Detail bits belong to the kind, so this is not the same detail as bit 0 on a pine.
    if (f >= 0) c.scene().items[static_cast<std::size_t>(f)].details |= 1;
    int lanterns = c.More(r.Int(1, 2));
    for (int i = 0; i < lanterns; ++i) {
        int l = c.Scatter("lantern", 50, g.back + 60, W - 50, H - 20, 55, 70, Hsl(r.Range(0, 40), 0.5, 0.4), Rgb(0), Rgb(0), 2, 0.06);
        if (l >= 0 && sky.night) c.scene().items[static_cast<std::size_t>(l)].details |= 1;
    }
    static const std::vector<std::string> animals = {"owl", "fox", "rabbit", "hedgehog", "frog", "dog"};
    int na = c.More(r.Int(1, 2));
    for (int i = 0; i < na; ++i) {
        std::string k = r.Pick(animals);
        Color fur = k == "fox" ? Hsl(22, 0.8, 0.55) : k == "frog" ? Hsl(100, 0.55, 0.5) : Hsl(r.Range(20, 40), 0.4, r.Range(0.45, 0.7));
        c.Scatter(k, 60, g.back + 90, W - 60, H - 20, 70, 92, fur, Hsl(30, 0.4, 0.4), p.Pick(r), 2, 0.08);
    }
    c.Scatter("rock", 40, g.back + 60, W - 40, H - 10, 45, 65, Hsl(r.Range(200, 260), 0.08, 0.6), Rgb(0), Rgb(0), 2, 0.1);
    int mush = c.More(r.Int(1, 2));
    for (int i = 0; i < mush; ++i)
        c.Scatter("mushroom", 40, g.front - 20, W - 40, H - 10, 40, 58, Hsl(2, 0.75, 0.55), Rgb(0), Rgb(0), 2, 0.1);
}

// Table and floor things share layer 3, so a cat with y under 574, the table's foot, is drawn
// behind the table and one lower down in front. Things on the table go to layer 4. Dress picks its
// kitchen list by this theme's name.
void Kitchen(Composer& c) {
    Rng& r = c.rng();
    double hz = r.Range(330, 360);
    c.scene().bg = RoomBackdrop(r, hz, Hsl(r.Range(0, 360), r.Range(0.2, 0.45), r.Range(0.78, 0.86)));
    Palette p = MakePalette(r, 0.6, 0.6);
    ShelfWith(c, r.Range(110, 135), {"jar", "mug", "teapot", "jar", "flowerpot"}, p);
    WallDecor(c, hz, p, r.Int(1, 2));
    double fy = hz + 40;
    c.Scatter("plant", 60, fy, W - 60, fy + 30, 140, 160, Hsl(r.Range(0, 40), 0.55, 0.55), Green(r, 0.42), Rgb(0), 2, 0.05);
    double tx = r.Range(300, W - 300);
    TableWith(c, tx, H - 40, 170, {"teapot", "mug", "pie", "cupcake", "jar", "flowerpot"}, c.More(r.Int(3, 4)), p, 3);
    FloorThings(c, hz, {"cat", "dog", "flowerpot", "ball"}, c.More(r.Int(1, 2)), p, false);
}

// Detail that grows along the ramp: a far row behind, clutter on the ground,
// foliage in front that hides the feet of what stands behind it. Nothing of it
// at the start of the ramp.
void Dress(Composer& c) {
    // At ramp 0 this leaves before touching the generator, so the picture is exactly what the
    // theme function made.
    double t = c.ramp();
    if (t <= 0) return;
    Rng& r = c.rng();
    Scene& sc = c.scene();
    const double hz = sc.bg.horizon;
    // Rounds by chance so that the average grows smoothly with t. count(3) at t 0.5 is 1.5 plus 0
    // to 1, cut to 1 or 2 with even odds; at t 0.1 it is 0 seven times in ten and otherwise 1.
    auto count = [&](double k) { return static_cast<int>(k * t + r.Range(0, 1)); };
    // Wraps Scatter for the clutter: the second colour also serves as the third, and fixed is
    // written on what was placed. Pass true for mere scenery and false for things that may be
    // edited. The result is negative when nothing was placed, so callers test it before indexing.
    auto scatter = [&](const std::string& kind, double x0, double y0, double x1, double y1, double s0, double s1, Color a,
                       Color b, int layer, double overlap, bool fixed) {
        int i = c.Scatter(kind, x0, y0, x1, y1, s0, s1, a, b, b, layer, overlap, 12);
        if (i >= 0) sc.items[static_cast<std::size_t>(i)].fixed = fixed;
        return i;
    };
    const std::string& theme = sc.theme;
    // Compared with the key used in Table; renaming the theme there would quietly turn the snow
    // off here.
    const bool snow = theme == "winter";
    // The style picks the set of clutter, so themes with the same style share it: meadow and camp
    // both come through kOutdoor, the five room themes through kRoom. A style without a case gets
    // nothing.
    switch (sc.bg.style) {
    case kOutdoor: {
        // col[1] is the lower sky colour, mixed into the leaves so that the far row looks pale
        // with distance.
        Color haze = sc.bg.col[1];
        int far = count(16);
        for (int i = 0; i < far; ++i) {
            bool pine = snow || r.Chance(0.5);
            Color leaf = theme == "autumn" ? Hsl(r.Range(10, 45), 0.6, 0.55) : Green(r, 0.42);
            int k = scatter(pine ? "pine" : "tree", 20, hz + 4, W - 20, hz + 22, 42, 70, Mix(leaf, haze, 0.35), Rgb(0x8a5a3c),
                            1, 0.7, true);
            // Assigned, not or-ed, so any detail the tree came with is dropped and the far row
            // stays simple, but for bit 0 in winter.
            if (k >= 0) sc.items[static_cast<std::size_t>(k)].details = snow ? 1 : 0;
        }
        Color blade = snow ? Rgb(0xe4ecf8) : theme == "autumn" ? Hsl(48, 0.5, 0.45) : Darker(sc.bg.col[3], 0.18);
        int tufts = snow ? count(10) : count(36);
        for (int i = 0; i < tufts; ++i) {
            // y is drawn first because the size depends on it. Passing y and s as both ends of
            // their ranges then pins the tuft to that depth and size.
            double y = r.Range(hz + 30, H - 6);
            double s = DepthSize(y, hz, 16, 38);
            scatter(snow ? "pebbles" : "grass", 20, y, W - 20, y, s, s, blade, blade, 2, 0.4, true);
        }
        int pebbles = count(8);
        for (int i = 0; i < pebbles; ++i)
            scatter("pebbles", 30, hz + 60, W - 30, H - 8, 26, 40, Hsl(r.Range(20, 240), 0.08, 0.66), Rgb(0), 2, 0.2, true);
        int bloom = count(16);
        Palette p = MakePalette(r, 0.7, 0.62);
        // Things of the middle ground between the main ones, open to edits.
        int mid = count(12);
        for (int i = 0; i < mid; ++i) {
            // In winter the draw stops at 2, which leaves bushes, rocks and birdhouses; mushrooms,
            // flowerpots and pumpkins need 3 or 4.
            int pick = r.Int(0, snow ? 2 : 4);
            double y0 = hz + 50;
            if (pick == 0) scatter("bush", 30, y0, W - 30, H - 20, 48, 66, snow ? Rgb(0xeef3fb) : Green(r, 0.42), p.Pick(r), 2, 0.3, false);
            else if (pick == 1) scatter("rock", 30, y0, W - 30, H - 20, 36, 50, Hsl(r.Range(200, 260), 0.08, 0.62), Rgb(0), 2, 0.3, false);
            else if (pick == 2) scatter("birdhouse", 30, y0, W - 30, H - 30, 62, 78, p.Pick(r), p.Pick(r), 2, 0.3, false);
            else if (pick == 3) scatter("mushroom", 30, y0 + 30, W - 30, H - 16, 34, 46, Hsl(r.Chance(0.6) ? 2 : 28, 0.75, 0.55), Rgb(0), 2, 0.3, false);
            else scatter(theme == "autumn" ? "pumpkin" : "flowerpot", 30, y0 + 30, W - 30, H - 16, 42, 56, theme == "autumn" ? Hsl(28, 0.85, 0.55) : p.Pick(r),
                         p.Pick(r), 2, 0.3, false);
        }
        for (int i = 0; i < bloom && !snow; ++i) {
            const char* k = theme == "autumn" ? "leaf" : r.Chance(0.7) ? "flower" : "tulip";
            scatter(k, 30, hz + 70, W - 30, H - 10, 38, 54, theme == "autumn" ? Hsl(r.Range(5, 45), 0.75, 0.5) : p.Pick(r),
                    Rgb(0xffd23a), 2, 0.2, false);
        }
        // Anchors lie 4 to 14 pixels under the bottom edge and layer 6 is the highest used here,
        // so these plants are cut off at the foot and their tops cover what stands behind.
        int front = count(10);
        for (int i = 0; i < front; ++i) {
            const char* k = snow ? "bush" : r.Chance(0.6) ? "fern" : "bush";
            Color leaf = snow ? Rgb(0xf0f5ff) : Green(r, 0.38);
            scatter(k, 30, H + 4, W - 30, H + 14, 60, 85, leaf, p.Pick(r), 6, 0.3, false);
        }
        if (!snow) {
            int flies = count(3);
            for (int i = 0; i < flies; ++i)
                scatter("butterfly", 60, hz - 20, W - 60, H - 80, 28, 36, p.Pick(r), p.Pick(r), 5, 0.05, false);
        }
        break;
    }
    case kBeach: {
        // Pebbles take 0.4 of these, shells and starfish 0.3 each, as the second chance is taken
        // only in the remaining 0.6. They start at half the height below the horizon, just under
        // the shore line that Beach sets at 0.45.
        int shells = count(28);
        Palette p = MakePalette(r, 0.6, 0.7);
        for (int i = 0; i < shells; ++i) {
            const char* k = r.Chance(0.4) ? "pebbles" : r.Chance(0.5) ? "shell" : "starfish";
            scatter(k, 30, hz + (H - hz) * 0.5, W - 30, H - 8, 22, 38, p.Pick(r), Rgb(0), 2, 0.3, true);
        }
        int dune = count(8);
        for (int i = 0; i < dune; ++i)
            scatter("grass", 20, H - 40, W - 20, H - 2, 40, 60, Hsl(r.Range(70, 95), 0.35, 0.5), Rgb(0), 6, 0.3, true);
        // Boats of 34 to 46 close to the horizon, where Beach asks for 60 to 95 lower down, look
        // far off; being fixed, they are only scenery.
        int boats = count(5);
        for (int i = 0; i < boats; ++i)
            scatter("sailboat", 60, hz + 10, W - 60, hz + 30, 34, 46, p.Pick(r), Rgb(0xfdfaf4), 1, 0.3, true);
        int toys = count(8);
        for (int i = 0; i < toys; ++i) {
            static const std::vector<std::string> sand = {"bucket", "ball", "crab", "lifebuoy", "duck"};
            scatter(r.Pick(sand), 40, hz + (H - hz) * 0.55, W - 40, H - 12, 40, 56, p.Pick(r), p.Pick(r), 3, 0.3, false);
        }
        break;
    }
    case kUnderwater: {
        double floor = hz + 70;
        Color water = sc.bg.col[0];
        // A hazed row of weed and coral far back, behind everything.
        int back = count(16);
        for (int i = 0; i < back; ++i) {
            bool weed = r.Chance(0.6);
            Color col = weed ? Hsl(r.Range(95, 150), 0.45, 0.4) : Hsl(r.Range(340, 400), 0.6, 0.6);
            scatter(weed ? "seaweed" : "coral", 20, hz + 10, W - 20, floor + 10, 60, 90, Mix(col, water, 0.45), Rgb(0), 0, 0.6,
                    true);
        }
        int stones = count(18);
        for (int i = 0; i < stones; ++i)
            scatter("pebbles", 30, floor, W - 30, H - 6, 26, 40, Hsl(r.Range(20, 50), 0.25, 0.6), Rgb(0), 1, 0.3, true);
        int weeds = count(14);
        for (int i = 0; i < weeds; ++i)
            scatter("seaweed", 30, floor - 10, W - 30, H - 4, 55, 80, Hsl(r.Range(95, 150), 0.5, 0.38), Rgb(0), 1, 0.4, false);
        int floorThings = count(14);
        for (int i = 0; i < floorThings; ++i) {
            const char* k = r.Chance(0.4) ? "coral" : r.Chance(0.5) ? "shell" : "starfish";
            scatter(k, 40, floor + 10, W - 40, H - 8, 40, 60, Hsl(r.Range(0, 50), 0.7, 0.62), Rgb(0), 2, 0.3, false);
        }
        int far = count(14);
        Palette p = MakePalette(r, 0.4, 0.55);
        for (int i = 0; i < far; ++i)
            scatter("fish", 40, 60, W - 40, hz - 20, 24, 32, Mix(p.Pick(r), water, 0.4), p.Pick(r), 2, 0.2, true);
        // Shoals: small fish of one colour swimming one way, close together.
        Palette bright = MakePalette(r, 0.7, 0.6);
        int shoals = count(5);
        for (int i = 0; i < shoals; ++i) {
            // Centre, colours and direction are drawn once per shoal, and the fish are scattered
            // in a box 180 by 90 round the centre. The centre's limits keep that box at least 30
            // from the sides and 45 from the top. Fewer than n may appear, as a failed placement
            // is not repeated.
            double cx = r.Range(120, W - 120), cy = r.Range(90, hz - 20);
            Color a = bright.Pick(r), b = bright.Pick(r);
            bool dir = r.Chance(0.5);
            int n = r.Int(4, 7);
            for (int f = 0; f < n; ++f) {
                int k = scatter("fish", cx - 90, cy - 45, cx + 90, cy + 45, 30, 38, a, b, 3, 0.25, false);
                // Overrides whatever facing the fish came with; one turned the other way would
                // break the shoal.
                if (k >= 0) sc.items[static_cast<std::size_t>(k)].flip = dir;
            }
        }
        int drifters = count(3);
        for (int i = 0; i < drifters; ++i) {
            const char* k = r.Chance(0.6) ? "jellyfish" : "turtle";
            // Tells the two kinds apart by first letter, which holds only while no other kind
            // starting with j joins the choice.
            Color col = k[0] == 'j' ? Hsl(r.Range(280, 340), 0.6, 0.75) : Hsl(r.Range(80, 130), 0.5, 0.4);
            scatter(k, 50, 50, W - 50, hz, 44, 56, col, Rgb(0), 3, 0.1, false);
        }
        // Strings of bubbles rising from the floor.
        int columns = count(4);
        for (int i = 0; i < columns; ++i) {
            double x = r.Range(60, W - 60), y = r.Range(hz - 40, floor);
            // Up to five bubbles, each 30 to 46 above the last and 2 larger, from 12 to 14 for the
            // lowest to 20 to 22 for the fifth. The string ends early once y comes within 40 of
            // the top.
            for (int b = 0; b < 5 && y > 40; ++b, y -= r.Range(30, 46))
                scatter("bubble", x - 8, y - 4, x + 8, y + 4, 12 + 2 * b, 14 + 2 * b, Rgb(0xffffff), Rgb(0), 4, 0.0, true);
        }
        int bubbles = count(10);
        for (int i = 0; i < bubbles; ++i) scatter("bubble", 30, 30, W - 30, hz, 14, 22, Rgb(0xffffff), Rgb(0), 4, 0.0, true);
        break;
    }
    case kStreet: {
        Palette p = MakePalette(r, 0.6, 0.6);
        int pots = count(12);
        for (int i = 0; i < pots; ++i)
            scatter("flowerpot", 30, hz + 30, W - 30, hz + 48, 48, 62, p.Pick(r), p.Pick(r), 2, 0.1, false);
        int tufts = count(14);
        for (int i = 0; i < tufts; ++i)
            scatter("grass", 20, hz + 36, W - 20, hz + 50, 20, 28, Hsl(r.Range(85, 120), 0.45, 0.4), Rgb(0), 2, 0.5, true);
        // Here hz is the true horizon, not the raised line Street hands to Birds, so 120 is taken
        // off to keep these well above the pavement.
        int pigeons = count(7);
        for (int i = 0; i < pigeons; ++i) scatter("bird", 40, 60, W - 40, hz - 120, 28, 36, p.Pick(r), p.Pick(r), 2, 0.1, false);
        int lanterns = count(3);
        for (int i = 0; i < lanterns; ++i)
            scatter("lantern", 40, H - 16, W - 40, H - 8, 60, 75, Hsl(r.Range(180, 260), 0.25, 0.35), Rgb(0), 4, 0.1, false);
        static const std::vector<std::string> walkers = {"cat", "dog", "bench", "hydrant", "mailbox", "signpost"};
        int walk = count(6);
        for (int i = 0; i < walk; ++i)
            scatter(r.Pick(walkers), 40, hz + 40, W - 40, hz + 56, 50, 64, p.Pick(r), p.Pick(r), 2, 0.3, false);
        break;
    }
    case kRoom: {
        Palette p = MakePalette(r, 0.65, 0.62);
        static const std::vector<std::string> playroom = {"sock", "toycar", "ball", "books", "cushion", "blocks", "duck", "flowerpot", "leaf"};
        static const std::vector<std::string> kitchen = {"mug", "jar", "flowerpot", "cushion", "pumpkin", "books", "teapot", "pie"};
        const auto& small = theme == "kitchen" ? kitchen : playroom;
        int floor = count(32);
        for (int i = 0; i < floor; ++i) {
            std::string k = r.Pick(small);
            // On the floor things' layer: what stands behind a table is hidden by it.
            scatter(k, 30, hz + 60, W - 30, H - 6, 40, 60, p.Pick(r), p.Pick(r), 3, 0.45, false);
        }
        // A second shelf and small pictures fill the wall.
        if (t > 0.3) ShelfWith(c, r.Range(60, 90), {"books", "vase", "flowerpot", "mug", "jar", "clock"}, p);
        c.SetAllLayers(true);
        int wall = count(10);
        for (int i = 0; i < wall; ++i)
            scatter(r.Chance(0.92) ? "frame" : "clock", 40, 40, W - 40, hz - 50, 44, 60, Hsl(r.Range(20, 45), 0.5, 0.45), p.Pick(r), 1,
                    0.0, false);
        c.SetAllLayers(false);
        int cushions = count(3);
        for (int i = 0; i < cushions; ++i)
            scatter("cushion", 60, hz + 60, W - 60, hz + 100, 40, 50, p.Pick(r), p.Pick(r), 3, 0.3, false);
        // A rug under the floor things, another shelf, plants by the wall.
        bool rug = std::any_of(sc.items.begin(), sc.items.end(), [](const Item& o) { return std::string(KindOf(o).name) == "rug"; });
        // At most one rug in a room, so this is skipped when the theme has laid one. Added this
        // late, it still lies under the floor things, because layer 1 is drawn before 3.
        if (!rug && t > 0.15 && theme != "party")
            c.Add("rug", r.Range(300, W - 300), r.Range(hz + 140, hz + 175), 80, p.Pick(r), p.Pick(r), Rgb(0), 1, 250, hz + 140,
                  W - 250, hz + 175);
        // ShelfWith also checks for free wall, so on a crowded wall this shelf may not appear. The
        // max guards the range: hz 350 gives 200 to 260.
        if (t > 0.6) ShelfWith(c, r.Range(200, std::max(210.0, hz - 90)), {"books", "mug", "jar", "vase", "duck", "clock"}, p);
        int plants = count(2);
        for (int i = 0; i < plants; ++i)
            scatter(theme == "kitchen" ? "flowerpot" : "plant", 40, hz + 30, W - 40, hz + 55, 95, 120, Hsl(r.Range(0, 40), 0.55, 0.55),
                    Green(r, 0.42), 2, 0.2, false);
        // Heaps of small things that lie over each other.
        int heaps = count(7);
        for (int i = 0; i < heaps; ++i) {
            // Each heap is a box of 140 by 40 with three to five things squeezed in. The high
            // overlap of 0.55 lets them lie on each other, layer 4 puts them over the single
            // things on 3, and the centre's limits keep the box inside the picture.
            double cx = r.Range(110, W - 110), cy = r.Range(hz + 90, H - 30);
            int n = r.Int(3, 5);
            for (int k = 0; k < n; ++k)
                scatter(r.Pick(small), cx - 70, cy - 20, cx + 70, cy + 20, 36, 50, p.Pick(r), p.Pick(r), 4, 0.55, false);
        }
        break;
    }
    case kTabletop: {
        Palette p = MakePalette(r, 0.7, 0.66);
        // Candy is listed twice to come up more often. Layer 3 draws these over the main sweets on
        // 2, even over those standing lower in the picture.
        static const std::vector<std::string> bits = {"candy", "cookie", "cherries", "donut", "apple", "candy"};
        int n = count(30);
        for (int i = 0; i < n; ++i) {
            std::string k = r.Pick(bits);
            Color m = k == "cookie" ? Hsl(32, 0.55, 0.62) : k == "cherries" ? Hsl(355, 0.75, 0.45) : p.Pick(r);
            scatter(k, 40, hz + 60, W - 40, H - 20, 40, 58, m, p.Pick(r), 3, 0.35, false);
        }
        break;
    }
    case kSpace: {
        // Far planets and rocks are mixed with this night colour to look dim, as the outdoor far
        // row is with haze.
        Color night = sc.bg.col[0];
        int stars = count(44);
        for (int i = 0; i < stars; ++i)
            scatter("star", 20, 20, W - 20, hz - 30, 10, 20, Rgb(0xfff2a8), Rgb(0), 0, 0.0, true);
        Palette p = MakePalette(r, 0.6, 0.6);
        // A far layer of small, dim planets and rocks.
        int far = count(12);
        for (int i = 0; i < far; ++i) {
            bool rock = r.Chance(0.5);
            Color col = rock ? Hsl(r.Range(20, 260), 0.12, 0.55) : p.Pick(r);
            scatter(rock ? "asteroid" : "planet", 30, 30, W - 30, hz - 50, 18, 28, Mix(col, night, 0.45), Mix(p.Pick(r), night, 0.45),
                    0, 0.0, true);
        }
        int planets = count(4);
        for (int i = 0; i < planets; ++i) scatter("planet", 40, 40, W - 40, hz - 80, 34, 46, p.Pick(r), p.Pick(r), 1, 0.0, false);
        int drift = count(9);
        for (int i = 0; i < drift; ++i) {
            int pick = r.Int(0, 2);
            if (pick == 0)
                scatter("asteroid", 40, 40, W - 40, hz - 50, 34, 48, Hsl(r.Range(20, 40), r.Range(0.1, 0.3), r.Range(0.45, 0.6)), Rgb(0), 1,
                        0.1, false);
            else if (pick == 1)
                scatter("comet", 60, 40, W - 60, hz - 110, 40, 52, Rgb(0xfff2a8), Hsl(r.Range(170, 220), 0.7, 0.75), 1, 0.05, false);
            else
                scatter("satellite", 60, 40, W - 60, hz - 90, 40, 52, p.Pick(r), Hsl(r.Range(205, 230), 0.6, 0.42), 1, 0.05, false);
        }
        // The near ground: craters, moon rocks and pebbles, with visitors among them.
        Color ground = sc.bg.col[4];
        int craters = count(7);
        for (int i = 0; i < craters; ++i) {
            // Same method as the grass tufts: y first, then a size from that depth. Layer 2 keeps
            // craters under the rocks and figures on 3.
            double y = r.Range(hz + 24, H - 10);
            double s = DepthSize(y, hz, 26, 46);
            scatter("crater", 40, y, W - 40, y, s, s, ground, Rgb(0), 2, 0.1, true);
        }
        int rocks = count(14);
        for (int i = 0; i < rocks; ++i)
            scatter("pebbles", 30, hz + 30, W - 30, H - 6, 26, 40, Hsl(r.Range(200, 280), 0.12, 0.5), Rgb(0), 3, 0.3, true);
        int boulders = count(5);
        for (int i = 0; i < boulders; ++i)
            scatter("rock", 40, hz + 30, W - 40, H - 10, 34, 48, Mix(ground, Rgb(0x808080), 0.4), Rgb(0), 3, 0.3, false);
        int aliens = count(7);
        for (int i = 0; i < aliens; ++i)
            scatter("alien", 40, hz + 30, W - 40, H - 10, 40, 54, Hsl(r.Range(70, 170), 0.6, 0.55), p.Pick(r), 3, 0.3, false);
        int crew = count(6);
        for (int i = 0; i < crew; ++i) {
            const char* k = r.Chance(0.5) ? "robot" : r.Chance(0.5) ? "rocket" : "ufo";
            scatter(k, 40, hz + 30, W - 40, H - 10, 44, 60, p.Pick(r), p.Pick(r), 3, 0.3, false);
        }
        break;
    }
    default: break;
    }
}

using ThemeFn = std::function<void(Composer&)>;

// Maps theme names to their functions. Some names differ from the function: sea is Underwater,
// toys is ToyRoom. A map iterates alphabetically, so the order given to callers comes from
// ThemeNames instead.
const std::map<std::string, ThemeFn>& Table() {
    static const std::map<std::string, ThemeFn> t = {
        {"meadow", Meadow}, {"farm", Farm},     {"forest", Forest}, {"garden", Garden}, {"winter", Winter},
        {"beach", Beach},   {"sea", Underwater}, {"street", Street}, {"room", Room},     {"toys", ToyRoom},  {"pets", Pets},
        {"party", Party},   {"sweets", Sweets}, {"space", SpaceTheme}, {"autumn", Autumn}, {"camp", Camp},
        {"kitchen", Kitchen},
    };
    return t;
}

}  // namespace

// Theme names in a set order, kept by hand beside Table. A new theme has to go into both: a name
// only here makes ComposeTheme throw, one only in Table works but is not listed.
const std::vector<std::string>& ThemeNames() {
    static const std::vector<std::string> names = {"meadow", "farm",  "forest", "garden", "winter", "beach", "sea",
                                                   "street", "room",  "toys",   "party",  "sweets", "space", "pets",
                                                   "autumn", "camp", "kitchen"};
    return names;
}

// Runs the theme and then Dress on one Composer that fills the local scene. The name is stored
// before either runs because Dress reads it; an unknown name throws before any random draw is
// made.
Scene ComposeTheme(const std::string& theme, Rng& rng, double ramp) {
    auto it = Table().find(theme);
    if (it == Table().end()) throw std::runtime_error("unknown theme " + theme);
    Scene s;
    s.theme = theme;
    Composer c(rng, s, ramp);
    it->second(c);
    // Has to come last: it reads the finished backdrop and, in rooms, searches the items for a
    // rug.
    Dress(c);
    return s;
}

}  // namespace tools::pict
