// A raycast through 2,000 UI nodes, against a flat loop over the same
// rectangles already in world space (the least any raycast must do).
#include <benchmark/benchmark.h>

#include "engine/Engine.h"

using namespace engine;

namespace {

// Builds a canvas of 40 panels with 49 images each, 2,000 nodes with the panels, and flattens the
// nested images into world rectangles. One benchmark sends a point through the engine's event
// system, the other tests the same point against the flat list. Each builds its own scene before
// timing starts.
struct Scene {
    Engine engine;
    std::vector<Rect> flat;
    Scene() {
        Node* canvas = engine.CreateCanvas("ui");
        canvas->AddComponent<CanvasScaler>();
        // 40 panels of 50 images: a realistic nesting depth of three.
        for (int p = 0; p < 40; ++p) {
            Node* panel = canvas->AddChild("panel");
            // Eight columns by five rows: panel 9 is column 1, row 1, at (-300, -300).
            panel->localPosition = {float(p % 8) * 100 - 400, float(p / 8) * 300 - 600};
            panel->sizeDelta = {100, 300};
            for (int i = 0; i < 49; ++i) {
                Node* n = panel->AddChild("img");
                n->localPosition = {0, float(i) * 6 - 150};
                n->sizeDelta = {80, 5};
                n->localRotation = float(i % 7);
                n->AddComponent<Image>();
            }
            panel->AddComponent<Image>();
        }
        engine.Step();
        for (Node* c : engine.CanvasesInDrawOrder())
            for (auto& panel : c->children())
                for (auto& n : panel->children()) {
                    Affine m = n->WorldMatrix();
                    Rect r = n->rect();
                    // Only two opposite corners are transformed; min and fabs keep the origin
                    // lowest and the size positive, whichever way the corners end up.
                    Vec2 a = m.Apply(r.Min()), b = m.Apply(r.Max());
                    flat.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
                }
    }
};

void BM_RaycastAll2000(benchmark::State& state) {
    Scene s;
    Vec2 p = s.engine.DesignToWorld({540, 960});
    for (auto _ : state) benchmark::DoNotOptimize(s.engine.events.RaycastAll(p));
}
BENCHMARK(BM_RaycastAll2000);

void BM_FlatRectLoop2000(benchmark::State& state) {
    Scene s;
    Vec2 p = s.engine.DesignToWorld({540, 960});
    for (auto _ : state) {
        // Made anew each turn, so the loop also pays for growing its result list.
        std::vector<const Rect*> hits;
        for (auto& r : s.flat)
            if (r.Contains(p)) hits.push_back(&r);
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_FlatRectLoop2000);

}  // namespace
