/*
 * Parses the update-prompt manifest and holds the rules that decide whether to prompt.
 * DecideRemind takes all it needs as arguments and changes nothing outside, so the caller supplies
 * the country, version code, installed state and count. VersionCode makes the number that the
 * rules list as text, and SplitCommas takes those lists apart.
 */
#include "content/UpdateJson.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "content/JsonFields.h"
#include "engine/Log.h"
#include "state/LevelFormat.h"

namespace content {

bool UpdateJson::Parse(const std::string& text, UpdateJson& out) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    // The size, not the document: writing a deeply nested one back out recurses.
    engine::Log("update manifest of " + std::to_string(text.size()) + " bytes");
    UpdateJson r;
    if (auto u = j.find("Update"); u != j.end() && u->is_object()) {
        ReadString(*u, "NewAppID", r.Update.NewAppID);
        if (auto t = u->find("Type"); t != u->end() && t->is_array()) {
            for (auto& item : *t) {
                // An item that is not an object still adds a default rule. It can't match, because
                // its empty version list never equals a non-empty version code.
                UpdateItem ui;
                if (item.is_object()) {
                    ReadInt32(item, "RemindTimes", ui.RemindTimes);
                    ReadString(item, "Country", ui.Country);
                    ReadString(item, "RemindVersion", ui.RemindVersion);
                }
                r.Update.Type.push_back(ui);
            }
        }
    }
    out = r;
    return true;
}

namespace {
// "1.0.0" -> "1.0": the major and minor parts of a dotted version.
std::optional<std::string> MajorMinor(const std::string& version) {
    // Accepts only digits and dots, with a digit before each dot and at the end, and at least two
    // dots. "1.12.3" has its second dot at index 4 and gives "1.12"; "1.0" and "1..0" give
    // nothing.
    int dots = 0;
    size_t second = std::string::npos;
    bool digitBefore = false;
    for (size_t i = 0; i < version.size(); ++i) {
        char c = version[i];
        if (c >= '0' && c <= '9') {
            digitBefore = true;
        } else if (c == '.' && digitBefore) {
            digitBefore = false;
            if (++dots == 2) second = i;
        } else {
            return std::nullopt;
        }
    }
    if (dots < 2 || !digitBefore) return std::nullopt;
    return version.substr(0, second);
}
}  // namespace

std::optional<int> VersionCode(const std::string& version) {
    double v = 0;
    bool plain = state::ParseDecimal(version, v);
    if (!plain) {
        auto mm = MajorMinor(version);
        if (!mm || !state::ParseDecimal(*mm, v)) return std::nullopt;
    }
    if (!std::isfinite(v)) return std::nullopt;
    // The added 1 absorbs binary rounding: 2.3 * 100 is slightly below 230 and would truncate to
    // 229, code 22, but with the 1 it truncates to 230, code 23.
    double scaled = std::trunc(v * 100 + 1);
    // Checked while still a double, because converting an out-of-range value to int is undefined.
    if (scaled < std::numeric_limits<int>::min() || scaled > std::numeric_limits<int>::max()) return std::nullopt;
    return int(scaled) / 10;
}

std::vector<std::string> SplitCommas(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t comma = s.find(',', start);
        // "US,,GB" gives "US", "" and "GB"; an empty string gives one empty piece, not an empty
        // list.
        out.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

namespace {
bool Contains(const std::vector<std::string>& pieces, const std::string& v) {
    for (auto& p : pieces)
        if (p == v) return true;
    return false;
}
}  // namespace

RemindDecision DecideRemind(const Update& update, const std::string& country, const std::string& versionCode,
                            const std::string& ownPackage, bool promotedAppInstalled, int remindcount) {
    RemindDecision d;
    // Another app that is already installed needs no promotion; for this game's own package the
    // installed flag is ignored.
    if (update.NewAppID != ownPackage && promotedAppInstalled) return d;
    // Without this test an empty code would match a rule with an empty RemindVersion, which splits
    // into one empty piece.
    if (versionCode.empty()) return d;
    for (const UpdateItem& rule : update.Type) {
        bool versionMatches = Contains(SplitCommas(rule.RemindVersion), versionCode);
        // Pieces are compared exactly, including case and spaces.
        bool match = rule.Country.empty() ? versionMatches : versionMatches && Contains(SplitCommas(rule.Country), country);
        if (!match) continue;
        d.matched = true;
        d.remindTimes = rule.RemindTimes;
        // The first matching rule settles it, even when its showings are used up. With RemindTimes
        // 3, counts 0 to 2 remind and 3 does not, and later rules are not tried.
        d.remind = remindcount < rule.RemindTimes;
        return d;
    }
    return d;
}

}  // namespace content
