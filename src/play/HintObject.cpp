/*
 * Builds and runs a toast that stays opaque for a delay, fades for half a second and then switches
 * its node off. One tween drives the fade, and a call during a showing replaces it. Show(2) is
 * gone after 2.5 seconds; a second Show(2) at 1 second moves that to 3.5.
 */
#include "play/HintObject.h"

namespace play {

void HintObject::OnCreate() {
    ClaimSingle(this);
    if (!groupCanvas) groupCanvas = GetComponent<engine::CanvasGroup>();
    node()->SetActive(false);
}

void HintObject::SetText(const std::string& str) {
    if (hintText) hintText->text = str;
}

void HintObject::Show(float dt) {
    // Stored before the branch, because ShowAgain takes its delay from here.
    delay_ = dt;
    if (node()->activeSelf() && tween.IsActive()) {
        ShowAgain();
        return;
    }
    node()->SetActive(true);
    if (groupCanvas) groupCanvas->alpha = 1;
    tween.Kill();
    if (!groupCanvas) return;
    engine::Node* self = node();
    tween = engine::DOFade(groupCanvas, 0, 0.5f).SetDelay(dt).SetAutoKill(false).OnComplete([self] {
        self->SetActive(false);
    });
}

void HintObject::ShowAgain() {
    if (!groupCanvas) return;
    groupCanvas->alpha = 1;
    // The old fade has to go first, or its completion would hide the node in the middle of the new
    // showing.
    tween.Kill();
    engine::Node* self = node();
    node()->SetActive(true);
    tween = engine::DOFade(groupCanvas, 0, 0.5f).SetDelay(delay_).SetAutoKill(false).OnComplete([self] {
        self->SetActive(false);
    });
}

// Any theme other than 1 gets the Starlight background and white text.
HintObject* HintObject::Build(engine::Node& canvas, int theme) {
    const std::string folder = theme == 1 ? "UI/Flower_Theme/" : "UI/Starlight_Theme/";
    engine::Node* n = canvas.AddChild("HintObject");
    n->sizeDelta = {760, 150};
    n->localPosition = {0, -120, 0};
    auto* group = n->AddComponent<engine::CanvasGroup>();
    // The toast lies over the scene's controls and must not catch their taps.
    group->blocksRaycasts = false;
    auto* bg = n->AddComponent<engine::Image>();
    bg->sprite = folder + "toast_bg.png";
    bg->type = engine::ImageType::Sliced;
    bg->raycastTarget = false;
    engine::Node* t = n->AddChild("Text");
    t->Stretch();
    t->sizeDelta = {-60, -20};
    auto* text = t->AddComponent<engine::Text>();
    text->fontSize = 44;
    text->color = theme == 1 ? engine::Color::Hex(0x3c2a1e) : engine::Color::White();
    auto* h = n->AddComponent<HintObject>();
    h->hintText = text;
    h->groupCanvas = group;
    return h;
}

}  // namespace play
