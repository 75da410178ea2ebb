#pragma once
// The guide's scene objects. The game scene calls BuildGameGuide last, once
// its play objects (and panels) are in place; it finds them by path under the
// canvas: "Top/LevelText", "Timeline", "Pictures/Picture1", "Pictures/Picture2",
// "Bottom", "Bottom/Items" with "TimeItem" and "InfiniteTimeItem".
#include "engine/Node.h"

namespace guide {

class GuideManager;
class GuidePanel;

// Spotlights, hands, reminders, the bubble, the special-level title guide,
// the time-out guide and the how-to-play panel.
GuideManager* BuildGameGuide(engine::Node& canvas, int theme);
// The how-to-play panel alone (the start scene's settings open it).
GuidePanel* BuildGuidePanel(engine::Node& canvas, int theme);

}  // namespace guide
