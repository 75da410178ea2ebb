/*
 * Animates a progress bar, a marker moving along it and a label out of ten. Both SetProgress forms
 * end in Animate, where a count of -1 means there is no label to update.
 */
#include "ui/RewardLine.h"

#include "engine/Log.h"
#include "engine/Tween.h"

namespace ui {

void RewardLine::Animate(float end, float deltaTime, int count) {
    if (progressImg) {
        engine::KillTweens(progressImg);
        // Starts a tenth below the target, so 3 of 10 runs from 0.2 to 0.3; the clamp keeps a
        // target of 0 from starting below empty.
        progressImg->fillAmount = std::max(0.f, end - 0.1f);
        auto t = engine::DOFillAmount(progressImg, end, deltaTime).SetEase(engine::Ease::OutQuad);
        if (count >= 0) t.OnComplete([this, count] { SetText(std::to_string(count) + "/10"); });
    }
    if (efxImg && progressImg) {
        engine::Node* marker = efxImg->node();
        engine::KillTweens(marker);
        float width = progressImg->node()->size().x;
        engine::DOLocalMoveX(marker, end * width, deltaTime).SetEase(engine::Ease::OutQuad);
    }
}

void RewardLine::SetProgress(int count, float deltaTime) { Animate(float(count) / 10.f, deltaTime, count); }

void RewardLine::SetProgress(float fa) { Animate(fa, 0.4f, -1); }

void RewardLine::SetText(const std::string& txt) {
    if (!progressText) {
        engine::Log("缺少进度显示");
        return;
    }
    progressText->text = txt;
}

}  // namespace ui
