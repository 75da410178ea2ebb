#pragma once
// The panels' calls into the play screen, the guide, daily tasks, albums and
// audio. Each object is optional in a scene ("when it exists"): a call on an
// absent object does nothing and a query answers as if it were not there.
#include <string>

namespace ui::links {

// Level timer.
bool TimelineExists();
void TimelineSetPause(bool pause);
bool TimelineIsPaused();
void TimelineAddTimeCount(float seconds);
void TimelineSetInfinite(bool infinite);

// Play controller.
bool PictureControlExists();
bool PictureIsStart();
void PictureSetStart(bool start);
void SetPictureScaleEnable(bool enable);

// Guide focus, daily task panel, album panel.
bool GuideHasFocus();
bool DailyTaskVisible();
void DailyTaskClose();
bool AlbumPanelVisible();
void AlbumPanelClose();

// Audio.
void PlayClick();
void PlaySound(const std::string& clip);

}  // namespace ui::links
