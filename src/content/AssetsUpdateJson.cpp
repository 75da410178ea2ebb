/*
 * Reads the level-update manifest in two strengths. Parse is lenient and fills a fresh object, so
 * whatever it can't use stays at its default, while Check hands out no values and only judges the
 * types, with the reason in `why`. Both parse with exceptions off, so malformed text becomes a
 * discarded value that fails the is_object test.
 */
#include "content/AssetsUpdateJson.h"

#include <nlohmann/json.hpp>

#include "content/JsonFields.h"

namespace content {
namespace {

void ReadLevelFile(const nlohmann::json& j, LevelFile& f) {
    if (!j.is_object()) return;
    ReadString(j, "FileName", f.FileName);
    ReadInt32(j, "LevelDownload", f.LevelDownload);
}

}  // namespace

bool AssetsUpdateJson::Parse(const std::string& text, AssetsUpdateJson& out) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    AssetsUpdateJson r;
    if (auto it = j.find("LevelUpdate"); it != j.end() && it->is_object()) {
        if (auto m = it->find("Main"); m != it->end()) ReadLevelFile(*m, r.LevelUpdate.Main);
        if (auto s = it->find("Special"); s != it->end()) ReadLevelFile(*s, r.LevelUpdate.Special);
    }
    // Because r started from defaults, a member missing from the text gets its default here, not
    // the value `out` held before.
    out = r;
    return true;
}

bool AssetsUpdateJson::Check(const std::string& text, std::string& why) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        why = "not a JSON object";
        return false;
    }
    auto it = j.find("LevelUpdate");
    if (it == j.end() || !it->is_object()) {
        why = "no LevelUpdate object";
        return false;
    }
    for (const char* entry : {"Main", "Special"}) {
        auto e = it->find(entry);
        if (e == it->end()) continue;
        // For an entry that is not an object both iterators are mere placeholders; the condition
        // below must test is_object first so that they are not used.
        auto name = e->is_object() ? e->find("FileName") : e->end();
        auto window = e->is_object() ? e->find("LevelDownload") : e->end();
        if (!e->is_object() || (name != e->end() && !name->is_string()) ||
            (window != e->end() && !window->is_number_integer())) {
            why = std::string("LevelUpdate.") + entry + " is not an entry of the expected types";
            return false;
        }
    }
    return true;
}

}  // namespace content
