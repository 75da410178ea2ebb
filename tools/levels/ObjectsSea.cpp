// Beach and underwater objects.
#include <cmath>

#include "levels/Scene.h"

namespace tools::pict {
namespace {

// Paints each motif as a stack of cairo paths around a local origin, with y growing downward, and
// lists the painters in a table. The painters sit in an unnamed namespace, so SeaKinds() hands
// them out through the function held in each row. A painter gets a Pen, whose cr is the cairo
// context, and an Item supplying colours, pattern, variant, count and detail bits. Paint order is
// depth order: later parts cover the joints of earlier ones. The context is shared, so a painter
// that sets a clip or fill rule undoes it before it returns.
constexpr double kPi = 3.14159265358979323846;

// Tail and top fin go down first so that the body, painted over them, hides where they join. The
// fish faces right, with its nose at x = 50.
void Fish(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    cairo_move_to(cr, -34, 0);
    cairo_line_to(cr, -56, -20);
    cairo_curve_to(cr, -52, -6, -52, 6, -56, 20);
    cairo_close_path(cr);
    p.Shape(it.c[1]);
    cairo_move_to(cr, -4, -24);
    cairo_curve_to(cr, 2, -40, 16, -40, 18, -24);
    cairo_close_path(cr);
    p.Shape(it.c[1]);
    cairo_move_to(cr, -40, 0);
    cairo_curve_to(cr, -24, -30, 30, -34, 50, 0);
    cairo_curve_to(cr, 30, 34, -24, 30, -40, 0);
    cairo_close_path(cr);
    p.Patterned(it.c[0], it.pattern, -30, 30);
    // The stripes are plain rectangles 60 high, so the body outline is traced again as a clip to
    // cut them to the fish's shape. These curves must stay equal to the body path above. The save
    // and restore pair keeps the clip off everything drawn afterwards.
    if (it.details & 1) {
        cairo_save(cr);
        cairo_move_to(cr, -40, 0);
        cairo_curve_to(cr, -24, -30, 30, -34, 50, 0);
        cairo_curve_to(cr, 30, 34, -24, 30, -40, 0);
        cairo_clip(cr);
        cairo_new_path(cr);
        for (int i = 0; i < 2; ++i) {
            // Bands cover x -16 to -8 and 4 to 12. Both are collected in one path and filled once
            // after the loop.
            cairo_rectangle(cr, -16 + i * 20, -30, 8, 60);
        }
        p.FillOnly(it.c[2]);
        cairo_restore(cr);
    }
    Circle(cr, 30, -6, 6);
    p.FillOnly(Rgb(0xffffff));
    Circle(cr, 32, -6, 3.2);
    p.FillOnly(p.ink);
    // Starting a new sub-path stops cairo from drawing a line from a current point to the start of
    // the arc. Angles run clockwise on screen, so 0.3 to 0.9 pi lies on the lower half of the
    // circle and reads as a smile.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 40, 6, 5, 0.3 * kPi, 0.9 * kPi);
    p.Stroke(p.OutlineOf(it.c[0]), 2);
}

// Draws the whole branch set twice, first as wide outline strokes and then as narrower colour
// strokes. Doing outline and colour branch by branch would leave outline edges running across the
// forks.
void Coral(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    Color c = it.c[0];
    auto branch = [&](double x0, double y0, double x1, double y1, double w) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        // The extra width is split between both sides of the line, so p.ow of outline stays
        // visible on each side once the colour stroke is on top.
        p.Stroke(p.OutlineOf(c), w + p.ow * 2);
    };
    auto fill = [&](double x0, double y0, double x1, double y1, double w) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        p.Stroke(c, w);
    };
    // Each row is x0, y0, x1, y1, width. Rows 0 to 2 are the trunk and two limbs; later rows are
    // twigs starting at the end point of one of those, so moving a limb's end means moving its
    // twigs too.
    double b[][5] = {{0, 0, 0, -50, 14},     {0, -30, -24, -62, 10}, {0, -34, 26, -70, 10},
                     {-24, -62, -30, -88, 8}, {-24, -62, -8, -84, 7}, {26, -70, 20, -94, 8},
                     {26, -70, 38, -86, 7},  {0, -50, 4, -78, 9}};
    // Gives 6 to 8 branches for a variant of zero or more; variant 4 gives 7. The upper limit
    // equals the number of rows in b, so the two must change together.
    int n = 6 + it.variant % 3;
    for (int i = 0; i < n; ++i) branch(b[i][0], b[i][1], b[i][2], b[i][3], b[i][4]);
    for (int i = 0; i < n; ++i) fill(b[i][0], b[i][1], b[i][2], b[i][3], b[i][4]);
    if (it.details & 1) {
        // Starts at row 3 so that only twig tips get a dot, not the ends of the trunk and limbs,
        // where other branches begin.
        for (int i = 3; i < n; ++i) {
            Circle(cr, b[i][2], b[i][3], 4);
            p.FillOnly(Lighter(c, 0.5));
        }
    }
}

void Seaweed(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    // Yields 2 to 4 blades for a count of zero or more; a count of 4 gives 3.
    int n = 2 + it.count % 3;
    for (int i = 0; i < n; ++i) {
        // Spreads the blades evenly from x = -14 to 14, so three blades stand at -14, 0 and 14.
        // The max keeps the divisor from reaching zero should n ever be 1.
        double x = -14 + i * 28.0 / std::max(1, n - 1);
        // Heights alternate between 80 and 98, and the colour alternates in step, which keeps
        // neighbouring blades apart to the eye.
        double h = 80 + (i % 2) * 18;
        cairo_move_to(cr, x - 5, 0);
        cairo_curve_to(cr, x - 20, -h * 0.3, x + 14, -h * 0.6, x - 4, -h);
        cairo_curve_to(cr, x + 20, -h * 0.6, x - 8, -h * 0.3, x + 5, 0);
        cairo_close_path(cr);
        p.Shape(i % 2 ? it.c[0] : Lighter(it.c[0], 0.2), -h, 0);
    }
}

void Shell(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    cairo_move_to(cr, 0, 40);
    cairo_curve_to(cr, -60, 10, -40, -44, 0, -44);
    cairo_curve_to(cr, 40, -44, 60, 10, 0, 40);
    cairo_close_path(cr);
    p.Shape(it.c[0], -44, 40);
    // Five ribs fan out from one point near the bottom, (0, 36), to x = -32, -16, 0, 16 and 32 at
    // the top. They have to follow the fill or it would cover them.
    for (int i = -2; i <= 2; ++i) p.Line(0, 36, i * 16, -36, p.OutlineOf(it.c[0]), 2);
    p.Shine(-14, -22, 8, 5, 0.35);
}

// Builds the star from ten corners 36 degrees apart, alternating between radius 48 for tips and 20
// for notches. Starting at -90 degrees puts the first tip straight up. The centre is lowered to y
// = 4 because a five-pointed star reaches further up than down: its top is at -44 and its lowest
// tips near 43.
void Starfish(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        double a = (-90 + i * 36) * kPi / 180;
        double r = i % 2 == 0 ? 48 : 20;
        double x = std::cos(a) * r, y = 4 + std::sin(a) * r;
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    p.Shape(it.c[0], -44, 44);
    if (it.details & 1) {
        for (int i = 0; i < 5; ++i) {
            // Steps of 72 degrees hit the same directions as the tips, so the dots run along the
            // arms at radii 14 and 28.
            double a = (-90 + i * 72) * kPi / 180;
            for (int k = 1; k <= 2; ++k) {
                Circle(cr, std::cos(a) * 14 * k, 4 + std::sin(a) * 14 * k, 2.6);
                p.FillOnly(Lighter(it.c[0], 0.55));
            }
        }
    }
}

// The mast comes first and the hull late, so the hull hides the mast's foot at y = -10. The sails
// start at x = 4 and x = -4, leaving the mast visible between them.
void Sailboat(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Line(0, -10, 0, -96, Rgb(0x7a5a3a), 4);
    cairo_move_to(cr, 4, -92);
    cairo_curve_to(cr, 30, -70, 44, -40, 46, -18);
    cairo_line_to(cr, 4, -18);
    cairo_close_path(cr);
    p.Patterned(it.c[1], it.pattern, -92, -18);
    cairo_move_to(cr, -4, -80);
    cairo_curve_to(cr, -22, -60, -32, -40, -34, -22);
    cairo_line_to(cr, -4, -22);
    cairo_close_path(cr);
    p.Shape(Lighter(it.c[1], 0.3), -80, -22);
    cairo_move_to(cr, -56, -14);
    cairo_line_to(cr, 60, -14);
    cairo_curve_to(cr, 50, 0, 40, 2, 30, 2);
    cairo_line_to(cr, -40, 2);
    cairo_curve_to(cr, -48, 2, -52, -4, -56, -14);
    cairo_close_path(cr);
    p.Shape(it.c[0], -14, 2);
    // The optional pennant is attached to the top 12 units of the mast and takes the third colour.
    if (it.details & 1) {
        cairo_move_to(cr, 0, -96);
        cairo_line_to(cr, -20, -90);
        cairo_line_to(cr, 0, -84);
        cairo_close_path(cr);
        p.Shape(it.c[2]);
    }
}

void Umbrella(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(8, -2, 46, 5);
    p.Line(0, 0, 0, -76, Rgb(0x8a7a6a), 4);
    cairo_move_to(cr, -58, -66);
    cairo_curve_to(cr, -54, -108, 54, -108, 58, -66);
    for (int i = 0; i < 4; ++i) {
        // Closes the canopy's lower edge from right to left in four scallops, ending at x = 29, 0,
        // -29 and -58. The last one must land on the path's starting point. Control points at y =
        // -74 lie above the edge, so each scallop curves upward.
        double x1 = 58 - (i + 1) * 29;
        cairo_curve_to(cr, x1 + 22, -74, x1 + 8, -74, x1, -66);
    }
    cairo_close_path(cr);
    p.Patterned(it.c[0], it.pattern, -100, -66);
    // The coloured panels overshoot the canopy at top and bottom, from y = -100 to -60, and rely
    // on this clip to trim them to the dome.
    cairo_save(cr);
    cairo_move_to(cr, -58, -66);
    cairo_curve_to(cr, -54, -108, 54, -108, 58, -66);
    cairo_line_to(cr, -58, -66);
    cairo_clip(cr);
    cairo_new_path(cr);
    for (int i = 0; i < 2; ++i) {
        double x = -29 + i * 29;
        cairo_move_to(cr, 0, -100);
        cairo_line_to(cr, x - 14, -60);
        cairo_line_to(cr, x + 14, -60);
        cairo_close_path(cr);
    }
    p.FillOnly(it.c[1]);
    cairo_restore(cr);
    // The dome peaks at 0.25 * -66 + 0.75 * -108 = -97.5, so a knob centred at -98 sits on its
    // top.
    Circle(cr, 0, -98, 4);
    p.Shape(it.c[1]);
}

void Bucket(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 32, 4);
    cairo_new_sub_path(cr);
    // An arc from pi to 2 pi is the upper half of the circle. Its ends at y = -58 fall just below
    // the rim at -60, so the body painted next hides them.
    cairo_arc(cr, 0, -58, 26, kPi, 2 * kPi);
    p.Stroke(p.OutlineOf(it.c[0]), 4);
    cairo_move_to(cr, -30, -60);
    cairo_line_to(cr, 30, -60);
    cairo_line_to(cr, 22, 0);
    cairo_line_to(cr, -22, 0);
    cairo_close_path(cr);
    p.Patterned(it.c[0], it.pattern, -60, 0);
    // No clip is used here. The sides taper from half-width 30 to 22, about 28.1 at y = -46, which
    // is what the band's half-width of 28 follows; moving the band means refitting it.
    cairo_rectangle(cr, -28, -46, 56, 8);
    p.FillOnly(it.c[1]);
    if (it.details & 1) {
        p.Line(10, -60, 36, -96, Rgb(0xc08a5a), 4);
        cairo_move_to(cr, 34, -100);
        cairo_line_to(cr, 46, -92);
        cairo_line_to(cr, 38, -80);
        cairo_line_to(cr, 28, -88);
        cairo_close_path(cr);
        p.Shape(it.c[2]);
    }
}

void Crab(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    // s mirrors legs, arm and claw to the left and right. Their inner ends lie inside the shell
    // ellipse, which is painted afterwards and covers them.
    for (int s = -1; s <= 1; s += 2) {
        for (int i = 0; i < 3; ++i) p.Line(s * 20, -10 + i * 4, s * 42, 2 + i * 6, p.OutlineOf(it.c[0]), 3.5);
        p.Line(s * 24, -24, s * 40, -42, p.OutlineOf(it.c[0]), 4);
        Circle(cr, s * 42, -50, 11);
        p.Shape(it.c[0]);
    }
    Ellipse(cr, 0, -14, 32, 20);
    p.Shape(it.c[0], -34, 6);
    p.Line(-8, -30, -10, -44, p.OutlineOf(it.c[0]), 3);
    p.Line(8, -30, 10, -44, p.OutlineOf(it.c[0]), 3);
    Circle(cr, -10, -46, 5);
    Circle(cr, 10, -46, 5);
    // Both whites share one fill, and the pupils follow as a second pair so they stay on top.
    p.FillOnly(Rgb(0xffffff));
    Circle(cr, -10, -46, 2.5);
    Circle(cr, 10, -46, 2.5);
    p.FillOnly(p.ink);
}

void Lighthouse(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    cairo_move_to(cr, -20, 0);
    cairo_line_to(cr, -12, -76);
    cairo_line_to(cr, 12, -76);
    cairo_line_to(cr, 20, 0);
    cairo_close_path(cr);
    p.Shape(Rgb(0xf8f4f0), -76, 0);
    // The bands are 60 wide, more than the tower at its foot, and the clip cuts them to its
    // tapering sides. They cover y -16 to -4, -40 to -28 and -64 to -52.
    cairo_save(cr);
    cairo_move_to(cr, -20, 0);
    cairo_line_to(cr, -12, -76);
    cairo_line_to(cr, 12, -76);
    cairo_line_to(cr, 20, 0);
    cairo_clip(cr);
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i) cairo_rectangle(cr, -30, -16 - i * 24, 60, 12);
    p.FillOnly(it.c[0]);
    cairo_restore(cr);
    cairo_rectangle(cr, -10, -90, 20, 14);
    p.Shape(Rgb(0xfff0a0));
    cairo_move_to(cr, -14, -90);
    cairo_line_to(cr, 0, -100);
    cairo_line_to(cr, 14, -90);
    cairo_close_path(cr);
    p.Shape(it.c[0]);
}

void Bubble(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    Circle(cr, 0, 0, 44);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    // Filling with preserve keeps the circle as the current path, so the rim stroke below can use
    // it again; a plain fill would clear it.
    cairo_fill_preserve(cr);
    p.Stroke({1, 1, 1, 0.9}, 4);
    p.Shine(-16, -18, 10, 7, 0.8);
    (void)it;
}

void Chest(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 56, 5);
    RoundRect(cr, -50, -50, 100, 50, 4);
    p.Shape(it.c[0], -50, 0);
    cairo_move_to(cr, -50, -50);
    cairo_curve_to(cr, -50, -88, 50, -88, 50, -50);
    cairo_close_path(cr);
    p.Shape(Lighter(it.c[0], 0.1), -80, -50);
    // The crossing band spans y -54 to -46 and covers the seam between box and lid at -50, so it
    // must come after both.
    cairo_rectangle(cr, -50, -54, 100, 8);
    cairo_rectangle(cr, -36, -82, 10, 82);
    cairo_rectangle(cr, 26, -82, 10, 82);
    p.Shape(it.c[1]);
    RoundRect(cr, -9, -58, 18, 20, 3);
    p.Shape(it.c[1]);
    if (it.details & 1) {
        for (int i = 0; i < 5; ++i) {
            Circle(cr, -30 + i * 15, -88 + (i % 2) * 4, 7);
            p.Shape(Rgb(0xffd23a));
        }
    }
}

void Jellyfish(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    // Collects four tentacles at x = -18, -6, 6 and 18 for a single stroke. Control points pushed
    // 8 left and then 8 right give each its S-bend. The bell is painted afterwards, over their
    // upper ends.
    for (int i = 0; i < 4; ++i) {
        double x = -18 + i * 12;
        cairo_move_to(cr, x, 0);
        cairo_curve_to(cr, x - 8, 16, x + 8, 30, x, 46);
    }
    p.Stroke(Darker(it.c[0], 0.1), 4);
    cairo_move_to(cr, -36, 4);
    cairo_curve_to(cr, -40, -50, 40, -50, 36, 4);
    cairo_curve_to(cr, 20, -2, -20, -2, -36, 4);
    cairo_close_path(cr);
    p.Shape(it.c[0], -40, 4);
    Circle(cr, -10, -14, 3);
    Circle(cr, 10, -14, 3);
    p.FillOnly(p.ink);
    if (it.details & 1) {
        for (int i = 0; i < 3; ++i) {
            Circle(cr, -16 + i * 16, -30 + (i % 2) * 4, 4);
            p.FillOnly(Lighter(it.c[0], 0.5));
        }
    }
    p.Shine(-16, -26, 6, 4, 0.4);
}

// Flippers and head come before the shell, which covers their inner parts; the head starts at x =
// 36 while the shell reaches 44. The skin colour is fixed, and the item's first colour tints only
// the shell and its centre plate.
void Turtle(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    Color skin = Rgb(0x8ccf6a);
    for (int s = -1; s <= 1; s += 2) {
        Ellipse(cr, s * 30, 20, 12, 7);
        Ellipse(cr, s * 28, -18, 12, 7);
    }
    p.Shape(skin);
    Circle(cr, 50, -4, 14);
    p.Shape(skin);
    Circle(cr, 55, -8, 3);
    p.FillOnly(p.ink);
    Ellipse(cr, 0, 0, 44, 32);
    p.Shape(it.c[0], -32, 32);
    double xy[] = {-14, -12, 0, -20, 14, -12, 14, 6, 0, 14, -14, 6};
    // The last argument counts points, not numbers: 12 values make 6 corners.
    Polygon(cr, xy, 6);
    p.Shape(Lighter(it.c[0], 0.2));
    (void)it;
}

void Lifebuoy(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    Circle(cr, 0, 0, 46);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 0, 0, 22, 2 * kPi, 0);
    // With the even-odd rule the inner circle becomes a hole whatever its direction. The rule is
    // read at fill time, so it must be set before Shape, and it is put back so later fills on this
    // context behave normally.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    p.Shape(Rgb(0xfaf6f0));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (int i = 0; i < 4; ++i) {
        // Centres the four bands on the diagonals at 45, 135, 225 and 315 degrees. Each extends
        // 0.35 radians, about 20 degrees, to either side, and radii 24 to 44 leave a 2-unit margin
        // of the ring showing.
        double a = i * kPi / 2 + kPi / 4;
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 44, a - 0.35, a + 0.35);
        cairo_arc_negative(cr, 0, 0, 24, a + 0.35, a - 0.35);
        cairo_close_path(cr);
    }
    p.FillOnly(it.c[0]);
}

}  // namespace

// Builds the table afresh on each call. The fifth value in a row matches the detail bits its
// painter tests, 1 or none, and the next two are non-zero only for seaweed, the one painter here
// that reads count. Anchor must suit the drawing: Bottom kinds rise from about y = 0, Centre kinds
// surround the origin. Keep the row in step when a painter changes.
std::vector<Kind> SeaKinds() {
    return {
        {"fish", 1.15, Anchor::Centre, true, 1, 0, 0, Fish},
        {"coral", 0.85, Anchor::Bottom, true, 1, 0, 0, Coral},
        {"seaweed", 0.55, Anchor::Bottom, false, 0, 2, 4, Seaweed},
        {"shell", 1.05, Anchor::Centre, false, 0, 0, 0, Shell},
        {"starfish", 1.0, Anchor::Centre, false, 1, 0, 0, Starfish},
        {"sailboat", 1.25, Anchor::Bottom, true, 1, 0, 0, Sailboat},
        {"umbrella", 1.2, Anchor::Bottom, false, 0, 0, 0, Umbrella},
        {"bucket", 0.95, Anchor::Bottom, true, 1, 0, 0, Bucket},
        {"crab", 1.2, Anchor::Bottom, false, 0, 0, 0, Crab},
        {"lighthouse", 0.45, Anchor::Bottom, false, 0, 0, 0, Lighthouse},
        {"bubble", 0.95, Anchor::Centre, false, 0, 0, 0, Bubble},
        {"chest", 1.1, Anchor::Bottom, false, 1, 0, 0, Chest},
        {"jellyfish", 0.85, Anchor::Centre, false, 1, 0, 0, Jellyfish},
        {"turtle", 1.35, Anchor::Centre, true, 0, 0, 0, Turtle},
        {"lifebuoy", 0.95, Anchor::Centre, false, 0, 0, 0, Lifebuoy},
    };
}

}  // namespace tools::pict
