#include "ui/GameLinks.h"

namespace ui::links {

bool TimelineExists() { return false; }
void TimelineSetPause(bool) {}
bool TimelineIsPaused() { return false; }
void TimelineAddTimeCount(float) {}
void TimelineSetInfinite(bool) {}

bool PictureControlExists() { return false; }
bool PictureIsStart() { return false; }
void PictureSetStart(bool) {}
void SetPictureScaleEnable(bool) {}

bool GuideHasFocus() { return false; }
bool DailyTaskVisible() { return false; }
void DailyTaskClose() {}
bool AlbumPanelVisible() { return false; }
void AlbumPanelClose() {}

void PlayClick() {}
void PlaySound(const std::string&) {}

}  // namespace ui::links
