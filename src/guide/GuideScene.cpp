/*
 * Builds the guide's node tree in code and wires it to the components that run it. Small helpers
 * make images, texts, buttons, masks and hands. BuildGameGuide puts a layer on the canvas, fills
 * the GuideManager's pointers as it goes and ends with BuildGuidePanel, which also works alone.
 * The order of creation matters, because later siblings draw above earlier ones. Play objects are
 * looked up by path, so they must exist before the build.
 */
#include "guide/GuideScene.h"

#include <string>

#include "effects/ButtonAnim.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "guide/EventPermeate.h"
#include "guide/GuideHand.h"
#include "guide/GuideLinks.h"
#include "guide/GuideManager.h"
#include "guide/GuideMask.h"
#include "guide/GuidePanel.h"
#include "guide/GuideText.h"
#include "guide/RectGuideMask.h"
#include "guide/ScaleRemind.h"
#include "guide/ShapeImage.h"
#include "guide/TimeoutGuide.h"
#include "platform/GuideMaskOverlay.h"
#include "presentation/LanguageService.h"
#include "presentation/LanguageText.h"
#include "presentation/TextFont.h"
#include "state/MPlayerPrefs.h"
#include "ui/GuideRewardPanel.h"
#include "ui/Panel.h"
#include "ui/PanelManager.h"

namespace guide {
namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

// The spotlights' dark layer and the covers beside it share one shade.
constexpr Color kShade{0.02f, 0.03f, 0.1f, 0.72f};

// Theme 1 picks the flower folder; every other value falls to the starlight one. BodyColor splits
// the same way, so art and text colour stay matched.
std::string Sprite(int theme, const std::string& name) {
    return std::string("UI/") + (theme == 1 ? "Flower_Theme/" : "Starlight_Theme/") + name + ".png";
}

Color BodyColor(int theme) { return theme == 1 ? Color::Hex(0x6b4a3a) : Color::Hex(0xdfe6ff); }

Node* AddNode(Node* parent, const std::string& name, Vec2 size, Vec2 pos = {}) {
    Node* n = parent->AddChild(name);
    n->sizeDelta = size;
    n->localPosition = {pos.x, pos.y, 0};
    return n;
}

engine::Image* AddImage(Node* n, const std::string& sprite, bool raycast, Color color = Color::White()) {
    auto* img = n->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->raycastTarget = raycast;
    img->color = color;
    return img;
}

Node* Stretched(Node* parent, const std::string& name) {
    Node* n = parent->AddChild(name);
    n->Stretch();
    return n;
}

engine::Text* AddText(Node* n, const std::string& words, int size, Color color) {
    auto* t = n->AddComponent<engine::Text>();
    t->text = words;
    t->fontSize = size;
    t->color = color;
    t->bestFit = true;
    // Best fit may shrink the text to half its size but not below 10: a size of 62 can go down to
    // 31, while 16 stops at 10.
    t->minSize = std::max(10, size / 2);
    n->AddComponent<presentation::TextFont>();
    return t;
}

engine::Text* AddLocalText(Node* n, const std::string& file, const std::string& key, int size, Color color) {
    auto* t = AddText(n, Language::LanguageService::GetFromFile(file, key, key), size, color);
    // The component keeps the file and key beside the text, so both must match the pair looked up
    // above.
    auto* lt = n->AddComponent<presentation::LanguageText>();
    lt->File = file;
    lt->Key = key;
    return t;
}

engine::Button* AddButton(Node* parent, const std::string& name, const std::string& sprite, Vec2 size, Vec2 pos) {
    Node* n = AddNode(parent, name, size, pos);
    auto* img = AddImage(n, sprite, true);
    auto* b = n->AddComponent<engine::Button>();
    b->targetGraphic = img;
    n->AddComponent<effects::ButtonAnim>();
    return b;
}

// A spotlight over one picture's window: drawn above the picture, clipped to it.
GuideMask* AddPictureMask(Node* picture, const std::string& name) {
    Node* n = Stretched(picture, name);
    AddImage(n, "", true, kShade)->material = GuideMask::kMaterial;
    n->AddComponent<EventPermeate>();
    auto* mask = n->AddComponent<GuideMask>();
    n->SetActive(false);
    return mask;
}

// The pointing hand, its pivot on the fingertip (58, 18 of 180 x 200).
GuideHand* AddHand(Node* parent, const std::string& name, int theme) {
    Node* n = AddNode(parent, name, {180, 200});
    // The fingertip is measured from the top left of the art and the pivot from the bottom left,
    // hence the 1 minus: about (0.32, 0.91). Setting the hand's position thus puts the fingertip
    // on that spot, and scaling leaves it there.
    n->pivot = {58.f / 180.f, 1.f - 18.f / 200.f};
    n->localScale = {0.85f, 0.85f};
    AddImage(n, Sprite(theme, "hand_up"), false);
    auto* hand = n->AddComponent<GuideHand>();
    hand->animsprites = {Sprite(theme, "hand_up"), Sprite(theme, "hand_press")};
    n->SetActive(false);
    return hand;
}

ScaleRemind* AddRemind(Node* parent, const std::string& name, int theme) {
    Node* n = AddNode(parent, name, {280, 280});
    auto* img = AddImage(n, Sprite(theme, "pinch_0"), false);
    Node* arrow = AddNode(n, "Arrow", {240, 240}, {10, 10});
    AddImage(arrow, Sprite(theme, "pinch_arrow"), false);
    // The arrow is a child with its own active flag, so showing the reminder does not by itself
    // show the arrow.
    arrow->SetActive(false);
    auto* remind = n->AddComponent<ScaleRemind>();
    remind->img = img;
    remind->animsprites = {Sprite(theme, "pinch_0"), Sprite(theme, "pinch_1")};
    remind->arrow = arrow;
    n->SetActive(false);
    return remind;
}

GuideText* AddBubble(Node* parent, int theme) {
    // The bubble starts as wide as its padding and its text has no width; GuideText sets both
    // widths from the words it is given.
    Node* n = AddNode(parent, "GuideText", {GuideText::kPadding, 200});
    // With the pivot on the middle of the lower edge, the bubble widens evenly to both sides and
    // its bottom stays where it was placed.
    n->pivot = {0.5f, 0};
    auto* bubble = AddImage(n, Sprite(theme, "bubble"), false);
    // Slicing keeps the 70-unit borders unstretched while the width changes. The two side borders
    // take 140, which still fits the narrowest bubble of 150.
    bubble->type = engine::ImageType::Sliced;
    bubble->border[0] = 70, bubble->border[1] = 70, bubble->border[2] = 70, bubble->border[3] = 70;
    Node* t = AddNode(n, "Text", {0, 112}, {0, 25});
    auto* text = AddText(t, "", 40, BodyColor(theme));
    auto* g = n->AddComponent<GuideText>();
    g->guideText = text;
    g->panel = bubble;
    n->SetActive(false);
    return g;
}

// Where the guide's layer goes: just below the panels' dimming mask, so
// every panel draws above the spotlights.
void PlaceBelowPanels(Node& canvas, Node* layer) {
    auto* pm = canvas.GetComponentInChildren<ui::PanelManager>(true);
    // Sibling indices compare only under one parent, so the mask must be a direct child of the
    // canvas. Otherwise the layer keeps the place it was added at.
    if (!pm || !pm->mask || !pm->mask->node() || pm->mask->node()->parent() != &canvas) return;
    layer->SetSiblingIndex(pm->mask->node()->GetSiblingIndex());
}

// A missing path gives a warning and null, not a failed build. Callers either test the result
// before adding children to it or store the null in a component's field, so those fields can be
// null.
Node* Find(Node& canvas, const std::string& path) {
    Node* n = canvas.Find(path);
    if (!n) engine::LogWarning("BuildGameGuide: no " + path + " in the scene");
    return n;
}

Node* AddHelpRow(Node* parent, int theme, const std::string& icon, const std::string& key, float y) {
    Node* row = AddNode(parent, key, {800, 140}, {0, y});
    // Right-to-left readers meet the icon first on the right.
    const float side = state::MPlayerPrefs::GetLanguage() == "Arabic" ? -1.f : 1.f;
    if (!icon.empty()) {
        // In a row 800 wide the icon covers -390 to -270 and the text -240 to 390, a gap of 30.
        // With side at -1 both centres change sign and the row is mirrored. A row without an icon
        // centres a wider text instead.
        Node* i = AddNode(row, "Icon", {120, 120}, {-330 * side, 0});
        AddImage(i, Sprite(theme, icon), false);
    }
    float left = icon.empty() ? 0 : 75 * side;
    Node* t = AddNode(row, "Text", {icon.empty() ? 780.f : 630.f, 130}, {left, 0});
    auto* text = AddLocalText(t, "Game", key, 38, BodyColor(theme));
    text->alignment = icon.empty() ? engine::TextAnchor::MiddleCenter : engine::TextAnchor::MiddleLeft;
    return row;
}

}  // namespace

GuidePanel* BuildGuidePanel(Node& canvas, int theme) {
    // In the game scene this registration runs twice, since BuildGameGuide makes the same call
    // before it builds the panel.
    platform::RegisterGuideMaskOverlays();
    Node* n = AddNode(&canvas, "GuidePanel", {920, 1180});
    AddImage(n, Sprite(theme, "panel_bg"), true);
    n->AddComponent<ui::Panel>();
    auto* panel = n->AddComponent<GuidePanel>();

    Node* ribbon = AddNode(n, "Ribbon", {780, 200}, {0, 560});
    AddImage(ribbon, Sprite(theme, "panel_ribbon"), false);
    Node* title = AddNode(ribbon, "Title", {640, 110}, {0, 15});
    auto* tt = AddLocalText(title, "Game", "Help_Title", 62, Color::White());
    tt->outlineColor = Color(0, 0, 0, 0.55f);
    tt->outlineWidth = 3;

    AddHelpRow(n, theme, "", "Help_Find", 380);
    AddHelpRow(n, theme, "", "Help_TimeRule", 250);
    AddHelpRow(n, theme, "", "Help_Zoom", 120);

    // Both item groups lie on the same spot and differ only in the middle row. GuidePanel::SetTest
    // shows one and hides the other, so a change to the shared rows has to be made in both.
    Node* normal = AddNode(n, "ver_normalItem", {900, 480}, {0, -150});
    AddHelpRow(normal, theme, "item_hint", "Help_Hint", 150);
    AddHelpRow(normal, theme, "item_time", "Help_Time", 0);
    AddHelpRow(normal, theme, "item_skip", "Help_Skip", -150);
    Node* infinite = AddNode(n, "ver_infiniteTimeitem", {900, 480}, {0, -150});
    AddHelpRow(infinite, theme, "item_hint", "Help_Hint", 150);
    AddHelpRow(infinite, theme, "item_infinite", "Help_Infinite", 0);
    AddHelpRow(infinite, theme, "item_skip", "Help_Skip", -150);
    panel->ver_normalItem = normal;
    panel->ver_infiniteTimeitem = infinite;

    engine::Button* ok = AddButton(n, "OK", Sprite(theme, "btn_primary"), {420, 150}, {0, -480});
    Node* label = AddNode(ok->node(), "Label", {360, 100}, {0, 8});
    auto* lt = AddLocalText(label, "Common", "Btn_OK", 56, Color::White());
    lt->outlineColor = Color(0, 0, 0, 0.55f);
    lt->outlineWidth = 3;
    // The handler looks the panel up at the moment of the tap and does nothing when the single is
    // null, so it holds no pointer of its own.
    ok->onClick.AddListener([] {
        if (GuidePanel::single) GuidePanel::single->Close();
    });
    engine::Button* close = AddButton(n, "Close", Sprite(theme, "btn_close"), {120, 120}, {400, 530});
    close->onClick.AddListener([] {
        if (GuidePanel::single) GuidePanel::single->Close();
    });
    return panel;
}

GuideManager* BuildGameGuide(Node& canvas, int theme) {
    platform::RegisterGuideMaskOverlays();
    Node* layer = Stretched(&canvas, "Guide");
    // The layer is moved as a whole; what is added to it later follows it, whatever the order
    // inside.
    PlaceBelowPanels(canvas, layer);
    auto* gm = layer->AddComponent<GuideManager>();
    if (auto* reward = canvas.GetComponentInChildren<ui::GuideRewardPanel>(true)) gm->rewardPanel = reward->node();

    Node* pic1 = Find(canvas, "Pictures/Picture1");
    Node* pic2 = Find(canvas, "Pictures/Picture2");
    if (pic1) gm->guideMask1 = AddPictureMask(pic1, "GuideMask1");
    if (pic2) gm->guideMask2 = AddPictureMask(pic2, "GuideMask2");

    gm->Bottom = Find(canvas, "Bottom");
    gm->timeline = Find(canvas, "Timeline");
    if (gm->Bottom) {
        // Added after the items already under Bottom, the cover draws over them, and as a raycast
        // target it takes their taps while it is shown.
        Node* cover = Stretched(gm->Bottom, "ItemMask");
        AddImage(cover, "", true, kShade);
        cover->SetActive(false);
        gm->itemMask = cover;
    }

    // Created from back to front: reminders, then hands, then the bubble, so a hand is not hidden
    // by a reminder and the words stay on top.
    gm->remind1 = AddRemind(layer, "Remind1", theme);
    gm->remind2 = AddRemind(layer, "Remind2", theme);
    gm->hand1 = AddHand(layer, "Hand1", theme);
    gm->hand2 = AddHand(layer, "Hand2", theme);
    gm->guideText = AddBubble(layer, theme);

    // The special levels' title guide: the whole screen dark but the title.
    Node* rect = Stretched(layer, "RectGuideMask");
    AddImage(rect, "", true, kShade)->material = RectGuideMask::kMaterial;
    rect->AddComponent<EventPermeate>();
    auto* rm = rect->AddComponent<RectGuideMask>();
    rm->target = Find(canvas, "Top/LevelText");
    rect->SetActive(false);
    gm->rectGuideMask = rm;
    GuideHand* titleHand = AddHand(layer, "HandLevelText", theme);
    // As a child of the hand, the hint shows, hides and moves with it. It also takes on the hand's
    // 0.85 scale, so size 44 draws at about 37.
    Node* hint = AddNode(titleHand->node(), "Text", {620, 120}, {-60, -170});
    auto* ht = AddLocalText(hint, "Guide", "Guide_SpecialLevel", 44, Color::White());
    ht->outlineColor = Color(0, 0, 0, 0.6f);
    ht->outlineWidth = 3;
    gm->hand_leveltext = titleHand->node();

    // The time-out guide: its own object is the overlay; it hides itself.
    Node* over = Stretched(layer, "TimeoutGuide");
    // Unlike the spotlights, this image gets no mask material, so it is an even shade without a
    // hole.
    AddImage(over, "", true, kShade);
    Node* words = AddNode(over, "Text", {900, 170});
    // The pivot on the lower edge keeps the bottom of the words fixed at the node's position, with
    // the wedge hanging below it.
    words->pivot = {0.5f, 0};
    auto* wt = AddText(words, "", 48, Color::White());
    wt->outlineColor = Color(0, 0, 0, 0.6f);
    wt->outlineWidth = 3;
    // A wedge under the words, its tip on the time button: a quad whose two
    // lower corners meet in the middle.
    Node* pointer = AddNode(words, "Pointer", {84, 64}, {0, -8});
    // Anchored to the bottom middle of the words and hung by its own top edge, the wedge starts 8
    // units below them and its tip lies 72 below.
    pointer->anchorMin = pointer->anchorMax = {0.5f, 0};
    pointer->pivot = {0.5f, 1};
    auto* wedge = pointer->AddComponent<ShapeImage>();
    wedge->sprite = "UI/Common/mask.png";
    wedge->color = Color(1, 1, 1, 0.95f);
    wedge->raycastTarget = false;
    // Each lower corner moves half of the 84-unit width towards the middle: the left one 42 to the
    // right, the right one 42 to the left.
    wedge->bottoml = {42, 0, 0};
    wedge->bottomr = {-42, 0, 0};
    auto* tg = over->AddComponent<TimeoutGuide>();
    tg->text = wt;
    tg->textTrans = words;
    tg->buttonParent = Find(canvas, "Bottom/Items");
    tg->timeitem = Find(canvas, "Bottom/Items/TimeItem");
    tg->infinitetimeitem = Find(canvas, "Bottom/Items/InfiniteTimeItem");

    // The panel goes on the canvas, not into the layer, so it comes later among the siblings and
    // draws above the spotlights.
    BuildGuidePanel(canvas, theme);
    return gm;
}

}  // namespace guide
