// Animals, seen from the side or the front, all standing on their anchor.
#include <cmath>

#include "levels/Scene.h"

namespace tools::pict {
namespace {

// Paints ten animals as layered cairo shapes, one function to a species, and lists them in a table
// that pairs a name with its painter. A painter works in local units with y = 0 at the feet and
// negative y upwards, builds a path and has the Pen fill, outline or stroke it. Later shapes cover
// earlier ones, so the order of calls decides what lies in front. The Item supplies the colours
// and the details bits that switch extras on, and the painters keep no state between calls.
constexpr double kPi = 3.14159265358979323846;

void Eye(const Pen& p, double x, double y, double r) {
    Circle(p.cr, x, y, r);
    p.FillOnly(p.ink);
    Circle(p.cr, x + r * 0.35, y - r * 0.35, r * 0.38);
    p.FillOnly(Rgb(0xffffff));
}

void Cat(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    Color fur = it.c[0];
    p.Shadow(0, -2, 40, 5);
    // Tail.
    cairo_move_to(cr, -22, -8);
    cairo_curve_to(cr, -52, -10, -54, -40, -40, -56);
    // The tail curve is traced twice: first with a stroke wider by ow on both sides, then with the
    // fur stroke of 12 on top, which leaves a rim ow wide. The two traces must stay identical, or
    // the rim turns uneven.
    p.Stroke(p.OutlineOf(fur), 12 + p.ow * 2);
    cairo_move_to(cr, -22, -8);
    cairo_curve_to(cr, -52, -10, -54, -40, -40, -56);
    p.Stroke(fur, 12);
    Ellipse(cr, 0, -30, 28, 30);
    // The two numbers after the colour are the top and bottom y of the shape: this ellipse is
    // centred at -30 with a half height of 30, hence -60 and 0. Change them together with the
    // geometry.
    p.Shape(fur, -60, 0);
    Ellipse(cr, 4, -24, 14, 18);
    p.FillOnly(Lighter(fur, 0.45));
    // Taking s as -1 and then 1 mirrors the ear about x = 0. The ears come before the head, which
    // hides their bases at -80 and -88.
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, s * 20, -80);
        cairo_line_to(cr, s * 26, -100);
        cairo_line_to(cr, s * 6, -88);
        cairo_close_path(cr);
        p.Shape(fur);
    }
    Ellipse(cr, 0, -72, 26, 21);
    p.Shape(fur, -94, -50);
    if (it.details & 1) {  // stripes
        for (int i = -1; i <= 1; ++i) p.Line(i * 8, -92, i * 7, -84, Darker(fur, 0.35), 3.5);
        for (int i = 0; i < 3; ++i) p.Line(16, -44 + i * 12, 26, -46 + i * 12, Darker(fur, 0.35), 3.5);
    }
    Eye(p, -10, -74, 4);
    Eye(p, 10, -74, 4);
    cairo_move_to(cr, -3, -66);
    cairo_line_to(cr, 3, -66);
    cairo_line_to(cr, 0, -62);
    cairo_close_path(cr);
    p.FillOnly(Rgb(0xff8fa0));
    for (int s = -1; s <= 1; s += 2) {
        p.Line(s * 8, -62, s * 30, -66, p.OutlineOf(fur), 1.3);
        p.Line(s * 8, -60, s * 30, -58, p.OutlineOf(fur), 1.3);
    }
    if (it.details & 2) {  // collar with a bell
        // The collar spans -54 to -47, across the lower edge of the head at -51, so it has to
        // follow both head and body.
        RoundRect(cr, -18, -54, 36, 7, 3);
        p.Shape(it.c[1]);
        Circle(cr, 0, -45, 5);
        p.Shape(Rgb(0xffd23a));
    }
    Ellipse(cr, -12, -4, 9, 5);
    Ellipse(cr, 12, -4, 9, 5);
    p.Shape(Lighter(fur, 0.2));
}

void Dog(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    Color fur = it.c[0];
    p.Shadow(0, -2, 44, 5);
    cairo_move_to(cr, -24, -20);
    cairo_curve_to(cr, -44, -24, -46, -44, -40, -52);
    p.Stroke(p.OutlineOf(fur), 8 + p.ow * 2);
    cairo_move_to(cr, -24, -20);
    cairo_curve_to(cr, -44, -24, -46, -44, -40, -52);
    p.Stroke(fur, 8);
    Ellipse(cr, 0, -30, 30, 30);
    p.Shape(fur, -60, 0);
    // The patch takes the second colour, which the ears use as well, so a change of c[1] shows
    // even when this bit is off.
    if (it.details & 1) {
        Ellipse(cr, -12, -32, 10, 12);
        p.FillOnly(it.c[1]);
    }
    Ellipse(cr, 0, -72, 26, 24);
    p.Shape(fur, -96, -48);
    for (int s = -1; s <= 1; s += 2) {
        // The ear is traced in a frame moved to the side of the head and tilted by 0.35 radians,
        // mirrored through s. cairo_restore resets the frame but keeps the path, so Shape runs in
        // the normal frame on points that are already rotated. Unlike the cat's, these ears follow
        // the head and hang over it.
        cairo_save(cr);
        cairo_translate(cr, s * 24, -78);
        cairo_rotate(cr, s * 0.35);
        Ellipse(cr, 0, 8, 9, 18);
        cairo_restore(cr);
        p.Shape(it.c[1]);
    }
    Ellipse(cr, 0, -62, 13, 10);
    p.FillOnly(Lighter(fur, 0.45));
    Ellipse(cr, 0, -66, 6, 4.5);
    p.FillOnly(p.ink);
    Eye(p, -10, -78, 4);
    Eye(p, 10, -78, 4);
    if (it.details & 2) {  // tongue
        // The tongue reaches from -59 to -47 and the muzzle ends at -52, so it overlaps the muzzle
        // and hangs out 5 units below.
        Ellipse(cr, 2, -53, 5, 6);
        p.Shape(Rgb(0xff7b8b));
    }
    Ellipse(cr, -13, -4, 10, 5);
    Ellipse(cr, 13, -4, 10, 5);
    p.Shape(Lighter(fur, 0.2));
}

void Rabbit(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    Color fur = it.c[0];
    p.Shadow(0, -2, 34, 4);
    Circle(cr, -24, -18, 10);
    p.Shape(Rgb(0xffffff));
    Ellipse(cr, 0, -24, 24, 24);
    p.Shape(fur, -48, 0);
    // Outer and inner ear repeat the same move and tilt, which keeps the pink 3.5 by 14 ellipse
    // centred in the 7 by 20 one. The tilt leans the tips outwards, and the head painted
    // afterwards covers the roots.
    for (int s = -1; s <= 1; s += 2) {
        cairo_save(cr);
        cairo_translate(cr, s * 9, -80);
        cairo_rotate(cr, s * 0.15);
        Ellipse(cr, 0, -4, 7, 20);
        cairo_restore(cr);
        p.Shape(fur);
        cairo_save(cr);
        cairo_translate(cr, s * 9, -80);
        cairo_rotate(cr, s * 0.15);
        Ellipse(cr, 0, -4, 3.5, 14);
        cairo_restore(cr);
        p.FillOnly(Rgb(0xffb6c6));
    }
    Circle(cr, 0, -58, 18);
    p.Shape(fur, -76, -40);
    Eye(p, -7, -60, 3);
    Eye(p, 7, -60, 3);
    Ellipse(cr, 0, -52, 3, 2.2);
    p.FillOnly(Rgb(0xff8fa0));
    if (it.details & 1) {  // carrot
        cairo_move_to(cr, 14, -30);
        cairo_line_to(cr, 34, -40);
        cairo_line_to(cr, 20, -20);
        cairo_close_path(cr);
        p.Shape(Rgb(0xff8a2a));
        p.Line(32, -40, 38, -48, Rgb(0x4fa044), 3);
    }
}

void Sheep(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 48, 5);
    // Four legs at x = -30, -12, 6 and 24 share one path. They start at -22, above the lower edge
    // of the wool, so the wool painted next hides their tops.
    for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, -30 + i * 18, -22, 7, 22);
    }
    p.Shape(Rgb(0x4a3f4a));
    // These are triples of x, y and radius, and the 7 handed to Blobs must match their number. The
    // range -72 to -16 is the extent of the wool: -54 - 18 at the top and -30 + 14 at the bottom.
    double c[] = {-30, -44, 16, -10, -54, 18, 12, -54, 18, 30, -44, 16, 0, -36, 22, -22, -30, 14, 22, -30, 14};
    p.Blobs(c, 7, it.c[0], -72, -16);
    Ellipse(cr, 44, -52, 13, 16);
    p.Shape(Rgb(0x4a3f4a));
    Eye(p, 48, -56, 2.6);
    double h[] = {40, -68, 8, 50, -66, 7};
    p.Blobs(h, 2, it.c[0], -76, -58);
    if (it.details & 1) {  // bell
        Circle(cr, 40, -34, 5);
        p.Shape(Rgb(0xffd23a));
    }
}

void Fox(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    Color fur = it.c[0];
    p.Shadow(0, -2, 44, 5);
    cairo_move_to(cr, -20, -12);
    cairo_curve_to(cr, -60, -10, -60, -50, -46, -60);
    cairo_curve_to(cr, -40, -40, -30, -28, -14, -26);
    cairo_close_path(cr);
    p.Shape(fur, -60, -10);
    // The pale tip starts at the tail's corner at -46, -60 and returns to it, so it needs no
    // closing line before the fill.
    cairo_move_to(cr, -46, -60);
    cairo_curve_to(cr, -52, -50, -52, -44, -50, -40);
    cairo_curve_to(cr, -44, -46, -42, -52, -46, -60);
    p.FillOnly(Rgb(0xfff8f0));
    Ellipse(cr, 0, -28, 22, 28);
    p.Shape(fur, -56, 0);
    Ellipse(cr, 2, -22, 10, 16);
    p.FillOnly(Rgb(0xfff8f0));
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, s * 6, -78);
        cairo_line_to(cr, s * 22, -100);
        cairo_line_to(cr, s * 24, -72);
        cairo_close_path(cr);
        p.Shape(fur);
    }
    // The head is one closed outline tapering to a chin at -52. The pale muzzle below follows the
    // same taper and ends at -54, two units inside it.
    cairo_move_to(cr, -26, -74);
    cairo_curve_to(cr, -20, -92, 20, -92, 26, -74);
    cairo_curve_to(cr, 18, -62, 6, -54, 0, -52);
    cairo_curve_to(cr, -6, -54, -18, -62, -26, -74);
    cairo_close_path(cr);
    p.Shape(fur, -92, -52);
    cairo_move_to(cr, -14, -66);
    cairo_curve_to(cr, -8, -60, -4, -56, 0, -54);
    cairo_curve_to(cr, 4, -56, 8, -60, 14, -66);
    cairo_curve_to(cr, 6, -70, -6, -70, -14, -66);
    p.FillOnly(Rgb(0xfff8f0));
    Circle(cr, 0, -55, 3);
    p.FillOnly(p.ink);
    Eye(p, -9, -74, 3);
    Eye(p, 9, -74, 3);
    if (it.details & 1) {
        RoundRect(cr, -14, -54, 28, 6, 3);
        p.Shape(it.c[1]);
    }
}

void Owl(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    Color f = it.c[0];
    // A single outline holds body, head and ear tufts: the tips are at x = -26 and 26, y = -98,
    // and the crown dips to -84 between them.
    cairo_move_to(cr, -30, -8);
    cairo_curve_to(cr, -38, -60, -30, -90, -26, -98);
    cairo_line_to(cr, -12, -84);
    cairo_line_to(cr, 12, -84);
    cairo_line_to(cr, 26, -98);
    cairo_curve_to(cr, 30, -90, 38, -60, 30, -8);
    cairo_curve_to(cr, 20, 0, -20, 0, -30, -8);
    cairo_close_path(cr);
    p.Shape(f, -98, 0);
    Ellipse(cr, 0, -30, 18, 22);
    p.FillOnly(Lighter(f, 0.4));
    for (int i = 0; i < 3; ++i) {
        // cairo_arc draws a line from the current point to its start, so a new sub-path keeps the
        // three feather marks apart. Since y grows downwards, 0 to pi is the lower half of the
        // circle.
        cairo_new_sub_path(cr);
        cairo_arc(cr, -8 + i * 8, -34 + (i % 2) * 8, 4, 0, kPi);
    }
    p.Stroke(Darker(f, 0.1), 1.8);
    Circle(cr, -13, -68, 12);
    Circle(cr, 13, -68, 12);
    p.Shape(Rgb(0xfffaf0));
    // Detail 1 widens the pupils from 5 to 7. Their centres lie one unit inwards of the white
    // discs' centres, so the larger pupil reaches 8 of the disc's 12 units and keeps a white rim.
    Eye(p, -12, -68, it.details & 1 ? 7 : 5);
    Eye(p, 12, -68, it.details & 1 ? 7 : 5);
    cairo_move_to(cr, -5, -58);
    cairo_line_to(cr, 5, -58);
    cairo_line_to(cr, 0, -48);
    cairo_close_path(cr);
    p.Shape(Rgb(0xffb030));
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, s * 30, -60);
        cairo_curve_to(cr, s * 44, -40, s * 40, -20, s * 28, -12);
        cairo_close_path(cr);
        p.Shape(it.c[1]);
    }
}

void Hedgehog(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 44, 5);
    cairo_move_to(cr, -44, -4);
    int spikes = 9;
    // The points sweep the upper half circle from left to right, with radius 40 for even i and 54
    // for odd i. Here i = 0 gives the starting point (-44, -4), i = 5 the highest tip at about y =
    // -54.5, and i = 9, being odd, ends far out at (50, -4), where the face is painted later.
    for (int i = 0; i <= spikes; ++i) {
        double a = kPi + kPi * i / spikes;
        double r = i % 2 ? 54 : 40;
        cairo_line_to(cr, -4 + std::cos(a) * r, -4 + std::sin(a) * r * 0.95);
    }
    cairo_line_to(cr, 30, -4);
    cairo_close_path(cr);
    // Spines stay brown whatever the palette; the palette only tints them.
    Color spines = Mix(it.c[0], Rgb(0x7a5640), 0.7);
    p.Shape(spines, -56, -4);
    // Odd i picks the outer tips and the loop stops short of the one at ground level, so four
    // ridges (i = 1, 3, 5 and 7) run towards their spikes. They end at radius 42 of 54, inside the
    // outline.
    for (int i = 1; i < spikes; i += 2) {
        double a = kPi + kPi * i / spikes;
        p.Line(-4 + std::cos(a) * 20, -4 + std::sin(a) * 19, -4 + std::cos(a) * 42, -4 + std::sin(a) * 40,
               Darker(spines, 0.25), 2.2);
    }
    cairo_move_to(cr, 14, -4);
    cairo_curve_to(cr, 18, -36, 40, -30, 56, -12);
    cairo_curve_to(cr, 50, -4, 30, -2, 14, -4);
    cairo_close_path(cr);
    p.Shape(Rgb(0xf1d2a8));
    Circle(cr, 56, -12, 4);
    p.FillOnly(p.ink);
    Eye(p, 34, -20, 3);
    if (it.details & 1) {  // an apple on the back
        Circle(cr, -6, -56, 11);
        p.Shape(Rgb(0xe03a3a));
    }
}

void Snail(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    cairo_move_to(cr, -46, 0);
    cairo_line_to(cr, 36, 0);
    cairo_curve_to(cr, 46, 0, 50, -10, 46, -30);
    cairo_curve_to(cr, 44, -42, 34, -42, 32, -30);
    cairo_line_to(cr, 30, -12);
    cairo_line_to(cr, -46, -8);
    cairo_close_path(cr);
    p.Shape(Rgb(0xd9c3a0), -42, 0);
    p.Line(40, -40, 36, -56, Rgb(0xb59c78), 2.5);
    p.Line(44, -40, 50, -54, Rgb(0xb59c78), 2.5);
    Circle(cr, 36, -57, 3);
    Circle(cr, 50, -55, 3);
    p.FillOnly(p.ink);
    Circle(cr, -6, -34, 30);
    p.Shape(it.c[0], -64, -4);
    cairo_move_to(cr, -6, -34);
    // The radius grows by 2 per radian, which gives a little over two turns. The last step is near
    // a = 13, where r is 26, so the 3 wide stroke still fits in the shell of radius 30; a longer
    // sweep or a faster growth would run over its edge.
    for (double a = 0; a < 4.2 * kPi; a += 0.2) {
        double r = a * 2.0;
        cairo_line_to(cr, -6 + std::cos(a) * r, -34 + std::sin(a) * r);
    }
    p.Stroke(p.OutlineOf(it.c[0]), 3);
}

void Chick(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 30, 4);
    // The legs start at -10 and the body painted next reaches down to -6, so it hides where they
    // join.
    p.Line(-8, -10, -10, 0, Rgb(0xff9a2a), 3);
    p.Line(8, -10, 10, 0, Rgb(0xff9a2a), 3);
    Ellipse(cr, 0, -34, 30, 28);
    p.Shape(it.c[0], -62, -6);
    Circle(cr, 0, -70, 18);
    p.Shape(it.c[0], -88, -52);
    Eye(p, -6, -72, 3);
    Eye(p, 8, -72, 3);
    cairo_move_to(cr, -2, -66);
    cairo_line_to(cr, 12, -64);
    cairo_line_to(cr, 0, -60);
    cairo_close_path(cr);
    p.Shape(Rgb(0xff9a2a));
    // The wing's path is left open: a fill closes it with a straight edge, but a stroke does not
    // draw that edge, so the wing blends into the body there.
    cairo_move_to(cr, -20, -40);
    cairo_curve_to(cr, -34, -30, -28, -16, -14, -20);
    p.Shape(Darker(it.c[0], 0.08));
    if (it.details & 1) {
        // The tuft starts and ends at y = -88, the top of the head (-70 - 18), and is left open at
        // that side.
        cairo_move_to(cr, -2, -88);
        cairo_curve_to(cr, -8, -100, 2, -100, 0, -92);
        cairo_curve_to(cr, 4, -100, 10, -96, 2, -88);
        p.Shape(it.c[0]);
    }
}

void Frog(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    Color g = it.c[0];
    p.Shadow(0, -2, 40, 5);
    Ellipse(cr, -26, -8, 16, 8);
    Ellipse(cr, 26, -8, 16, 8);
    p.Shape(Darker(g, 0.1));
    Ellipse(cr, 0, -32, 34, 28);
    p.Shape(g, -60, -4);
    Ellipse(cr, 0, -24, 20, 14);
    p.FillOnly(Lighter(g, 0.45));
    Circle(cr, -16, -60, 12);
    Circle(cr, 16, -60, 12);
    p.Shape(g);
    Eye(p, -16, -60, 6);
    Eye(p, 16, -60, 6);
    // The fresh sub-path keeps the mouth from being joined to an earlier point. The arc passes
    // through pi / 2, which is downwards here, so it is a smile with its lowest point at -28.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -42, 14, 0.15 * kPi, 0.85 * kPi);
    p.Stroke(p.OutlineOf(g), 2.5);
    if (it.details & 1) {  // crown
        double xy[] = {-12, -74, -12, -86, -6, -80, 0, -90, 6, -80, 12, -86, 12, -74};
        // Polygon takes the number of points, not of values: 14 values make 7 points.
        Polygon(cr, xy, 7);
        p.Shape(Rgb(0xffd23a));
    }
}

}  // namespace

// The fifth value in a row is the sum of the details bits its painter tests: 3 for the cat and
// dog, which test 1 and 2, and 0 for the snail, which tests none. A new extra in a painter needs
// its bit here too. The two zeros before the painter fit the fact that no animal reads count.
std::vector<Kind> AnimalKinds() {
    return {
        {"cat", 1.1, Anchor::Bottom, true, 3, 0, 0, Cat},
        {"dog", 1.0, Anchor::Bottom, true, 3, 0, 0, Dog},
        {"rabbit", 0.8, Anchor::Bottom, true, 1, 0, 0, Rabbit},
        {"sheep", 1.3, Anchor::Bottom, true, 1, 0, 0, Sheep},
        {"fox", 1.25, Anchor::Bottom, true, 1, 0, 0, Fox},
        {"owl", 0.9, Anchor::Bottom, false, 1, 0, 0, Owl},
        {"hedgehog", 1.25, Anchor::Bottom, true, 1, 0, 0, Hedgehog},
        {"snail", 1.0, Anchor::Bottom, true, 0, 0, 0, Snail},
        {"chick", 0.7, Anchor::Bottom, true, 1, 0, 0, Chick},
        {"frog", 0.95, Anchor::Bottom, false, 1, 0, 0, Frog},
    };
}

}  // namespace tools::pict
