/*
 * Builds the album screen and switches it between its two views, the category list and the picture
 * grid. BuildAlbumPanel puts the node tree together while it is inactive, hands the parts to the
 * panel, the picture list and the items, and activates it last, so that start-up finds them in
 * place. Open and Close change the static opening flag along with the node, and Init reads that
 * flag for a newly built panel. Click handlers hold a raw pointer plus its owner's life handle,
 * and test the handle first.
 */
#include "modes/AlbumPanel.h"

#include "content/AssetsDownload.h"
#include "engine/Engine.h"
#include "engine/TweenUI.h"
#include "modes/AlbumData.h"
#include "modes/AlbumItem.h"
#include "modes/AlbumPicItem.h"
#include "modes/AlbumPicList.h"
#include "modes/UIScrollControl.h"
#include "ui/UiArt.h"

namespace modes {

void AlbumPanel::OnCreate() {
    // While another panel holds single, this one stops here, without Init.
    if (single && single != this) return;
    ClaimSingle(this);
    Init();
    // Hidden through the node rather than by Close, which would also clear opening.
    node()->SetActive(false);
}

void AlbumPanel::Init() {
    // Already done when OnCreate is the caller; it matters when Init is called on its own first.
    if (!single) ClaimSingle(this);
    for (AlbumItem* item : AlbumList) {
        if (!item) continue;
        item->Init(true);
        AlbumData::GetNameList(item->album);
    }
    if (auto* d = content::AssetsDownload::single) d->StartDownloadAllAlbum(nullptr);
    if (opening) Open();
}

// False also when only a parent is inactive, unlike the own flag that listShowing reads.
bool AlbumPanel::shown() const { return node() && node()->activeInHierarchy(); }

bool AlbumPanel::listShowing() const { return AlbumListObj && AlbumListObj->activeSelf(); }

void AlbumPanel::Open() {
    // Read before the node is activated, because a second Open on an open panel must not restart
    // the fade from transparent.
    bool was = node()->activeSelf();
    node()->SetActive(true);
    opening = true;
    if (group && !was) {
        // An earlier fade still running would write the same alpha as the new one.
        fade_.Kill();
        group->alpha = 0;
        fade_ = engine::DOFade(group, 1, 0.2f).SetEase(engine::Ease::OutQuad);
    }
}

void AlbumPanel::Close() {
    fade_.Kill();
    // A fade killed halfway would otherwise leave the group partly transparent.
    if (group) group->alpha = 1;
    node()->SetActive(false);
    opening = false;
}

void AlbumPanel::OnClose() {
    if (listShowing()) Close();
    else OpenList();
}

void AlbumPanel::OpenList() {
    if (AlbumListObj) AlbumListObj->SetActive(true);
    if (PicListObj) PicListObj->SetActive(false);
}

// Hides the list without showing the grid; that takes a separate AlbumPicList::Open.
void AlbumPanel::CloseList() {
    if (AlbumListObj) AlbumListObj->SetActive(false);
}

// ------------------------------------------------------------------ look

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

// Two cells of 510 take 1020 of the width, and four rows of AlbumPicList::kRowHeight (350) fill
// the height of 1400.
constexpr float kGridWidth = 1040, kGridHeight = 1400, kGridY = -60;

// Makes a blank cell: the cover has no sprite and the number no text until AlbumPicItem::Init
// fills them for the picture the cell is to show.
Node* BuildCell(Node& parent, int theme) {
    using namespace ui::art;
    Node* cell = AddNode(&parent, "cell", {510, 350});
    auto* item = cell->AddComponent<AlbumPicItem>();
    auto life = item->life();
    auto* button = AddButton(cell, "Frame", Sprite(theme, "album_cell"), {510, 350}, {}, [item, life] {
        if (!life.expired()) item->OnClick();
    });
    // The thumbnail sits in the frame's window.
    Node* cover = AddSprite(button->node(), "Cover", "", {443, 274}, {0, 9});
    item->cover = cover->GetComponent<engine::Image>();
    // Lock and play badge are children of the mask, so hiding the mask hides both. With a saved
    // position of 3, cell 2 has no mask, cell 3 has the mask with the play badge, and cell 4 has
    // it with the lock.
    item->mask = AddSprite(button->node(), "Mask", Sprite(theme, "album_mask"), {443, 274}, {0, 9});
    item->lockImg = AddSprite(item->mask, "Lock", Sprite(theme, "lock"), {108, 126}, {0, 4});
    Node* play = AddSprite(item->mask, "Play", Sprite(theme, "btn_small_primary"), {240, 100}, {0, 0});
    LightOnArt(AddLocalText(AddNode(play, "Text", {200, 76}, {0, 5}), "Common", "Btn_Play", 44, theme, true));
    item->playBadge = play;
    // Hung on the button and not on the mask, so that won pictures keep their number.
    Node* badge = AddSprite(button->node(), "Badge", Sprite(theme, "badge_count"), {76, 76}, {-205, 128});
    item->number = AddText(AddNode(badge, "Number", {60, 56}, {0, 2}), "", 36, theme, true);
    LightOnArt(item->number);
    item->doneMark = AddSprite(button->node(), "Done", Sprite(theme, "check_mark"), {80, 80}, {195, -115});
    return cell;
}

// Makes one category card and links it to the shared picture grid. Name, cover and progress start
// empty; the panel's Init calls the item's own Init later.
AlbumItem* BuildCategory(Node* list, int theme, AlbumCategory album, float y, AlbumPicList* picList) {
    using namespace ui::art;
    const std::string name = AlbumData::GetAlbumCategory(album);
    Node* n = AddNode(list, name, {960, 270}, {0, y});
    auto* item = n->AddComponent<AlbumItem>();
    item->album = album;
    item->PicList = picList;
    auto life = item->life();
    auto* button = AddButton(n, "Card", Sprite(theme, "album_category"), {960, 270}, {}, [item, life] {
        if (!life.expired()) item->OnClick();
    });
    Node* card = button->node();
    item->cover = AddSprite(card, "Cover", "", {300, 190}, {-290, 5})->GetComponent<engine::Image>();
    item->name = AddText(AddNode(card, "Name", {500, 90}, {170, 40}), "", 62, theme, true);
    Node* bar = AddSprite(card, "Bar", Sprite(theme, "task_bar_bg"), {300, 34}, {95, -48});
    auto* fill = AddSprite(bar, "Fill", Sprite(theme, "task_bar_fill"), {300, 34})->GetComponent<engine::Image>();
    // The fill is as wide as the bar and is revealed from the side, so its sprite is not squeezed
    // at low progress.
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    item->progressBar = fill;
    item->progress = AddText(AddNode(card, "Progress", {150, 56}, {340, -46}), "", 40, theme);
    // Same size and place as the cover, so it dims the thumbnail and leaves name and bar clear.
    item->mask = AddSprite(card, "Mask", Sprite(theme, "album_mask"), {300, 190}, {-290, 5});
    AddSprite(item->mask, "Lock", Sprite(theme, "lock"), {96, 112});
    item->mask->SetActive(false);
    return item;
}

}  // namespace

// Returns the panel's node already hidden again. Whatever Init needs, AlbumList above all, has to
// be set before the activation at the end.
Node* BuildAlbumPanel(Node& canvas, int theme) {
    using namespace ui::art;
    Node* n = canvas.AddChild("AlbumPanel");
    // Built hidden: the panel's Init runs when it is created and needs its parts.
    n->SetActive(false);
    n->Stretch();
    auto* panel = n->AddComponent<AlbumPanel>();
    panel->group = n->AddComponent<engine::CanvasGroup>();
    auto life = panel->life();

    Node* bg = n->AddChild("Background");
    bg->AddComponent<engine::ScreenFill>();
    AddImage(bg, Sprite(theme, "bg_start"));
    Node* shade = bg->AddChild("Shade");
    shade->Stretch();
    AddImage(shade, "", false)->color = theme == 1 ? Color(1, 1, 1, 0.3f) : Color(0.02f, 0.03f, 0.12f, 0.45f);

    Node* header = AddNode(n, "Header", {1080, 220}, {0, 790});
    Node* ribbon = AddRibbon(header, theme, "Album", "Album_Title", 0);
    ribbon->localPosition.x = 40;
    ribbon->sizeDelta = {700, 180};
    auto* back = AddButton(header, "Back", Sprite(theme, "btn_round"), {140, 140}, {-448, 10}, [panel, life] {
        if (!life.expired()) panel->OnClose();
    });
    AddSprite(back->node(), "Icon", Sprite(theme, "icon_back"), {84, 84}, {-3, 4});

    // The category list.
    Node* list = n->AddChild("Categories");
    list->Stretch();
    auto* choose = AddLocalText(AddNode(list, "Title", {900, 80}, {0, 640}), "Album", "Album_ChooseCategory", 52, theme, true);
    choose->outlineColor = theme == 1 ? Color(1, 1, 1, 0.7f) : Color(0, 0, 0, 0.35f);
    choose->outlineWidth = 2;

    // The picture grid of one category.
    Node* pics = n->AddChild("Pictures");
    pics->Stretch();
    auto* picList = pics->AddComponent<AlbumPicList>();
    auto* title = AddText(AddNode(pics, "Title", {900, 80}, {0, 690}), "", 56, theme, true);
    title->outlineColor = choose->outlineColor;
    title->outlineWidth = 2;
    picList->title = title;
    Node* scroll = AddNode(pics, "Scroll", {kGridWidth, kGridHeight}, {0, kGridY});
    AddImage(scroll, "")->color = Color::Clear();  // takes drags between the cells
    scroll->AddComponent<engine::RectMask>();
    Node* content = scroll->AddChild("Content");
    // Anchored and pivoted at the top centre, so a taller content grows downwards and the first
    // row stays at the top edge. With both anchors on one point, sizeDelta is the real size.
    content->anchorMin = content->anchorMax = {0.5f, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {kGridWidth, kGridHeight};
    auto* rect = scroll->AddComponent<engine::ScrollRect>();
    rect->content = content;
    rect->vertical = true;
    rect->horizontal = false;
    rect->scrollSensitivity = 120;
    auto* control = scroll->AddComponent<UIScrollControl>();

    Node* barNode = AddNode(pics, "ScrollBar", {14, kGridHeight - 40}, {532, kGridY});
    AddImage(barNode, "")->color = theme == 1 ? Color(0.25f, 0.4f, 0.2f, 0.25f) : Color(1, 1, 1, 0.18f);
    Node* handle = barNode->AddChild("Handle");
    AddImage(handle, "")->color = theme == 1 ? Color::Hex(0x6aa84f) : Color::Hex(0xf6cd5a);
    auto* bar = barNode->AddComponent<engine::Scrollbar>();
    bar->direction = engine::Scrollbar::Direction::TopToBottom;
    bar->handle = handle;
    control->scroll_bar = bar;
    picList->scrollControl = control;
    // Takes theme by value, since the template is stored in the list and called after this
    // function has returned.
    picList->picItem = [theme](Node& parent) { return BuildCell(parent, theme); };
    // Only the grid is switched off, so the panel starts on the category list.
    pics->SetActive(false);

    // Card centres lie 280 apart and cards are 270 high, which leaves gaps of 10. There must be an
    // entry for each category in albumCategory: a sixth one needs a sixth height here.
    const float ys[] = {420, 140, -140, -420, -700};
    for (int i = 0; i < int(AlbumData::albumCategory.size()); ++i)
        panel->AlbumList.push_back(BuildCategory(list, theme, AlbumCategory(i), ys[i] - 20, picList));
    panel->AlbumListObj = list;
    panel->PicListObj = pics;
    n->SetActive(true);  // OnCreate runs Init and hides the panel again
    return n;
}

}  // namespace modes
