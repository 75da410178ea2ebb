#pragma once
// Shrinks and raises the two-picture area and the item bar when the bottom
// banner advert would cover them.
#include "engine/Node.h"

namespace effects {

class LayoutAdaptive : public engine::Behaviour {
public:
    engine::Node* PictureArea = nullptr;
    engine::Node* ItemArea = nullptr;
    float posY = 0.103125f;   // fraction of the screen height kept for the banner
    float panelHeight = 0;    // banner height in pixels
    float screenHeight = 0, screenWidth = 0;

    struct Fit {
        bool change = false;
        float scale = 1;
        float raise = 0;  // design units up
    };

    void OnCreate() override;
    void OnStart() override { SetLayout(); }
    // A resized window fits the areas anew for its own height.
    void OnUpdate(float) override;
    void SetLayout();
    // What the banner of `bannerPx` on a screen `screenPx` high asks of the areas.
    static Fit FitFor(float posY, float bannerPx, float screenPx);
    // The banner's height in pixels, as the advert controller gives it.
    static float BannerHeight();

private:
    struct Base {
        engine::Vec2 scale;
        float y;
    };
    Base base_[2]{};
    bool based_ = false;
};

}  // namespace effects
