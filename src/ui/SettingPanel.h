#pragma once
// The settings: the button on the main screens, the panel with its three
// switches (music, sound effects, vibration), the language and theme panels'
// entries, how to play, the privacy page and the feedback mail.
#include <string>

#include "engine/Node.h"
#include "engine/UI.h"

namespace ui {

// The settings button of the start and play screens.
class SettingButton : public engine::Behaviour {
public:
    engine::Node* hotpoint = nullptr;  // red dot until the theme panel was seen

    void OnCreate() override;
    void OnUpdate(float dt) override;
    void OnClick();
};

class SettingPanel : public engine::Behaviour, public engine::Single<SettingPanel> {
public:
    std::string privacy;  // the privacy-policy address
    std::string lang;     // the language stored when the panel started
    engine::Node* panel1 = nullptr;
    engine::Node* panel2 = nullptr;
    engine::Node* hotpoint = nullptr;  // red dot on the theme button

    static constexpr const char* kHasShowTheme = "HasShowTheme";

    void OnCreate() override;
    void OnStart() override;

    void ShowPrivacyPolicy();
    void OpenLanguagePanel();
    void OpenThemePanel();
    void Contact();
    void Close();
    static std::string GetNewLine(int n, const std::string& line);
};

// The family of switch buttons: `gou` (the "off" mark) shows and the icon
// turns grey while the setting is off.
class SettingSwitchBtn : public engine::Behaviour {
public:
    engine::Node* gou = nullptr;
    engine::Image* icon = nullptr;
    std::string normal, grey;

    void OnCreate() override;
    void OnShow() override { Refresh(); }
    virtual void OnClick() = 0;
    void Refresh();

protected:
    virtual bool Setting() const = 0;
};

class SettingMusicBtn : public SettingSwitchBtn {
public:
    static constexpr const char* kNodeName = "SettingMusicBtn";
    void OnClick() override;

protected:
    bool Setting() const override;
};

class SettingSFXbtn : public SettingSwitchBtn {
public:
    static constexpr const char* kNodeName = "SettingSFXbtn";
    void OnClick() override;

protected:
    bool Setting() const override;
};

class SettingVibrateBtn : public SettingSwitchBtn {
public:
    static constexpr const char* kNodeName = "SettingVibrateBtn";
    void OnClick() override;

protected:
    bool Setting() const override;
};

// The feedback mail, shared by the settings panel and the comment banner:
// its body (line breaks as "%0d%0a", every field percent-encoded), logged and
// handed to the device's mail opener.
std::string FeedbackMailBody();
void SendFeedbackMail();

// The settings button (named "SettingButton") under `parent`.
engine::Node* BuildSettingButton(engine::Node& parent, int theme, engine::Vec2 pos);
// The settings panel with the language, theme and theme-prompt panels it
// opens, as children of `canvas`.
void BuildSettingPanels(engine::Node& canvas, int theme);

}  // namespace ui
