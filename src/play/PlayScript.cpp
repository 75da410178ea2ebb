/*
 * Lets scripts observe and drive a level. PlayDump turns the controller, counter, timer and
 * differences into JSON, and RegisterPlayScript adds it and the toast text as dump providers along
 * with two gesture commands. Each command has a check that returns an error text, empty when the
 * line is valid, and a builder that queues actions. The actions look up a difference's centre only
 * when they run, then push ordinary input events, so the level reacts as it would to a player.
 */
#include "play/PlayScript.h"

#include <algorithm>
#include <memory>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Script.h"
#include "engine/Settings.h"
#include "play/Difference.h"
#include "play/FoundCounter.h"
#include "play/HintObject.h"
#include "play/Picture.h"
#include "play/PictureControl.h"
#include "play/PictureScale.h"
#include "play/RightMark.h"
#include "play/Timeline.h"

namespace play {
namespace {

// The touch area's centre in world pixels, or nothing for a slot not in play.
bool DifferenceCentre(const Picture* pic, int i, engine::Vec2& out) {
    // The index may come straight from a script, so it is checked against the slots before use. A
    // slot whose mark is hidden counts as not in play.
    if (!pic || i < 0 || i >= int(pic->rightMark.size())) return false;
    const RightMark* m = pic->rightMark[size_t(i)];
    if (!m || !m->touchArea || !m->node()->activeInHierarchy()) return false;
    out = m->touchArea->node()->worldPosition();
    return true;
}

std::string Mode(const PictureControl& pc) {
    if (pc.isSpecialLevel) return "special";
    if (pc.isAlbumMode) return "album";
    return "normal";
}

}  // namespace

// Gives JSON null when there is no controller or engine, which tells a script that no level is on
// screen.
nlohmann::json PlayDump() {
    auto* pc = PictureControl::single;
    engine::Engine* e = engine::Engine::current();
    if (!pc || !e) return nullptr;
    nlohmann::json j;
    // The level of the current mode; normalLevel below keeps the normal progress visible during a
    // special level.
    j["level"] = pc->isSpecialLevel ? pc->specialLevel : pc->level;
    j["normalLevel"] = pc->level;
    j["mode"] = Mode(*pc);
    j["picture"] = pc->pictureID;
    j["isStart"] = pc->isStart;
    j["difCount"] = pc->difCount;
    j["foundCount"] = pc->foundCount;
    j["wrongCount"] = pc->wrongCount;
    j["hintCount"] = pc->hintCount;
    j["picturesLoaded"] = pc->picSource1 != nullptr && pc->picSource2 != nullptr;
    // The counter on show, and how many of its slots the win has lit.
    if (const FoundCounter* c = pc->isSpecialLevel ? pc->SFcounter : pc->Fcounter) {
        int lit = 0;
        for (const engine::Image* slot : c->count) {
            const engine::Node* n = slot ? slot->node() : nullptr;
            // A slot is lit when its first child is switched on. activeSelf looks at that child
            // alone, so the count holds even while the whole counter is hidden.
            if (n && n->childCount() > 0 && n->GetChild(0)->activeSelf()) ++lit;
        }
        j["counter"] = {{"slots", c->count.size()}, {"lit", lit}};
    }
    if (auto* t = Timeline::single) {
        j["timeLeft"] = t->timeCount;
        j["timeLimit"] = t->limitTime;
        j["infinite"] = t->infinite;
        j["timerPaused"] = t->pause;
    }
    // Read from the first picture only, because gestures sent through the controller zoom both; 1
    // stands in when there is no picture or scaler.
    float zoom = pc->picture_1 && pc->picture_1->pictureScale ? pc->picture_1->pictureScale->scale() : 1.f;
    j["zoom"] = zoom;
    nlohmann::json diffs = nlohmann::json::array();
    // The first picture sets how many slots are examined, so the list is empty without it,
    // whatever the second one holds.
    size_t slots = pc->picture_1 ? pc->picture_1->rightMark.size() : 0;
    for (size_t i = 0; i < slots; ++i) {
        engine::Vec2 a, b;
        bool has1 = DifferenceCentre(pc->picture_1, int(i), a);
        bool has2 = DifferenceCentre(pc->picture_2, int(i), b);
        // Slots shown on neither picture are left out, but "index" keeps the slot number. The list
        // can therefore run 0, 2, 5, and those are the numbers tapdiff and pinchdiff take.
        if (!has1 && !has2) continue;
        nlohmann::json d;
        d["index"] = i;
        if (has1) {
            // Reported in design units, so the figures do not depend on the window's size.
            engine::Vec2 p = e->WorldToDesign(a);
            d["picture1"] = {p.x, p.y};
        }
        if (has2) {
            engine::Vec2 p = e->WorldToDesign(b);
            d["picture2"] = {p.x, p.y};
        }
        // differences may be shorter than rightMark; a slot beyond its end is reported as not
        // found.
        const Difference* diff = i < pc->picture_1->differences.size() ? pc->picture_1->differences[i] : nullptr;
        d["found"] = diff && diff->hasFound;
        diffs.push_back(d);
    }
    j["differences"] = diffs;
    return j;
}

void RegisterPlayScript() {
    engine::ScriptRunner::AddDumpProvider("play", [](nlohmann::json& j) { j["play"] = PlayDump(); });
    // The toast on screen, if any (the album entry and the download wait use it).
    engine::ScriptRunner::AddDumpProvider("toast", [](nlohmann::json& j) {
        auto* h = HintObject::single;
        // All three must hold: the object exists, it is visible, and it has a text to read.
        // Otherwise the dump holds null, which differs from a toast with empty text.
        bool on = h && h->node()->activeInHierarchy() && h->hintText;
        j["toast"] = on ? nlohmann::json(h->hintText->text) : nlohmann::json(nullptr);
    });
    engine::ScriptRunner::RegisterCommand(
        "tapdiff",
        [](const engine::ScriptLine& l) -> std::string {
            if (l.args.empty() || l.args.size() > 2) return "tapdiff takes N and an optional picture (1 or 2)";
            long long n;
            // Besides rejecting nonsense, the 0 to 99 range ensures the builder's std::stoi result
            // fits an int.
            if (!engine::ScriptRunner::ParseInt(l.args[0], n) || n < 0 || n > 99)
                return "tapdiff: '" + l.args[0] + "' is not a difference number";
            if (l.args.size() == 2 && l.args[1] != "1" && l.args[1] != "2")
                return "tapdiff: the picture must be 1 or 2, got '" + l.args[1] + "'";
            return "";
        },
        [](engine::ScriptRunner& r, const engine::ScriptLine& l, std::vector<engine::ScriptRunner::Action>& out) {
            int n = std::stoi(l.args[0]);
            int which = l.args.size() == 2 ? std::stoi(l.args[1]) : 1;
            engine::Engine* e = &r.engine();
            // Decided once while the actions are built, so the press and the release use the same
            // kind of pointer.
            bool mouse = engine::Settings::Get().GetString("script_pointer") == "mouse";
            // The centre is read when the tap happens, after any zoom or pan.
            auto at = std::make_shared<engine::Vec2>();
            // Shared between the two actions, which run after this builder has returned. The
            // release needs the press's position, and must know whether there was a press at all.
            auto ok = std::make_shared<bool>(false);
            out.push_back({[e, n, which, mouse, at, ok] {
                               auto* pc = PictureControl::single;
                               *ok = pc && DifferenceCentre(which == 1 ? pc->picture_1 : pc->picture_2, n, *at);
                               if (!*ok) {
                                   engine::LogWarning("tapdiff: no difference " + std::to_string(n) + " on picture " +
                                                      std::to_string(which));
                                   return;
                               }
                               engine::InputEvent ev;
                               ev.type = mouse ? engine::InputEvent::Type::MouseDown : engine::InputEvent::Type::TouchDown;
                               ev.position = *at;
                               e->input.Push(ev);
                           },
                           1});
            out.push_back({[e, mouse, at, ok] {
                               // Without a press there is nothing to release; a lone up event
                               // would reach the game as half a gesture.
                               if (!*ok) return;
                               engine::InputEvent ev;
                               ev.type = mouse ? engine::InputEvent::Type::MouseUp : engine::InputEvent::Type::TouchUp;
                               // Reuses the position of the press instead of looking it up again,
                               // so the release lands on the same spot even if the picture has
                               // moved.
                               ev.position = *at;
                               e->input.Push(ev);
                           },
                           1});
        });

    // pinchdiff N PICTURE SCALE SECONDS: a pinch about difference N's current
    // centre, so scripts zoom onto a difference wherever the level put it.
    engine::ScriptRunner::RegisterCommand(
        "pinchdiff",
        [](const engine::ScriptLine& l) -> std::string {
            if (l.args.size() != 4) return "pinchdiff takes N, the picture (1 or 2), SCALE and SECONDS";
            long long n;
            float scale;
            double secs;
            if (!engine::ScriptRunner::ParseInt(l.args[0], n) || n < 0 || n > 99)
                return "pinchdiff: '" + l.args[0] + "' is not a difference number";
            if (l.args[1] != "1" && l.args[1] != "2") return "pinchdiff: the picture must be 1 or 2";
            // The scale multiplies the finger distance, so zero or less would make the fingers
            // meet or swap sides.
            if (!engine::ScriptRunner::ParseFloat(l.args[2], scale) || scale <= 0)
                return "pinchdiff: the scale must be a number above 0";
            if (!engine::ScriptRunner::ParseSeconds(l.args[3], secs, engine::ScriptRunner::kMaxGestureSeconds))
                return "pinchdiff: the duration must be 0 to 60 seconds";
            return "";
        },
        [](engine::ScriptRunner& r, const engine::ScriptLine& l, std::vector<engine::ScriptRunner::Action>& out) {
            int n = std::stoi(l.args[0]);
            int which = std::stoi(l.args[1]);
            float scale = 1;
            double secs = 0;
            engine::ScriptRunner::ParseFloat(l.args[2], scale);
            engine::ScriptRunner::ParseSeconds(l.args[3], secs, engine::ScriptRunner::kMaxGestureSeconds);
            // At least one frame, since the loop below divides by this count; a duration of 0 then
            // makes the whole pinch in a single move.
            int frames = std::max(1, r.FramesFor(secs));
            engine::Engine* e = &r.engine();
            auto centre = std::make_shared<engine::Vec2>();
            const float half = 100;  // fingers start 200 design units apart, like pinch
            auto push = [e, centre](engine::InputEvent::Type type, int finger, float dx) {
                engine::InputEvent ev;
                ev.type = type;
                ev.id = finger;
                // Offsets are in design units and converted here, so the spread matches the design
                // at different screen sizes.
                ev.position = e->DesignToWorld({centre->x + dx, centre->y});
                e->input.Push(ev);
            };
            out.push_back({[e, n, which, centre, push, half] {
                               auto* pc = PictureControl::single;
                               engine::Vec2 world;
                               // Unlike tapdiff, a missing difference does not end the command: it
                               // logs a warning and pinches about the screen's centre, so the
                               // moves and releases already queued still have their two touches.
                               if (!pc || !DifferenceCentre(which == 1 ? pc->picture_1 : pc->picture_2, n, world)) {
                                   engine::LogWarning("pinchdiff: no difference " + std::to_string(n));
                                   *centre = e->WorldToDesign({e->screenSize.x / 2, e->screenSize.y / 2});
                               } else {
                                   *centre = e->WorldToDesign(world);
                               }
                               push(engine::InputEvent::Type::TouchDown, 0, -half);
                               push(engine::InputEvent::Type::TouchDown, 1, half);
                           },
                           1});
            for (int i = 1; i <= frames; ++i) {
                // The spread grows evenly from the start to SCALE times it. With scale 2 over 4
                // frames, d is 125, 150, 175 and 200, so the fingers go from 200 to 400 units
                // apart. The result multiplies the zoom already in place and is still held to
                // PictureScale's limits.
                float d = half * (1 + (scale - 1) * float(i) / float(frames));
                out.push_back({[push, d] {
                                   push(engine::InputEvent::Type::TouchMove, 0, -d);
                                   push(engine::InputEvent::Type::TouchMove, 1, d);
                               },
                               1});
            }
            // Equals the last move's offset, so lifting the fingers adds no further zoom.
            float d = half * scale;
            out.push_back({[push, d] {
                               push(engine::InputEvent::Type::TouchUp, 0, -d);
                               push(engine::InputEvent::Type::TouchUp, 1, d);
                           },
                           1});
        });
}

}  // namespace play
