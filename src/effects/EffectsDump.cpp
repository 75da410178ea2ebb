/*
 * Adds a "decorations" list to the script runner's dump, with a row for each effect component that
 * Row recognises under the scene root. AddEffectsDump registers Dump, which gathers the
 * behaviours, passes each to Row and keeps the rows that are not null. Row reads the state of the
 * live component and leaves the look of image effects to Pose. Nothing here changes an effect.
 */
#include "effects/EffectsDump.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "effects/CloudAnim.h"
#include "effects/EyeAnim.h"
#include "effects/FlyAnim.h"
#include "effects/FrameAnim.h"
#include "effects/LogoAnim.h"
#include "effects/Meteor.h"
#include "effects/RemindAnim.h"
#include "effects/starAnim.h"
#include "effects/starline.h"
#include "engine/Engine.h"
#include "engine/Script.h"
#include "engine/Tween.h"

namespace effects {
namespace {

using nlohmann::json;

// The topmost node is left out of the path: for root, a, b the result is "a/b", and for the root
// itself it is empty.
std::string PathOf(const engine::Node* n) {
    std::string path;
    for (; n && n->parent(); n = n->parent()) path = path.empty() ? n->name : n->name + "/" + path;
    return path;
}

// The routine effects keep no running flag to read, so the engine is asked whether the behaviour
// still owns a routine.
bool HasRoutine(const engine::Behaviour* b) {
    auto* e = engine::Engine::current();
    return e && e->RoutinesOf(b) > 0;
}

void Pose(json& row, const engine::Image* img) {
    // Without an image the row simply lacks these fields, while type, running, path and active are
    // still written.
    if (!img) return;
    const engine::Node* n = img->node();
    row["sprite"] = img->sprite;
    row["alpha"] = img->color.a;
    row["x"] = n->localPosition.x;
    row["y"] = n->localPosition.y;
    row["scale"] = n->localScale.x;
}

// One row for a loop, or null when the behaviour is none of them.
json Row(engine::Behaviour* b) {
    json row;
    if (auto* c = dynamic_cast<CloudAnim*>(b)) {
        row["type"] = "CloudAnim";
        // The same limit as in CloudAnim::OnUpdate, below which the clouds no longer wrap.
        row["running"] = c->isActiveAndEnabled() && c->width >= 1;
        row["clouds"] = json::array();
        for (engine::Node* n : {c->r1, c->r2, c->l1, c->l2})
            if (n) row["clouds"].push_back(n->localPosition.x);
    } else if (auto* f = dynamic_cast<FlyAnim*>(b)) {
        row["type"] = "FlyAnim";
        row["running"] = HasRoutine(f);
        Pose(row, f->targetImg);
    } else if (auto* f = dynamic_cast<FrameAnim*>(b)) {
        row["type"] = "FrameAnim";
        row["running"] = HasRoutine(f);
        Pose(row, f->targetImg);
    } else if (auto* e = dynamic_cast<EyeAnim*>(b)) {
        row["type"] = "EyeAnim";
        row["running"] = HasRoutine(e);
        Pose(row, e->eye);
    } else if (auto* m = dynamic_cast<Meteor*>(b)) {
        row["type"] = "Meteor";
        row["running"] = HasRoutine(m);
        Pose(row, m->meteorImg);
    } else if (auto* s = dynamic_cast<starAnim*>(b)) {
        row["type"] = "starAnim";
        row["running"] = HasRoutine(s);
        Pose(row, s->starImg);
    } else if (auto* l = dynamic_cast<starline*>(b)) {
        row["type"] = "starline";
        row["running"] = HasRoutine(l);
        Pose(row, l->lineStar);
        if (l->line) row["fill"] = l->line->fillAmount;
    } else if (auto* g = dynamic_cast<LogoAnim*>(b)) {
        row["type"] = "LogoAnim";
        // LogoAnim starts tweens and no routine, so it counts as running while either of its two
        // targets is being tweened.
        row["running"] = (g->logo && engine::IsTweening(g->logo)) || (g->loading && engine::IsTweening(g->loading));
        if (g->logo) row["y"] = g->logo->localPosition.y;
        if (g->loading) row["alpha"] = g->loading->alpha;
    } else if (auto* r = dynamic_cast<RemindAnim*>(b)) {
        row["type"] = "RemindAnim";
        row["running"] = r->pulsing();
        Pose(row, r->img);
    } else {
        // This becomes a JSON null, which Dump filters out with is_null.
        return nullptr;
    }
    // Reached only by recognised types, so every row that is kept has a path and an active flag.
    row["path"] = PathOf(b->node());
    row["active"] = b->isActiveAndEnabled();
    return row;
}

void Dump(json& j) {
    json rows = json::array();
    if (auto* e = engine::Engine::current()) {
        std::vector<engine::Behaviour*> all;
        e->sceneRoot().GetComponentsInChildren<engine::Behaviour>(all, true);
        for (engine::Behaviour* b : all)
            if (json row = Row(b); !row.is_null()) rows.push_back(std::move(row));
    }
    // Written even without an engine, so readers then find an empty array and not a missing key.
    j["decorations"] = std::move(rows);
}

}  // namespace

void AddEffectsDump() { engine::ScriptRunner::AddDumpProvider("decorations", Dump); }

}  // namespace effects
