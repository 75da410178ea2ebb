// 1,000 running tweens stepped by TweenManager::Update, against a plain loop
// that updates 1,000 floats with the same ease and yoyo arithmetic.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

constexpr int kCount = 1000;
constexpr float kFrame = 1.f / 60.f;

// Seven durations from 0.5 to 2 s, so the tweens do not all turn round on the same frame. Tween 10
// gives 10 % 7 = 3, that is 1.25 s.
float DurationOf(int i) { return 0.5f + float(i % 7) * 0.25f; }

void BM_TweenManager(benchmark::State& state) {
    TweenManager m;
    std::vector<float> values(kCount, 0.f);
    for (int i = 0; i < kCount; ++i) {
        // The tween keeps this raw pointer, so values must not be resized while the manager is in
        // use.
        float* v = &values[i];
        // Endless loops keep all the tweens running however many iterations the library chooses.
        m.To([v] { return *v; }, [v](float x) { *v = x; }, 100.f, DurationOf(i))
            .SetEase(Ease::OutQuad)
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        m.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    // Counts each tween update as one item, so the three benchmarks can be compared by items per
    // second.
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TweenManager);

void BM_NodeShortcuts(benchmark::State& state) {
    Engine engine(std::make_unique<ManualClock>());
    std::vector<Node*> nodes;
    for (int i = 0; i < kCount; ++i) {
        Node* n = engine.sceneRoot().AddChild("n");
        DOLocalMoveX(n, 100.f, DurationOf(i)).SetLoops(-1, LoopType::Yoyo);
        nodes.push_back(n);
    }
    for (auto _ : state) {
        // Only the tween manager is updated; the rest of the engine's frame is left out of the
        // timing.
        engine.tweens().Update(kFrame, kFrame);
        benchmark::DoNotOptimize(nodes.back()->localPosition.x);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_NodeShortcuts);

// The least any tween system could do: elapsed time, loop index, yoyo, ease, lerp.
void BM_BaselinePlainLoop(benchmark::State& state) {
    std::vector<float> values(kCount, 0.f), start(kCount, 0.f), end(kCount, 100.f), dur(kCount);
    std::vector<double> elapsed(kCount, 0.0);
    for (int i = 0; i < kCount; ++i) dur[i] = DurationOf(i);
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            elapsed[i] += kFrame;
            // With a duration of 0.5 and 0.6 s elapsed, loops is 1 and t is 0.2; the loop is odd,
            // so t becomes 0.8, OutQuad gives 0.96 and the value is 96.
            double loops = std::floor(elapsed[i] / dur[i]);
            float t = float((elapsed[i] - loops * dur[i]) / dur[i]);
            if (long(loops) & 1) t = 1 - t;
            values[i] = start[i] + (end[i] - start[i]) * Evaluate(Ease::OutQuad, t);
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_BaselinePlainLoop);

}  // namespace
