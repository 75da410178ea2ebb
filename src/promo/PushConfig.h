#pragma once
// The cross-promotion configuration: the apps to promote, the strip's layout
// in Server size mode and the display rules. Read from the server's
// "PushConfig" document, its cached copy or the built-in "Config/PushConfig".
#include <optional>
#include <string>
#include <vector>

namespace promo {

struct PushItem {
    std::string packageName;   // also the cell package's file name
    double assetSize = 0;      // bytes of the cell package
    bool PushMode_Install = false;
};

struct PanelSetting {
    float PanelWidth = 0, PanelHeight = 0;
    float ItemWidth = 0, ItemHeight = 0;
    float SpacingWidth = 0, SpaceHeight = 0;
};

struct PushConfig {
    std::vector<PushItem> PushList;
    PanelSetting panelSetting;
    int minPushCount = 0;
    bool PushMode_random = false;
    bool PushMode_Install = false;

    // Members missing or of the wrong type keep their defaults. An entry whose
    // identifier is not a plain package name (it names a cache file) is
    // dropped with a warning. Null when the text is not a JSON object.
    static std::optional<PushConfig> Parse(const std::string& text);
};

// Android package identifiers: dot-separated segments of letters, digits and
// '_', each starting with a letter. Nothing else becomes a file name.
bool IsPackageName(const std::string& name);

}  // namespace promo
