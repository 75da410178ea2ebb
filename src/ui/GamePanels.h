#pragma once
// The panels of a scene, built as the last children of its main canvas (so
// they draw over the play screen): the mask and manager, every panel of the
// scene, the advert spinner and the coin counter's top layer. Both also make
// sure the run-long advert and purchase objects exist.
#include "engine/Node.h"

namespace ui {

// Game scene: success (with its reward box and the guide's welcome gift),
// failure, time-out, skip, pause, shop, settings (with language, theme and
// theme prompt), rating, spinner; the interstitial clock.
void BuildGamePanels(engine::Node& canvas, int theme);
// Start scene: quit, shop, settings (with language, theme and theme prompt),
// spinner.
void BuildStartPanels(engine::Node& canvas, int theme);

// The advert spinner under `canvas`.
engine::Node* BuildAdSpinner(engine::Node& canvas, int theme);
engine::Node* BuildGuideRewardPanel(engine::Node& canvas, int theme);

}  // namespace ui
