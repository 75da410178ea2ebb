#pragma once
// The UI themes: the theme panel of the settings with a preview of each
// theme, the one-time prompt that offers the other theme to one experiment
// group, and the two toggle looks of theme-dependent lists.
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/UI.h"

namespace effects {
class SliderControl;
}

namespace ui {

class ThemeChoseBtn;

class ThemePanel : public engine::Behaviour, public engine::Single<ThemePanel> {
public:
    int chosethemeID = 0;
    std::vector<ThemeChoseBtn*> themeChoseBtns;
    effects::SliderControl* pager = nullptr;  // one page per theme

    void OnCreate() override;
    void OnShow() override;

    void SetChoseTheme(int theme);
    void OnClickOk();
    void SetTheme(int theme);
    void ReloadStartScene();
    void ClosePanel();

private:
    void MarkAgainst(int theme);
};

class ThemeChoseBtn : public engine::Behaviour {
public:
    ThemePanel* themePanel = nullptr;
    engine::Image* mark = nullptr;
    int themeID = 0;

    void OnCreate() override;
    void OnClick();
    void SetMark(bool active);
};

// The theme-change prompt.
class ThemeChange : public engine::Behaviour, public engine::Single<ThemeChange> {
public:
    int targetTheme = 1;  // the theme it offers

    void OnCreate() override;
    void Open();
    void OnClickOK();
    void Close();
    void Reload();
};

// Theme 0's list toggle: its highlight shows while the toggle is on.
class ToggleChange : public engine::Behaviour {
public:
    engine::Image* bg = nullptr;

    void OnCreate() override;
    void OnStart() override;
    void Apply(bool on);
};

// Theme 1's list toggle: the label turns green and the mark shows while on.
class ToggleChange_theme2 : public engine::Behaviour {
public:
    engine::Text* name = nullptr;
    engine::Node* greenMark = nullptr;
    engine::Color normalColor = engine::Color(1, 1, 1, 1);
    engine::Color choseColor = engine::Color(0, 0.6f, 0, 1);

    void OnCreate() override;
    void OnShow() override;
    void Apply(bool on);
};

// Both as children of `canvas`.
engine::Node* BuildThemePanel(engine::Node& canvas, int theme);
engine::Node* BuildThemeChange(engine::Node& canvas, int theme);
// Offers the prompt once the start screen is up.
void OpenThemeChangeOnStart(engine::Node& canvas);

}  // namespace ui
