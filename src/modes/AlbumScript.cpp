/*
 * Lets scripted runs watch and drive the albums. RegisterAlbumScript adds a dump provider, which
 * writes the current selection, the kept thumbnails, the panel with its grid and the play state as
 * JSON, and the albumthumb command, which taps a picture's cell. Both judge a cell's visibility by
 * the same viewport test, so a cell dumped as inView is one the command can tap as long as the
 * grid stays still. The data is read straight from the live panels, and those that don't exist are
 * left out.
 */
#include "modes/AlbumScript.h"

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Script.h"
#include "engine/Settings.h"
#include "modes/AlbumData.h"
#include "modes/AlbumPanel.h"
#include "modes/AlbumPicItem.h"
#include "modes/AlbumPicList.h"
#include "modes/AlbumPlayControl.h"
#include "modes/AlbumSuccessPanel.h"
#include "modes/UIScrollControl.h"

namespace modes {
namespace {

// A missing node counts as hidden, so callers can pass optional parts unchecked.
bool Showing(const engine::Node* n) { return n && n->activeInHierarchy(); }

// The grid's viewport in world space.
engine::Rect Viewport(const UIScrollControl& control) {
    const engine::Node* vp = control.node();
    engine::Rect r = vp->rect();
    // Minimum and absolute difference keep the size positive when a negative scale swaps the
    // corners.
    engine::Vec2 a = vp->WorldMatrix().Apply(r.Min()), b = vp->WorldMatrix().Apply(r.Max());
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Works back from the pixels on screen to the picture they belong to, so a dump can reveal a cover
// that differs from the cell's picname. Empty when there is no cover, or when the map no longer
// holds these pixels, as after a load for another size.
std::string CoverName(const AlbumPicItem& item) {
    if (!item.cover || !item.cover->pixels) return "";
    for (auto& [name, pic] : AlbumPicItem::spritelist)
        if (pic && pic->pixels == item.cover->pixels) return pic->name;
    return "";
}

// The pixels an image holds, width and height.
nlohmann::json PixelSize(const engine::Image* image) {
    if (!image || !image->pixels) return nlohmann::json::array({0, 0});
    return nlohmann::json::array({image->pixels->width, image->pixels->height});
}

// Read from the visible parts, not from the saved progress. It is meaningful only for a shown
// cell: inside a hidden one the mask does not count as showing, and the answer is "won".
std::string State(const AlbumPicItem& item) {
    if (!Showing(item.mask)) return "won";
    return Showing(item.lockImg) ? "locked" : "next";
}

// Stays JSON null when the list has no scroll control.
nlohmann::json GridDump(const AlbumPicList& list, engine::Engine& e) {
    nlohmann::json g;
    UIScrollControl* c = list.scrollControl;
    if (!c) return g;
    g["firstIndex"] = c->cur_index;
    g["cellCount"] = c->all_child_list.size();
    g["total"] = c->total_count;
    g["scrollBar"] = c->scroll_bar && Showing(c->scroll_bar->node());
    g["scrollBarValue"] = c->scroll_bar ? c->scroll_bar->value() : 0.f;
    g["names"] = list.picNamelist;
    engine::Rect view = Viewport(*c);
    nlohmann::json cells = nlohmann::json::array();
    for (size_t i = 0; i < c->all_child_list.size(); ++i) {
        engine::Node* cell = c->all_child_list[i];
        auto* item = cell->GetComponent<AlbumPicItem>();
        nlohmann::json j;
        j["name"] = cell->name;
        j["shown"] = Showing(cell);
        // Worked out from the cell's place in the list, while index below is what Init last gave
        // the cell, so the two can be compared.
        j["item"] = c->cur_index + int(i);
        if (item) {
            j["index"] = item->index;
            j["picname"] = item->picname;
            j["cover"] = CoverName(*item);
            j["coverPixels"] = PixelSize(item->cover);
            j["state"] = State(*item);
        }
        engine::Vec2 at = cell->worldPosition();
        // Written in design units, while the view test below needs the world position.
        engine::Vec2 design = e.WorldToDesign(at);
        j["x"] = design.x;
        j["y"] = design.y;
        // The cell's position point alone decides: a cell cut by the edge is in view while that
        // point is inside.
        j["inView"] = Showing(cell) && view.Contains(at);
        cells.push_back(j);
    }
    g["cells"] = cells;
    return g;
}

void Dump(nlohmann::json& out) {
    engine::Engine* e = engine::Engine::current();
    if (!e) return;
    nlohmann::json j;
    j["cur_Album"] = AlbumData::cur_Album;
    j["cur_Index"] = AlbumData::cur_Index;
    j["opening"] = AlbumPanel::opening;
    // The thumbnails kept for the run, and their pixels (four bytes each).
    std::int64_t bytes = 0;
    // Widened before multiplying, so large pictures can't overflow an int. A thumbnail of 443 by
    // 274 adds 485528 bytes, which alone would be reported as 474 KB.
    for (auto& [name, pic] : AlbumPicItem::spritelist)
        if (pic && pic->pixels) bytes += std::int64_t(pic->pixels->width) * pic->pixels->height * 4;
    j["thumbnails"] = AlbumPicItem::spritelist.size();
    j["thumbnailsKB"] = bytes / 1024;
    if (AlbumPanel* p = AlbumPanel::single) {
        nlohmann::json panel;
        panel["open"] = p->shown();
        panel["view"] = p->listShowing() ? "categories" : "pictures";
        if (AlbumPicList* list = AlbumPicList::single) {
            panel["category"] = list->category;
            // The grid is dumped only while it is on screen; the category is written either way.
            if (Showing(list->node())) panel["grid"] = GridDump(*list, *e);
        }
        j["panel"] = panel;
    }
    if (AlbumPlayControl* c = AlbumPlayControl::single) {
        j["play"] = {{"category", c->category}, {"position", c->level}, {"pictureID", c->pictureID},
                     {"count", AlbumData::GetAlbumCount(c->category) + 1}};
        j["successPanel"] = AlbumSuccessPanel::single && AlbumSuccessPanel::single->shown();
        if (AlbumSuccessPanel::single) j["successPicture"] = PixelSize(AlbumSuccessPanel::single->picture);
    }
    out["album"] = j;
}

// Pushes one pointer event into the engine's input. With script_pointer set to "mouse" a TouchDown
// becomes MouseDown and any other type MouseUp, so only down and up may be passed.
void Touch(engine::Engine* e, engine::InputEvent::Type type, engine::Vec2 at) {
    bool mouse = engine::Settings::Get().GetString("script_pointer") == "mouse";
    if (mouse)
        type = type == engine::InputEvent::Type::TouchDown ? engine::InputEvent::Type::MouseDown
                                                             : engine::InputEvent::Type::MouseUp;
    engine::InputEvent ev;
    ev.type = type;
    ev.position = at;
    e->input.Push(ev);
}

}  // namespace

void RegisterAlbumScript() {
    engine::ScriptRunner::AddDumpProvider("album", Dump);
    engine::ScriptRunner::RegisterCommand(
        "albumthumb",
        [](const engine::ScriptLine& l) -> std::string {
            // Checks the argument: an empty string means it is accepted, other text is the error
            // message.
            long long n;
            if (l.args.size() != 1 || !engine::ScriptRunner::ParseInt(l.args[0], n) || n < 1)
                return "albumthumb takes the 1-based position of a picture";
            return "";
        },
        [](engine::ScriptRunner& r, const engine::ScriptLine& l, std::vector<engine::ScriptRunner::Action>& out) {
            int position = std::stoi(l.args[0]);
            engine::Engine* e = &r.engine();
            // Shared by the two actions below, which run after this function has returned. The
            // release uses the stored point, so it lands where the press did even if the cell has
            // moved on.
            auto at = std::make_shared<engine::Vec2>();
            auto ok = std::make_shared<bool>(false);
            // The cell is looked up when the tap happens: scrolling moves pictures between cells.
            out.push_back({[e, position, at, ok] {
                               AlbumPicList* list = AlbumPicList::single;
                               UIScrollControl* c = list && Showing(list->node()) ? list->scrollControl : nullptr;
                               // Positions count from 1 and grid items from 0: albumthumb 7 asks
                               // for item 6.
                               engine::Node* cell = c ? c->CellFor(position - 1) : nullptr;
                               *ok = cell && Showing(cell) && Viewport(*c).Contains(cell->worldPosition());
                               if (!*ok) {
                                   engine::LogWarning("albumthumb: picture " + std::to_string(position) +
                                                      " is not on the grid's screen");
                                   return;
                               }
                               *at = cell->worldPosition();
                               Touch(e, engine::InputEvent::Type::TouchDown, *at);
                           },
                           1});
            out.push_back({[e, at, ok] {
                               // Without a press there must be no release either.
                               if (*ok) Touch(e, engine::InputEvent::Type::TouchUp, *at);
                           },
                           1});
        });
}

}  // namespace modes
