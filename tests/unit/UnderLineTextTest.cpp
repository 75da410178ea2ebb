// The underline: a row of "_" as wide as the target text, laid over it.
#include "effects/UnderLineText.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Engine.h"
#include "platform/Fonts.h"
#include "platform/TextLayout.h"

namespace {

TEST(UnderLineText, RatioRounding) {
    EXPECT_EQ(effects::UnderLineText::ExtraUnderscores(100, 20), 5);
    // Rounds to the nearest whole count: 109 / 20 = 5.45 gives 5, and 111 / 20 = 5.55 gives 6.
    EXPECT_EQ(effects::UnderLineText::ExtraUnderscores(109, 20), 5);
    EXPECT_EQ(effects::UnderLineText::ExtraUnderscores(111, 20), 6);
    EXPECT_EQ(effects::UnderLineText::ExtraUnderscores(0, 20), 0);
    // A zero-wide underscore gives 0 instead of a division by zero.
    EXPECT_EQ(effects::UnderLineText::ExtraUnderscores(100, 0), 0);
}

TEST(UnderLineText, UnderlinesTheTargetWhenEnabled) {
    // The fonts come first, since the text widths below are measured with them.
    platform::FontLibrary::Get().LoadManifest(
        (std::filesystem::path(QUIBBLY_SOURCE_DIR) / "config" / "fonts.json").string());
    engine::Engine e;
    engine::Node* link = e.sceneRoot().AddChild("Privacy");
    auto* target = link->AddComponent<engine::Text>();
    target->text = "Privacy Policy";
    target->fontSize = 40;
    engine::Node* lineNode = e.sceneRoot().AddChild("Underline");
    // An odd scale on purpose, so that its reset to 1 can be seen.
    lineNode->localScale = {3, 3};
    auto* line = lineNode->AddComponent<engine::Text>();
    line->fontSize = 40;
    // Inactive while the component is added, so targetText is already set when the component is
    // enabled.
    lineNode->SetActive(false);
    lineNode->AddComponent<effects::UnderLineText>()->targetText = target;
    lineNode->SetActive(true);  // enabled: the underline is made

    // The line has moved from the scene root to under the text it underlines.
    EXPECT_EQ(lineNode->parent(), link);
    EXPECT_EQ(lineNode->localScale, engine::Vec2(1, 1));
    int w = platform::TextLayout::PreferredWidth("Privacy Policy", "ARLRDBD", 40);
    int u = platform::TextLayout::PreferredWidth("_", "ARLRDBD", 40);
    ASSERT_GT(u, 0);
    // One underscore is there in any case and the ratio comes on top: widths of 100 and 20 would
    // give 1 + 5 = 6.
    EXPECT_EQ(line->text, std::string(size_t(1 + effects::UnderLineText::ExtraUnderscores(float(w), float(u))), '_'));
}

}  // namespace
