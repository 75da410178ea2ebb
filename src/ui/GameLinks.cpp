/*
 * Forwards calls from the panels to the play screen, guide, tasks, albums, promotion and audio, so
 * that panels need not include those headers. Each function looks its target up at the moment of
 * the call and keeps no pointer, which lets objects come and go with their scenes. Commands on an
 * absent object do nothing, and queries answer false.
 */
#include "ui/GameLinks.h"

#include "effects/ButtonColor.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "guide/GuideManager.h"
#include "modes/AlbumPanel.h"
#include "play/HintObject.h"
#include "play/PictureControl.h"
#include "play/Timeline.h"
#include "presentation/AudioManager.h"
#include "presentation/CutAnim.h"
#include "presentation/LanguageService.h"
#include "promo/PushManager.h"
#include "state/GameSettings.h"
#include "tasks/DailyTask.h"

namespace ui::links {

bool TimelineExists() { return play::Timeline::single != nullptr; }
void TimelineSetPause(bool pause) {
    if (auto* t = play::Timeline::single) t->SetPause(pause);
}
bool TimelineIsPaused() { return play::Timeline::single && play::Timeline::single->pause; }
void TimelineAddTimeCount(float seconds) {
    if (auto* t = play::Timeline::single) t->AddTimeCount(seconds);
}
void TimelineSetInfinite(bool infinite) {
    if (auto* t = play::Timeline::single) t->SetInfinite(infinite);
}

// A scene without a play controller has no won level to protect, so there the timer is resumed
// unconditionally. With a controller, isStart decides.
void ResumeLevelTimer() {
    auto* pc = play::PictureControl::single;
    if (!pc || pc->isStart) TimelineSetPause(false);
}

bool PictureControlExists() { return play::PictureControl::single != nullptr; }
bool PictureIsStart() { return play::PictureControl::single && play::PictureControl::single->isStart; }
void PictureSetStart(bool start) {
    if (auto* p = play::PictureControl::single) p->isStart = start;
}
void SetPictureScaleEnable(bool enable) {
    if (auto* p = play::PictureControl::single) p->SetPictureScaleEnable(enable);
}

bool GuideHasFocus() {
    auto* g = guide::GuideManager::single;
    // Either flag is enough, so the guide also counts as focused while only titleguide_state is
    // set.
    return g && (g->isfocus || g->titleguide_state);
}

bool DailyTaskVisible() { return tasks::DailyTask::single && tasks::DailyTask::single->showing(); }
void DailyTaskClose() {
    if (auto* t = tasks::DailyTask::single) t->Close();
}
void DailyTaskRefresh() {
    if (auto* t = tasks::DailyTask::single) t->UpdateList();
}

bool AlbumPanelVisible() { return modes::AlbumPanel::single && modes::AlbumPanel::single->shown(); }
void AlbumPanelClose() {
    if (auto* p = modes::AlbumPanel::single) p->OnClose();
}

void PushShow() {
    if (auto* m = promo::PushManager::_instance) m->Push();
}
void PushHide() {
    if (auto* m = promo::PushManager::_instance) m->Pull();
}
void ButtonSetNormal(engine::Node* button) {
    // Accepts a null button as well as one without the ButtonColor component.
    if (auto* c = button ? button->GetComponent<effects::ButtonColor>() : nullptr) c->SetNormal();
}
void ButtonSetGrey(engine::Node* button) {
    if (auto* c = button ? button->GetComponent<effects::ButtonColor>() : nullptr) c->SetGrey();
}

// Prefers the transition object, which does the loading itself. Without one the scene name is
// worked out from the saved theme and loaded directly.
void LoadStartScene() {
    if (auto* cut = presentation::CutAnim::single) {
        cut->LoadScene_Start();
        return;
    }
    engine::Engine* e = engine::Engine::current();
    if (!e) return;
    std::string name = presentation::CutAnim::StartSceneName(state::GameSettings::GetUITheme(), false);
    // An empty name or a scene the engine does not have leaves the player where they are, with a
    // warning in the log.
    if (!name.empty() && e->HasScene(name)) e->LoadScene(name);
    else engine::LogWarning("no start scene to go to");
}

void PlayClick() {
    if (auto* a = presentation::AudioManager::single) a->PlayClick();
}

void PlaySound(const std::string& clip) {
    auto* a = presentation::AudioManager::single;
    // With no audio manager even an unknown name passes silently; the warning below needs a
    // manager.
    if (!a) return;
    const std::string* path = nullptr;
    // Clip names are matched exactly, including case: "openBox" is found, "openbox" only logs. A
    // new clip needs its own branch here.
    if (clip == "show") path = &a->show;
    else if (clip == "timeup") path = &a->timeup;
    else if (clip == "openBox") path = &a->openBox;
    else if (clip == "getcoin") path = &a->getcoin;
    else if (clip == "click") path = &a->click;
    if (path) a->PlaySound(*path, 1);
    else engine::LogWarning("no sound clip named " + clip);
}

void ShowToast(const std::string& text, float dt) {
    auto* h = play::HintObject::single;
    if (!h) return;
    // The text goes in before the toast is shown, so it never appears with the previous message.
    h->SetText(text);
    h->Show(dt);
}

std::string Localize(const std::string& key) { return presentation::LanguageService::GetStringByKey(key, key); }

}  // namespace ui::links
