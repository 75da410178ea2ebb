// The frame loop shows each sprite for dt seconds and pauses loopdt between rounds.
#include "effects/FrameAnim.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace {

TEST(FrameAnim, ShowsEachSpriteInTurnThenPauses) {
    engine::Engine e;
    engine::Node* n = e.sceneRoot().AddChild("Bird");
    auto* img = n->AddComponent<engine::Image>();
    auto* anim = n->AddComponent<effects::FrameAnim>();
    anim->targetImg = img;
    anim->spritelist = {"a", "b", "c"};
    anim->dt = 0.1f;
    anim->loopdt = 0.5f;
    std::vector<std::string> seen;
    for (int i = 0; i < 60 * 2; ++i) {
        e.Step();
        if (seen.empty() || seen.back() != img->sprite) seen.push_back(img->sprite);
    }
    // Two seconds: a, b, c (0.3 s), pause (0.5 s), a, b, c, pause, a, b ...
    ASSERT_GE(seen.size(), 7u);
    EXPECT_EQ((std::vector<std::string>(seen.begin(), seen.begin() + 7)),
              (std::vector<std::string>{"a", "b", "c", "a", "b", "c", "a"}));
}

TEST(FrameAnim, StopsWhenItsObjectIsHidden) {
    engine::Engine e;
    engine::Node* n = e.sceneRoot().AddChild("Bird");
    auto* img = n->AddComponent<engine::Image>();
    auto* anim = n->AddComponent<effects::FrameAnim>();
    anim->targetImg = img;
    anim->spritelist = {"a", "b"};
    anim->dt = 0.1f;
    for (int i = 0; i < 3; ++i) e.Step();
    n->SetActive(false);
    std::string frozen = img->sprite;
    for (int i = 0; i < 60; ++i) e.Step();
    EXPECT_EQ(img->sprite, frozen);
}

}  // namespace
