/*
 * Supplies the test-mode switch and builds plain controls from code. MakeButton stacks the other
 * helpers: Box places the node, an image gives it colour, and Label writes the text on a stretched
 * child.
 */
#include "analytics/DevPanels.h"

#include "engine/Settings.h"
#include "state/GameData.h"

namespace analytics::devui {

using engine::Color;
using engine::Node;

bool TestMode() { return state::GameData::TestMode || engine::Settings::Get().GetBool("test_mode", false); }

Node* Box(Node* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size) {
    Node* n = parent->AddChild(name);
    // Equal anchors tie the box to one point, so sizeDelta is its full size. With anchor {0, 1}
    // and pos {24, -24}, its top left corner sits 24 in and 24 down from the parent's.
    n->anchorMin = n->anchorMax = anchor;
    n->pivot = anchor;
    n->localPosition = {pos.x, pos.y, 0};
    n->sizeDelta = size;
    return n;
}

engine::Text* Label(Node* n, const std::string& text, int size, engine::TextAnchor align) {
    auto* t = n->AddComponent<engine::Text>();
    t->text = text;
    t->font = "Arial-Unicode-Bold";  // the slot with the CJK faces
    t->fontSize = size;
    t->alignment = align;
    t->wrap = false;
    t->color = Color::White();
    return t;
}

engine::Button* MakeButton(Node* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
                           const std::string& text, Color color, engine::Text** label) {
    Node* n = Box(parent, name, anchor, pos, size);
    auto* img = n->AddComponent<engine::Image>();
    img->color = color;
    auto* b = n->AddComponent<engine::Button>();
    b->tint = true;
    b->targetGraphic = img;
    b->normalColor = color;
    // Pressing darkens by 30 percent towards black: a channel of 1.0 becomes 0.7.
    b->pressedColor = Color::Lerp(color, Color::Black(), 0.3f);
    Node* t = n->AddChild("Text");
    t->Stretch();
    engine::Text* l = Label(t, text, 30);
    if (label) *label = l;
    return b;
}

}  // namespace analytics::devui
