#pragma once
// Shared pieces of the test-mode tools (the log console, the developer
// panel): the switch and plain coloured controls.
#include <string>

#include "engine/Node.h"
#include "engine/UI.h"

namespace analytics::devui {

// The test-mode switch, also before the start-up data has read it.
bool TestMode();

// A node anchored (and pivoted) at `anchor` of its parent.
engine::Node* Box(engine::Node* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size);
engine::Text* Label(engine::Node* n, const std::string& text, int size,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// A flat button in `color` with a centred label (its child "Text").
engine::Button* MakeButton(engine::Node* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 pos,
                           engine::Vec2 size, const std::string& text, engine::Color color,
                           engine::Text** label = nullptr);

}  // namespace analytics::devui
