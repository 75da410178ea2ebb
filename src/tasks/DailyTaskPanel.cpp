// The node trees of the daily task panel, its rows and chests, and of the
// start screen's button that opens it.
#include "effects/BreathAnim.h"
#include "engine/Engine.h"
#include "tasks/DailyChest.h"
#include "tasks/DailyTask.h"
#include "tasks/DailyTaskItem.h"
#include "ui/Panel.h"
#include "ui/UiArt.h"

namespace tasks {

using engine::Color;
using engine::Node;
using engine::Vec2;
namespace art = ui::art;

namespace {

// Each task's picture at the left of its row.
std::string TaskIcon(TaskType type) {
    // There is no default case, so compilers that check enum switches can point out a task type
    // added without a picture. A value outside the enum falls through to the login picture.
    switch (type) {
        case TaskType::LoginBonus: return "task_login";
        case TaskType::LevelCompleted: return "task_levels";
        case TaskType::HintItemUsed: return "task_hints";
        case TaskType::LoginTime: return "task_playtime";
        case TaskType::LimitTimeClear: return "task_fast";
        case TaskType::VideoAdsWatching: return "task_video";
    }
    return "task_login";
}

// Turns a method into a click handler that does nothing once its target is gone. The life token is
// taken when the handler is made, and the raw pointer is used only after that token has been
// checked.
template <class T>
std::function<void()> Call(T* target, void (T::*op)()) {
    return [target, life = target->life(), op] {
        if (!life.expired()) (target->*op)();
    };
}

// Builds a progress bar and hands its fill image and text back through fill and text, which must
// both be non-null. The image is of the Filled type, so callers set only fillAmount: 0.5 shows 160
// of the 320 units of width.
void BarWithText(Node* parent, const std::string& name, int theme, Vec2 pos, engine::Image** fill, engine::Text** text,
                  int fontSize) {
    Node* bar = art::AddSprite(parent, name, art::Sprite(theme, "task_bar_bg"), {320, 36}, pos);
    Node* f = art::AddSprite(bar, "Fill", art::Sprite(theme, "task_bar_fill"), {320, 36});
    *fill = f->GetComponent<engine::Image>();
    (*fill)->type = engine::ImageType::Filled;
    (*fill)->fillMethod = engine::FillMethod::Horizontal;
    (*fill)->fillAmount = 0;
    // Added after the fill, so the text is drawn on top of it.
    Node* t = art::AddNode(bar, "Text", {300, 44}, {0, 2});
    *text = art::AddText(t, "", fontSize, theme, true);
    (*text)->color = Color::White();
    (*text)->outlineColor = Color(0, 0, 0, 0.5f);
    (*text)->outlineWidth = 2;
}

// Places each button at the same spot on the row's right, so a row's buttons lie on top of one
// another. This works because SetButton leaves just one of them showing.
engine::Button* SmallButton(Node* row, const std::string& name, int theme, const std::string& sprite,
                            const std::string& file, const std::string& key, std::function<void()> onClick) {
    auto* b = art::AddButton(row, name, art::Sprite(theme, sprite), {230, 98}, {318, 0}, std::move(onClick));
    Node* label = art::AddNode(b->node(), "Text", {200, 70}, {0, 4});
    art::LightOnArt(art::AddLocalText(label, file, key, 38, theme, true));
    return b;
}

// Builds a row's nodes and wires its fields, but leaves the texts empty and several states visible
// at once. The row looks right only after DailyTaskItem::Init has run, which needs the tasktype
// set here.
DailyTaskItem* BuildRow(Node* list, int theme, TaskType type) {
    Node* n = art::AddSprite(list, TaskTypeName(type), art::Sprite(theme, "task_row"), {920, 176});
    auto* row = n->AddComponent<DailyTaskItem>();
    row->tasktype = type;
    row->canvasGroup = n->AddComponent<engine::CanvasGroup>();
    Node* icon = art::AddSprite(n, "Icon", art::Sprite(theme, TaskIcon(type)), {124, 124}, {-370, 0});
    row->icon = icon->GetComponent<engine::Image>();
    // The check mark and the arrow share one position, and SetButton shows one or the other.
    row->icon_wancheng = art::AddSprite(n, "Done", art::Sprite(theme, "check_mark"), {62, 62}, {-318, -44});
    row->icon_arrow = art::AddSprite(n, "Open", art::Sprite(theme, "icon_arrow"), {62, 62}, {-318, -44});

    Node* title = art::AddNode(n, "Title", {470, 70}, {-50, 36});
    row->taskExpTxt = art::AddText(title, "", 40, theme, true);
    row->taskExpTxt->alignment = engine::TextAnchor::MiddleLeft;
    BarWithText(n, "Bar", theme, {-125, -34}, &row->targetfillImg, &row->targetTxt, 30);

    row->coin = art::AddSprite(n, "Coin", art::Sprite(theme, "coin"), {60, 60}, {80, -34});
    // A child of the coin, so hiding the coin on a finished row hides the amount with it.
    Node* reward = art::AddNode(row->coin, "Reward", {90, 56}, {78, 0});
    row->rewardTxt = art::AddText(reward, "", 40, theme, true);
    row->rewardTxt->alignment = engine::TextAnchor::MiddleLeft;

    row->claimBtn = SmallButton(n, "Claim", theme, "btn_small_primary", "Common", "Btn_Claim",
                                Call(row, &DailyTaskItem::Claim))->node();
    row->goBtn = SmallButton(n, "Go", theme, "btn_small_primary", "Common", "Btn_Go", Call(row, &DailyTaskItem::Go))->node();
    auto* watch = SmallButton(n, "Watch", theme, "btn_small_secondary", "Common", "Btn_Watch",
                              Call(row, &DailyTaskItem::Watch));
    // The advert mark beside the label.
    watch->node()->Find("Text")->localPosition.x = 26;
    art::AddSprite(watch->node(), "Video", art::Sprite(theme, "icon_video"), {64, 64}, {-78, 2});
    row->watchADBtn = watch->node();
    // Has no click handler and is made non-interactable below, so on a finished row it serves as a
    // label.
    row->claimBtn_grey = SmallButton(n, "Finished", theme, "btn_small_grey", "DailyTask", "DailyTask_Done", nullptr)->node();
    row->claimBtn_grey->GetComponent<engine::Button>()->interactable = false;

    // Over the row's face, inside the art's shadow margin.
    Node* mask = art::AddNode(n, "Mask", {900, 150}, {0, 3});
    row->mask = art::AddImage(mask, "", false);
    row->mask->color = Color(0, 0, 0, 0.35f);
    // Starts hidden; Init or UpdateTask turns it on once every step is claimed, and ShowStep turns
    // it off again after a new day.
    mask->SetActive(false);
    // The finished button stays readable above the dimming.
    row->claimBtn_grey->SetAsLastSibling();
    return row;
}

// The returned struct only points at nodes that belong to the chest's tree, so copying it into the
// chest component makes no second bubble.
ChestBubble BuildBubble(Node* chest, int theme) {
    ChestBubble b;
    b.rewardObj = art::AddSprite(chest, "Bubble", art::Sprite(theme, "bubble"), {480, 190}, {0, 250});
    // The group sits on the bubble's root, so one alpha fades the picture and the guide text
    // together.
    b.rewardObj->AddComponent<engine::CanvasGroup>();
    b.guide = art::AddNode(b.rewardObj, "Guide", {420, 130}, {0, 14});
    b.guidetext = art::AddText(b.guide, "", 30, theme);
    b.guidetext->color = theme == 1 ? Color::Hex(0x6b4a3a) : Color::Hex(0x23305e);
    b.rewardObj->SetActive(false);
    return b;
}

// A chest's group: caption, picture (the button), bar with its text.
Node* ChestGroup(Node* parent, const std::string& name, int theme, Vec2 pos, const std::string& captionKey,
                 const std::string& closedSprite, engine::Image** img, engine::Image** fill, engine::Text** text,
                 effects::BreathAnim** breath) {
    Node* g = art::AddNode(parent, name, {400, 400}, pos);
    Node* caption = art::AddNode(g, "Caption", {380, 60}, {0, 128});
    art::AddLocalText(caption, "DailyTask", captionKey, 40, theme, true);
    // The button gets no handler yet; the panel builder adds it once the image pointer is stored
    // in the chest component. Image, button and BreathAnim share this node, so the caption and bar
    // are not part of the animated node.
    auto* chest = art::AddButton(g, "Chest", art::Sprite(theme, closedSprite), {210, 195}, {0, 8}, nullptr);
    *img = chest->node()->GetComponent<engine::Image>();
    *breath = chest->node()->AddComponent<effects::BreathAnim>();
    BarWithText(g, "Bar", theme, {0, -112}, fill, text, 30);
    return g;
}

}  // namespace

// Builds the whole panel and returns it hidden. Order matters: the chest and row pointers have to
// be in place before the Init calls near the end, which read the store and fill in the texts and
// bars.
DailyTask* BuildDailyTaskPanel(Node& canvas, int theme) {
    Node* root = canvas.AddChild("DailyTask");
    root->Stretch();
    // First child of the root, so the panel added later is drawn over it. It sits beside the panel
    // and not inside it, so it stays in place while the panel slides.
    Node* maskNode = root->AddChild("Mask");
    maskNode->AddComponent<engine::ScreenFill>();
    auto* mask = art::AddImage(maskNode, "", true);
    mask->color = Color(0, 0, 0, 0);

    Node* panelNode = art::AddNode(root, "Panel", {1000, 1680});
    auto* bg = art::AddImage(panelNode, art::Sprite(theme, "panel_bg"));
    bg->type = engine::ImageType::Sliced;
    for (float& b : bg->border) b = 110;
    panelNode->AddComponent<ui::Panel>();

    auto* task = root->AddComponent<DailyTask>();
    task->panel = panelNode;
    task->mask = mask;
    // Rows are 176 high, so a step of 184 leaves 8 between them. Six rows have their centres at
    // 185, 1, -183, -367, -551 and -735; the last one ends at -823, just inside the panel's lower
    // edge at -840. Another row would need a smaller step or a taller panel.
    task->rowTop = 185;
    task->rowStep = 184;

    art::AddRibbon(panelNode, theme, "DailyTask", "DailyTask_Title", 772);
    art::AddButton(panelNode, "Close", art::Sprite(theme, "btn_close"), {120, 120}, {432, 772}, Call(task, &DailyTask::Close));

    Node* reset = art::AddNode(panelNode, "Reset", {900, 60}, {0, 640});
    auto* resetLabel = art::AddLocalText(art::AddNode(reset, "Label", {420, 60}, {-110, 0}), "DailyTask",
                                         "DailyTask_ResetIn", 38, theme);
    resetLabel->alignment = engine::TextAnchor::MiddleRight;
    task->coundownTime = art::AddText(art::AddNode(reset, "Time", {240, 60}, {230, 0}), "", 40, theme, true);
    task->coundownTime->alignment = engine::TextAnchor::MiddleLeft;

    // One node carries both chest components, while each chest's visible parts live in a group of
    // its own below it.
    Node* chests = art::AddNode(panelNode, "Chests", {1000, 400}, {0, 420});
    auto* daily = chests->AddComponent<DailyChest>();
    auto* star = chests->AddComponent<StarChest>();
    Node* dailyGroup = ChestGroup(chests, "DailyChest", theme, {-235, 0}, "DailyTask_DailyChest", "chest_daily_closed",
                                  &daily->chestImg, &daily->targetfillImg, &daily->targetTxt, &daily->breath);
    Node* starGroup = ChestGroup(chests, "StarChest", theme, {235, 0}, "DailyTask_StarChest", "chest_star_closed",
                                 &star->chestImg, &star->targetfillImg, &star->targetTxt, &star->breath);
    daily->chestSprite_close = art::Sprite(theme, "chest_daily_closed");
    daily->chestSprite_open = art::Sprite(theme, "chest_daily_open");
    star->chestSprite_close = art::Sprite(theme, "chest_star_closed");
    star->chestSprite_open = art::Sprite(theme, "chest_star_open");
    daily->chestImg->node()->GetComponent<engine::Button>()->onClick.AddListener(Call(daily, &DailyChest::OnClickChest));
    star->chestImg->node()->GetComponent<engine::Button>()->onClick.AddListener(Call(star, &StarChest::OnClick));
    daily->starchest = star;
    // The flight's target is the star chest's picture itself, so moving that chest moves the
    // landing point too.
    daily->targetStar = star->chestImg->node();

    // The reward show: a hint and a star rise from the chest; the star flies on.
    daily->animObj = art::AddNode(dailyGroup, "RewardAnim", {300, 400});
    // These three small nodes have no picture and only mark positions: from (0, 10) the hint's
    // mark is 80 to the left and 130 up, the star's 80 to the right and 140 up. The paths can be
    // changed here without touching the animation.
    daily->ogpath = art::AddNode(daily->animObj, "From", {10, 10}, {0, 10});
    daily->itempath = art::AddNode(daily->animObj, "ItemTo", {10, 10}, {-80, 140});
    daily->starpath = art::AddNode(daily->animObj, "StarTo", {10, 10}, {80, 150});
    daily->item = art::AddSprite(daily->animObj, "Hint", art::Sprite(theme, "item_hint"), {110, 110})
                      ->GetComponent<engine::Image>();
    daily->star = art::AddSprite(daily->animObj, "Star", art::Sprite(theme, "star"), {110, 110})
                      ->GetComponent<engine::Image>();
    // Both pictures start transparent, so switching animObj on does not show them at full strength
    // at once.
    daily->item->color = daily->star->color = Color(1, 1, 1, 0);
    daily->animObj->SetActive(false);

    // Bubbles last, over both chests.
    daily->bubble = BuildBubble(dailyGroup, theme);
    star->bubble = BuildBubble(starGroup, theme);
    // The daily group ends up last, so its star is drawn over the star chest when it flies there.
    // Swapping these two calls would put it behind.
    starGroup->SetAsLastSibling();
    dailyGroup->SetAsLastSibling();
    task->dailyChest = daily;
    task->starChest = star;

    Node* list = art::AddNode(panelNode, "TaskList", {920, 1200}, {0, 0});
    // The order of kAllTaskTypes becomes the scene order, which SetRankedList goes back to for the
    // open rows.
    for (TaskType type : kAllTaskTypes) task->TaskList.push_back(BuildRow(list, theme, type));
    daily->Init();
    // InitTaskList initialises the daily chest again but not the star chest, so without this call
    // the star chest would not be set up here.
    star->Init();
    task->InitTaskList();
    // Hidden last, once everything is filled in; Open switches the root on again.
    root->SetActive(false);
    return task;
}

// The caller must set the button's dailyTask: while it is null, OnShow does nothing and the dot
// stays off.
DailyTaskBtn* BuildDailyTaskBtn(Node& canvas, int theme, Vec2 pos) {
    auto* b = art::AddButton(&canvas, "DailyTaskBtn", art::Sprite(theme, "icon_daily"), {170, 170}, pos, nullptr);
    auto* btn = b->node()->AddComponent<DailyTaskBtn>();
    btn->hotPoint = art::AddSprite(b->node(), "HotPoint", art::Sprite(theme, "red_dot"), {52, 52}, {58, 58});
    btn->hotPoint->SetActive(false);
    // Added afterwards because the handler needs btn, which can only be created on the button's
    // own node.
    b->onClick.AddListener(Call(btn, &DailyTaskBtn::OnClick));
    return btn;
}

}  // namespace tasks
