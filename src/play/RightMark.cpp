/*
 * Places one difference mark on a picture, draws it in, flashes it as a hint and sends a particle
 * towards the found counter. A tap enters at OnTouchAreaClick and goes to BeFound, which hands the
 * find to the Difference of the same index and then starts the particle routine. The drawing works
 * through rectMask: a tween raises its fill and OnLateUpdate copies that fill to the mark. hasShow
 * holds BeFound to one particle until Reset or a new placement clears it.
 */
#include "play/RightMark.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "play/Difference.h"
#include "play/FoundCounter.h"
#include "play/ItemRemind.h"
#include "play/Picture.h"
#include "play/PictureControl.h"
#include "play/PlayLinks.h"
#include "play/lizipath.h"

namespace play {

void RightMark::OnCreate() {
    if (rectMask) rectMask->color = engine::Color(1, 1, 1, 0.01f);
    HintFlash();
}

// The mark image follows the fill mask, so it draws itself in as the mask fills.
void RightMark::OnLateUpdate(float) {
    if (mark && rectMask) {
        // Fully drawn, it is a plain image again (the cheaper draw).
        mark->type = rectMask->fillAmount >= 1 ? engine::ImageType::Simple : engine::ImageType::Filled;
        mark->fillAmount = rectMask->fillAmount;
    }
}

Picture* RightMark::picture() const { return node() ? node()->GetComponentInParent<Picture>() : nullptr; }

// Unit coordinates start at the top left with y down; local ones start at the centre with y up. On
// a 921 x 614 design, unit (0.25, 0.25) becomes (-230.25, 153.5). The three flags are cleared too,
// so a mark that is placed again can be found again.
void RightMark::SetLocalPosAndSizeWithUnit(engine::Vec2 unitPosition, engine::Vec2 unitSize, float angleDeg,
                                           engine::Vec2 design) {
    ishint = beClicked = hasShow = false;
    unitPos = unitPosition;
    width = unitSize.x;
    height = unitSize.y;
    angle = angleDeg;
    designSize = design;
    float W = design.x, H = design.y;
    SetLocalPosAndSize({unitPosition.x * W - W / 2, H / 2 - unitPosition.y * H}, {unitSize.x * W, unitSize.y * H});
    node()->localRotation = angleDeg;
}

void RightMark::SetLocalPosAndSize(engine::Vec2 pos, engine::Vec2 size) {
    node()->localPosition = engine::Vec3(pos.x, pos.y, node()->localPosition.z);
    node()->sizeDelta = size;
    for (engine::Image* img : {touchArea, rectMask, mark, hintMark})
        if (img) img->node()->SetSize(size);
}

void RightMark::SetMarkType(int type) {
    markType = type;
    const std::string& sprite = markSprites[size_t(ClampMarkType(type))];
    if (mark) mark->sprite = sprite;
    if (hintMark) hintMark->sprite = sprite;
}

void RightMark::HideRightMark() {
    // A fill still running would go on raising the mask after it is set to 0.
    fill_.Kill();
    if (rectMask) rectMask->fillAmount = 0;
    if (mark) mark->fillAmount = 0;
    HideHint();
}

void RightMark::ShowRightMark() {
    if (ItemRemind::single) ItemRemind::single->Reset();
    if (rectMask) {
        fill_.Kill();
        // Runs on from the current fill; the handle is kept so that HideRightMark can stop it.
        fill_ = engine::DOFillAmount(rectMask, 1, 0.5f);
    }
    HideHint();
}

void RightMark::HideHint() {
    if (hintMark) hintMark->node()->SetActive(false);
}

void RightMark::ShowHint() {
    ishint = true;
    links::PlaySound("hint");
    links::SetFocusDifference(index);
    HintFlash();
}

void RightMark::HintFlash() {
    if (!hintMark) return;
    // The loop has no end, so the old one must go first or two would drive the same colour.
    tween.Kill();
    hintMark->color = engine::Color(0.98f, 0.99f, 0, 1);
    auto seq = engine::DOSequence(hintMark);
    seq.Append(engine::DOColor(hintMark, engine::Color(0.98f, 0.99f, 0, 0), 1).SetEase(engine::Ease::OutSine));
    seq.Append(engine::DOColor(hintMark, engine::Color(0.98f, 0.99f, 0, 1), 1).SetEase(engine::Ease::InSine));
    seq.SetLoops(-1);
    tween = seq;
}

void RightMark::Reset() { ishint = beClicked = hasShow = false; }

void RightMark::OnTouchAreaClick() {
    engine::Log("# Touch #");
    BeFound();
}

void RightMark::BeFound() {
    links::Vibrate(100);
    auto* pc = PictureControl::single;
    // The list of picture_1 is used whichever picture the mark lies on.
    if (pc && pc->picture_1 && index < int(pc->picture_1->differences.size()))
        if (Difference* d = pc->picture_1->differences[size_t(index)]) d->OnClick();
    liziAnim();
    // Set after liziAnim, which would otherwise refuse the first particle.
    hasShow = true;
}

void RightMark::liziAnim() {
    engine::Log(std::string("lizi ") + (hasShow ? "True" : "False"));
    if (hasShow) return;
    // Read before the wait and passed by value, so finds made during the 0.45 s do not change the
    // target slot.
    int ct = PictureControl::single ? PictureControl::single->foundCount : 0;
    StartRoutine(liziCor(ct));
}

engine::Routine RightMark::liziCor(int ct) {
    co_await engine::Seconds(0.45);
    if (!touchArea) co_return;
    engine::Node* parent = lizi.layer && !lizi.layer->destroyed() ? lizi.layer : node();
    engine::Node* n = parent->AddChild("lizi");
    n->sizeDelta = lizi.size;
    auto* img = n->AddComponent<engine::Image>();
    img->sprite = lizi.sprite;
    img->color = lizi.color;
    img->raycastTarget = false;
    engine::Vec2 from = touchArea->node()->worldPosition();
    n->SetWorldPosition(from);
    auto* path = n->AddComponent<lizipath>();
    path->particle = img;
    engine::DOScale(n, 0.6f, 0.5f).SetEase(engine::Ease::InQuad);
    auto* pc = PictureControl::single;
    FoundCounter* target = nullptr;
    if (pc && pc->Fcounter && pc->Fcounter->node()->activeInHierarchy()) target = pc->Fcounter;
    else if (pc && pc->SFcounter && pc->SFcounter->node()->activeInHierarchy()) target = pc->SFcounter;
    // ct counts from 1 and the slots from 0: with ct 3 the particle flies to count[2]. With ct 0,
    // or more finds than slots, it stays at the mark.
    if (target && ct >= 1 && ct <= int(target->count.size()) && target->count[size_t(ct - 1)]) {
        engine::Vec2 to = target->count[size_t(ct - 1)]->node()->worldPosition();
        path->SetPath(engine::Vec3(from), engine::Vec3(to));
        path->SetCanMove();
    } else {
        // Three equal points keep the particle in place, yet it still runs its time, fades and is
        // destroyed by lizipath.
        path->p0 = path->p1 = path->p2 = engine::Vec3(from);
        path->SetCanMove();
    }
}

void RightMark::JumpScale() {
    engine::Node* n = node();
    auto seq = engine::DOSequence(n);
    seq.Append(engine::DOScale(n, 1.2f, 0.1f).SetEase(engine::Ease::OutQuad));
    seq.Append(engine::DOScale(n, 1.f, 0.1f).SetEase(engine::Ease::OutQuad));
}

}  // namespace play
