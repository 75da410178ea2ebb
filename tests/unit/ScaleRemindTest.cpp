// The pinch reminder flips its two frames every half second, the arrows
// showing with the spread one.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/UI.h"
#include "guide/ScaleRemind.h"

using namespace engine;

TEST(ScaleRemind, FlipsFramesEveryHalfSecondWithTheArrowOnTheSpreadOne) {
    Engine engine{std::make_unique<ManualClock>(1.0 / 60.0)};
    Node* canvas = engine.CreateCanvas("Canvas");
    Node* holder = canvas->AddChild("Holder");
    holder->SetActive(false);
    Node* n = holder->AddChild("Remind");
    Node* arrow = n->AddChild("Arrow");
    auto* r = n->AddComponent<guide::ScaleRemind>();
    r->img = n->AddComponent<Image>();
    r->animsprites = {"closed.png", "spread.png"};
    r->arrow = arrow;
    holder->SetActive(true);
    EXPECT_EQ(r->img->sprite, "closed.png");
    // Frame i shows at each 0.5 s mark, then i flips.
    const char* expect[] = {"closed.png", "spread.png", "closed.png", "spread.png"};
    for (int k = 0; k < 4; ++k) {
        for (int f = 0; f < 30; ++f) engine.Step();
        EXPECT_EQ(r->img->sprite, expect[k]) << k;
        EXPECT_EQ(arrow->activeSelf(), k % 2 == 1) << k;
    }
}
