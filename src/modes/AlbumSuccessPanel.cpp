/*
 * Shows the result of a won album picture and leads on from it. Open fills in the thumbnail and
 * position and has the panel manager show the panel; from there Continue goes to the next position
 * or, after the last one, acts like Return, which loads the start scene. Continue starts the next
 * picture at once when it is ready and otherwise hands PlayNext to the wait as its callback. The
 * played position comes from AlbumPlayControl, with cur_Index as the fallback.
 */
#include "modes/AlbumSuccessPanel.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "modes/AlbumAssets.h"
#include "modes/AlbumData.h"
#include "modes/AlbumPicItem.h"
#include "modes/AlbumPlayControl.h"
#include "play/PictureControl.h"
#include "ui/GameLinks.h"
#include "ui/Panel.h"
#include "ui/PanelManager.h"
#include "ui/UiArt.h"

namespace modes {

void AlbumSuccessPanel::OnCreate() {
    ClaimSingle(this);
    node()->SetActive(false);
}

bool AlbumSuccessPanel::shown() const { return node() && node()->activeInHierarchy(); }

// After a change of screen size the thumbnail is fetched again for the new drawn size. Storing the
// size that ShowThumbnail returns keeps this to once per change.
void AlbumSuccessPanel::OnUpdate(float) {
    engine::Engine* e = node()->engine();
    // The panel manager leaves this panel open on the back key (it is not
    // easy to close); the back key leaves the album instead.
    if (e && e->input.GetKeyDown(engine::Key::Escape)) Return();
    else if (picture && !pictureName_.empty() && e && e->screenSize != pictureScreen_)
        pictureScreen_ = AlbumPicItem::ShowThumbnail(*picture, pictureName_, false);
}

void AlbumSuccessPanel::Open() {
    int position = AlbumPlayControl::single ? AlbumPlayControl::single->level : AlbumData::cur_Index;
    AlbumCategory album;
    bool known = AlbumData::FindCategory(AlbumData::cur_Album, album);
    if (picture) {
        // Drawn larger than the grid's cells: a thumbnail loaded for it is
        // the panel's own, gone with the next one.
        pictureName_ = known ? AlbumData::GetName(album, position) : "";
        pictureScreen_ = AlbumPicItem::ShowThumbnail(*picture, pictureName_, false);
    }
    if (progress)
        progress->text = std::to_string(position) + " / " + std::to_string(AlbumData::GetAlbumCount(AlbumData::cur_Album) + 1);
    ui::Panel* panel = ui::PanelOf(this);
    // Without a manager or a Panel component the contents are filled in but nothing is opened.
    if (ui::PanelManager::single && panel) ui::PanelManager::single->OpenPanel(panel, 0.3f);
}

void AlbumSuccessPanel::Return() {
    ui::links::PlayClick();
    ui::links::LoadStartScene();
}

void AlbumSuccessPanel::Continue() {
    // The position just played, not cur_Index: a wait that timed out must not
    // move the next picture on a second time.
    int played = AlbumPlayControl::single ? AlbumPlayControl::single->level : AlbumData::cur_Index;
    // The last position is GetAlbumCount + 1. At a count of 19, position 19 still leads to 20, and
    // 20 goes back to the start scene.
    if (played > AlbumData::GetAlbumCount(AlbumData::cur_Album)) {
        Return();
        return;
    }
    ui::links::PlayClick();
    int next = played + 1;
    AlbumData::cur_Index = next;
    AlbumCategory album;
    std::string name = AlbumData::FindCategory(AlbumData::cur_Album, album) ? AlbumData::GetName(album, next) : "";
    if (AlbumPictureReady(next, name)) {
        PlayNext(next);
        return;
    }
    // The wait can outlast this panel, so its callback tests the life handle before it touches
    // this.
    auto life = this->life();
    WaitForAlbumPicture(AlbumData::cur_Album, name, {"AlbumSuccessPanel.Continue", [this, life, next] {
                                                         if (!life.expired()) PlayNext(next);
                                                     }});
}

// Reached directly or at the end of a wait, so cur_Index is set again here. It has to be set
// before the controller starts, as AlbumPlayControl::ReadData takes the position from it.
void AlbumSuccessPanel::PlayNext(int position) {
    AlbumData::cur_Index = position;
    if (ui::PanelManager::single) ui::PanelManager::single->ClosePanel(ui::PanelOf(this), 0.3f);
    if (auto* pc = play::PictureControl::single) pc->Init(90);
}

// Builds the panel and hands it the two parts that Open fills, the picture and the progress text;
// both are blank until then.
engine::Node* BuildAlbumSuccessPanel(engine::Node& canvas, int theme) {
    using namespace ui::art;
    using engine::Color;
    engine::Node* n = AddNode(&canvas, "AlbumSuccessPanel", {920, 1180});
    AddImage(n, Sprite(theme, "panel_bg"));
    n->AddComponent<ui::Panel>()->easytoClose = false;
    auto* panel = n->AddComponent<AlbumSuccessPanel>();
    auto life = panel->life();
    AddRibbon(n, theme, "Album", "AlbumSuccess_Title", 560);

    // The won picture in a frame, its position in the category below it.
    engine::Node* frame = AddSprite(n, "Frame", Sprite(theme, "album_cell"), {740, 512}, {0, 230});
    // The grid cell's frame enlarged about 1.45 times, from 510 to 740 wide. The window grows with
    // it, from 443 by 274 to roughly 644 by 401.
    engine::Node* pic = AddSprite(frame, "Picture", "", {644, 401}, {0, 13});
    panel->picture = pic->GetComponent<engine::Image>();
    panel->progress = AddText(AddNode(n, "Progress", {400, 70}, {0, -70}), "", 50, theme, true);

    engine::Node* reward = AddNode(n, "Reward", {760, 100}, {0, -160});
    AddSprite(reward, "Coin", Sprite(theme, "coin"), {90, 90}, {-300, 0});
    AddLocalText(AddNode(reward, "Text", {560, 90}, {40, 0}), "Album", "AlbumSuccess_Text", 46, theme);

    // Both buttons keep the life handle beside the pointer, so a click that arrives after the
    // panel is gone does nothing.
    auto* cont = AddButton(n, "Continue", Sprite(theme, "btn_primary"), {480, 170}, {0, -320}, [panel, life] {
        if (!life.expired()) panel->Continue();
    });
    AddLocalText(AddNode(cont->node(), "Text", {420, 110}, {0, 8}), "Album", "AlbumSuccess_Next", 54, theme, true)->color =
        Color::White();
    auto* home = AddButton(n, "Return", Sprite(theme, "btn_secondary"), {400, 140}, {0, -480}, [panel, life] {
        if (!life.expired()) panel->Return();
    });
    AddSprite(home->node(), "Icon", Sprite(theme, "icon_home"), {84, 84}, {-120, 6});
    AddLocalText(AddNode(home->node(), "Text", {220, 100}, {40, 6}), "Common", "Btn_Home", 48, theme, true)->color =
        Color::White();
    return n;
}

}  // namespace modes
