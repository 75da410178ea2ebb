/*
 * Reads the promotion configuration from JSON, forgiving faults member by member instead of
 * refusing the whole document. Entries of the app list pass a name check on the way in, so later
 * code can use the names as file names.
 */
#include "promo/PushConfig.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace promo {

namespace {

// T selects the JSON type to accept, and the type is tested before get, which would throw on a
// mismatch. A fraction read into an int loses its decimals: 2.7 becomes 2.
template <class T>
void Read(const nlohmann::json& j, const char* member, T& out) {
    auto it = j.find(member);
    if (it == j.end()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) out = it->get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) out = it->get<std::string>();
    } else {
        if (it->is_number()) out = it->get<T>();
    }
}

}  // namespace

// segmentStart is true at the beginning and after each dot. "com.app_1" passes, while ".a", "a..b"
// and "1a" fail; a name without a dot is accepted.
bool IsPackageName(const std::string& name) {
    if (name.empty() || name.size() > 255) return false;
    bool segmentStart = true;
    for (char c : name) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool digit = c >= '0' && c <= '9';
        if (c == '.') {
            if (segmentStart) return false;
            segmentStart = true;
            continue;
        }
        if (segmentStart ? !letter : !(letter || digit || c == '_')) return false;
        segmentStart = false;
    }
    // Still at a segment start here means the name ended with a dot.
    return !segmentStart;
}

std::optional<PushConfig> PushConfig::Parse(const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    PushConfig c;
    // A missing list leaves PushList empty, and the configuration still counts as valid.
    if (auto list = j.find("PushList"); list != j.end() && list->is_array()) {
        for (auto& e : *list) {
            if (!e.is_object()) continue;
            PushItem item;
            Read(e, "packageName", item.packageName);
            Read(e, "assetSize", item.assetSize);
            Read(e, "PushMode_Install", item.PushMode_Install);
            if (!IsPackageName(item.packageName)) {
                engine::LogWarning("PushConfig: skipped an entry with the package name \"" + item.packageName + "\"");
                continue;
            }
            c.PushList.push_back(std::move(item));
        }
    }
    if (auto ps = j.find("PanelSetting"); ps != j.end() && ps->is_object()) {
        PanelSetting& s = c.panelSetting;
        Read(*ps, "PanelWidth", s.PanelWidth);
        Read(*ps, "PanelHeight", s.PanelHeight);
        Read(*ps, "ItemWidth", s.ItemWidth);
        Read(*ps, "ItemHeight", s.ItemHeight);
        Read(*ps, "SpacingWidth", s.SpacingWidth);
        Read(*ps, "SpaceHeight", s.SpaceHeight);
    }
    Read(j, "minPushCount", c.minPushCount);
    Read(j, "PushMode_random", c.PushMode_random);
    Read(j, "PushMode_Install", c.PushMode_Install);
    return c;
}

}  // namespace promo
