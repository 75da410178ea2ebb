// The waiting page: its two looks, the poll cadence, the 5 s time-out and
// which callbacks run or are dropped, with files fetched from the content
// server on loopback.
#include <gtest/gtest.h>

#include "content/AssetsLoadingPage.h"
#include "engine/Http.h"
#include "play/HintObject.h"
#include "state/AssetsReader.h"
#include "state/GameCommon.h"
#include "state/GameSettings.h"
#include "support/DeliveryFixture.h"

using content::AssetsLoadingPage;
using content::OnAssetsLoadSuccess;

namespace {

class AssetsLoadingPageTest : public testsupport::DeliveryTest {
protected:
    void SetUp() override {
        DeliveryTest::SetUp();
        ids = Ids(160);
        BuiltInMain(ids, 0);
        ServeLevels({ids.begin() + 150, ids.end()});
        hint = play::HintObject::Build(*canvas, 0);
        // No start-up fetches: the tests plan what they need.
        downloader = MakeDownloader();
        downloader->levelUpdate.reset();
        engine->Step();
    }

    AssetsLoadingPage* Page() {
        downloader->OpenLoadingPage();
        return AssetsLoadingPage::single;
    }

    OnAssetsLoadSuccess Count(const std::string& name, std::vector<std::string>& ran) {
        return {name, [&ran, name] { ran.push_back(name); }};
    }

    std::vector<std::string> ids;
    play::HintObject* hint = nullptr;
    content::AssetsDownload* downloader = nullptr;
};

TEST_F(AssetsLoadingPageTest, EachThemeShowsItsOwnLook) {
    for (int theme : {0, 1}) {
        state::GameSettings::SetUITheme(theme);
        engine::Node* page = content::AssetsLoadingPage::Build(*canvas);
        auto* p = page->GetComponent<AssetsLoadingPage>();
        EXPECT_FALSE(page->activeSelf());
        EXPECT_EQ(p->type1->activeSelf(), theme == 0);
        EXPECT_EQ(p->type2->activeSelf(), theme != 0);
        EXPECT_EQ(AssetsLoadingPage::single, p);  // the newest page
    }
}

TEST_F(AssetsLoadingPageTest, OnlyOnePageIsPlacedPerScene) {
    downloader->OpenLoadingPage();
    engine::Node* first = downloader->loadingInstance();
    ASSERT_NE(first, nullptr);
    downloader->OpenLoadingPage();
    EXPECT_EQ(downloader->loadingInstance(), first);
    EXPECT_EQ(first->parent(), canvas);
}

TEST_F(AssetsLoadingPageTest, PollsAboutEveryFifteenHundredthsNotEveryFrame) {
    AssetsLoadingPage* page = Page();
    std::vector<std::string> ran;
    page->WaitingForAssets("lvl_151", Count("first", ran), 5);
    // The files appear after the first poll has gone by (about 0.05 s in).
    for (int f = 0; f < 5; ++f) engine->Step();
    AddCachedLevel("lvl_151");
    int frames = 0;
    while (ran.empty() && frames < 60) {
        engine->Step();
        ++frames;
    }
    ASSERT_EQ(ran.size(), 1u);
    // The next poll is about 0.15 s after the first: not on the next frame.
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 10);
    EXPECT_FALSE(page->shown());
    EXPECT_TRUE(page->targetPicname.empty());
}

TEST_F(AssetsLoadingPageTest, TwoWaitingCallbacksBothRunInOrder) {
    StartServer();
    WriteFile(data / "PictureList.txt", List(ids));
    state::GameCommon::SetLevel(151);
    AssetsLoadingPage* page = Page();
    std::vector<std::string> ran;
    page->DownLoadPic("lvl_151", Count("tap 1", ran));
    page->DownLoadPic("lvl_151", Count("tap 2", ran));
    EXPECT_TRUE(StepUntil([&] { return !ran.empty(); }));
    EXPECT_EQ(ran, (std::vector<std::string>{"tap 1", "tap 2"}));
    EXPECT_TRUE(state::AssetsReader::isAssetsExist("lvl_151"));
    // Nothing left to run a second time.
    for (int i = 0; i < 30; ++i) engine->Step();
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(AssetsLoadingPageTest, TimeOutShowsTheMessageAndDropsTheCallbacks) {
    StartServer({"--delay-ms", "1500"});
    WriteFile(data / "PictureList.txt", List(ids));
    state::GameCommon::SetLevel(151);
    AssetsLoadingPage* page = Page();
    std::vector<std::string> ran;
    page->DownLoadPic("lvl_151", Count("PlayButton.OnClick", ran));
    // 5 s of game time on the manual clock pass long before the server answers.
    int frames = 0;
    while (page->shown() && frames < 400) {
        engine->Step();
        ++frames;
    }
    EXPECT_FALSE(page->shown());
    EXPECT_GE(frames, 299);
    EXPECT_LE(frames, 302);
    EXPECT_TRUE(Logged("Remove PlayButton.OnClick"));
    EXPECT_TRUE(hint->node()->activeInHierarchy());
    EXPECT_EQ(hint->hintText->text, "InternetTimeout");  // no texts loaded in this test: the key
    // The files arrive a moment later: nothing runs.
    EXPECT_TRUE(StepUntil([] { return state::AssetsReader::isAssetsExist("lvl_151"); }));
    for (int i = 0; i < 30; ++i) engine->Step();
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(page->onAssetsLoadSuccess.empty());
}

TEST_F(AssetsLoadingPageTest, ASceneChangeDropsThePageAndItsCallbacks) {
    engine->RegisterScene("Other", [](engine::Node& root) {
        engine::Node* c = root.AddChild("Canvas");
        c->tag = "maincanvas";
        c->AddComponent<engine::Canvas>();
    });
    AssetsLoadingPage* page = Page();
    std::vector<std::string> ran;
    page->WaitingForAssets("lvl_151", Count("gone", ran), 5);
    engine->LoadScene("Other");
    for (int i = 0; i < 6; ++i) engine->Step();
    EXPECT_EQ(downloader->loadingInstance(), nullptr);
    EXPECT_TRUE(Logged("Remove gone"));
    AddCachedLevel("lvl_151");
    for (int i = 0; i < 30; ++i) engine->Step();
    EXPECT_TRUE(ran.empty());
    // The new scene gets a page of its own.
    downloader->OpenLoadingPage();
    EXPECT_NE(downloader->loadingInstance(), nullptr);
}

}  // namespace
