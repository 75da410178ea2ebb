/*
 * Provides the settings button, the settings panel with its switches and rows, and the feedback
 * mail. A switch changes its setting, through the audio manager where one exists for music and
 * sound, and then repaints itself from the stored value. The language and theme rows go through
 * the panel manager, while privacy and contact go to the device. One stored flag, set when the
 * theme panel is opened, controls the red dots. Building the panels also registers a dump function
 * that reports what the widgets show.
 */
#include "ui/SettingPanel.h"

#include <nlohmann/json.hpp>

#include "effects/SliderControl.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Script.h"
#include "engine/Settings.h"
#include "guide/GuidePanel.h"
#include "platform/Device.h"
#include "platform/Vibration.h"
#include "presentation/LanguageText.h"
#include "presentation/AudioManager.h"
#include "state/DeviceInfo.h"
#include "state/GameCommon.h"
#include "state/GameSettings.h"
#include "state/MPlayerPrefs.h"
#include "ui/GameLinks.h"
#include "ui/LanguagePanel.h"
#include "ui/Panel.h"
#include "ui/PanelManager.h"
#include "ui/ThemePanel.h"
#include "ui/UiArt.h"

namespace ui {

using engine::Color;
using engine::Node;

// ---------------------------------------------------------------- button

void SettingButton::OnCreate() {
    // The click is bound here, so this component has to sit on a node that already has a Button;
    // otherwise nothing is bound. The life token stops a click from reaching a destroyed object.
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener([this, life = life()] {
            if (!life.expired()) OnClick();
        });
}

void SettingButton::OnUpdate(float) {
    // Read again on every update, so the dot disappears once the settings panel has stored the
    // flag, without any link between the two objects.
    if (hotpoint) hotpoint->SetActive(!state::MPlayerPrefs::GetBool(SettingPanel::kHasShowTheme));
}

void SettingButton::OnClick() {
    if (PanelManager* m = PanelManager::single) m->OpenSettingPanel();
}

// ----------------------------------------------------------------- panel

void SettingPanel::OnCreate() {
    ClaimSingle(this);
    PanelManager::RegisterPanelSource("settingPanel", [] { return PanelOf(SettingPanel::single); });
    node()->SetActive(false);
}

void SettingPanel::OnStart() {
    lang = state::MPlayerPrefs::GetLanguage();
    // Unlike the settings button, the panel reads the flag only once, at its start. OpenThemePanel
    // therefore has to hide this dot itself.
    if (hotpoint) hotpoint->SetActive(!state::MPlayerPrefs::GetBool(kHasShowTheme));
    if (panel1) panel1->SetActive(false);
    if (panel2) panel2->SetActive(true);
}

void SettingPanel::ShowPrivacyPolicy() {
    links::PlayClick();
    platform::Device::OpenURL(privacy);
    engine::Log("Show Privacy Policy");
}

void SettingPanel::OpenLanguagePanel() {
    engine::Log("Open Language");
    links::PlayClick();
    if (PanelManager* m = PanelManager::single) m->OpenLanguagePanel(0.3f);
}

void SettingPanel::OpenThemePanel() {
    // Storing the flag is what clears the dot on the settings button, which polls it. It is set on
    // the click, whether or not a panel manager is there to open the panel.
    state::MPlayerPrefs::SetBool(kHasShowTheme, true);
    links::PlayClick();
    if (PanelManager* m = PanelManager::single) m->OpenThemePanel(0.3f);
    if (hotpoint) hotpoint->SetActive(false);
}

void SettingPanel::Contact() { SendFeedbackMail(); }

void SettingPanel::Close() {
    if (PanelManager* m = PanelManager::single) m->CloseSettingPanel(0.4f);
    links::PlayClick();
}

// Repeats `line` n times: 2 and "%0d%0a" give "%0d%0a%0d%0a". Zero or a negative n gives an empty
// string.
std::string SettingPanel::GetNewLine(int n, const std::string& line) {
    std::string out;
    for (int i = 0; i < n; ++i) out += line;
    return out;
}

// ------------------------------------------------------------- switches

void SettingSwitchBtn::OnCreate() {
    // Binds the click for all the switches; the virtual OnClick picks the setting to change.
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener([this, life = life()] {
            if (!life.expired()) OnClick();
        });
}

// Asks Setting() each time instead of keeping a copy, so a setting changed elsewhere is right
// again at the next show. Both widgets are optional.
void SettingSwitchBtn::Refresh() {
    bool on = Setting();
    if (gou) gou->SetActive(!on);
    if (icon) icon->sprite = on ? normal : grey;
}

void SettingMusicBtn::OnClick() {
    // When there is an audio manager the change goes through it; without one only the stored
    // setting is flipped. Refresh must come last, because it reads the result.
    if (auto* a = presentation::AudioManager::single) a->SwitchMusic();
    else state::GameSettings::SetMusicSwitch(!state::GameSettings::music());
    links::PlayClick();
    Refresh();
}
bool SettingMusicBtn::Setting() const { return state::GameSettings::music(); }

void SettingSFXbtn::OnClick() {
    engine::Log("Onclick");
    if (auto* a = presentation::AudioManager::single) a->SwitchSound();
    else state::GameSettings::SetSoundSwitch(!state::GameSettings::sound());
    links::PlayClick();
    Refresh();
}
bool SettingSFXbtn::Setting() const { return state::GameSettings::sound(); }

void SettingVibrateBtn::OnClick() {
    // Vibration has no manager to go through, so the stored setting is flipped directly.
    state::GameSettings::SetVibrateSwitch(!state::GameSettings::vibrate());
    links::PlayClick();
    Refresh();
}
bool SettingVibrateBtn::Setting() const { return state::GameSettings::vibrate(); }

// ---------------------------------------------------------- feedback mail

std::string FeedbackMailBody() {
    using platform::Device;
    // A line break that is already percent-encoded. It is joined on as it is; passing it through
    // field() would encode its percent signs too.
    const std::string br = "%0d%0a";
    // Fields go into a mail address: each is encoded, so none can end the
    // body or add a header of its own.
    auto field = [](const std::string& s) { return Device::PercentEncode(s); };
    engine::Vec2 screen;
    // Without an engine the size keeps its default value and the mail is still built.
    if (engine::Engine* e = engine::Engine::current()) screen = e->screenSize;
    // Ten line breaks leave the player room to write above the device details.
    std::string body = SettingPanel::GetNewLine(10, br);
    body += field("Please don't delete the important info below!") + br;
    body += field("System Vecsion:" + Device::SystemDescription()) + br;
    body += field("Model:" + Device::Model()) + br;
    // The casts drop the fraction, so a 1080 by 1920 screen gives "Screen:1080X1920" before
    // encoding.
    body += field("Screen:" + std::to_string(int(screen.x)) + "X" + std::to_string(int(screen.y))) + br;
    body += field("Language:" + state::MPlayerPrefs::GetLanguage()) + br;
    body += field("Level:" + std::to_string(state::GameCommon::level())) + br;
    body += field("App Version:" + state::DeviceInfo::AppVersion()) + br;
    return body;
}

void SendFeedbackMail() {
    links::PlayClick();
    std::string body = FeedbackMailBody();
    engine::Log("contact us \r\n " + body);
    // The body was encoded piece by piece in FeedbackMailBody, so it goes to the call that takes
    // encoded text. Encoding it a second time would spoil the line breaks.
    platform::Device::OpenMailEncoded(engine::Settings::Get().GetString("support_mail"), "Quibbly Contact", body);
}

// ----------------------------------------------------------------- scene

Node* BuildSettingButton(Node& parent, int theme, engine::Vec2 pos) {
    // The click handler is left empty because SettingButton adds its own listener when it is
    // created on this node.
    engine::Button* b = art::AddButton(&parent, "SettingButton", art::Sprite(theme, "icon_settings.png"), {130, 130}, pos, {});
    auto* sb = b->node()->AddComponent<SettingButton>();
    sb->hotpoint = art::AddSprite(b->node(), "Hotpoint", art::Sprite(theme, "red_dot.png"), {40, 40}, {46, 46});
    return b->node();
}

namespace {

// What the settings show and what the open scene's localised texts read.
void DumpSettings(nlohmann::json& j) {
    // Sections whose engine, singleton or widget is absent are left out, so a reader of the dump
    // must expect absent keys. "texts" is the exception: it is written even when empty.
    nlohmann::json& out = j["settings"];
    out["vibrations"] = platform::VibrationCount();
    if (engine::Engine* e = engine::Engine::current()) {
        std::vector<SettingButton*> buttons;
        e->sceneRoot().GetComponentsInChildren<SettingButton>(buttons);
        // Only the first settings button found is reported.
        if (!buttons.empty() && buttons.front()->hotpoint) out["buttonDot"] = buttons.front()->hotpoint->activeSelf();
    }
    if (SettingPanel* p = SettingPanel::single) {
        std::vector<SettingSwitchBtn*> switches;
        p->node()->GetComponentsInChildren<SettingSwitchBtn>(switches, true);
        for (SettingSwitchBtn* b : switches)
            out["switches"][b->node()->name] = {{"off", b->gou && b->gou->activeSelf()},
                                                {"sprite", b->icon ? b->icon->sprite : ""}};
    }
    if (ToggleGroupManager* m = ToggleGroupManager::single) {
        nlohmann::json& l = out["languageList"];
        // Stays null when no toggle is on. If several were on, the last one in the list would be
        // reported.
        l["on"] = nullptr;
        for (engine::Toggle* t : m->langs)
            if (t->isOn()) l["on"] = t->node()->name;
        l["scroll"] = m->content ? m->content->normalizedPosition().y : 0.f;
    }
    if (ThemePanel* t = ThemePanel::single) {
        out["themePanel"]["chosen"] = t->chosethemeID;
        for (ThemeChoseBtn* b : t->themeChoseBtns)
            out["themePanel"]["marks"].push_back(b->mark && b->mark->color.a > 0.5f);
        if (t->pager) {
            out["themePanel"]["page"] = t->pager->page;
            out["themePanel"]["scroll"] = t->pager->value();
        }
    }
    nlohmann::json texts = nlohmann::json::array();
    if (engine::Engine* e = engine::Engine::current()) {
        std::vector<presentation::LanguageText*> labels;
        e->sceneRoot().GetComponentsInChildren<presentation::LanguageText>(labels);
        // Labels without a Text component are skipped, so the array can be shorter than the list
        // of labels.
        for (presentation::LanguageText* l : labels)
            if (auto* t = l->GetComponent<engine::Text>())
                texts.push_back({{"key", l->Key}, {"text", t->text}, {"font", t->font}, {"rtl", t->rightToLeft}});
    }
    out["texts"] = texts;
}

// T must derive from SettingSwitchBtn and have a kNodeName, which names the button's node and is
// the key under "switches" in the dump.
template <class T>
T* AddSwitch(Node* parent, int theme, const char* icon, const char* key, float x) {
    // One base name gives both looks: "icon_music" becomes "icon_music.png" and
    // "icon_music_grey.png".
    std::string normal = art::Sprite(theme, std::string(icon) + ".png");
    engine::Button* b = art::AddButton(parent, T::kNodeName, normal, {150, 150}, {x, 0}, {});
    auto* sw = b->node()->AddComponent<T>();
    // The icon is the button's own image, so Refresh changes the picture of the button itself.
    // These fields are filled after AddComponent, so OnCreate cannot rely on them.
    sw->icon = b->node()->GetComponent<engine::Image>();
    sw->normal = normal;
    sw->grey = art::Sprite(theme, std::string(icon) + "_grey.png");
    sw->gou = art::AddSprite(b->node(), "Off", art::Sprite(theme, "icon_off.png"), {150, 150});
    art::AddLocalText(art::AddNode(b->node(), "Text", {260, 70}, {0, -115}), "Start", key, 42, theme);
    return sw;
}

// A row of the panel's list: icon on the left, label, the whole row a button.
engine::Button* AddRow(Node* parent, int theme, const std::string& name, const char* icon, const char* key, float y,
                       std::function<void()> onClick) {
    engine::Button* b = art::AddButton(parent, name, art::Sprite(theme, "list_item.png"), {820, 124}, {0, y}, std::move(onClick));
    art::AddSprite(b->node(), "Icon", art::Sprite(theme, std::string(icon) + ".png"), {104, 104}, {-340, 0});
    auto* t = art::AddLocalText(art::AddNode(b->node(), "Text", {560, 90}, {30, 0}), "Start", key, 46, theme);
    t->alignment = engine::TextAnchor::MiddleLeft;
    return b;
}

}  // namespace

void BuildSettingPanels(Node& canvas, int theme) {
    // DumpSettings finds the singletons by itself each time it runs, so no panel pointer is held
    // by the registration.
    engine::ScriptRunner::AddDumpProvider("settings", DumpSettings);
    Node* n = art::AddNode(&canvas, "SettingPanel", {920, 1180});
    art::AddImage(n, art::Sprite(theme, "panel_bg.png"));
    n->AddComponent<Panel>();
    auto* panel = n->AddComponent<SettingPanel>();
    panel->privacy = engine::Settings::Get().GetString("privacy_url");
    auto life = panel->life();
    // Turns a member function into a click handler. The returned lambda copies everything it
    // needs, since it is called long after this function has returned.
    auto bind = [panel, life](void (SettingPanel::*op)()) {
        return [panel, life, op] {
            if (!life.expired()) (panel->*op)();
        };
    };
    art::AddRibbon(n, theme, "Start", "Settings_Title", 530);
    art::AddButton(n, "Close", art::Sprite(theme, "btn_close.png"), {120, 120}, {400, 520}, bind(&SettingPanel::Close));

    Node* content = art::AddNode(n, "Content", {920, 1180});
    // The rows get a node of their own, apart from the ribbon and the close button, so toggling
    // panel2 leaves those two alone.
    panel->panel2 = content;
    Node* switches = art::AddNode(content, "Switches", {820, 150}, {0, 320});
    AddSwitch<SettingMusicBtn>(switches, theme, "icon_music", "Settings_Music", -270);
    AddSwitch<SettingSFXbtn>(switches, theme, "icon_sound", "Settings_Sound", 0);
    AddSwitch<SettingVibrateBtn>(switches, theme, "icon_vibration", "Settings_Vibration", 270);

    AddRow(content, theme, "Language", "icon_language", "Settings_Language", 110, bind(&SettingPanel::OpenLanguagePanel));
    engine::Button* themeRow =
        AddRow(content, theme, "Theme", "icon_theme", "Settings_Theme", -30, bind(&SettingPanel::OpenThemePanel));
    panel->hotpoint = art::AddSprite(themeRow->node(), "Hotpoint", art::Sprite(theme, "red_dot.png"), {40, 40}, {-300, 40});
    // The row gets an empty handler here and a GuideButton on its node instead.
    AddRow(content, theme, "HowToPlay", "icon_help", "Settings_HowToPlay", -170, {})
        ->node()
        ->AddComponent<guide::GuideButton>();
    AddRow(content, theme, "Privacy", "icon_privacy", "Settings_Privacy", -310, bind(&SettingPanel::ShowPrivacyPolicy));
    AddRow(content, theme, "Contact", "icon_mail", "Settings_Contact", -450, bind(&SettingPanel::Contact));

    // These panels go on the canvas next to the settings panel, not inside it, so hiding the
    // settings does not hide them.
    BuildLanguagePanel(canvas, theme);
    BuildThemePanel(canvas, theme);
    BuildThemeChange(canvas, theme);
}

}  // namespace ui
