/*
 * Makes a pair of pictures that differ in a set number of places, with the touch region of each
 * difference. A themed scene is composed and copied, and edits to single items are proposed,
 * rendered and compared pixel by pixel with the first picture. An edit is kept in the copy only if
 * its changed pixels are visible enough, compact enough and clear of the edits already kept. The
 * finished pair is then rendered whole and checked with the regions as they will be stored. A
 * failed attempt is thrown away and a new scene is composed, up to twelve times.
 */
#include "levels/LevelMaker.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <stdexcept>

#include "common/Rng.h"
#include "levels/Themes.h"
#include "validate/PairCheck.h"

namespace tools {
namespace {

using pict::Item;
using pict::Scene;

constexpr int W = kPictureWidth, H = kPictureHeight;

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

Surface NewSurface() { return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H)); }

// Draws the whole scene, or only the part inside clip, given as x0, y0, x1, y1 in whole pixels.
// With a clip the rest of the surface keeps its old content.
void Render(cairo_surface_t* s, const Scene& scene, const int* clip = nullptr) {
    cairo_t* cr = cairo_create(s);
    double box[4];
    if (clip) {
        cairo_rectangle(cr, clip[0], clip[1], clip[2] - clip[0], clip[3] - clip[1]);
        cairo_clip(cr);
        for (int i = 0; i < 4; ++i) box[i] = clip[i];
    }
    pict::DrawScene(cr, scene, clip ? box : nullptr);
    cairo_destroy(cr);
    // Cairo asks for a flush before the pixels are read directly, as Row does.
    cairo_surface_flush(s);
}

// Steps by the stride, since cairo may pad a row beyond four bytes per pixel.
const std::uint32_t* Row(cairo_surface_t* s, int y) {
    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                  static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s));
}

double LumaOf(std::uint32_t p) { return 0.299 * ((p >> 16) & 255) + 0.587 * ((p >> 8) & 255) + 0.114 * (p & 255); }

// The values index kChangeNames and both weight tables, so a new kind needs an entry at the same
// place in all three and must stand before kChangeCount. KindHardness looks the names up too, and
// gives an unknown one 0.5.
enum Change { kRemove, kAdd, kRecolour, kResize, kMirror, kMove, kDetail, kTurn, kPattern, kChangeCount };
const char* kChangeNames[] = {"removed", "added", "recoloured", "resized", "mirrored", "moved", "part", "turned", "pattern"};
// How often each kind is tried at the start of the ramp and at its end: whole
// things give way to parts, patterns, moves and turns.
const double kWeightsEasy[] = {16, 13, 18, 12, 8, 12, 15, 6, 0};
// Only the proportions count, so the two tables need not share a total. Halfway up the ramp "part"
// weighs 26.5 and "pattern" 17, while at the start a pattern edit has no weight at all.
const double kWeightsHard[] = {6, 5, 11, 10, 12, 16, 38, 10, 34};

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

struct Box {
    double x0, y0, x1, y1;
    // True when the boxes overlap or lie no more than gap apart on both axes. With a gap of 4, a
    // box ending at 100 meets one starting at 104 but not one starting at 105.
    bool Meets(const Box& o, double gap) const {
        return !(x1 + gap < o.x0 || o.x1 + gap < x0 || y1 + gap < o.y0 || o.y1 + gap < y0);
    }
};

// Some things have one natural colour: a navy sun is a puzzle of its own.
bool OneColour(const pict::Kind& k) {
    static const std::set<std::string> kinds = {"sun", "moon", "cloud", "bubble", "star", "snowman"};
    return kinds.count(k.name) > 0;
}

Box BoundsOf(const Item& it) {
    Box b;
    pict::ItemBounds(it, b.x0, b.y0, b.x1, b.y1);
    return b;
}

// Later levels change brightness less and hue by less (the pair check still
// wants a plain change of brightness).
pict::Color Recoloured(pict::Color c, Rng& rng, double t = 0) {
    // Brightness moves away from the nearer end, so there is always room for the full step: a
    // lightness of 0.7 with a step of 0.3 becomes 0.4. Saturation is raised to at least 0.5, so a
    // grey also gains a colour.
    double h, s, l;
    pict::ToHsl(c, h, s, l);
    double dl = rng.Range(Lerp(0.28, 0.2, t), Lerp(0.38, 0.27, t));
    double nl = l > 0.5 ? l - dl : l + dl;
    double dh = rng.Range(Lerp(70, 35, t), Lerp(180, 110, t));
    return pict::Hsl(h + (rng.Chance(0.5) ? dh : -dh), std::max(s, 0.5), std::clamp(nl, 0.12, 0.9));
}

// One candidate edit applied to a copy of the scene.
struct Candidate {
    // The footprint covers the item both before and after the edit; for an added item it is just
    // the new one.
    Change type;
    int index;       // item changed (or added, at the end of the list)
    Item after;
    Box footprint;
};

// Proposes one edit of the given type on a random suitable item. The scene is left alone and out
// is filled only on success. False means that no item suits the type or that the random values
// found no valid result, and the caller simply tries again.
bool MakeCandidate(const Scene& scene, Change type, double t, Rng& rng, Candidate& out) {
    const auto& items = scene.items;
    std::vector<int> pool;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.fixed || !it.visible) continue;
        const pict::Kind& k = pict::KindOf(it);
        if (type == kMirror && !k.mirrorable) continue;
        // A part edit needs either a part to switch or a count that can vary.
        if (type == kDetail && k.detailMask == 0 && k.countMax <= k.countMin) continue;
        if (type == kTurn && k.anchor != pict::Anchor::Centre) continue;
        if (type == kPattern && !k.patterned) continue;
        if (type == kRecolour && OneColour(k)) continue;
        // And a second sun or moon would be one.
        static const std::set<std::string> single = {"sun", "moon"};
        if (type == kAdd && single.count(k.name)) continue;
        pool.push_back(static_cast<int>(i));
    }
    if (pool.empty()) return false;
    int idx = rng.Pick(pool);
    if (type == kDetail || type == kPattern) {
        // Parts and patterns show on the biggest of two things, of up to four
        // late on, where crowds of small things would hide them.
        int draws = 1 + static_cast<int>(2 * t + 0.5);
        // One extra draw is made at t = 0, two from 0.25 and three from 0.75. The same item may be
        // drawn more than once.
        for (int d = 0; d < draws; ++d) {
            int other = rng.Pick(pool);
            if (items[static_cast<std::size_t>(other)].size > items[static_cast<std::size_t>(idx)].size) idx = other;
        }
    }
    Item it = items[static_cast<std::size_t>(idx)];
    const pict::Kind& k = pict::KindOf(it);
    switch (type) {
    case kRemove: it.visible = false; break;
    case kAdd: {
        // A sibling of an existing item, somewhere free in the same zone.
        Item n = it;
        bool placed = false;
        // This t counts the tries and hides the ramp value of the same name; the recolouring after
        // the loop uses the ramp again. A spot must lie 20 pixels inside the picture and more than
        // 4 pixels from each visible item on its layer.
        for (int t = 0; t < 30 && !placed; ++t) {
            n.x = rng.Range(it.zx0, it.zx1);
            n.y = rng.Range(it.zy0, it.zy1);
            n.size = it.size * rng.Range(0.85, 1.05);
            n.rot = 0;
            Box nb = BoundsOf(n);
            if (nb.x0 < 20 || nb.y0 < 20 || nb.x1 > W - 20 || nb.y1 > H - 20) continue;
            placed = true;
            for (const Item& o : items)
                if (o.visible && o.layer == n.layer && BoundsOf(o).Meets(nb, 4)) placed = false;
        }
        if (!placed) return false;
        if (!OneColour(k) && rng.Chance(0.5)) n.c[0] = Recoloured(n.c[0], rng, t);
        if (k.mirrorable) n.flip = rng.Chance(0.5);
        n.visible = true;
        out.type = type;
        // One past the last item of the unedited scene, so every added item carries this same
        // index and it never matches an existing one.
        out.index = static_cast<int>(items.size());
        out.after = n;
        out.footprint = BoundsOf(n);
        return true;
    }
    case kRecolour: {
        // Three recolours in four change the first colour, the others the second.
        int slot = rng.Chance(0.75) ? 0 : 1;
        it.c[slot] = Recoloured(it.c[slot], rng, t);
        break;
    }
    case kResize: {
        // Sizes near 1 are left out so that the change can be seen: at the start an item grows by
        // 1.3 to 1.45 or shrinks to 0.6 to 0.7, at the end by 1.2 to 1.3 or to 0.7 to 0.8.
        double f = rng.Chance(0.5) ? rng.Range(Lerp(1.3, 1.2, t), Lerp(1.45, 1.3, t))
                                   : rng.Range(Lerp(0.6, 0.7, t), Lerp(0.7, 0.8, t));
        it.size *= f;
        break;
    }
    case kMirror: it.flip = !it.flip; break;
    case kMove: {
        double d = rng.Range(Lerp(30, 22, t), Lerp(48, 34, t));
        // A zone less than a pixel high leaves no room in depth, so such items only slide
        // sideways. Other bottom-anchored ones also shift up or down by at most 10, and the rest
        // move d pixels in any direction.
        if (k.anchor == pict::Anchor::Bottom && it.zy1 - it.zy0 < 1) {
            it.x += rng.Chance(0.5) ? d : -d;
        } else if (k.anchor == pict::Anchor::Bottom) {
            it.x += rng.Chance(0.5) ? d : -d;
            it.y += rng.Range(-10, 10);
        } else {
            double a = rng.Range(0, 6.283185307);
            it.x += std::cos(a) * d;
            it.y += std::sin(a) * d;
        }
        if (it.x < it.zx0 - 30 || it.x > it.zx1 + 30 || it.y < it.zy0 - 30 || it.y > it.zy1 + 30) return false;
        break;
    }
    case kDetail: {
        // A kind without switchable parts has to change its count. One that offers both does so
        // four times in ten.
        bool useCount = k.countMax > k.countMin && (k.detailMask == 0 || rng.Chance(0.4));
        if (useCount) {
            int n = it.count;
            for (int t = 0; t < 10 && n == it.count; ++t) n = rng.Int(k.countMin, k.countMax);
            if (n == it.count) return false;
            it.count = n;
        } else {
            std::vector<unsigned> bits;
            for (unsigned b = 1; b <= 8; b <<= 1)
                if (k.detailMask & b) bits.push_back(b);
            // Flips a single part, so one that is shown disappears and a missing one appears.
            it.details ^= rng.Pick(bits);
        }
        break;
    }
    case kTurn: it.rot += (rng.Chance(0.5) ? 1 : -1) * rng.Range(Lerp(25, 18, t), Lerp(40, 28, t)); break;
    case kPattern: {
        // Draws until the pattern differs, which needs kPatternCount to be above 1 for the loop to
        // end.
        int n = it.pattern;
        while (n == it.pattern) n = rng.Int(0, pict::kPatternCount - 1);
        it.pattern = n;
        break;
    }
    default: return false;
    }
    // Both the spot the item leaves and the one it takes change their pixels, so the footprint is
    // the union of the two bounds.
    Box a = BoundsOf(items[static_cast<std::size_t>(idx)]), b = BoundsOf(it);
    out.type = type;
    out.index = idx;
    out.after = it;
    out.footprint = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    return true;
}

// Returns an edited copy, so each candidate is tried against the unedited scene and not on top of
// earlier edits.
Scene Apply(const Scene& base, const Candidate& c) {
    Scene s = base;
    if (c.type == kAdd) s.items.push_back(c.after);
    else s.items[static_cast<std::size_t>(c.index)] = c.after;
    return s;
}

// Tight region round a set of changed pixels (given as the corners of each
// row's changed span) with the mark shape that fits it.
Region FitRegion(const std::vector<Point>& pts, long changed, const TouchRules& rules, Rng& rng) {
    // Measures the points along axes turned by the given angle and returns the area of the box
    // that holds them. The limits are passed back through the four references.
    auto extents = [&](double angle, double& u0, double& u1, double& v0, double& v1) {
        Region probe;
        probe.angle = angle;
        u0 = v0 = 1e18;
        u1 = v1 = -1e18;
        for (const Point& p : pts) {
            Point l = probe.Local(p.x, p.y);
            u0 = std::min(u0, l.x);
            u1 = std::max(u1, l.x);
            v0 = std::min(v0, l.y);
            v1 = std::max(v1, l.y);
        }
        return (u1 - u0) * (v1 - v0);
    };
    double u0, u1, v0, v1;
    double area0 = extents(0, u0, u1, v0, v1);
    double bestAngle = 0, bestArea = area0;
    // A box repeats after half a turn, so angles from 0 to 175 in steps of 5 cover them all.
    for (int a = 5; a < 180; a += 5) {
        double area = extents(a, u0, u1, v0, v1);
        if (area < bestArea) {
            bestArea = area;
            bestAngle = a;
        }
    }
    // A tilted box has to save at least 18 per cent of the area. Against an upright box of 10000,
    // one of 8500 is ignored and one of 8000 is taken.
    if (bestArea > 0.82 * area0) bestAngle = 0;
    extents(bestAngle, u0, u1, v0, v1);
    Region r;
    // Brings the angle into the range from -85 to 90, so 120 becomes -60.
    r.angle = bestAngle > 90 ? bestAngle - 180 : bestAngle;
    double rad = r.angle * 3.14159265358979323846 / 180;
    double c = std::cos(rad), s = std::sin(rad);
    // Recompute extents for the normalised angle (same rectangle, axes kept).
    extents(r.angle, u0, u1, v0, v1);
    double uc = (u0 + u1) / 2, vc = (v0 + v1) / 2;
    // Turns the box's centre from the tilted axes back into picture coordinates.
    r.cx = uc * c + vc * s;
    r.cy = -uc * s + vc * c;
    // The touch area reaches a margin beyond the changed pixels on every side.
    const double pad = rules.marginPx + 0.1;
    r.w = (u1 - u0) + 2 * pad;
    r.h = (v1 - v0) + 2 * pad;
    // The share of the tight box that really changed decides the shape. In a box of 100 by 50,
    // 4000 changed pixels give 0.8 and a rectangle, 3000 give 0.6 and one of the other marks.
    double fill = changed / std::max(1.0, (u1 - u0) * (v1 - v0));
    if (fill >= 0.7) {
        r.type = 0;
    } else {
        double aspect = std::max(r.w, r.h) / std::min(r.w, r.h);
        // Nearly equal sides are made equal and get a mark of types 1 to 6; longer regions get 7
        // to 12.
        if (aspect < 1.25) {
            r.w = r.h = std::max(r.w, r.h);
            r.type = rng.Int(1, 6);
        } else {
            r.type = rng.Int(7, 12);
        }
        // The largest distance of a point from the centre, where 1 lies on the ellipse that fills
        // the region. A point in the very corner gives about 1.41, and both sides then grow by
        // that factor so that no changed pixel falls outside.
        double k = 0;
        for (const Point& p : pts) {
            Point l = r.Local(p.x, p.y);
            k = std::max(k, std::hypot(l.x / (r.w / 2), l.y / (r.h / 2)));
        }
        if (k > 1) {
            r.w *= k;
            r.h *= k;
        }
        r.w += 3;
        r.h += 3;
    }
    r.w = std::max(r.w, rules.minSidePx + 0.1);
    r.h = std::max(r.h, rules.minSidePx + 0.1);
    return r;
}

// The entries of regions, changes and edits belong together by index, so they must be added and
// reordered alike.
struct Attempt {
    Scene a, b;
    std::vector<Region> regions;
    std::vector<std::string> changes;
    std::vector<EditMeasure> edits;
};

// Fills out with one scene and its edited copy, and returns false if the tries run out before
// enough edits are kept. Each candidate is measured alone against scene a, while b collects the
// accepted ones, so their combined effect is first seen when MakeLevel renders b.
bool TryLevel(const LevelSpec& recipe, const TouchRules& rules, Rng& rng, Attempt& out) {
    out.a = pict::ComposeTheme(recipe.theme, rng, recipe.ramp);
    out.a.flatStyle = recipe.flat;
    out.b = out.a;
    out.regions.clear();
    out.changes.clear();
    out.edits.clear();
    // The base is drawn once in full. The scratch surface is never wiped and may hold earlier
    // candidates outside the current clip, so only pixels inside the clip may be compared.
    Surface base = NewSurface(), scratch = NewSurface();
    Render(base.get(), out.a);
    std::vector<Box> footprints;
    std::set<int> touched;
    int used[kChangeCount] = {};
    // Five differences allow 600 tries. Rejected candidates use them up as well.
    for (int tries = 0; tries < 300 + 60 * recipe.differences && static_cast<int>(out.regions.size()) < recipe.differences; ++tries) {
        double weights[kChangeCount], total = 0;
        // Each use of a kind lowers its weight, which keeps the edits varied: "recoloured" falls
        // from 18 to 6 after one use and to 3.6 after two at the start of the ramp.
        for (int t = 0; t < kChangeCount; ++t)
            total += weights[t] = Lerp(kWeightsEasy[t], kWeightsHard[t], recipe.ramp) / (1 + 2.0 * used[t]);
        // The pick walks through the weights, taking off each one it passes. At the start of the
        // ramp 30 passes 16 and 13, and the 1 left over lands on kRecolour.
        double pick = rng.Range(0, total);
        int type = 0;
        while (type < kChangeCount - 1 && pick >= weights[type]) pick -= weights[type++];
        Candidate cand;
        if (!MakeCandidate(out.a, static_cast<Change>(type), recipe.ramp, rng, cand)) continue;
        // An accepted edit replaces the item in b with a version made from scene a, so a second
        // edit of the same item would wipe out the first.
        if (cand.type != kAdd && touched.count(cand.index)) continue;  // one edit per item
        Box f = cand.footprint;
        f.x0 -= 8;
        f.y0 -= 8;
        f.x1 += 8;
        f.y1 += 8;
        // Rounded outwards to whole pixels and cut at the picture's edges, so that rows and
        // columns can be read without further checks.
        int clip[4] = {std::max(0, static_cast<int>(std::floor(f.x0))), std::max(0, static_cast<int>(std::floor(f.y0))),
                       std::min(W, static_cast<int>(std::ceil(f.x1))), std::min(H, static_cast<int>(std::ceil(f.y1)))};
        if (clip[2] - clip[0] < 8 || clip[3] - clip[1] < 8) continue;
        Scene changed = Apply(out.a, cand);
        Render(scratch.get(), changed, clip);
        std::vector<Point> pts;
        long count = 0;
        bool touchesBorder = false;
        for (int y = clip[1]; y < clip[3]; ++y) {
            const std::uint32_t* ra = Row(base.get(), y);
            const std::uint32_t* rb = Row(scratch.get(), y);
            int lo = -1, hi = -1;
            for (int x = clip[0]; x < clip[2]; ++x) {
                if (ra[x] == rb[x]) continue;
                if (lo < 0) lo = x;
                hi = x;
                ++count;
                // A change on the rim of the clip may continue outside it, and the count and
                // region would then be incomplete. At the picture's own edge nothing can follow,
                // so that case is allowed.
                bool edgeOfClip = x == clip[0] || x == clip[2] - 1 || y == clip[1] || y == clip[3] - 1;
                bool edgeOfPicture = x == 0 || y == 0 || x == W - 1 || y == H - 1;
                if (edgeOfClip && !edgeOfPicture) touchesBorder = true;
            }
            if (lo >= 0) {
                // Pixels are taken as unit squares, hence the + 1 on the far sides. The two ends
                // of a row's span are enough, as the points between them cannot widen any box.
                pts.push_back({static_cast<double>(lo), static_cast<double>(y)});
                pts.push_back({static_cast<double>(hi + 1), static_cast<double>(y)});
                pts.push_back({static_cast<double>(lo), static_cast<double>(y + 1)});
                pts.push_back({static_cast<double>(hi + 1), static_cast<double>(y + 1)});
            }
        }
        if (touchesBorder || count < kVisibleMinPixels) continue;
        // Changes stay apart by their changed pixels; should two edits still
        // meet, the check of the whole pair below throws the attempt away.
        Box changedBox{1e9, 1e9, -1e9, -1e9};
        // Both boxes carry a margin of 10 and Meets adds 4, so the extents of two changes end up
        // more than 24 pixels apart on at least one axis.
        for (const Point& q : pts) {
            changedBox.x0 = std::min(changedBox.x0, q.x - 10);
            changedBox.y0 = std::min(changedBox.y0, q.y - 10);
            changedBox.x1 = std::max(changedBox.x1, q.x + 10);
            changedBox.y1 = std::max(changedBox.y1, q.y + 10);
        }
        bool clash = false;
        for (const Box& o : footprints) clash = clash || changedBox.Meets(o, 4);
        if (clash) continue;
        Region r = FitRegion(pts, count, rules, rng);
        double grow = 2 * rules.marginPx;
        // The limits apply to the region without its touch margin. The area bound is the tighter
        // one: 300 by 260 passes both side limits but exceeds 300 by 220.
        if (r.w > 300 + grow || r.h > 260 + grow || r.w * r.h > (300 + grow) * (220 + grow)) continue;
        double x0, y0, x1, y1;
        r.Bounds(x0, y0, x1, y1);
        if (x0 < kEdgeMargin + 1 || y0 < kEdgeMargin + 1 || x1 > W - kEdgeMargin - 1 || y1 > H - kEdgeMargin - 1) continue;
        bool overlaps = false;
        for (const Region& o : out.regions) overlaps = overlaps || Overlaps(r, o, 6);
        if (overlaps) continue;
        // Plainly visible: enough pixels change brightness inside the region.
        long visible = 0;
        double lumaSum = 0;
        // The brightness sum takes in every changed pixel, while visible counts only strong
        // changes whose pixel centre lies in the region.
        for (int y = clip[1]; y < clip[3]; ++y) {
            const std::uint32_t* ra = Row(base.get(), y);
            const std::uint32_t* rb = Row(scratch.get(), y);
            for (int x = clip[0]; x < clip[2]; ++x) {
                if (ra[x] == rb[x]) continue;
                double dl = std::abs(LumaOf(ra[x]) - LumaOf(rb[x]));
                lumaSum += dl;
                if (dl >= kVisibleLuma + 2 && r.ContainsInRect(x + 0.5, y + 0.5)) ++visible;
            }
        }
        // These limits are stricter than the named constants by 30 pixels and 0.02 of the region's
        // area, as the luma test above is by 2. A small edit in a large region fails the share
        // even when it has enough pixels.
        if (visible < kVisibleMinPixels + 30 || visible < (kVisibleMinShare + 0.02) * r.w * r.h) continue;
        // Keep it.
        if (cand.type == kAdd) out.b.items.push_back(cand.after);
        else out.b.items[static_cast<std::size_t>(cand.index)] = cand.after;
        footprints.push_back(changedBox);
        touched.insert(cand.index);
        out.regions.push_back(r);
        out.changes.push_back(kChangeNames[cand.type]);
        out.edits.push_back({kChangeNames[cand.type], count, lumaSum / std::max(1L, count)});
        ++used[cand.type];
    }
    if (static_cast<int>(out.regions.size()) < recipe.differences) return false;
    // Rows list the differences from top-left to bottom-right reading order.
    std::vector<std::size_t> order(out.regions.size());
    // Sorting indices instead of the regions lets the same order be applied to all three lists.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        const Region &p = out.regions[x], &q = out.regions[y];
        if (std::abs(p.cy - q.cy) > 60) return p.cy < q.cy;
        return p.cx < q.cx;
    });
    std::vector<Region> regions;
    std::vector<std::string> changes;
    std::vector<EditMeasure> edits;
    for (std::size_t i : order) {
        regions.push_back(out.regions[i]);
        changes.push_back(out.changes[i]);
        edits.push_back(out.edits[i]);
    }
    out.regions = regions;
    out.changes = changes;
    out.edits = edits;
    return true;
}

Image RenderImage(const Scene& s) {
    Surface surf = NewSurface();
    Render(surf.get(), s);
    return FromSurface(surf.get());
}

}  // namespace

// Rows are named by their place in the list, starting at diff_1, so the order of regions matters.
std::vector<state::DifferenceRow> LevelPictures::Rows() const {
    std::vector<state::DifferenceRow> rows;
    for (std::size_t i = 0; i < regions.size(); ++i) rows.push_back(regions[i].ToRow("diff_" + std::to_string(i + 1)));
    return rows;
}

// One random stream serves all attempts. Each new attempt carries on where the last one stopped
// and so gets another scene; seeding inside the loop would repeat the same failure.
LevelPictures MakeLevel(const LevelSpec& recipe) {
    Rng rng(recipe.seed, recipe.id);
    TouchRules rules = TouchRules::FromSettings();
    for (int attempt = 0; attempt < 12; ++attempt) {
        Attempt at;
        if (!TryLevel(recipe, rules, rng, at)) continue;
        LevelPictures out;
        out.first = RenderImage(at.a);
        out.second = RenderImage(at.b);
        out.changes = at.changes;
        out.edits = at.edits;
        // Counts the first picture only, fixed items included. For the figure, 42 items give a
        // crowding of (42 - 12) / 60 = 0.5, worth 15 of the 100 points.
        out.items = static_cast<int>(std::count_if(at.a.items.begin(), at.a.items.end(), [](const Item& i) { return i.visible; }));
        out.difficulty = DifficultyFigure(out.items, out.edits);
        // The rows are stored rounded; check what the game will read.
        LevelPictures unrounded;
        // The regions go through their row form and back, so the check and the caller see exactly
        // the values that get stored.
        unrounded.regions = at.regions;
        for (auto& row : unrounded.Rows()) out.regions.push_back(Region::FromRow(row));
        std::vector<std::string> faults;
        // Looks at the two finished pictures, where edits that passed singly may still affect each
        // other. Any fault discards the whole attempt.
        CheckPair(out.first, out.second, out.regions, 0, rules, faults);
        if (faults.empty()) return out;
    }
    throw std::runtime_error("no fair level could be made for " + recipe.id);
}

// Stretches each axis on its own, so the proportions change unless width and height keep the
// source's ratio.
Image Scaled(const Image& img, int width, int height) {
    cairo_surface_t* src = ToSurface(img);
    Surface dst(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(dst.get());
    cairo_scale(cr, static_cast<double>(width) / img.width, static_cast<double>(height) / img.height);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(src);
    return FromSurface(dst.get());
}

}  // namespace tools
