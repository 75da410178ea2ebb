#pragma once
// The how-to-play panel: opened at the first normal level for players outside
// the interactive guide, and from the settings at any time. It explains the
// time item or the infinite-time item, whichever the player's bar shows.
#include "engine/Node.h"

namespace guide {

class GuidePanel : public engine::Behaviour, public engine::Single<GuidePanel> {
public:
    engine::Node* ver_normalItem = nullptr;
    engine::Node* ver_infiniteTimeitem = nullptr;

    static constexpr const char* kShownKey = "Show Guide First";

    void OnCreate() override;
    void Open();
    void Close();
    void SetTest();
};

// Bound to the settings panel's how-to-play button: closes the settings,
// then opens the how-to-play panel.
class GuideButton : public engine::Behaviour {
public:
    void OnCreate() override;
    void OnClick();
};

}  // namespace guide
