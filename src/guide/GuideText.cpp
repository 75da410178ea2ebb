/*
 * Sets the bubble's words and fits the text box and background to them. Both the instant and the
 * typed way go through Apply, which also sets the reading direction. They share one routine
 * handle, so a new text first stops the typing of the old one.
 */
#include "guide/GuideText.h"

#include <algorithm>

#include "engine/Engine.h"
#include "platform/TextLayout.h"
#include "platform/Utf8.h"
#include "state/MPlayerPrefs.h"

namespace guide {

void GuideText::SetActive(bool active) {
    if (node()) node()->SetActive(active);
}

float GuideText::TextWidth() const {
    if (!guideText || guideText->text.empty()) return 0;
    float w = float(platform::TextLayout::PreferredWidth(guideText->text, guideText->font, guideText->fontSize));
    // Without a measured width, each character counts as 0.55 of the font size: 10 characters at
    // size 40 give 220.
    if (w <= 0) w = 0.55f * guideText->fontSize * float(platform::DecodeUtf8(guideText->text).size());
    return std::min(w, kMaxTextWidth);
}

void GuideText::Apply(const std::string& shown) {
    if (!guideText) return;
    guideText->text = shown;
    guideText->rightToLeft = state::MPlayerPrefs::GetLanguage() == "Arabic";
    float w = TextWidth();
    guideText->node()->SetSize({w, guideText->node()->size().y});
    if (panel) panel->node()->SetSize({w + kPadding, panel->node()->size().y});
}

void GuideText::SetGuideText(const std::string& str) {
    // A routine left running would write its own text over this one on a later frame.
    StopRoutine(typing_);
    Apply(str);
}

void GuideText::ShowGuideText(const std::string& str) {
    SetActive(true);
    StopRoutine(typing_);
    typing_ = StartRoutine(TypeIn(str));
}

// One character every 0.5 / length seconds; a frame longer than that shows
// every character that is due, so the whole text always takes 0.5 s.
engine::Routine GuideText::TypeIn(std::string str) {
    if (panel) panel->node()->SetSize({kPadding, panel->node()->size().y});
    std::u32string chars = platform::DecodeUtf8(str);
    std::string shown;
    Apply(shown);
    engine::Engine* eng = node()->engine();
    // An empty text has no step length to divide by, and without an engine there is no clock, so
    // the text appears at once.
    if (chars.empty() || !eng) {
        Apply(str);
        co_return;
    }
    double step = kTypeTime / double(chars.size());
    double start = eng->time.time;
    size_t count = 0;
    while (true) {
        double elapsed = eng->time.time - start;
        // The added 1 shows the first character immediately. With 10 characters a step is 0.05 s,
        // so at 0.12 s three are due. The tiny term keeps rounding from delaying a character by a
        // frame.
        size_t due = std::min(chars.size(), size_t(elapsed / step + 1e-9) + 1);
        if (due > count) {
            while (count < due) platform::AppendUtf8(shown, chars[count++]);
            Apply(shown);
        }
        if (count >= chars.size()) co_return;
        co_await engine::NextFrame();
    }
}

}  // namespace guide
