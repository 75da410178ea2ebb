// The guide bubble types its text in over half a second, whatever its length,
// and widens with it.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "guide/GuideText.h"
#include "platform/Utf8.h"

using namespace engine;

namespace {

// Wires the bubble by hand: the panel is the image on its own node and the text a child, so the
// width of the panel can be compared with that of the text.
struct GuideTextTest : ::testing::Test {
    Engine engine{std::make_unique<ManualClock>(1.0 / 60.0)};
    guide::GuideText* bubble = nullptr;
    void SetUp() override {
        Node* canvas = engine.CreateCanvas("Canvas");
        Node* n = canvas->AddChild("Bubble");
        n->sizeDelta = {400, 200};
        bubble = n->AddComponent<guide::GuideText>();
        bubble->panel = n->AddComponent<Image>();
        Node* t = n->AddChild("Text");
        t->sizeDelta = {0, 100};
        bubble->guideText = t->AddComponent<Text>();
        engine.Step();
    }
    std::string Shown() const { return bubble->guideText->text; }
};

}  // namespace

TEST_F(GuideTextTest, TypingTakesHalfASecondForShortAndLongTexts) {
    for (std::string words : {std::string("Tap!"), std::string(120, 'x'), std::string("Tippen Sie auf den Unterschied: äöü")}) {
        bubble->ShowGuideText(words);
        EXPECT_EQ(bubble->panel->node()->size().x, bubble->TextWidth() + guide::GuideText::kPadding);
        // Lengths are counted in decoded characters, since each umlaut takes two bytes: the German
        // text has 35 characters in 38 bytes.
        size_t total = platform::DecodeUtf8(words).size();
        size_t last = platform::DecodeUtf8(Shown()).size();
        EXPECT_LE(last, 1u);
        int frames = 0;
        // The limit of 120 frames makes typing that gets stuck fail below instead of looping for
        // ever.
        while (Shown() != words && frames < 120) {
            engine.Step();
            ++frames;
            size_t now = platform::DecodeUtf8(Shown()).size();
            EXPECT_GE(now, last);  // characters only ever come in order
            last = now;
            EXPECT_EQ(words.compare(0, Shown().size(), Shown()), 0);  // always a prefix, whole characters
        }
        EXPECT_EQ(Shown(), words);
        EXPECT_LE(frames, 31) << total;  // within 0.5 s
        // Half a second is 30 frames. The texts of 35 and 120 characters must use nearly all of
        // it, at least 29, while "Tap!" needs at least 3, one frame for each character after the
        // first.
        EXPECT_GE(frames, total > 30 ? 29 : int(total) - 1) << total;
        EXPECT_FLOAT_EQ(bubble->panel->node()->size().x, bubble->TextWidth() + guide::GuideText::kPadding);
        EXPECT_GT(bubble->TextWidth(), 0.f);
    }
}

TEST_F(GuideTextTest, SetGuideTextShowsAtOnceAndStopsTyping) {
    bubble->ShowGuideText("A longer sentence being typed");
    engine.Step();
    bubble->SetGuideText("Now");
    // 40 frames outlast the 30 that typing takes, so a typing run left alive would have
    // overwritten "Now" by then.
    for (int i = 0; i < 40; ++i) engine.Step();
    EXPECT_EQ(Shown(), "Now");
    bubble->SetActive(false);
    EXPECT_FALSE(bubble->node()->activeSelf());
}
