/*
 * Adds the "press", "untimed" and "advert" commands and three dump parts to the script runner, so
 * that a scripted run can tap nodes and read back what is on screen. Commands check their
 * arguments first, then queue actions that look up the scene when they run, not when the line is
 * read. Node paths go through one shared table of prefixed canvases, so a path listed in the dump
 * can be handed back to "press". The layout part uses the same paths as keys for screen rectangles
 * in pixels.
 */
#include "ui/PanelScript.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "ads/ADController.h"
#include "analytics/LogView.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Script.h"
#include "engine/Settings.h"
#include "play/PictureControl.h"
#include "ui/Panel.h"
#include "ui/Purchaser.h"

namespace ui {

namespace {

using engine::ScriptLine;
using engine::ScriptRunner;

// The canvases `press` reaches, each with the prefix its paths carry.
std::vector<std::pair<std::string, engine::Node*>> PressCanvases() {
    // Built afresh on each call, because the advert, store and console canvases come and go with
    // their owners. An entry is null while its owner is absent, so callers must test the canvas
    // before using it.
    auto* c = ads::ADController::single;
    Purchaser* p = Purchaser::_instance;
    return {{"", FindWithTag("maincanvas")},
            {"advert:", c && c->configclient ? c->configclient->canvas() : nullptr},
            {"store:", p && p->store ? p->store->canvas() : nullptr},
            {"console:", analytics::LogView::instance ? analytics::LogView::instance->canvas : nullptr}};
}

// Turns a script path into a node, or null when the canvas or the node is absent. "store:List/Buy"
// matches the six-character prefix "store:", so "List/Buy" is looked up under the store's canvas.
engine::Node* Resolve(const std::string& path) {
    // The empty prefix is skipped here because it matches the start of every path; as the first
    // entry it would claim "advert:" and "store:" paths for the main canvas.
    for (auto& [prefix, canvas] : PressCanvases())
        if (!prefix.empty() && path.rfind(prefix, 0) == 0)
            return canvas ? canvas->Find(path.substr(prefix.size())) : nullptr;
    engine::Node* canvas = FindWithTag("maincanvas");
    return canvas ? canvas->Find(path) : nullptr;
}

// Paths of the clickable nodes showing under n that `press` finds again
// (a later sibling of the same name is out of its reach).
void Pressable(const engine::Node& canvas, const engine::Node& n, const std::string& path, const std::string& prefix,
               nlohmann::json& out) {
    for (auto& child : n.children()) {
        // A hidden node hides its whole subtree, so the walk doesn't go below it.
        if (!child->activeInHierarchy()) continue;
        std::string p = path.empty() ? child->name : path + "/" + child->name;
        auto* selectable = child->GetComponent<engine::Selectable>();
        // A click handler without a Selectable counts as pressable; one with a Selectable must
        // also be interactable. The Find comparison drops a node whose path leads to a different
        // one.
        if (child->GetComponent<engine::IPointerClickHandler>() && (!selectable || selectable->IsInteractable()) &&
            canvas.Find(p) == child.get())
            out.push_back(prefix + p);
        // Runs for unlisted nodes too, so a button inside a plain container is still found.
        Pressable(canvas, *child, p, prefix, out);
    }
}

// A node's bounds on the screen in pixels, origin top left.
struct Box {
    float x0, y0, x1, y1;
};

// Transforms the four corners and keeps their extremes, so a rotated or mirrored node still gets
// an upright box that encloses it. World y grows upwards and the box's y downwards: on a screen
// 1000 high, a corner at world y 900 becomes 100.
Box Bounds(const engine::Engine& e, const engine::Node& n) {
    engine::Rect r = n.rect();
    engine::Affine m = n.WorldMatrix();
    // Inverted start values, so the first corner replaces them.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (engine::Vec2 c : {engine::Vec2{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}}) {
        engine::Vec2 w = m.Apply(c);
        x0 = std::min(x0, w.x);
        x1 = std::max(x1, w.x);
        y0 = std::min(y0, e.screenSize.y - w.y);
        y1 = std::max(y1, e.screenSize.y - w.y);
    }
    return {x0, y0, x1, y1};
}

// The part of a node that shows, [x, y, w, h]: a scrolling list's mask clips
// it as it clips its drawing and taps (empty when scrolled out of view).
nlohmann::json ScreenRect(const engine::Engine& e, const engine::Node& n) {
    Box b = Bounds(e, n);
    // Starts at the parent, so a mask on the node itself doesn't clip it. Nested masks each narrow
    // the box further, and a disabled mask is ignored.
    for (const engine::Node* p = n.parent(); p; p = p->parent())
        if (auto* mask = p->GetComponent<engine::RectMask>(); mask && mask->enabled()) {
            Box m = Bounds(e, *p);
            b = {std::max(b.x0, m.x0), std::max(b.y0, m.y0), std::min(b.x1, m.x1), std::min(b.y1, m.y1)};
        }
    // A box wholly outside a mask comes out inverted. With the node at x 100 to 300 and the mask
    // at 350 to 600, x0 is 350 and x1 is 300; the width of -50 is raised to 0.
    return {b.x0, b.y0, std::max(0.f, b.x1 - b.x0), std::max(0.f, b.y1 - b.y0)};
}

// Queues one input event at a screen position. With mouse set, TouchDown becomes MouseDown and any
// other type becomes MouseUp, so callers can pass touch types in both modes.
void Touch(engine::Engine* e, engine::InputEvent::Type type, engine::Vec2 at, bool mouse) {
    engine::InputEvent ev;
    if (mouse) type = type == engine::InputEvent::Type::TouchDown ? engine::InputEvent::Type::MouseDown
                                                                    : engine::InputEvent::Type::MouseUp;
    ev.type = type;
    ev.position = at;
    e->input.Push(ev);
}

// Returns a null value, not an empty object, when there is no advert network. "showing" is
// likewise null while no advert is on screen.
nlohmann::json AdsDump() {
    nlohmann::json j;
    auto* c = ads::ADController::single;
    platform::AdNetwork* net = c ? c->configclient.get() : nullptr;
    if (!net) return j;
    using platform::AdFormat;
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
        j["loaded"][platform::AdFormatName(f)] = net->IsLoaded(f);
        j["shown"][platform::AdFormatName(f)] = net->shownCount(f);
    }
    j["showing"] = net->showing() ? nlohmann::json(platform::AdFormatName(net->showingFormat())) : nlohmann::json();
    j["banner"] = net->bannerVisible();
    return j;
}

}  // namespace

// Call this before running scripts that use these commands. Each command is given a check, which
// returns an error text or an empty string, and a function that queues its actions.
void RegisterPanelScript() {
    ScriptRunner::RegisterCommand(
        "press", [](const ScriptLine& l) -> std::string { return l.args.size() == 1 ? "" : "press takes one node path"; },
        [](ScriptRunner& r, const ScriptLine& l, std::vector<ScriptRunner::Action>& out) {
            engine::Engine* e = &r.engine();
            std::string path = l.args[0];
            bool mouse = engine::Settings::Get().GetString("script_pointer") == "mouse";
            // The point and the success flag are shared by both actions, since they are known only
            // once the first has run.
            auto at = std::make_shared<engine::Vec2>();
            auto ok = std::make_shared<bool>(false);
            // The node is looked up when the action runs, so earlier script lines have had their
            // effect by then. A missing or hidden node gives a warning and sends no touch.
            out.push_back({[e, path, mouse, at, ok] {
                               engine::Node* n = Resolve(path);
                               *ok = n && n->activeInHierarchy();
                               if (!*ok) {
                                   engine::LogWarning("press: no node showing at " + path);
                                   return;
                               }
                               *at = n->WorldMatrix().Apply(n->rect().Center());
                               Touch(e, engine::InputEvent::Type::TouchDown, *at, mouse);
                           },
                           1});
            // The release goes to the stored point, so it still lands there if the touch moved or
            // hid the node. It is skipped when the first action found nothing, which avoids a
            // release without a press.
            out.push_back({[e, mouse, at, ok] {
                               if (*ok) Touch(e, engine::InputEvent::Type::TouchUp, *at, mouse);
                           },
                           1});
        });
    ScriptRunner::RegisterCommand(
        "untimed", [](const ScriptLine& l) -> std::string { return l.args.empty() ? "" : "untimed takes no arguments"; },
        [](ScriptRunner&, const ScriptLine&, std::vector<ScriptRunner::Action>& out) {
            out.push_back({[] {
                               auto* pc = play::PictureControl::single;
                               if (!pc) {
                                   engine::LogWarning("untimed: no level on screen");
                                   return;
                               }
                               // Cleared ahead of Init, so the restart finds untimed mode already
                               // set.
                               pc->TimeLimitMode = false;
                               pc->Init(90);
                           },
                           1});
        });
    ScriptRunner::RegisterCommand(
        "advert",
        [](const ScriptLine& l) -> std::string {
            return l.args.size() == 1 && l.args[0] == "close" ? "" : "advert: expected 'advert close'";
        },
        [](ScriptRunner&, const ScriptLine&, std::vector<ScriptRunner::Action>& out) {
            out.push_back({[] {
                               auto* c = ads::ADController::single;
                               // Without an advert controller or client the command does nothing
                               // and logs nothing.
                               if (c && c->configclient) c->configclient->CloseShown();
                           },
                           1});
        });
    ScriptRunner::AddDumpProvider("pressable", [](nlohmann::json& j) {
        // The array is created before the canvases are walked, so the dump shows an empty list
        // when nothing can be pressed.
        auto& list = j["pressable"] = nlohmann::json::array();
        for (auto& [prefix, canvas] : PressCanvases())
            if (canvas && canvas->activeInHierarchy()) Pressable(*canvas, *canvas, "", prefix, list);
    });
    // Where the clickable nodes and the screens' main parts stand on the screen.
    ScriptRunner::AddDumpProvider("layout", [](nlohmann::json& j) {
        engine::Engine* e = engine::Engine::current();
        engine::Node* canvas = FindWithTag("maincanvas");
        // Without an engine or a main canvas, the "layout" key is left out altogether.
        if (!e || !canvas) return;
        auto& out = j["layout"];
        out["screen"] = {e->screenSize.x, e->screenSize.y};
        out["canvas"] = {canvas->size().x, canvas->size().y};
        nlohmann::json paths = nlohmann::json::array();
        for (auto& [prefix, c] : PressCanvases())
            if (c && c->activeInHierarchy()) Pressable(*c, *c, "", prefix, paths);
        // Parts worth measuring even when they can't be clicked. Their paths carry no prefix, so
        // Resolve looks them up on the main canvas; hidden or absent ones are left out.
        for (const char* part : {"Timeline", "FoundCounter", "SpecialFoundCounter", "Pictures/Picture1",
                                 "Pictures/Picture2", "Logo", "LevelPlate", "Top/CoinPanel"})
            if (engine::Node* n = canvas->Find(part); n && n->activeInHierarchy()) paths.push_back(part);
        auto& rects = out["rects"] = nlohmann::json::object();
        // Rectangles are keyed by path, so a part that is also pressable appears once although it
        // is in the list twice.
        for (auto& p : paths)
            if (engine::Node* n = Resolve(p.get<std::string>())) rects[p.get<std::string>()] = ScreenRect(*e, *n);
    });
    ScriptRunner::AddDumpProvider("ads", [](nlohmann::json& j) {
        j["ads"] = AdsDump();
        nlohmann::json pending = nlohmann::json::array();
        // Before the store exists, "purchases" is an empty array.
        if (Purchaser* p = Purchaser::_instance; p && p->store)
            for (auto& pp : p->store->PendingPurchases()) pending.push_back(pp.productId);
        j["purchases"] = pending;
    });
}

}  // namespace ui
