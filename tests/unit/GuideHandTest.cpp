// The pointing hand: finger up for half a second, pressed for a second, again.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/UI.h"
#include "guide/GuideHand.h"

using namespace engine;

TEST(GuideHand, AlternatesUpForHalfASecondAndPressedForASecond) {
    Engine engine{std::make_unique<ManualClock>(1.0 / 60.0)};
    Node* canvas = engine.CreateCanvas("Canvas");
    Node* holder = canvas->AddChild("Holder");
    holder->SetActive(false);
    Node* n = holder->AddChild("Hand");
    auto* img = n->AddComponent<Image>();
    auto* hand = n->AddComponent<guide::GuideHand>();
    hand->animsprites = {"up.png", "press.png"};
    holder->SetActive(true);  // created now, with its sprites set
    EXPECT_EQ(img->sprite, "up.png");
    // Sampled mid-beat, over two rounds of 1.5 s.
    struct Beat {
        double at;
        const char* sprite;
    };
    double t = 0;
    for (Beat b : {Beat{0.25, "up.png"}, Beat{1.0, "press.png"}, Beat{1.75, "up.png"}, Beat{2.5, "press.png"},
                   Beat{3.25, "up.png"}}) {
        while (t < b.at) {
            engine.Step();
            t += 1.0 / 60.0;
        }
        EXPECT_EQ(img->sprite, b.sprite) << b.at;
    }
    EXPECT_FLOAT_EQ(n->localScale.x, 1.f);  // the beats only keep time
}
