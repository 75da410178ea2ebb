#include "effects/LayoutAdaptive.h"

#include "engine/Engine.h"

namespace effects {

LayoutAdaptive::Fit LayoutAdaptive::FitFor(float posY, float bannerPx, float screenPx) {
    Fit fit;
    if (screenPx <= 0) return fit;
    float a = posY - bannerPx / screenPx;
    if (a >= 0.005f) return fit;
    float d = 0.005f - a;
    fit.change = true;
    fit.scale = 1 - d;
    fit.raise = d * 1920.f / 3.f + 3.f;
    return fit;
}

float LayoutAdaptive::BannerHeight() { return 120.f; }

void LayoutAdaptive::OnCreate() {
    if (engine::Engine* e = node()->engine()) {
        screenWidth = e->screenSize.x;
        screenHeight = e->screenSize.y;
    }
}

void LayoutAdaptive::SetLayout() {
    panelHeight = BannerHeight();
    Fit fit = FitFor(posY, panelHeight, screenHeight);
    if (!fit.change) return;
    for (engine::Node* area : {PictureArea, ItemArea}) {
        if (!area) continue;
        area->localScale = {fit.scale, fit.scale};
        area->localPosition.y += fit.raise;
    }
}

}  // namespace effects
