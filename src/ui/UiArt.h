#pragma once
// Small builders for the panels' node trees: the theme's sprites, images,
// localised labels and buttons with press feedback.
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/UI.h"

namespace ui::art {

// "UI/Starlight_Theme/<name>" or "UI/Flower_Theme/<name>".
std::string Sprite(int theme, const std::string& name);
std::string CommonSprite(const std::string& name);

// Text colours of the theme: titles and body text.
engine::Color TitleColor(int theme);
engine::Color BodyColor(int theme);

engine::Node* AddNode(engine::Node* parent, const std::string& name, engine::Vec2 size, engine::Vec2 pos = {});
engine::Image* AddImage(engine::Node* n, const std::string& sprite, bool raycast = true);
engine::Node* AddSprite(engine::Node* parent, const std::string& name, const std::string& sprite, engine::Vec2 size,
                        engine::Vec2 pos = {}, bool raycast = false);
// A plain label on `n`.
engine::Text* AddText(engine::Node* n, const std::string& text, int size, int theme, bool title = false);
// A label that takes its words from the texts file when it starts.
engine::Text* AddLocalText(engine::Node* n, const std::string& file, const std::string& key, int size, int theme,
                           bool title = false);
// A button with art, an optional localised label and press feedback.
engine::Button* AddButton(engine::Node* parent, const std::string& name, const std::string& sprite, engine::Vec2 size,
                          engine::Vec2 pos, std::function<void()> onClick);
// The grey look for a wide button (its sprite swapped to btn_grey).
void AddGreyLook(engine::Button* button, int theme, const std::string& normalSprite);
// A panel's title ribbon with its localised title.
// White words on bright art (buttons, ribbons): a dark edge keeps them
// readable whatever lies behind.
engine::Text* LightOnArt(engine::Text* text);
engine::Node* AddRibbon(engine::Node* panel, int theme, const std::string& file, const std::string& key, float y);

}  // namespace ui::art
