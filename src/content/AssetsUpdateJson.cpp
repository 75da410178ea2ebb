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
    out = r;
    return true;
}

}  // namespace content
