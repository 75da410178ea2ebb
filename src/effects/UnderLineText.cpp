/*
 * Stretches this node over the target text and fills its own text with underscores, their number
 * worked out from the measured widths of both. It runs on each show, so a changed text or font
 * size is picked up then.
 */
#include "effects/UnderLineText.h"

#include <cmath>

#include "platform/TextLayout.h"

namespace effects {

int UnderLineText::ExtraUnderscores(float targetWidth, float underscoreWidth) {
    if (underscoreWidth <= 0) return 0;
    // A width of 100 over 8 is 12.5, which rounds to 13.
    return std::max(0, int(std::lround(targetWidth / underscoreWidth)));
}

void UnderLineText::CreatUnderLine() {
    auto* line = GetComponent<engine::Text>();
    if (!targetText || !line || targetText == line) return;
    engine::Node* n = node();
    engine::Node* t = targetText->node();
    // Later shows find the node already under the target and leave the hierarchy alone.
    if (n->parent() != t) n->SetParent(t, false);
    // Over the target's rect, so the row of "_" sits on its baseline.
    n->anchorMin = {0, 0};
    n->anchorMax = {1, 1};
    n->sizeDelta = {0, 0};
    n->localPosition = {};
    n->localScale = {1, 1};
    line->alignment = targetText->alignment;
    line->wrap = false;
    int target = platform::TextLayout::PreferredWidth(targetText->text, targetText->font, targetText->fontSize);
    int one = platform::TextLayout::PreferredWidth("_", line->font, line->fontSize);
    line->text = "_";
    line->text.append(size_t(ExtraUnderscores(float(target), float(one))), '_');
}

}  // namespace effects
