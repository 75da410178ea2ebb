/*
 * Builds the play screen's node tree in code and hands its parts to the play components. The
 * options are first turned into a Look, the theme's sprite folder and colours, which the builders
 * take as an argument. BuildGameScene then adds the controller, lays out the top bar, timer,
 * counters, pictures, end cover and item bar in that order, and fills the controller's links near
 * the end. Sibling order is part of the layout: what is added to the canvas later is drawn over
 * what came before. Positions are written as points on a 1080 by 1920 design, y downwards, and
 * converted to offsets from an anchor.
 */
#include "scenes/GameScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/WatchAd.h"
#include "analytics/Ceshi.h"
#include "analytics/TimeItemTestSetting.h"
#include "content/DeliveryServices.h"
#include "effects/ButtonAnim.h"
#include "effects/CanvasScale.h"
#include "effects/LayoutAdaptive.h"
#include "effects/RemindAnim.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "guide/GuideScene.h"
#include "modes/AlbumPlayControl.h"
#include "modes/AlbumScript.h"
#include "modes/AlbumSuccessPanel.h"
#include "modes/SpecialSwitch.h"
#include "play/Difference.h"
#include "play/EndLevelCover.h"
#include "play/FoundCounter.h"
#include "play/HintItem.h"
#include "play/HintObject.h"
#include "play/ItemRemind.h"
#include "play/LevelText.h"
#include "play/Picture.h"
#include "play/PictureControl.h"
#include "play/PictureScale.h"
#include "play/PlayLinks.h"
#include "play/PlayScript.h"
#include "play/RightMark.h"
#include "play/SkipItem.h"
#include "play/TimeItem.h"
#include "play/Timeline.h"
#include "play/TouchArea.h"
#include "state/GameCommon.h"
#include "state/GameSettings.h"
#include "ui/CoinPanel.h"
#include "ui/GameLinks.h"
#include "ui/GamePanels.h"
#include "ui/Panel.h"
#include "ui/PanelManager.h"
#include "ui/PauseButton.h"
#include "ui/RatePanel.h"
#include "ui/SettingPanel.h"
#include "ui/ThemePanel.h"

namespace scenes {
namespace {

using engine::Color;
using engine::Image;
using engine::Node;
using engine::Text;
using engine::Vec2;

constexpr float kW = 1080, kH = 1920;
// Must cover the largest number of differences in a level, as one mark is built per slot and none
// is added later here. The special found counter is built with ten slots as well, so the two
// numbers belong together.
constexpr int kSlots = 10;  // mark slots per picture: the longest level
// With centres at 647 and 1277 the pictures span y 340 to 954 and 970 to 1584, leaving 16 units
// between them. The found counter ends at 292 + 42 = 334, so there is little room to grow upwards
// either.
constexpr Vec2 kPictureSize{921, 614};
// Design y (from the top) of the two pictures' centres.
constexpr float kPicture1Y = 647, kPicture2Y = 1277;
// The item bar sits between picture 2 (its bottom at 1584) and the banner's
// 120 units at the bottom, its buttons drawn a little under their full size.
constexpr float kItemsY = 1684;
// At this scale a button's price plate, whose lower edge is 92 + 32 = 124 units under the button's
// centre, ends at 1684 + 114 = 1798, just above the banner's top at 1800. At full size it would
// end at 1808, inside the banner.
constexpr float kItemScale = 0.92f;

// Design points (origin top left) as positions under a parent anchored at
// the canvas top, middle or bottom.
Vec2 TopPos(float x, float y) { return {x - kW / 2, -y}; }
// Turns y upwards from the canvas centre: (540, 647) becomes (0, 313) and (540, 1277) becomes (0,
// -317). The result is right only under a parent as large as the canvas, with the child anchored
// at its middle.
Vec2 MidPos(float x, float y) { return {x - kW / 2, kH / 2 - y}; }
// Gives the height above the bottom edge: (450, 1684) becomes (-90, 236). On a taller canvas such
// a point keeps its distance from the bottom, while one from TopPos keeps its distance from the
// top.
Vec2 BottomPos(float x, float y) { return {x - kW / 2, kH - y}; }

// Holds what differs between the themes, so the builders need no theme number of their own.
// Sprites are found by appending a file name to the folder, so each theme folder has to offer the
// same file names.
struct Look {
    std::string ui;        // "UI/<theme folder>/"
    Color text;            // labels on the background
    Color textOutline;
    Color plateText;       // labels on plates and buttons
    Color rim;             // picture border
    Color rimShadow;
    Color window;          // behind a picture that failed to load
    // Chooses the outline widths on plates and the text colour on panels. It starts as true, and
    // just the Flower branch of LookFor clears it.
    bool night = true;
};

// Any theme value other than 1 falls into the Starlight branch, so an unexpected number still
// gives a complete Look.
Look LookFor(const GameSceneOptions& o) {
    Look l;
    if (o.theme == 1) {
        l.ui = "UI/Flower_Theme/";
        l.text = Color::Hex(0x4a2e17);
        l.textOutline = Color(1, 1, 1, 0.85f);
        l.plateText = Color::Hex(0x4a2e17);
        // The variant changes nothing but this border colour; folder, text and shadow stay those
        // of the plain Flower look.
        l.rim = o.variant ? Color::Hex(0xff9fb8) : Color::White();
        l.rimShadow = Color(0.16f, 0.35f, 0.12f, 0.35f);
        l.window = Color::Hex(0xeaf3df);
        l.night = false;
    } else {
        l.ui = "UI/Starlight_Theme/";
        l.text = Color::White();
        l.textOutline = Color::Hex(0x0b1747);
        l.plateText = Color::White();
        l.rim = Color::Hex(0xf6cd5a);
        l.rimShadow = Color(0, 0, 0.1f, 0.55f);
        l.window = Color::Hex(0x1b2a63);
    }
    return l;
}

// Both anchors are set to the same point, which makes sizeDelta the node's real size and pos an
// offset from that point of the parent. With the anchors apart, as on a stretched node, sizeDelta
// would instead be added to the parent's span.
Node* Box(Node* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    Node* n = parent->AddChild(name);
    n->anchorMin = n->anchorMax = anchor;
    n->localPosition = {pos.x, pos.y, 0};
    n->sizeDelta = size;
    return n;
}

// The usual helper for parts inside a plate or button, where positions are counted from the
// parent's middle with y upwards.
Node* Centered(Node* parent, const std::string& name, Vec2 pos, Vec2 size) {
    return Box(parent, name, {0.5f, 0.5f}, pos, size);
}

// Touch is off unless asked for, so icons and other decoration let a tap through to the button or
// picture they lie on. Pass hit = true for whatever has to catch taps itself.
Image* Img(Node* n, const std::string& sprite, Color c = Color::White(), bool hit = false) {
    auto* img = n->AddComponent<Image>();
    img->sprite = sprite;
    img->color = c;
    img->raycastTarget = hit;
    return img;
}

// Text shrinks to fit its box rather than breaking the line, down to half the wanted size: 38 may
// go down to 19. This leaves room for longer translations. A caller that needs several lines must
// set wrap on the returned component.
Text* Label(Node* n, const std::string& s, int size, Color c, Color outline = Color::Clear(), float outlineWidth = 0) {
    auto* t = n->AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->color = c;
    t->outlineColor = outline;
    t->outlineWidth = outlineWidth;
    t->bestFit = true;
    t->minSize = size / 2;
    t->wrap = false;
    return t;
}

// The node needs its Image before this call, because the graphic to tint is looked up here, once.
// The callback usually captures a component pointer, so that component must live at least as long
// as this button.
engine::Button* Clickable(Node* n, std::function<void()> fn) {
    auto* b = n->AddComponent<engine::Button>();
    b->targetGraphic = n->GetComponent<Image>();
    b->tint = true;
    b->onClick.AddListener(std::move(fn));
    n->AddComponent<effects::ButtonAnim>();
    return b;
}

// The node takes its parent's whole rect and follows its size, so children placed by TopPos,
// MidPos or BottomPos still work inside it when the parent spans the canvas.
Node* Stretched(Node* parent, const std::string& name) {
    Node* n = parent->AddChild(name);
    n->Stretch();
    return n;
}

// The number is padded to two digits, so 3 gives "UI/Common/mark_03.png". The buffer leaves room
// to spare for that path.
std::string MarkSprite(int k) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "UI/Common/mark_%02d.png", k);
    return buf;
}

// -------------------------------------------------------------- background

// Keeps a full-screen image in place under a clipping band of the background.
class Backdrop : public engine::Behaviour {
public:
    // The node whose size and place are copied. Nothing happens until it is set.
    Node* screen = nullptr;
    // The image is a child of its band and would move along whenever BackdropBands moves the band.
    // Setting size and world position again each frame cancels that, so each band shows its own
    // part of one unbroken image.
    void OnLateUpdate(float) override {
        if (!screen) return;
        node()->SetSize(screen->size());
        node()->SetWorldPosition(screen->worldPosition());
    }
};

// Lays the five bands around the two pictures where they stand now, so a
// wider screen, a narrowed canvas or a shrunk play area leaves no gap.
class BackdropBands : public engine::Behaviour {
public:
    // These must be the outer picture holders, with picture1 the upper one: the band between them
    // runs from the top of picture2 to the bottom of picture1.
    Node* picture1 = nullptr;
    Node* picture2 = nullptr;
    Node *left = nullptr, *right = nullptr, *above = nullptr, *between = nullptr, *below = nullptr;

    // At the design size the node's rect runs from -540 to 540 and from -960 to 960, and the
    // pictures from -460.5 to 460.5. Left and right are then 79.5 wide, above is 340 high, between
    // 16 and below 336. The side bands take the full height and the other three just the pictures'
    // width, so no two bands overlap.
    void OnLateUpdate(float) override {
        // BuildBackground adds this component before the pictures exist, so the links may still be
        // empty.
        if (!picture1 || !picture2 || !left) return;
        engine::Rect r = node()->rect();
        engine::Rect a = Local(picture1), b = Local(picture2);
        // The outer edges of both pictures together, so the side bands stop at whichever reaches
        // further out.
        float x0 = std::min(a.x, b.x), x1 = std::max(a.x + a.w, b.x + b.w);
        float top = r.y + r.h, bottom = r.y;
        Place(left, r.x, bottom, x0, top);
        Place(right, x1, bottom, r.x + r.w, top);
        Place(above, x0, a.y + a.h, x1, top);
        Place(between, x0, b.y + b.h, x1, a.y);
        Place(below, x0, bottom, x1, b.y);
    }

private:
    // A node's rect in this node's units.
    engine::Rect Local(Node* n) const {
        // Goes through world space, so the scale and shift of the nodes in between are counted.
        // Two opposite corners are enough because the holders are built without rotation; min and
        // abs put them in order.
        engine::Affine m = node()->WorldMatrix().Inverse() * n->WorldMatrix();
        engine::Rect lr = n->rect();
        Vec2 p = m.Apply({lr.x, lr.y}), q = m.Apply({lr.x + lr.w, lr.y + lr.h});
        return {std::min(p.x, q.x), std::min(p.y, q.y), std::abs(q.x - p.x), std::abs(q.y - p.y)};
    }
    // Takes the band's edges, x0 and y0 being the lower ones, in the background's own units.
    // Anchors and pivot are set to the middle so that position and size follow directly from the
    // edges.
    static void Place(Node* band, float x0, float y0, float x1, float y1) {
        band->anchorMin = band->anchorMax = band->pivot = {0.5f, 0.5f};
        band->localPosition = {(x0 + x1) / 2, (y0 + y1) / 2, 0};
        // When a picture reaches past the screen edge or the two pictures overlap, the difference
        // is negative; the band then collapses to nothing instead of getting a negative size.
        band->sizeDelta = {std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
};

// The background is drawn only where the pictures leave it showing: five
// bands (above, below, both sides and between the pictures), each clipping the
// same full-screen image. The pictures are opaque, so the frame draws each
// pixel of the screen's largest layers once.
BackdropBands* BuildBackground(Node* canvas, const Look& look) {
    // Added to the canvas first, so the rest of the screen is drawn over it. The returned
    // component still lacks its two pictures; BuildGameScene sets them once they are built.
    Node* bg = Stretched(canvas, "Background");
    bg->AddComponent<engine::ScreenFill>();
    auto band = [&](const std::string& name) {
        Node* b = bg->AddChild(name);
        b->AddComponent<engine::RectMask>();
        Node* image = Centered(b, "Image", {0, 0}, {kW, kH});
        Img(image, look.ui + "bg_game.png");
        // Each image follows the whole background node, not its own band; otherwise each band
        // would show a squeezed or shifted copy.
        image->AddComponent<Backdrop>()->screen = bg;
        return b;
    };
    auto* bands = bg->AddComponent<BackdropBands>();
    bands->left = band("Left");
    bands->right = band("Right");
    bands->above = band("Above");
    bands->below = band("Below");
    bands->between = band("Between");
    return bands;
}

// ----------------------------------------------------------------- picture

play::Picture* BuildPicture(Node* pictures, const std::string& name, float designY, play::PicScaleCtrl* ctrl,
                            Node* fx, const Look& look) {
    Node* holder = Centered(pictures, name, MidPos(kW / 2, designY), kPictureSize);
    // Rings only: nothing is drawn under the picture itself.
    Img(Centered(holder, "Shadow", {0, -8}, kPictureSize + Vec2{26, 26}), "", look.rimShadow)->outlineOnly = 13;
    // The ring fits the extra size: 18 more units in each direction are 9 on each side, the
    // thickness of the outline, so its inner edge meets the picture's edge. The shadow above does
    // the same with 26 and 13.
    Img(Centered(holder, "Border", {0, 0}, kPictureSize + Vec2{18, 18}), "", look.rim)->outlineOnly = 9;

    Node* window = Stretched(holder, "Window");
    // Clips whatever lies in the window, so content enlarged by zooming stays inside the border.
    window->AddComponent<engine::RectMask>();
    Node* frame = Stretched(window, "Frame");
    frame->sizeDelta = {-kPictureSize.x, -kPictureSize.y};  // a point at the centre
    // The two corner nodes here hang on the window and stay where they are, while LeftUp and
    // RightBottom further down hang on the content and move with it. PictureScale gets both pairs.
    Node* frameLU = Box(window, "FrameLeftUp", {0, 1}, {0, 0}, {0, 0});
    Node* frameBR = Box(window, "FrameBottomRight", {1, 0}, {0, 0}, {0, 0});

    // This is the node that carries PictureScale. Image and marks are its children, so picture,
    // marks and touch areas move and grow together.
    Node* content = Centered(window, "Content", {0, 0}, kPictureSize);
    auto* scale = content->AddComponent<play::PictureScale>();
    // The link runs both ways: the scale knows the shared controller, and the controller gets the
    // scale in its targets at the end. Both pictures are given the same controller.
    scale->scaleCtrl = ctrl;
    scale->frame = frame;
    scale->frameLeftUp = frameLU;
    scale->frameBottomRight = frameBR;

    Node* image = Stretched(content, "Image");
    // The image takes touches itself, so a tap beside the marks still lands on the picture. The
    // window colour is what a picture that did not load leaves to be seen.
    auto* img = Img(image, "", look.window, true);
    auto* pic = image->AddComponent<play::Picture>();
    pic->picture = img;
    pic->pictureScale = scale;
    pic->designSize = kPictureSize;
    scale->leftUp = Box(content, "LeftUp", {0, 1}, {0, 0}, {0, 0});
    scale->rightBottom = Box(content, "RightBottom", {1, 0}, {0, 0}, {0, 0});

    Node* marks = Stretched(image, "Marks");
    // Slot i gets the same index in its RightMark, its Difference and its place in both of the
    // picture's lists. Code that pairs the two pictures by index depends on this order.
    for (int i = 0; i < kSlots; ++i) {
        Node* m = Centered(marks, "Mark" + std::to_string(i), {0, 0}, {100, 100});
        auto* rectMask = Img(Centered(m, "RectMask", {0, 0}, {100, 100}), "UI/Common/mask.png", Color(1, 1, 1, 0.01f));
        rectMask->type = engine::ImageType::Filled;
        rectMask->fillMethod = engine::FillMethod::Radial360;
        rectMask->fillOrigin = 2;
        rectMask->fillAmount = 0;
        // Its fill drives the mark's own fill; the nearly clear image itself
        // need not be drawn.
        rectMask->SetEnabled(false);
        // Its fill type, method and origin repeat those of the RectMask image above. As that image
        // drives this one's fill, change both together or the sweep no longer matches.
        auto* mark = Img(Centered(m, "Mark", {0, 0}, {100, 100}), MarkSprite(0));
        mark->type = engine::ImageType::Filled;
        mark->fillMethod = engine::FillMethod::Radial360;
        mark->fillOrigin = 2;
        mark->fillAmount = 0;
        auto* hint = Img(Centered(m, "HintMark", {0, 0}, {100, 100}), MarkSprite(0), Color(0.98f, 0.99f, 0, 1));
        Node* touchNode = Centered(m, "TouchArea", {0, 0}, {100, 100});
        // Fully clear but with touch on: the area is not seen, yet it catches taps before the
        // picture under it does.
        auto* touch = Img(touchNode, "", Color::Clear(), true);

        auto* rm = m->AddComponent<play::RightMark>();
        rm->index = i;
        rm->mark = mark;
        rm->rectMask = rectMask;
        rm->hintMark = hint;
        rm->touchArea = touch;
        rm->designSize = kPictureSize;
        // Particles get the separate layer as their parent place, since inside the window they
        // would be clipped at the picture's edge.
        rm->lizi.layer = fx;
        // Loads one path for each mark type, so markSprites needs room for kMarkTypeCount entries
        // and a sprite file must exist for each number.
        for (int k = 0; k < play::kMarkTypeCount; ++k) rm->markSprites[size_t(k)] = MarkSprite(k);
        touchNode->AddComponent<play::TouchArea>()->rightMark = rm;

        auto* d = m->AddComponent<play::Difference>();
        d->index = i;
        pic->differences.push_back(d);
        pic->rightMark.push_back(rm);
        // Slots start switched off, so a level with fewer differences leaves the rest unseen and
        // out of reach of taps.
        m->SetActive(false);
    }
    ctrl->targets.push_back(scale);
    return pic;
}

// ------------------------------------------------------------- the timer

play::Timeline* BuildTimeline(Node* canvas, const Look& look) {
    // Holds two versions of the bar in the same place: Normal, with its endless lines, and
    // Special, which shows the time as text. Special starts hidden, and the Timeline gets both
    // nodes to switch between.
    Node* tl = Box(canvas, "Timeline", {0.5f, 1}, TopPos(kW / 2, 212), {800, 58});
    auto* group = tl->AddComponent<engine::CanvasGroup>();
    // The bar is for display only; touches pass through it and through its children.
    group->blocksRaycasts = false;
    auto* timeline = tl->AddComponent<play::Timeline>();
    timeline->group = group;

    Node* normal = Stretched(tl, "Normal");
    auto* bg = Img(Stretched(normal, "Bg"), look.ui + "timer_bg.png");
    bg->type = engine::ImageType::Sliced;
    auto* fill = Img(Stretched(normal, "Fill"), look.ui + "timer_fill.png");
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    Node* infinite = Stretched(normal, "Infinite");
    // Clips the two line images to the bar. Both start at the same spot and are as wide as the
    // bar, so InfiniteTimeline has to place them.
    infinite->AddComponent<engine::RectMask>();
    auto* lineA = Img(Centered(infinite, "LineA", {0, 0}, {800, 58}), look.ui + "timer_infinite_line.png");
    auto* lineB = Img(Centered(infinite, "LineB", {0, 0}, {800, 58}), look.ui + "timer_infinite_line.png");
    auto* it = infinite->AddComponent<play::InfiniteTimeline>();
    it->lineA = lineA;
    it->lineB = lineB;
    // Starts at the right end of the 800 unit bar, where a full fill ends. It is 96 high against
    // the bar's 58 and is kept outside the clipping node, so its light may spill over the edge.
    auto* glow = Img(Centered(normal, "Glow", {400, 0}, {96, 96}), look.ui + "timer_glow.png");
    Img(Centered(normal, "Icon", {-400, 2}, {104, 104}), look.ui + "timer_icon.png");

    Node* special = Stretched(tl, "Special");
    auto* sbg = Img(Stretched(special, "Bg"), look.ui + "timer_bg.png");
    sbg->type = engine::ImageType::Sliced;
    auto* sfill = Img(Stretched(special, "Fill"), look.ui + "timer_fill.png", Color::Hex(0xffb0d0));
    sfill->type = engine::ImageType::Filled;
    sfill->fillMethod = engine::FillMethod::Horizontal;
    Img(Centered(special, "Icon", {-400, 2}, {104, 104}), look.ui + "timer_icon.png");
    // The text is just a starting value; SpecialTimeline holds the label and can replace it.
    auto* timeText = Label(Centered(special, "TimeText", {20, 2}, {300, 56}), "03:00", 44, Color::White(),
                           Color::Hex(0x3a1440), 3);
    auto* st = special->AddComponent<play::SpecialTimeline>();
    st->progressImg = sfill;
    st->timetext = timeText;
    special->SetActive(false);

    timeline->progressImg = fill;
    timeline->efxImg = glow;
    timeline->normal = normal;
    timeline->special = special;
    return timeline;
}

// Both counters are built at the same place, 292 from the top, and so must not be shown together;
// the special one is switched off by the caller.
play::FoundCounter* BuildCounter(Node* canvas, const std::string& name, int slots, float size, float step,
                                 const Look& look) {
    Node* c = Box(canvas, name, {0.5f, 1}, TopPos(kW / 2, 292), {step * float(slots), size});
    auto* fc = c->AddComponent<play::FoundCounter>();
    fc->foundSpr = look.ui + "slot_found.png";
    fc->notFoundSpr = look.ui + "slot_empty.png";
    fc->lizi = "UI/Common/particle_star.png";
    for (int i = 0; i < slots; ++i) {
        // Centres the row for odd and even counts alike. Five slots at step 104 stand at -208,
        // -104, 0, 104 and 208; ten at step 82 run from -369 to 369. The halving is done in float,
        // as 9 / 2 in integers would shift the row by half a step.
        float x = (float(i) - float(slots - 1) / 2) * step;
        Node* s = Centered(c, "Slot" + std::to_string(i), {x, 0}, {size, size});
        // Slots are stored from left to right and start as not found.
        fc->count.push_back(Img(s, fc->notFoundSpr));
        Node* spark = Centered(s, "Spark", {0, 0}, {size * 1.6f, size * 1.6f});
        Img(spark, "UI/Common/particle_star.png", Color(1, 0.95f, 0.6f, 0));
        // No pointer to the spark is stored, so its name and its place under the slot are the way
        // to reach it. It begins both clear and inactive.
        spark->SetActive(false);
    }
    return fc;
}

// ----------------------------------------------------------------- items

struct ItemParts {
    Node* node;
    engine::Text* price;
    Node* coin;
    engine::Text* count;
    Node* corner;
};

// Builds the looks alone; without WireItem the button does nothing when tapped. The scale sits on
// the outer node, so icon, plate and corner shrink with it, and sizes inside are written at full
// size.
ItemParts BuildItemButton(Node* items, const std::string& name, float x, const std::string& icon, const Look& look) {
    Node* n = Box(items, name, {0.5f, 0}, BottomPos(x, kItemsY), {196, 196});
    n->localScale = {kItemScale, kItemScale};
    Img(n, look.ui + "item_button.png", Color::White(), true);
    Img(Centered(n, "Icon", {0, 12}, {150, 150}), look.ui + icon);
    Node* plate = Centered(n, "Price", {0, -92}, {176, 64});
    Img(plate, look.ui + "price_plate.png");
    Node* coin = Centered(plate, "Coin", {-56, 2}, {44, 44});
    Img(coin, look.ui + "coin.png");
    auto* price = Label(Centered(plate, "Text", {16, 2}, {110, 52}), "", 38, look.plateText, look.textOutline,
                        look.night ? 2.f : 0.f);
    Node* corner = Centered(n, "Corner", {74, 74}, {76, 76});
    Img(corner, look.ui + "badge_count.png");
    // The number is a child of the corner badge, so hiding the corner hides the count too.
    auto* count = Label(Centered(corner, "Count", {0, 2}, {60, 60}), "", 38, Color::White(), Color::Hex(0x7a1010), 2);
    return {n, price, coin, count, corner};
}

// Works for any item component that has these four fields and an OnClick method. The component is
// added to the button's own node, so the pointer captured by the click lives as long as the button
// does.
template <class T>
T* WireItem(const ItemParts& p) {
    auto* item = p.node->AddComponent<T>();
    item->priceText = p.price;
    item->priceCoin = p.coin;
    item->freeCountText = p.count;
    item->corner = p.corner;
    Clickable(p.node, [item] { item->OnClick(); });
    return item;
}

// ----------------------------------------------------------- switch panel

void BuildSwitchPanel(Node* canvas, const Look& look) {
    // Centred on the canvas and added after the play pieces, so it is drawn over them. The panel
    // image takes touches, which keeps taps on it from reaching the pictures behind.
    Node* panel = Centered(canvas, "SpecialSwitch", {0, 0}, {880, 640});
    Img(panel, look.ui + "panel_small.png", Color::White(), true)->type = engine::ImageType::Sliced;
    Node* ribbon = Centered(panel, "Ribbon", {0, 300}, {700, 180});
    Img(ribbon, look.ui + "panel_ribbon.png");
    Label(Centered(ribbon, "Title", {0, 12}, {560, 80}), play::links::Localize("Switch_Title"), 52, Color::White(),
          Color(0, 0, 0, 0.35f), 3);
    auto* text = Label(Centered(panel, "Text", {0, 40}, {720, 260}), play::links::Localize("Switch_Text"), 44,
                       look.night ? Color::White() : look.text);
    // Label switches wrapping off; this message may need several lines in its 720 by 260 box.
    text->wrap = true;
    text->bestFit = true;
    Node* yes = Centered(panel, "Yes", {-190, -210}, {340, 130});
    Img(yes, look.ui + "btn_primary.png", Color::White(), true);
    Label(Centered(yes, "Label", {0, 6}, {280, 80}), play::links::Localize("Btn_Yes"), 50, Color::White(),
          Color(0, 0, 0, 0.3f), 3);
    Node* no = Centered(panel, "No", {190, -210}, {340, 130});
    Img(no, look.ui + "btn_secondary.png", Color::White(), true);
    Label(Centered(no, "Label", {0, 6}, {280, 80}), play::links::Localize("Btn_No"), 50, Color::White(),
          Color(0, 0, 0, 0.3f), 3);
    panel->AddComponent<ui::Panel>();
    // Added after ui::Panel on the same node, and before the two buttons are wired because their
    // callbacks capture it. Yes and No do nothing here but pass the tap on to it.
    auto* sw = panel->AddComponent<modes::SpecialSwitch>();
    Clickable(yes, [sw] { sw->OnClickYes(); });
    Clickable(no, [sw] { sw->OnClickNo(); });
}

}  // namespace

// Call it once on a fresh root. The nodes' names and nesting are a contract with other code that
// finds them by path, so renaming or moving one breaks those lookups without a compile error.
void BuildGameScene(Node& root, const GameSceneOptions& options) {
    Look look = LookFor(options);
    Node* canvas = root.AddChild("MainCanvas");
    canvas->tag = "maincanvas";
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<effects::CanvasScale>();
    BackdropBands* bands = BuildBackground(canvas, look);

    // The controller first, so every piece finds it when created.
    Node* playNode = Stretched(canvas, "Play");
    // GameCommon comes before PictureControl, and both before the pieces that may look for them.
    // The controller's mode flags are set at once, while its links to the pieces follow at the
    // end.
    playNode->AddComponent<state::GameCommon>();
    auto* pc = playNode->AddComponent<play::PictureControl>();
    pc->TimeLimitMode = options.timeLimit;
    pc->isAlbumMode = options.album;
    // Stays null outside album play; the album branch below tests this pointer, not the option.
    modes::AlbumPlayControl* albumControl = options.album ? playNode->AddComponent<modes::AlbumPlayControl>() : nullptr;
    auto* ctrl = playNode->AddComponent<play::PicScaleCtrl>();

    // Caption, pause / back and the coin counter.
    Node* top = canvas->AddChild("Top");
    // Spans the canvas width with its pivot on the upper edge, so its top middle is also the
    // canvas's and TopPos points hold for its children. Its height of 330 ends just above the
    // upper picture at 340.
    top->anchorMin = {0, 1};
    top->anchorMax = {1, 1};
    top->pivot = {0.5f, 1};
    top->sizeDelta = {0, 330};
    Node* caption = Box(top, "LevelText", {0.5f, 1}, TopPos(470, 96), {410, 136});
    Img(caption, look.ui + "caption_plate.png", Color::White(), true);
    auto* title = Label(Centered(caption, "Title", {0, 28}, {360, 50}), play::links::Localize("LEVEL"), 38,
                        look.plateText, look.textOutline, look.night ? 2.f : 0.f);
    auto* number = Label(Centered(caption, "Number", {0, -22}, {360, 70}), "1", 62, look.plateText, look.textOutline,
                         look.night ? 3.f : 0.f);
    auto* levelText = caption->AddComponent<play::LevelText>();
    levelText->title = title;
    levelText->leveltext = number;
    Clickable(caption, [levelText] { levelText->OnClick(); });

    Node* pause = Box(top, "PauseBtn", {0.5f, 1}, TopPos(98, 96), {130, 130});
    Img(pause, look.ui + "btn_round.png", Color::White(), true);
    Img(Centered(pause, "Icon", {0, 4}, {72, 72}), look.ui + "icon_pause.png");
    // Not made with Clickable, since no callback is given here: PauseButton sits on the same node
    // as the Button.
    pause->AddComponent<engine::Button>()->targetGraphic = pause->GetComponent<Image>();
    pause->AddComponent<effects::ButtonAnim>();
    pause->AddComponent<ui::PauseButton>();
    // Shares its place with the pause button, so just one of them should be active. LevelText gets
    // both and can swap them; the back button does the same as a tap on the caption.
    Node* back = Box(top, "BackBtn", {0.5f, 1}, TopPos(98, 96), {130, 130});
    Img(back, look.ui + "btn_round.png", Color::White(), true);
    Img(Centered(back, "Icon", {-4, 4}, {72, 72}), look.ui + "icon_back.png");
    Clickable(back, [levelText] { levelText->OnClick(); });
    back->SetActive(false);
    levelText->pauseBtn = pause;
    levelText->backBtn = back;
    if (albumControl) {
        // Album play: no pause (there is no timer); back leaves for the start
        // scene, and the caption names the category and the picture's place.
        pause->SetActive(false);
        Node* leave = Box(top, "AlbumBack", {0.5f, 1}, TopPos(98, 96), {130, 130});
        Img(leave, look.ui + "btn_round.png", Color::White(), true);
        Img(Centered(leave, "Icon", {-4, 4}, {72, 72}), look.ui + "icon_back.png");
        Clickable(leave, [] {
            play::links::PlayClick();
            ui::links::LoadStartScene();
        });
        // Has the same place and size as LevelText and is drawn over it. LevelText is still built
        // in album play, because the controller and the back button refer to it.
        Node* albumCaption = Box(top, "AlbumCaption", {0.5f, 1}, TopPos(470, 96), {410, 136});
        Img(albumCaption, look.ui + "caption_plate.png");
        albumControl->title = Label(Centered(albumCaption, "Title", {0, 28}, {360, 50}), "", 38, look.plateText,
                                    look.textOutline, look.night ? 2.f : 0.f);
        albumControl->positionText = Label(Centered(albumCaption, "Position", {0, -22}, {360, 70}), "", 56,
                                           look.plateText, look.textOutline, look.night ? 3.f : 0.f);
    }
    // The settings, between the pause button and the caption.
    Node* settings = ui::BuildSettingButton(*top, options.theme, TopPos(214, 96));
    // TopPos offsets count from the top middle, so the anchor is set here whatever the button was
    // built with. The coin counter and the advert button below are treated the same way.
    settings->anchorMin = settings->anchorMax = {0.5f, 1};
    settings->sizeDelta = {100, 100};
    // The counter may be absent, in which case the corner is left empty.
    if (Node* coins = ui::BuildCoinCounter(*top, options.theme)) {
        coins->anchorMin = coins->anchorMax = {0.5f, 1};
        Vec2 at = TopPos(888, 96);
        coins->localPosition = {at.x, at.y, 0};
        coins->localScale = {0.85f, 0.85f};
    }

    play::Timeline* timeline = BuildTimeline(canvas, look);
    play::FoundCounter* fcounter = BuildCounter(canvas, "FoundCounter", 5, 84, 104, look);
    play::FoundCounter* sfcounter = BuildCounter(canvas, "SpecialFoundCounter", 10, 70, 82, look);
    sfcounter->node()->SetActive(false);

    // Found particles fly on their own layer above the pictures' windows.
    Node* fx = Stretched(canvas, "FX");
    Node* pictures = Stretched(canvas, "Pictures");
    play::Picture* pic1 = BuildPicture(pictures, "Picture1", kPicture1Y, ctrl, fx, look);
    play::Picture* pic2 = BuildPicture(pictures, "Picture2", kPicture2Y, ctrl, fx, look);
    // Both pictures get the default template, so a wrong tap looks the same on either.
    pic1->wrongMark = pic2->wrongMark = play::WrongMarkTemplate{};
    // The bands need the fixed holders. The Picture components sit on the image inside the zoomed
    // content, and following those would make the background bands change with the zoom.
    bands->picture1 = pictures->Find("Picture1");
    bands->picture2 = pictures->Find("Picture2");

    // Shown only while zoomed: back to the whole picture. The button's own
    // scale shows and hides it, so the pulse that calls for it is on its badge.
    Node* reset = Centered(pictures, "ResetScale", MidPos(985, kPicture1Y - 290), {112, 112});
    // The outer node is the tap area and is never seen; the badge inside is what is drawn.
    Img(reset, "", Color::Clear(), true);
    Node* badge = Centered(reset, "Badge", {0, 0}, {112, 112});
    auto* badgeImg = Img(badge, look.ui + "btn_round.png");
    Label(Centered(badge, "Label", {0, 4}, {90, 70}), "1x", 44, Color::White(), Color(0, 0, 0, 0.35f), 3);
    auto* pulse = badge->AddComponent<effects::RemindAnim>();
    pulse->img = badgeImg;
    pulse->animsprites = {look.ui + "btn_round.png"};
    auto* resetBtn = reset->AddComponent<play::ResetScaleButton>();
    resetBtn->pictureScale1 = pic1->pictureScale;
    resetBtn->pictureScale2 = pic2->pictureScale;
    // Clickable is passed over because it would tint the clear outer image and add a ButtonAnim to
    // a node whose scale already has another task. The badge is tinted instead.
    auto* resetClick = reset->AddComponent<engine::Button>();
    resetClick->targetGraphic = badgeImg;
    resetClick->tint = true;
    resetClick->onClick.AddListener([resetBtn] { resetBtn->OnClick(); });

    // The end cover takes the pictures' place once every level is passed.
    Node* endcover = Stretched(canvas, "EndCover");
    // Its pictures take the taps, so none reaches a level's differences below.
    auto* ec1 = Img(Centered(endcover, "Pic1", MidPos(kW / 2, kPicture1Y), kPictureSize), "", Color::White(), true);
    auto* ec2 = Img(Centered(endcover, "Pic2", MidPos(kW / 2, kPicture2Y), kPictureSize), "", Color::White(), true);
    // Halfway between the picture centres, at 962, so the plate covers the gap and parts of both
    // cover pictures.
    Node* ecPlate = Centered(endcover, "Plate", MidPos(kW / 2, (kPicture1Y + kPicture2Y) / 2), {940, 300});
    Img(ecPlate, look.ui + "panel_small.png", Color::White(), true)->type = engine::ImageType::Sliced;
    Label(Centered(ecPlate, "Title", {0, 60}, {820, 80}), play::links::Localize("EndCover_Title"), 50,
          look.night ? Color::White() : look.text);
    auto* ecText = Label(Centered(ecPlate, "Text", {0, -50}, {820, 130}), play::links::Localize("EndCover_Text"), 40,
                         look.night ? Color::White() : look.text);
    ecText->wrap = true;
    auto* cover = endcover->AddComponent<play::EndLevelCover>();
    // The two images start without a sprite of their own here, and the cover gets them to fill.
    cover->pic1 = ec1;
    cover->pic2 = ec2;
    endcover->SetActive(false);

    // Items and the idle reminder.
    Node* bottom = canvas->AddChild("Bottom");
    // The mirror of Top: full width with the pivot on the lower edge, so BottomPos points hold for
    // its children and for those of the stretched Items node.
    bottom->anchorMin = {0, 0};
    bottom->anchorMax = {1, 0};
    bottom->pivot = {0.5f, 0};
    bottom->sizeDelta = {0, 340};
    Node* items = Stretched(bottom, "Items");
    // Untimed play hides the time items; album play keeps the hint and the
    // advert button, drawn closer together.
    WireItem<play::HintItem>(BuildItemButton(items, "HintItem", options.album ? 380 : 205, "item_hint.png", look));
    // The timed and the endless item share x 450, and the two skip items share 695, so one of each
    // pair has to be hidden. The time pair goes to TimeItemTestSetting, the skip pair to the
    // controller.
    auto* timeItem = WireItem<play::TimeItem>(BuildItemButton(items, "TimeItem", 450, "item_time.png", look));
    auto* infiniteItem =
        WireItem<play::InfiniteTimeItem>(BuildItemButton(items, "InfiniteTimeItem", 450, "item_infinite.png", look));
    // The free-coins advert button at the bar's right end.
    if (Node* watch = ads::BuildWatchAdButton(*items, options.theme)) {
        watch->anchorMin = watch->anchorMax = {0.5f, 0};
        // In album play the hint is at 380 and this button at 700, 160 to either side of the
        // centre at 540. Otherwise the bar runs 205, 450, 695 and 925.
        Vec2 at = BottomPos(options.album ? 700 : 925, kItemsY);
        watch->localPosition = {at.x, at.y, 0};
        watch->localScale = {0.9f, 0.9f};
    }
    auto* timeTest = items->AddComponent<analytics::TimeItemTestSetting>();
    timeTest->normalTimeitem = timeItem->node();
    timeTest->infiniteTimeitem = infiniteItem->node();
    auto* skip = WireItem<play::SkipItem>(BuildItemButton(items, "SkipItem", 695, "item_skip.png", look));
    auto* sskip = WireItem<play::SpecialSkipItem>(BuildItemButton(items, "SpecialSkipItem", 695, "item_skip.png", look));
    Node* remind = Box(bottom, "ItemRemind", {0.5f, 0}, BottomPos(285, kItemsY - 40), {140, 156});
    // Starts fully clear, so the hand is not seen until ItemRemind raises its alpha. It stands
    // beside the hint button's normal place at 205.
    auto* remindImg = Img(remind, look.ui + "hand_up.png", Color(1, 1, 1, 0));
    remind->localRotation = 20;
    auto* ir = remind->AddComponent<play::ItemRemind>();
    ir->img = remindImg;
    ir->animsprites = {look.ui + "hand_up.png", look.ui + "hand_press.png"};
    // The banner's place at the very bottom stays free.
    Box(bottom, "Banner", {0.5f, 0}, BottomPos(kW / 2, 1860), {kW, 120});

    // Done after the pictures, end cover and bar exist but before the panels are added, so
    // particles fly over the play area and still pass under the panels.
    fx->SetAsLastSibling();

    // The banner takes its height off the bottom: the play area and the bar
    // shrink and rise when it would cover them.
    auto* fit = canvas->AddComponent<effects::LayoutAdaptive>();
    fit->PictureArea = pictures;
    fit->ItemArea = items;

    // Until this point the controller exists without its pieces. Code that runs while a component
    // is being added may find the controller but must not count on these links.
    pc->picture_1 = pic1;
    pc->picture_2 = pic2;
    pc->timeline = timeline;
    pc->Fcounter = fcounter;
    pc->SFcounter = sfcounter;
    pc->endcover = endcover;
    pc->skipItem = skip->node();
    pc->specialSkipItem = sskip->node();
    pc->levelTextNode = caption;

    // Like or dislike the picture: the button right of the found counter,
    // held to the top between the timer and the upper picture at every shape;
    // its banner over the upper picture's top.
    Node* comment = ui::BuildCommentBanner(*canvas, options.theme, {}, MidPos(540, 410));
    comment->anchorMin = comment->anchorMax = {0.5f, 1};
    Vec2 commentAt = TopPos(900, 288);
    comment->localPosition = {commentAt.x, commentAt.y, 0};
    comment->sizeDelta = {84, 84};
    ui::BuildGamePanels(*canvas, options.theme);
    ui::OpenThemeChangeOnStart(*canvas);
    BuildSwitchPanel(canvas, look);
    if (options.album) modes::BuildAlbumSuccessPanel(*canvas, options.theme);
    guide::BuildGameGuide(*canvas, options.theme);
    play::HintObject::Build(*canvas, options.theme);
    analytics::Ceshi::Build(*canvas);
}

// The functions run when a scene is opened, not here. The values are theme, variant, timeLimit and
// album in the order of the struct; as three are bools, reordering its fields would compile and
// quietly change the scenes.
void RegisterGameScenes(engine::Engine& engine) {
    engine.RegisterScene("Game_0", [](Node& root) { BuildGameScene(root, {0, false, true}); });
    engine.RegisterScene("Game_1", [](Node& root) { BuildGameScene(root, {1, false, true}); });
    engine.RegisterScene("Game_2", [](Node& root) { BuildGameScene(root, {1, true, true}); });
    // One album scene for every theme: it takes the stored one.
    engine.RegisterScene("AlbumGame", [](Node& root) {
        // Opened straight from the command line it finds no loader before it.
        content::EnsureDeliveryServices();
        // The theme is read at each opening, so a change made since registration counts. Anything
        // but 1 becomes 0, and the third value switches the time limit off.
        BuildGameScene(root, {state::GameSettings::GetUITheme() == 1 ? 1 : 0, false, false, true});
    });
    play::RegisterPlayScript();
    modes::RegisterAlbumScript();
}

}  // namespace scenes
