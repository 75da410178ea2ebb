/*
 * Builds the pieces that panels are made of, each helper resting on the simpler ones: AddNode
 * places a node, AddImage and AddText put a graphic on it, and buttons, sprites and ribbons
 * combine these. The theme number selects the art folder and the text colours. Parent and node
 * pointers are used unchecked, so callers must pass real ones.
 */
#include "ui/UiArt.h"

#include "effects/ButtonAnim.h"
#include "effects/ButtonColor.h"
#include "presentation/LanguageService.h"
#include "presentation/LanguageText.h"
#include "presentation/TextFont.h"

namespace ui::art {

using engine::Color;
using engine::Node;

// Theme 1 is the flower art and any other number falls back to starlight: Sprite(1, "btn_ad")
// gives "UI/Flower_Theme/btn_ad".
std::string Sprite(int theme, const std::string& name) {
    return std::string("UI/") + (theme == 1 ? "Flower_Theme/" : "Starlight_Theme/") + name;
}

std::string CommonSprite(const std::string& name) { return "UI/Common/" + name; }

Color TitleColor(int theme) { return theme == 1 ? Color::Hex(0x3f7a34) : Color::Hex(0xffffff); }
Color BodyColor(int theme) { return theme == 1 ? Color::Hex(0x6b4a3a) : Color::Hex(0xdfe6ff); }

Node* AddNode(Node* parent, const std::string& name, engine::Vec2 size, engine::Vec2 pos) {
    Node* n = parent->AddChild(name);
    n->sizeDelta = size;
    n->localPosition = {pos.x, pos.y, 0};
    return n;
}

engine::Image* AddImage(Node* n, const std::string& sprite, bool raycast) {
    auto* img = n->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->raycastTarget = raycast;
    return img;
}

Node* AddSprite(Node* parent, const std::string& name, const std::string& sprite, engine::Vec2 size, engine::Vec2 pos,
                bool raycast) {
    Node* n = AddNode(parent, name, size, pos);
    AddImage(n, sprite, raycast);
    return n;
}

engine::Text* AddText(Node* n, const std::string& text, int size, int theme, bool title) {
    auto* t = n->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = title ? TitleColor(theme) : BodyColor(theme);
    t->bestFit = true;
    // Best fit may shrink the words to half size but not below 10: size 46 gives 23, size 16 gives
    // 10.
    t->minSize = std::max(10, size / 2);
    n->AddComponent<presentation::TextFont>();
    return t;
}

// The words are looked up now, so the label has its text at once; the component gets the same file
// and key for its own lookup.
engine::Text* AddLocalText(Node* n, const std::string& file, const std::string& key, int size, int theme, bool title) {
    std::string words = presentation::LanguageService::GetFromFile(file, key, key);
    auto* t = AddText(n, words, size, theme, title);
    auto* lt = n->AddComponent<presentation::LanguageText>();
    lt->File = file;
    lt->Key = key;
    return t;
}

engine::Button* AddButton(Node* parent, const std::string& name, const std::string& sprite, engine::Vec2 size,
                          engine::Vec2 pos, std::function<void()> onClick) {
    Node* n = AddNode(parent, name, size, pos);
    // The image must take raycasts to receive the press, while AddSprite leaves them off by
    // default so that icons on top do not catch it.
    auto* img = AddImage(n, sprite, true);
    auto* b = n->AddComponent<engine::Button>();
    b->targetGraphic = img;
    n->AddComponent<effects::ButtonAnim>();
    // An empty handler is not added, since calling an empty std::function throws.
    if (onClick) b->onClick.AddListener(std::move(onClick));
    return b;
}

// The three lists run in parallel, so an image, its normal sprite and its grey one must be added
// together. normalSprite is a full sprite path, not a bare name.
void AddGreyLook(engine::Button* button, int theme, const std::string& normalSprite) {
    if (!button) return;
    auto* c = button->node()->AddComponent<effects::ButtonColor>();
    if (auto* img = button->node()->GetComponent<engine::Image>()) {
        c->btnImg.push_back(img);
        c->normalbtn.push_back(normalSprite);
        c->greybtn.push_back(Sprite(theme, "btn_grey"));
    }
}

// Replaces the theme colour that AddText has set, so it has to come after it. The same label is
// returned so that calls can be nested.
engine::Text* LightOnArt(engine::Text* text) {
    text->color = Color::White();
    text->outlineColor = Color(0, 0, 0, 0.55f);
    text->outlineWidth = 3;
    return text;
}

// Returns the ribbon's node, not the title label. The ribbon is centred across the panel and only
// its height is chosen by the caller.
Node* AddRibbon(Node* panel, int theme, const std::string& file, const std::string& key, float y) {
    Node* r = AddSprite(panel, "Ribbon", Sprite(theme, "panel_ribbon"), {780, 200}, {0, y});
    Node* t = AddNode(r, "Title", {640, 110}, {0, 15});
    LightOnArt(AddLocalText(t, file, key, 62, theme, true));
    return r;
}

}  // namespace ui::art
