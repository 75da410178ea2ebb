/*
 * Compares the banner's share of the screen height with the share kept for it, and shrinks and
 * lifts two areas when the room is short. The fit is made at start and again whenever the screen
 * size changes.
 */
#include "effects/LayoutAdaptive.h"

#include "ads/ADController.h"
#include "engine/Engine.h"

namespace effects {

LayoutAdaptive::Fit LayoutAdaptive::FitFor(float posY, float bannerPx, float screenPx) {
    Fit fit;
    if (screenPx <= 0) return fit;
    // For posY 0.103125 and a 240 px banner on 1920 px, a is -0.021875 and d 0.026875, giving
    // scale 0.973125 and raise 0.026875 * 640 + 3 = 20.2.
    float a = posY - bannerPx / screenPx;
    if (a >= 0.005f) return fit;
    float d = 0.005f - a;
    fit.change = true;
    fit.scale = 1 - d;
    fit.raise = d * 1920.f / 3.f + 3.f;
    return fit;
}

float LayoutAdaptive::BannerHeight() {
    return ads::ADController::single ? float(ads::ADController::single->GetBannerHeight()) : 0.f;
}

void LayoutAdaptive::OnCreate() {
    if (engine::Engine* e = node()->engine()) {
        // Noting the size now keeps the first update from taking it for a resize.
        screenWidth = e->screenSize.x;
        screenHeight = e->screenSize.y;
    }
}

void LayoutAdaptive::OnUpdate(float) {
    engine::Engine* e = node()->engine();
    if (!e || (e->screenSize.x == screenWidth && e->screenSize.y == screenHeight)) return;
    screenWidth = e->screenSize.x;
    screenHeight = e->screenSize.y;
    SetLayout();
}

void LayoutAdaptive::SetLayout() {
    engine::Node* areas[2] = {PictureArea, ItemArea};
    // Each fit starts from the areas as the scene laid them out.
    if (!based_) {
        for (int i = 0; i < 2; ++i)
            if (areas[i]) base_[i] = {areas[i]->localScale, areas[i]->localPosition.y};
        based_ = true;
    }
    panelHeight = BannerHeight();
    Fit fit = FitFor(posY, panelHeight, screenHeight);
    for (int i = 0; i < 2; ++i) {
        if (!areas[i]) continue;
        // Writing from the saved base lets repeated fits not add up, and a smaller banner restores
        // the original layout.
        areas[i]->localScale = fit.change ? engine::Vec2{fit.scale, fit.scale} : base_[i].scale;
        areas[i]->localPosition.y = base_[i].y + (fit.change ? fit.raise : 0.f);
    }
}

}  // namespace effects
