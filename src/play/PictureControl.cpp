#include "play/PictureControl.h"

#include "analytics/AdjustEventReport.h"
#include "analytics/FlurryMsg.h"
#include "analytics/TestGroups.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "play/FoundCounter.h"
#include "play/ItemRemind.h"
#include "play/LevelText.h"
#include "play/Picture.h"
#include "play/PictureScale.h"
#include "play/PlayLinks.h"
#include "play/RightMark.h"
#include "play/SkipItem.h"
#include "play/Difference.h"
#include "play/Timeline.h"
#include "state/AssetsReader.h"
#include "state/GameCommon.h"
#include "state/GameData.h"
#include "state/GameSettings.h"
#include "state/MPlayerPrefs.h"
#include "state/WebpResources.h"
#include "tasks/DailyTaskData.h"

namespace play {
namespace {

using analytics::TestGuide;

bool InGuideGroup() { return TestGuide::hasTest() && TestGuide::GetType() == TestGuide::Guide; }

void SetActive(engine::Node* n, bool on) {
    if (n) n->SetActive(on);
}

}  // namespace

void PictureControl::OnCreate() {
    ClaimSingle(this);
    engine::Log("UITheme " + std::to_string(state::GameSettings::GetUITheme()));
}

void PictureControl::OnStart() { Init(90); }

void PictureControl::Init(float timelimit) {
    if (isSpecialLevel) {
        InitSpecialLevel(180);
        return;
    }
    if (isAlbumMode && links::AlbumControllerExists()) InitAlbumPlay(timelimit);
    else InitNormalPlay(timelimit);
}

void PictureControl::ShowSkipItems(bool normal, bool special) {
    SetActive(skipItem, normal);
    SetActive(specialSkipItem, special);
}

void PictureControl::HideTimer() {
    if (!timeline) return;
    timeline->Hide();
    timeline->node()->SetActive(false);
    timeline->SetSpecialActive(false);
}

// The timer bar of a new level: counting down in timed play, hidden otherwise.
void PictureControl::StartTimeline(float timelimit, bool special) {
    if (!timeline) return;
    if (TimeLimitMode) {
        ShowSkipItems(!special, special);
        timeline->node()->SetActive(true);
        timeline->SetTimelimit(timelimit);
        timeline->Show();
        timeline->Restart();
        timeline->SetSpecialActive(special);
    } else {
        ShowSkipItems(false, false);
        HideTimer();
    }
    timeline->SetInfinite(false);
}

// A new level leaves the last win behind: its delayed steps would otherwise
// open the success panel over the new level (the special level's back button
// can start one before they run).
void PictureControl::CancelWinSteps() {
    CancelInvoke("OnSuccess");
    CancelInvoke("Success");
}

void PictureControl::InitNormalPlay(float timelimit) {
    CancelWinSteps();
    if (ItemRemind::single) ItemRemind::single->Reset();
    links::ClosePictureGuide();
    node()->SetActive(true);
    level = state::GameCommon::level();
    difCount = 5;
    if (LevelText::single) LevelText::single->SetLevel(level);
    SetActive(levelTextNode, true);
    engine::Log("Init time limit " + std::to_string(timelimit));
    StartTimeline(timelimit, false);
    foundCount = 0;
    wrongCount = 0;
    if (Fcounter) Fcounter->SetCount(0);
    if (SFcounter) SFcounter->node()->SetActive(false);
    if (Fcounter) Fcounter->node()->SetActive(true);

    if (state::GameData::GetLevelCount() < state::GameCommon::level()) {
        engine::Log("Init pause");
        // A skip of the last level lands here mid-play: nothing may count now.
        isStart = false;
        if (timeline) timeline->SetPause(true);
        SetActive(endcover, true);
        return;
    }
    SetActive(endcover, false);
    ReadData();
    hintCount = 0;
    foundCount = 0;
    SetPicture(picSource1, picSource2);
    isStart = true;
    links::OpenRatePanel();
    bool guideGroupNone = !TestGuide::hasTest() || TestGuide::GetType() == TestGuide::Default;
    if (!state::MPlayerPrefs::HasKey("Show Guide First") && guideGroupNone) links::OpenGuidePanel();
}

void PictureControl::InitSpecialLevel(float timelimit) {
    if (!isSpecialLevel) return;
    CancelWinSteps();
    specialLevel = state::GameCommon::speciallevel();
    difCount = 10;
    node()->SetActive(true);
    if (ItemRemind::single) ItemRemind::single->Reset();
    links::OpenSpecialGuide();
    if (LevelText::single) LevelText::single->SetSpecialLevel(specialLevel);
    SetActive(levelTextNode, true);
    StartTimeline(timelimit, true);
    foundCount = 0;
    wrongCount = 0;
    if (SFcounter) SFcounter->SetCount(0);
    if (Fcounter) Fcounter->node()->SetActive(false);
    if (SFcounter) SFcounter->node()->SetActive(true);
    SetActive(endcover, false);
    // Its pictures are decoded now: the next level's pair, decoded ahead on
    // the result panel, is not held beside them (its result panel decodes
    // it again).
    state::WebpResources::DropAhead();
    ReadSpecialData();
    hintCount = 0;
    SetPicture(picSource1, picSource2);
    isStart = true;
}

void PictureControl::InitAlbumPlay(float) {
    CancelWinSteps();
    if (ItemRemind::single) ItemRemind::single->Reset();
    links::ClosePictureGuide();
    node()->SetActive(true);
    level = state::GameCommon::level();
    difCount = 5;
    SetActive(levelTextNode, false);
    ShowSkipItems(false, false);
    if (timeline) {
        HideTimer();
        timeline->SetInfinite(false);
    }
    foundCount = 0;
    wrongCount = 0;
    if (Fcounter) Fcounter->SetCount(0);
    if (SFcounter) SFcounter->node()->SetActive(false);
    if (Fcounter) Fcounter->node()->SetActive(true);
    if (links::AlbumCount() < links::AlbumIndex() - 1) return;
    SetActive(endcover, false);
    links::AlbumReadData();
    hintCount = 0;
    SetPicture(picSource1, picSource2);
    isStart = true;
}

void PictureControl::ReadLevel(const std::string& id, int needRows) {
    // No frame is drawn until the new pair is shown: the old one's textures
    // are decoded into rather than new ones made beside them (a restart
    // finds its pictures kept, see StartPair).
    LetPicturesGo();
    pictureID = id;
    state::LevelData d = state::AssetsReader::ReadLevel(id, needRows);
    picSource1 = d.first;
    picSource2 = d.second;
    markPosition = std::move(d.markPosition);
    markSize = std::move(d.markSize);
    markAngle = std::move(d.markAngle);
    markType = std::move(d.markType);
    if (!picSource1 || !picSource2) engine::LogError("Level " + id + ": a picture is missing; its differences still count");
}

void PictureControl::OnDestroy() {
    // Left for another scene: its play button decodes the level again, and
    // the start screen's panels do not come beside this level's pictures.
    state::WebpResources::ForgetHanded();
}

void PictureControl::ReadData() {
    ReadLevel(state::AssetsReader::GetName(level), state::AssetsReader::kNormalDifferences);
}

// The next level's pictures decode while the result panel shows: a continue
// then finds them ready, and the won level's are let go first (see
// LetPicturesGo), so that one level's pair is held at a time.
void PictureControl::DecodeNextLevel() {
    const int next = state::GameCommon::level();
    if (next >= 1 && next <= state::GameData::GetLevelCount())
        state::AssetsReader::DecodeAhead(state::AssetsReader::GetName(next));
}

// The pictures on screen go, a plain card in their place, so that one
// level's pair is held at a time: under the result panel, where they would
// show only as thin strips at its edges (its card has a copy of its own),
// and as a level starts.
void PictureControl::LetPicturesGo() {
    for (Picture* p : {picture_1, picture_2})
        if (p) p->ClearPicture();
    picSource1.reset();
    picSource2.reset();
}

void PictureControl::ReadSpecialData() {
    ReadLevel(state::AssetsReader::GetSpecialName(specialLevel), state::AssetsReader::kSpecialDifferences);
}

void PictureControl::SetPicture(const state::PicturePtr& pic1, const state::PicturePtr& pic2) {
    for (Picture* p : {picture_1, picture_2}) {
        if (!p) continue;
        if (p->pictureScale) p->pictureScale->ResetScale();
    }
    if (picture_1) picture_1->SetPicture(pic1);
    if (picture_2) picture_2->SetPicture(pic2);
    for (Picture* p : {picture_1, picture_2}) {
        if (!p) continue;
        p->SetRightMark(markPosition, markSize, markAngle);
        p->SetDifferent();
        p->SetType(markType);
    }
    if (level == 1 && InGuideGroup()) links::StartGuideProcess();
    else links::CloseGuideProcess();
}

void PictureControl::FindPictureDifferent(int idx) {
    for (Picture* p : {picture_1, picture_2}) {
        if (!p) continue;
        p->BeFound(idx);
        if (idx >= 0 && idx < int(p->rightMark.size()) && p->rightMark[size_t(idx)]) p->rightMark[size_t(idx)]->ishint = false;
    }
    hintCount = std::max(0, hintCount - 1);
    if (!links::PicGuideState()) links::ClosePictureGuide();
    links::SetScalingRemind(false);
    if (timeline) timeline->AddTimeCount(kFindBonus);
    AddFoundCount(1);
    Judgement();
}

void PictureControl::AddFoundCount(int count) {
    foundCount += count;
    if (Fcounter) Fcounter->SetCount(foundCount);
    if (SFcounter) SFcounter->SetCount(foundCount);
}

void PictureControl::CountLevelPassed() {
    engine::Log("Level " + std::to_string(level));
    if (level % 10 == 0) state::GameCommon::AddSpecialPic(1);
    state::GameCommon::SetLevel(level + 1);
    state::GameCommon::AddTotalLevelPass(1);
}

void PictureControl::Judgement() {
    if (foundCount < difCount) return;
    // Won: no restart takes these pictures again.
    state::WebpResources::ForgetHanded();
    // A special level is played after its normal level was already won and
    // checked; checking that level again would report an honest player as
    // short of passes.
    if (!isSpecialLevel) AdjustCheck();
    if (timeline) timeline->OnSuccess(level);
    if (isSpecialLevel) {
        state::GameCommon::SetSpecialLevel(specialLevel + 1);
    } else if (isAlbumMode && links::AlbumControllerExists()) {
        links::AlbumSuccess();
    } else {
        CountLevelPassed();
        tasks::DailyTaskData::AddTaskTargetJindu(tasks::TaskType::LevelCompleted, 1);
        analytics::FlurryMsg::Report_LevelPass(level);
        analytics::LevelPicTest::Report_LevelPassed(level);
        analytics::UIThemeTest::Report_LevelPassed();
        analytics::SpecialLevelTest::Report_LevelPassed();
        analytics::TestBGM::Report_LevelPassed();
        analytics::TestGuide::Report_LevelPassed();
    }
    if (timeline) timeline->SetPause(true);
    Invoke("OnSuccess", 0.5f, [this] { OnSuccess(); });
    isStart = false;
}

void PictureControl::OnSuccess() {
    links::StartDownload();
    links::PlaySound("pass");
    // The counter on show: a routine on the hidden one would never run.
    if (FoundCounter* c = isSpecialLevel ? SFcounter : Fcounter) c->OnSuccess();
    for (Picture* p : {picture_1, picture_2}) {
        if (!p) continue;
        p->OnSuccess();
        if (p->pictureScale) p->pictureScale->RescaleSmooth();
    }
    Invoke("Success", 1.5f, [this] { Success(); });
}

void PictureControl::Success() {
    links::ShowInterAd();
    if (isAlbumMode && links::AlbumControllerExists()) {
        state::GameCommon::AddCoin(1);
        links::UpdateCoin();
        links::AlbumOpenSuccessPanel();
        return;
    }
    engine::Log("Success");
    state::GameCommon::AddBonus(1);
    if (level == 1 && InGuideGroup()) {
        links::GuideGetReward();
        DecodeNextLevel();
        return;
    }
    links::OpenSuccessPanel();
    LetPicturesGo();
    DecodeNextLevel();
}

void PictureControl::AdjustCheck() { analytics::AdjustEventReport::CheckMilestone(level); }

void PictureControl::CheckWrongCount() {
    if (TimeLimitMode || isAlbumMode || wrongCount < limitWrongCount) return;
    engine::Log("Failed");
    isStart = false;
    if (links::SkipPanelShowing()) links::CloseSkipPanel();
    links::OpenFailPanel();
}

void PictureControl::AddWrongCount() {
    wrongCount += 1;
    CheckWrongCount();
}

void PictureControl::AddTimer(float time) {
    if (timeline) timeline->AddTimeCount(time);
}

void PictureControl::InfiniteTime(float) {
    if (timeline) timeline->SetInfinite(true);
}

void PictureControl::TimeOut() {
    if (links::TimeoutGuideShowing()) return;
    links::PlaySound("timeup");
    engine::Log("TimeOut");
    isStart = false;
    if (links::SkipPanelShowing()) links::CloseSkipPanel();
    links::OpenTimeoutPanel();
}

void PictureControl::ShowHint() {
    if (picture_1 && !picture_1->differences.empty() && !picture_1->rightMark.empty() && picture_1->differences[0] &&
        picture_1->rightMark[0])
        engine::Log(std::string("Hint: difference 0 found ") + (picture_1->differences[0]->hasFound ? "True" : "False") +
                    ", hinted " + (picture_1->rightMark[0]->ishint ? "True" : "False"));
    for (Picture* p : {picture_1, picture_2})
        if (p && p->pictureScale) p->pictureScale->ResetScale();
    ShowHintMark();
    hintCount += 1;
}

void PictureControl::ShowHintMark() {
    if (!picture_1) return;
    size_t n = std::min({size_t(std::max(difCount, 0)), picture_1->differences.size(), picture_1->rightMark.size()});
    for (size_t i = 0; i < n; ++i) {
        Difference* d = picture_1->differences[i];
        RightMark* m = picture_1->rightMark[i];
        if (!d || !m || d->hasFound || m->ishint) continue;
        for (Picture* p : {picture_1, picture_2})
            if (p && i < p->rightMark.size() && p->rightMark[i]) p->rightMark[i]->ShowHint();
        return;
    }
}

void PictureControl::SkipThisLevel() {
    AdjustCheck();
    CountLevelPassed();
    Init(90);
}

void PictureControl::SkipThisLevel_Delay() {
    AdjustCheck();
    CountLevelPassed();
    StartRoutine(SkipDelayRoutine());
}

engine::Routine PictureControl::SkipDelayRoutine() {
    co_await engine::Seconds(0.2);
    Init(90);
}

void PictureControl::SkipThisSpecialLevel(bool truelySkip) {
    isSpecialLevel = false;
    node()->SetActive(true);
    if (truelySkip) state::GameCommon::SetSpecialLevel(state::GameCommon::speciallevel() + 1);
    Init(90);
}

void PictureControl::SetPictureScaleEnable(bool enable) {
    for (Picture* p : {picture_1, picture_2})
        if (p && p->pictureScale) p->pictureScale->enable = enable;
}

}  // namespace play
