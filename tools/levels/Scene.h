#pragma once
// A level picture as data: a backdrop (sky, ground, walls; never changed) and a
// list of items drawn from a library of parametric objects. Differences are
// edits of items, so the second picture is the same scene with a few edits.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "levels/Paint.h"

namespace tools::pict {

enum class Anchor { Bottom, Centre };

struct Item {
    int kind = 0;
    double x = 0, y = 0;   // anchor in picture pixels (bottom centre or centre)
    double size = 100;     // nominal height in pixels
    double rot = 0;        // degrees, about the anchor
    bool flip = false;
    Color c[3];
    int variant = 0;
    int count = 0;
    unsigned details = 0;
    int pattern = 0;       // on kinds that take one: 0 plain, else a PatternFill
    bool visible = true;
    int layer = 0;         // drawing order: layer, then y
    // Where this item may stand (its anchor), for moved and added copies.
    double zx0 = 0, zy0 = 0, zx1 = 0, zy1 = 0;
    bool fixed = false;    // part of the set (shelves, tables); never edited
};

struct Pen;
using DrawFn = void (*)(const Pen&, const Item&);

struct Kind {
    const char* name;
    double aspect;       // box width / height
    Anchor anchor;
    bool mirrorable;     // looks different when mirrored
    unsigned detailMask; // detail bits that visibly change it
    int countMin, countMax;
    DrawFn draw;
    bool patterned = false;  // its main fill takes a pattern (set in Kinds())
};

const std::vector<Kind>& Kinds();
int KindIndex(const std::string& name);  // throws for an unknown name
const Kind& KindOf(const Item& it);

// Box in local units: x in [-50 aspect, 50 aspect]; y in [-100, 0] (bottom
// anchor) or [-50, 50] (centre anchor). Pixels = local * size / 100.
void ItemBounds(const Item& it, double& x0, double& y0, double& x1, double& y1);
void DrawItem(cairo_t* cr, const Item& it, bool flat = false);

struct Backdrop {
    int style = 0;
    Color col[10];
    double horizon = 300;
    std::uint64_t seed = 0;
    int variant = 0;
    std::vector<double> extra;  // style-specific numbers (hill phases, ...)
};
void DrawBackdrop(cairo_t* cr, const Backdrop& bg, int w, int h);

struct Scene {
    Backdrop bg;
    std::vector<Item> items;
    std::string theme;
    bool flatStyle = false;  // no outlines, bolder shapes
};

// Renders the scene at scale (1 = 921 x 614). With a box (x0, y0, x1, y1) only
// the items that reach into it are drawn (the caller clips to it).
void DrawScene(cairo_t* cr, const Scene& scene, const double* box = nullptr);

// The per-family kind tables, joined by Kinds().
std::vector<Kind> NatureKinds();
std::vector<Kind> HomeKinds();
std::vector<Kind> FoodKinds();
std::vector<Kind> ToyKinds();
std::vector<Kind> SeaKinds();
std::vector<Kind> AnimalKinds();
std::vector<Kind> StreetKinds();
std::vector<Kind> ClutterKinds();

}  // namespace tools::pict
