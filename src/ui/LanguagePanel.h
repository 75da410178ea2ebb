#pragma once
// The language list: one toggle per language, each labelled with the
// language's own name in its own script. `ToggleGroupManager` is the panel the
// settings open; `LanguagePanel` is its quieter twin that keeps the scene's
// labels and changes the texts without reloading the scene.
#include <array>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/UI.h"

namespace ui {

// The languages in list order: the stored code and the label shown.
struct LanguageEntry {
    const char* code;
    const char* label;
};
extern const std::array<LanguageEntry, 23> kLanguages;
// A label ready to draw: Arabic shaped for display.
std::string LanguageLabel(const LanguageEntry& entry);

class ToggleGroupManager : public engine::Behaviour, public engine::Single<ToggleGroupManager> {
public:
    engine::ToggleGroup* languageGroup = nullptr;
    std::vector<engine::Toggle*> langs;  // node names are the codes
    std::string lang;                    // the code last tapped
    engine::ScrollRect* content = nullptr;
    std::vector<std::string> names;      // the labels, in list order

    void OnCreate() override;
    void OnShow() override;
    void OnHide() override;

    void OnClickToggle(const std::string& Lang);
    void OnClickYesBtn();
    void OnClose();
    void DestroyPanel();
};

class LanguagePanel : public engine::Behaviour, public engine::Single<LanguagePanel> {
public:
    engine::ToggleGroup* languageGroup = nullptr;
    std::vector<engine::Toggle*> langs;
    std::string lang;
    engine::ScrollRect* content = nullptr;

    void OnCreate() override;
    void OnStart() override;
    void OnClickToggle(const std::string& Lang);
    void OnClickYesBtn();
    void OnClose();
};

// The scrolled position (1 at the top) that shows the stored language's row,
// for its 1-based place in the list; the first two rows show from the top.
float LanguageScrollPosition(int place);

// The language panel (a `ToggleGroupManager`) as a child of `canvas`.
engine::Node* BuildLanguagePanel(engine::Node& canvas, int theme);
// Its twin (a `LanguagePanel`), for a screen that keeps itself when the
// language changes.
engine::Node* BuildQuietLanguagePanel(engine::Node& canvas, int theme);

}  // namespace ui
