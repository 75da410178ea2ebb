/*
 * Runs the level clock and its bars. Each frame Timeline eases the bar towards timeCount /
 * limitTime, then takes the frame's time off timeCount unless the level is untimed or something
 * holds the clock. SetProgress passes the same fraction and the seconds left to SpecialTimeline
 * when there is one, and SetInfinite switches InfiniteTimeline's moving lines. A new limit takes
 * full effect with SetTimelimit followed by Restart.
 */
#include "play/Timeline.h"

#include <cmath>
#include <cstdio>

#include "analytics/FlurryMsg.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "play/PictureControl.h"
#include "play/PlayLinks.h"
#include "tasks/DailyTaskData.h"

namespace play {

// ---------------------------------------------------------------- Timeline

void Timeline::OnCreate() {
    ClaimSingle(this);
    if (!group) group = GetComponent<engine::CanvasGroup>();
}

// Leaves timeCount alone; Restart is what refills it.
void Timeline::SetTimelimit(float timelimit) { limitTime = actual_limit = timelimit; }

void Timeline::Restart() {
    timeCount = limitTime;
    if (efxImg) efxImg->color = engine::Color(1, 1, 1, 1);
    totalTime = 0;
    passedTime = 0;
    pause = false;
}

void Timeline::SetPause(bool p) {
    engine::Log(std::string("Set Time Pause ") + (p ? "True" : "False"));
    pause = p;
}

void Timeline::SetInfinite(bool on) {
    infinite = on;
    if (on) {
        // Refilled so that the bar eases to full while the clock stands still.
        timeCount = limitTime;
        if (efxImg) efxImg->color = engine::Color(1, 1, 1, 0);
    }
    if (InfiniteTimeline::single) InfiniteTimeline::single->SetTimelineActive(on);
}

void Timeline::AddTimeCount(float dt) {
    if (infinite) return;
    // Both grow together so that actual_limit - timeCount stays the time used: 90 - 30 is 60, and
    // after 10 extra seconds 100 - 40 is still 60. This holds while timeCount stays within
    // limitTime, where SetProgress caps it.
    actual_limit += dt;
    timeCount += dt;
}

void Timeline::OnSuccess(int level) {
    passedTime += actual_limit - timeCount;
    if (totalTime <= 30) tasks::DailyTaskData::AddTaskTargetJindu(tasks::TaskType::LimitTimeClear, 1);
    bool special = PictureControl::single && PictureControl::single->isSpecialLevel;
    if (!special) analytics::FlurryMsg::Report_PassedTime(level, passedTime);
}

void Timeline::SetSpecialActive(bool active) {
    if (special) special->SetActive(active);
    if (normal) normal->SetActive(!active);
}

void Timeline::Show() {
    if (group) group->alpha = 1;
}

void Timeline::Hide() {
    if (group) group->alpha = 0;
}

void Timeline::SetProgress(float fa) {
    if (progressImg) {
        // The starting velocity is the remaining gap, worked out afresh at each call rather than
        // carried over.
        float v = fa - progressImg->fillAmount;
        float dt = node()->engine() ? node()->engine()->time.deltaTime : 0;
        progressImg->fillAmount = engine::Clamp01(engine::SmoothDamp(progressImg->fillAmount, fa, v, 0.1f, dt));
        if (efxImg) {
            float w = progressImg->node()->size().x;
            auto& p = efxImg->node()->localPosition;
            // Keeps the effect on the bar's moving edge, measured from the pivot: width 400, pivot
            // 0.5 and fill 0.75 give 300 - 200 = 100.
            p.x = progressImg->fillAmount * w - w * progressImg->node()->pivot.x;
        }
    }
    if (special)
        if (auto* st = special->GetComponent<SpecialTimeline>()) st->SetProgress(fa);
    // Changes the clock itself, not just the display: added time cannot lift it above limitTime.
    timeCount = std::min(timeCount, limitTime);
    if (special)
        if (auto* st = special->GetComponent<SpecialTimeline>()) st->SetTime(timeCount);
}

void Timeline::OnUpdate(float dt) {
    SetProgress(limitTime > 0 ? timeCount / limitTime : 0);
    // Counted before the checks below, so pauses and guides count towards the 30 second daily
    // task.
    totalTime += dt;
    auto* pc = PictureControl::single;
    if (pc && !pc->TimeLimitMode) return;
    // A guide holding the player (the picture tutorial, the special title,
    // the time-out guide's overlay) keeps the clock still whatever pauses
    // and resumes happen over it.
    if (pause || infinite || links::PicGuideState() || links::TitleGuideState() || links::TimeoutGuideShowing())
        return;
    timeCount -= dt;
    // Asked for on each running frame from about 3 seconds down, not just once.
    if (timeCount - 3 < 0.0001f) links::ShowTimeoutGuide();
    if (timeCount < 0.0001f) {
        engine::Log("Time Out");
        timeCount = 0;
        if (pc) pc->TimeOut();
        // Comes after TimeOut so that the clock ends up paused whatever that call did; otherwise
        // the next frame would time out again.
        SetPause(true);
    }
    if (timeCount >= limitTime) timeCount = limitTime;
    SetProgress(limitTime > 0 ? timeCount / limitTime : 0);
}

// --------------------------------------------------------- SpecialTimeline

void SpecialTimeline::SetTime(float resetTime) {
    if (!timetext) return;
    // Rounds up, so 2.3 seconds show as 3 and 0 appears only in the last hundredth.
    timetext->text = FormatTime(int(resetTime + 0.99f));
}

void SpecialTimeline::SetProgress(float fa) {
    if (!progressImg) return;
    velocity_ = fa - progressImg->fillAmount;
    float dt = node()->engine() ? node()->engine()->time.deltaTime : 0;
    progressImg->fillAmount = engine::Clamp01(engine::SmoothDamp(progressImg->fillAmount, fa, velocity_, 0.1f, dt));
}

// Hours appear only when needed: 9 gives 00:09, 75 gives 01:15 and 3661 gives 01:01:01. Negative
// input counts as 0.
std::string SpecialTimeline::FormatTime(int seconds) {
    if (seconds < 0) seconds = 0;
    int h = seconds / 3600, m = (seconds / 60) % 60, s = seconds % 60;
    char buf[32];
    if (h > 0) std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
    else if (m > 0) std::snprintf(buf, sizeof buf, "%02d:%02d", m, s);
    else std::snprintf(buf, sizeof buf, "00:%02d", s);
    return buf;
}

// -------------------------------------------------------- InfiniteTimeline

void InfiniteTimeline::OnCreate() {
    ClaimSingle(this);
    node()->SetActive(infinite);
}

void InfiniteTimeline::OnStart() {
    float w = lineA ? lineA->node()->size().x : 0;
    leftx = -w;
    rightx = w;
    if (lineA) lineA->node()->localPosition.x = 0;
    // The lines start one width apart, so one follows the other across the bar.
    if (lineB) lineB->node()->localPosition.x = leftx;
}

void InfiniteTimeline::OnUpdate(float) {
    for (engine::Image* l : {lineA, lineB}) {
        if (!l) continue;
        auto& p = l->node()->localPosition;
        // The step is per frame, not per second: a line crosses one width in about 30 frames, then
        // jumps from the right end back to the left.
        p.x += rightx / 30;
        if (p.x >= rightx) p.x = leftx;
    }
}

void InfiniteTimeline::SetTimelineActive(bool active) {
    infinite = active;
    node()->SetActive(active);
}

}  // namespace play
