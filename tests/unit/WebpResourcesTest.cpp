#include <gtest/gtest.h>

#include <array>

#include "engine/Log.h"
#include "state/WebpResources.h"
#include "support/StateFixture.h"

using state::WebpResources;

class WebpResourcesTest : public testsupport::StateTest {
protected:
    std::vector<std::string> errors;
    int hook = 0;
    void SetUp() override {
        StateTest::SetUp();
        hook = engine::AddLogHook([this](engine::LogType t, const std::string& m) {
            if (t == engine::LogType::Error) errors.push_back(m);
        });
    }
    void TearDown() override {
        engine::RemoveLogHook(hook);
        StateTest::TearDown();
    }
};

TEST_F(WebpResourcesTest, BuiltInAndDownloadedLocations) {
    WriteFile(assets / "Level/webp/a.webp", MakeWebp(3, 2, 1, 2, 3));
    WriteFile(data / "Webp/a.webp", MakeWebp(5, 4, 4, 5, 6));
    auto builtIn = WebpResources::GetSprite("a");
    auto local = WebpResources::GetLocalSprite("a");
    ASSERT_TRUE(builtIn && local);
    EXPECT_EQ(builtIn->width, 3);
    EXPECT_EQ(local->width, 5);
    EXPECT_EQ(local->height, 4);
    EXPECT_EQ(local->pixels->width, 5);
    EXPECT_EQ(local->pixels->RgbaAt(4, 3), (std::array<std::uint8_t, 4>{4, 5, 6, 255}));
}

// Opaque pictures come out in the renderer's order and say they are opaque;
// translucent ones stay RGBA; either reads back as the colour encoded.
TEST_F(WebpResourcesTest, PixelsKeepTheirColourAndSayWhetherTheyAreOpaque) {
    struct Case { std::uint8_t alpha; bool opaque; };
    for (Case c : {Case{255, true}, Case{128, false}, Case{0, false}}) {
        SCOPED_TRACE(int(c.alpha));
        auto bytes = MakeWebp(4, 3, 10, 120, 230, c.alpha);
        auto pic = WebpResources::Decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "p");
        ASSERT_TRUE(pic && pic->pixels);
        EXPECT_EQ(pic->pixels->opaque, c.opaque);
        if (!c.opaque) {
            EXPECT_EQ(pic->pixels->order, engine::PixelOrder::Rgba);
        }
        // A fully transparent pixel's colour is the encoder's to drop.
        if (c.alpha) {
            EXPECT_EQ(pic->pixels->RgbaAt(3, 2), (std::array<std::uint8_t, 4>{10, 120, 230, c.alpha}));
        }
    }
}

TEST_F(WebpResourcesTest, UndecodableBytesGiveNoPictureAndALogLine) {
    struct Case { const char* what; std::string bytes; };
    std::string good = MakeWebp(4, 4, 9, 9, 9);
    const Case cases[] = {
        {"garbage", "definitely not an image"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        EXPECT_EQ(WebpResources::Decode(std::vector<std::uint8_t>(c.bytes.begin(), c.bytes.end()), "x"), nullptr);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("Webp Load Error : ", 0), 0u) << errors[0];
    }
    EXPECT_EQ(WebpResources::GetSprite("missing"), nullptr);
}

// A level started again (a restart, or from the start screen) gets the
// pictures last handed to it as they are; a file changed on disk since is
// decoded again, and another level's start lets them go.
TEST_F(WebpResourcesTest, ALevelStartedAgainShowsThePicturesItHoldsUnlessTheirFileChanged) {
    const auto a = assets / "Level/webp/a.webp", b = assets / "Level/webp/b.webp";
    WriteFile(a, MakeWebp(4, 3, 1, 2, 3));
    WriteFile(b, MakeWebp(4, 3, 4, 5, 6));
    auto [a1, b1] = WebpResources::LoadPair(a.string(), "a", b.string(), "b");
    ASSERT_TRUE(a1 && b1);
    auto [a2, b2] = WebpResources::LoadPair(a.string(), "a", b.string(), "b");
    EXPECT_EQ(a2, a1);
    EXPECT_EQ(b2, b1);

    WriteFile(a, MakeWebp(5, 3, 7, 8, 9));
    auto [a3, b3] = WebpResources::LoadPair(a.string(), "a", b.string(), "b");
    ASSERT_TRUE(a3 && b3);
    EXPECT_NE(a3, a1);
    EXPECT_EQ(a3->width, 5);
    EXPECT_EQ(b3, b1);

    // Kept when nobody else holds them (the start screen, between two starts
    // of a level), until another level's pictures are asked for.
    std::weak_ptr<const state::Picture> kept = b1;
    a1 = a2 = a3 = b1 = b2 = b3 = nullptr;
    auto [a4, b4] = WebpResources::LoadPair(a.string(), "a", b.string(), "b");
    ASSERT_TRUE(a4 && b4);
    EXPECT_EQ(b4, kept.lock());
    a4 = b4 = nullptr;
    const auto c = assets / "Level/webp/c.webp";
    WriteFile(c, MakeWebp(4, 3, 1, 1, 1));
    auto [c1, none] = WebpResources::LoadPair(c.string(), "c", "", "");
    ASSERT_TRUE(c1);
    EXPECT_FALSE(none);
    EXPECT_TRUE(kept.expired());
}
