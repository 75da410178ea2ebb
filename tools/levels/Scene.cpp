/*
 * Turns a Scene, which is plain data, into cairo drawing calls. The family tables are joined once
 * into one list, and Item::kind is an index into it, so name lookup, bounds and drawing all depend
 * on that list. DrawScene paints the backdrop, sorts item indices by depth, uses ItemBounds to
 * drop items outside an optional box, and hands the rest to DrawItem, which sets up the transform
 * before the kind's own draw function runs.
 */
#include "levels/Scene.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <stdexcept>

namespace tools::pict {

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> all = [] {
        std::vector<Kind> v;
        // The order here fixes the numbers that Item::kind holds, so an index is only good against
        // this same list.
        for (auto f : {NatureKinds, HomeKinds, FoodKinds, ToyKinds, SeaKinds, AnimalKinds, StreetKinds, ClutterKinds}) {
            auto part = f();
            v.insert(v.end(), part.begin(), part.end());
        }
        static const char* patterned[] = {"gift", "mug", "drum", "bucket", "teapot", "cushion", "tent", "sock",
                                          "flowerpot", "birdhouse", "toycar", "pumpkin", "butterfly", "sailboat",
                                          "umbrella", "balloon", "fish", "rocket", "satellite", "alien", "rug",
                                          "sofa", "armchair", "kite"};
        for (Kind& k : v)
            for (const char* name : patterned)
                if (std::string(k.name) == name) k.patterned = true;
        return v;
    }();
    return all;
}

int KindIndex(const std::string& name) {
    static const std::map<std::string, int> index = [] {
        std::map<std::string, int> m;
        const auto& k = Kinds();
        // A name found twice would keep the later index.
        for (std::size_t i = 0; i < k.size(); ++i) m[k[i].name] = static_cast<int>(i);
        return m;
    }();
    auto it = index.find(name);
    if (it == index.end()) throw std::runtime_error("unknown object kind " + name);
    return it->second;
}

// No range check: kind must be a valid index, such as one from KindIndex.
const Kind& KindOf(const Item& it) { return Kinds()[static_cast<std::size_t>(it.kind)]; }

void ItemBounds(const Item& it, double& x0, double& y0, double& x1, double& y1) {
    const Kind& k = KindOf(it);
    double s = it.size / 100.0;
    // With size 200 and aspect 0.5 at a bottom anchor, s is 2, hw 50 and top -200; turned, the
    // radius is about 206.
    double hw = 50 * k.aspect * s;
    double top = k.anchor == Anchor::Bottom ? -100 * s : -50 * s;
    double bottom = k.anchor == Anchor::Bottom ? 0 : 50 * s;
    if (it.rot != 0) {
        // Turned items: the circle round the box.
        double r = std::max({std::hypot(hw, top), std::hypot(hw, bottom)});
        x0 = it.x - r;
        x1 = it.x + r;
        y0 = it.y - r;
        y1 = it.y + r;
        return;
    }
    x0 = it.x - hw;
    x1 = it.x + hw;
    y0 = it.y + top;
    y1 = it.y + bottom;
}

// The flat look draws the same objects without outlines or shading.
void DrawItem(cairo_t* cr, const Item& it, bool flat) {
    if (!it.visible) return;
    const Kind& k = KindOf(it);
    double s = it.size / 100.0;
    cairo_save(cr);
    cairo_translate(cr, it.x, it.y);
    if (it.rot != 0) cairo_rotate(cr, it.rot * 3.14159265358979323846 / 180);
    cairo_scale(cr, it.flip ? -s : s, s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Pen pen{cr};
    pen.flat = flat;
    // Dividing by s cancels the cairo scale, so this width stays 2.6 pixels from size 20 up; at
    // size 10 the floor of 0.2 gives 13 units, or 1.3 pixels.
    pen.ow = 2.6 / std::max(s, 0.2);
    k.draw(pen, it);
    cairo_restore(cr);
}

void DrawScene(cairo_t* cr, const Scene& scene, const double* box) {
    DrawBackdrop(cr, scene.bg, 921, 614);
    std::vector<std::size_t> order(scene.items.size());
    std::iota(order.begin(), order.end(), 0);
    // Lower y counts as farther away; the stable sort keeps list order for equal layer and y.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Item &ia = scene.items[a], &ib = scene.items[b];
        if (ia.layer != ib.layer) return ia.layer < ib.layer;
        return ia.y < ib.y;
    });
    for (std::size_t i : order) {
        const Item& it = scene.items[i];
        if (box && it.visible) {
            double x0, y0, x1, y1;
            ItemBounds(it, x0, y0, x1, y1);
            // Strokes, shadows, strings and tails reach past the nominal box.
            double m = 8 + 0.3 * it.size;
            if (x1 + m < box[0] || x0 - m > box[2] || y1 + m < box[1] || y0 - m > box[3]) continue;
        }
        DrawItem(cr, it, scene.flatStyle);
    }
}

}  // namespace tools::pict
