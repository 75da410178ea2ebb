// The canvas match from the screen's aspect against 4:7, and the cached width.
#include "effects/CanvasScale.h"

#include <gtest/gtest.h>

namespace {

TEST(CanvasScale, MatchForTheScreensAspect) {
    struct Case {
        float w, h, match;
    };
    const Case cases[] = {
        {1080, 1890, 0},              // exactly 4:7
        {1080, 1920, 0},              // 9:16 is taller than 4:7
        {720, 1600, 0},               // taller still
        {1536, 2048, 0.75f / 0.5714286f},  // 3:4, about 1.31
        {1000, 1748, 0},              // within 0.001 of 4:7
        {1000, 1745, (1000.f / 1745.f) / 0.5714286f},
    };
    for (auto& c : cases) EXPECT_NEAR(effects::CanvasScale::MatchFor(c.w, c.h), c.match, 1e-5f) << c.w << "x" << c.h;
    EXPECT_NEAR(effects::CanvasScale::MatchFor(3, 4), 1.3125f, 1e-4f);
}

TEST(CanvasScale, SetsTheScalerWhenCreatedAndMeasuresTheWidthOnce) {
    engine::Engine e;
    e.screenSize = {1536, 2048};
    engine::Node* canvas = e.CreateCanvas("Canvas");
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    engine::Node* child = canvas->AddChild("Fit");
    auto* fit = child->AddComponent<effects::CanvasScale>();
    fit->canvasScaler = scaler;
    fit->OnCreate();  // fields set after it was added: run its creation again
    EXPECT_NEAR(scaler->matchWidthOrHeight, 1.3125f, 1e-4f);
    EXPECT_EQ(effects::CanvasScale::canvasWidth, -1);
    for (int i = 0; i < 10; ++i) e.Step();  // past 0.1 s
    EXPECT_GT(effects::CanvasScale::canvasWidth, 0);
    EXPECT_FLOAT_EQ(effects::CanvasScale::canvasWidth, canvas->size().x);
    float measured = effects::CanvasScale::canvasWidth;
    scaler->referenceResolution = {540, 960};  // the canvas changes, the window does not
    for (int i = 0; i < 10; ++i) e.Step();
    EXPECT_EQ(fit->GetWidth(), measured);  // cached
    // A resized window is matched and measured anew; a square one gets the
    // canvas at its widest, 3:4, centred.
    scaler->referenceResolution = {1080, 1920};
    e.screenSize = {500, 500};
    for (int i = 0; i < 10; ++i) e.Step();
    EXPECT_NEAR(scaler->matchWidthOrHeight, 1.75f, 1e-4f);
    EXPECT_NEAR(fit->GetWidth(), 1440, 0.01f);
    EXPECT_NEAR(canvas->size().y, 1920, 0.01f);
}

}  // namespace
