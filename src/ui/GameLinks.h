#pragma once
// The panels' calls into the play screen, the guide, daily tasks, albums,
// cross-promotion, button looks, audio and texts. Each object is optional in a
// scene ("when it exists"): a call on an absent object does nothing and a
// query answers as if it were not there.
#include <string>

namespace engine {
class Node;
}

namespace ui::links {

// Level timer.
bool TimelineExists();
void TimelineSetPause(bool pause);
bool TimelineIsPaused();
void TimelineAddTimeCount(float seconds);
void TimelineSetInfinite(bool infinite);
// Un-pauses the timer only while its level is in play: a won level's clock
// stays stopped behind the success panel.
void ResumeLevelTimer();

// Play controller.
bool PictureControlExists();
bool PictureIsStart();
void PictureSetStart(bool start);
void SetPictureScaleEnable(bool enable);

// Guide focus, daily task panel, album panel.
bool GuideHasFocus();
bool DailyTaskVisible();
void DailyTaskClose();
void DailyTaskRefresh();
bool AlbumPanelVisible();
void AlbumPanelClose();

// Cross-promotion strip.
void PushShow();
void PushHide();

// Greyed and normal looks of a button's node.
void ButtonSetNormal(engine::Node* button);
void ButtonSetGrey(engine::Node* button);

// The start scene of the current theme, through the scene transition.
void LoadStartScene();

// Audio: the click, or a clip named as the audio manager names it
// ("show", "timeup", "openBox", "getcoin" ...).
void PlayClick();
void PlaySound(const std::string& clip);

// The toast and localised texts.
void ShowToast(const std::string& text, float dt);
std::string Localize(const std::string& key);

}  // namespace ui::links
