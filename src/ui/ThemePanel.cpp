/*
 * Lets the player change the look of the game, either in ThemePanel, a paged chooser, or in
 * ThemeChange, a prompt that proposes the other theme. In the chooser a tap only moves the mark,
 * and OK stores the theme and reloads the start scene; the prompt stores its target directly and
 * reloads the scene the player is in. Both report the choice and register with PanelManager under
 * a name. The file also holds two toggle looks that follow their Toggle, the builders for both
 * panels, and a timer that offers the prompt shortly after a screen starts.
 */
#include "ui/ThemePanel.h"

#include "analytics/FlurryMsg.h"
#include "analytics/TestGroups.h"
#include "effects/SliderControl.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "presentation/CutAnim.h"
#include "state/GameSettings.h"
#include "state/MPlayerPrefs.h"
#include "ui/GameLinks.h"
#include "ui/Panel.h"
#include "ui/PanelManager.h"
#include "ui/SettingPanel.h"
#include "ui/UiArt.h"

namespace ui {

using engine::Color;
using engine::Node;

namespace {

// Used for node names and the log. Any id other than 1 gives the starlight name.
const char* ThemeName(int theme) { return theme == 1 ? "Flower_Theme" : "Starlight_Theme"; }

void LoadThemeScene(bool game) {
    auto* cut = presentation::EnsureSceneTransition();
    if (!cut) return;
    if (game) cut->LoadScene_Game();
    else cut->LoadScene_Start();
}

}  // namespace

// ------------------------------------------------------------ ThemePanel

void ThemePanel::OnCreate() {
    ClaimSingle(this);
    // A function is registered, not the panel itself, so the current single is looked up at the
    // time the manager asks for it.
    PanelManager::RegisterPanelSource("themePanel", [] { return PanelOf(ThemePanel::single); });
    node()->SetActive(false);
}

// Starts again from the stored theme at each showing, which drops a choice that was marked earlier
// but never confirmed.
void ThemePanel::OnShow() {
    chosethemeID = state::GameSettings::GetUITheme();
    MarkAgainst(chosethemeID);
    // Opened on the page of the theme in use.
    if (pager) pager->JumpTo(chosethemeID + 1);
}

void ThemePanel::MarkAgainst(int theme) {
    for (ThemeChoseBtn* b : themeChoseBtns) b->SetMark(b->themeID == theme);
}

// Nothing is stored here: the choice lives in chosethemeID until OnClickOk, so closing the panel
// leaves the theme as it was.
void ThemePanel::SetChoseTheme(int theme) {
    chosethemeID = theme;
    MarkAgainst(theme);
}

void ThemePanel::OnClickOk() {
    links::PlayClick();
    // Confirming the theme already in use only closes the panel, without a report or a scene
    // reload.
    if (chosethemeID == state::GameSettings::GetUITheme()) {
        ClosePanel();
        return;
    }
    SetTheme(chosethemeID);
}

void ThemePanel::SetTheme(int theme) {
    // Stored before the reload begins, so that the setting is in place when the new scene comes
    // up.
    state::GameSettings::SetUITheme(theme);
    analytics::TestUIChange2::Report_ThemeChoose(theme);
    analytics::FlurryMsg::Report_ThemeChange(theme);
    ReloadStartScene();
}

void ThemePanel::ReloadStartScene() { LoadThemeScene(false); }

void ThemePanel::ClosePanel() {
    if (PanelManager* m = PanelManager::single) m->CloseActivePanel();
}

void ThemeChoseBtn::OnCreate() {
    // The button is looked up on the same node, so it has to be there before this component is
    // added.
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener([this, life = life()] {
            if (!life.expired()) OnClick();
        });
}

void ThemeChoseBtn::OnClick() {
    links::PlayClick();
    if (themePanel) themePanel->SetChoseTheme(themeID);
    engine::Log(std::string("OnClick ") + ThemeName(themeID));
}

void ThemeChoseBtn::SetMark(bool active) {
    // Only the alpha changes; the mark's node stays active whether or not its theme is chosen.
    if (mark) mark->color = active ? Color(1, 1, 1, 1) : Color(1, 1, 1, 0);
}

// ----------------------------------------------------------- ThemeChange

void ThemeChange::OnCreate() {
    ClaimSingle(this);
    PanelManager::RegisterPanelSource("themeChange", [] { return PanelOf(ThemeChange::single); });
    node()->SetActive(false);
}

void ThemeChange::Open() {
    // Only the presence of the key counts, not its value. Once it has been written, here or in
    // Close, the prompt is not offered again.
    if (!analytics::TestUIChange2::hasTest() || state::MPlayerPrefs::HasKey(SettingPanel::kHasShowTheme)) return;
    engine::Log("Open Theme");
    if (PanelManager* m = PanelManager::single) m->OpenThemeChange(0.3f);
    state::MPlayerPrefs::SetBool(SettingPanel::kHasShowTheme, true);
}

void ThemeChange::OnClickOK() {
    links::PlayClick();
    state::GameSettings::SetUITheme(targetTheme);
    analytics::TestUIChange2::Report_ThemeChoose(targetTheme);
    // There is no call to Close on this path; the prompt goes away with the scene that is being
    // replaced.
    Reload();
}

void ThemeChange::Close() {
    links::PlayClick();
    if (PanelManager* m = PanelManager::single) m->CloseThemeChange(0.3f);
    state::MPlayerPrefs::SetBool(SettingPanel::kHasShowTheme, true);
}

// Returns to the game scene when a PictureControl exists and to the start scene otherwise, while
// ThemePanel goes to the start scene in both cases.
void ThemeChange::Reload() { LoadThemeScene(links::PictureControlExists()); }

// ----------------------------------------------------------- toggle looks

void ToggleChange::OnCreate() {
    // Starts transparent so that the background does not show as chosen before the toggle's state
    // has been read.
    if (bg) bg->color = Color(1, 1, 1, 0);
    if (auto* t = GetComponent<engine::Toggle>()) t->onValueChanged.AddListener([this, life = life()](bool on) {
            if (!life.expired()) Apply(on);
        });
}

// The scene sets `bg` after creation: its first frame shows the state then.
void ToggleChange::OnStart() {
    auto* t = GetComponent<engine::Toggle>();
    Apply(t && t->isOn());
}

void ToggleChange::Apply(bool on) {
    if (bg) bg->color = on ? Color(1, 1, 1, 1) : Color(1, 1, 1, 0);
}

void ToggleChange_theme2::OnCreate() {
    if (auto* t = GetComponent<engine::Toggle>()) t->onValueChanged.AddListener([this, life = life()](bool on) {
            if (!life.expired()) Apply(on);
        });
}

// Reads the toggle afresh at each showing, because the listener reports only changes. The plain
// colour set first is what remains when the node has no Toggle.
void ToggleChange_theme2::OnShow() {
    if (name) name->color = normalColor;
    if (auto* t = GetComponent<engine::Toggle>()) Apply(t->isOn());
}

void ToggleChange_theme2::Apply(bool on) {
    if (name) name->color = on ? choseColor : normalColor;
    if (greenMark) greenMark->SetActive(on);
}

// ----------------------------------------------------------------- scene

Node* BuildThemePanel(Node& canvas, int theme) {
    Node* n = art::AddNode(&canvas, "ThemePanel", {920, 1180});
    art::AddImage(n, art::Sprite(theme, "panel_bg.png"));
    n->AddComponent<Panel>();
    auto* panel = n->AddComponent<ThemePanel>();
    auto life = panel->life();
    art::AddRibbon(n, theme, "Start", "Theme_Title", 530);
    art::AddButton(n, "Close", art::Sprite(theme, "btn_close.png"), {120, 120}, {400, 520}, [panel, life] {
        if (!life.expired()) panel->ClosePanel();
    });
    // One page per theme, larger than two side by side would be, turned by a
    // drag, the arrows or the dots.
    constexpr float kPageW = 700, kPageH = 760;
    constexpr int kThemes = 2;
    Node* pages = art::AddNode(n, "Pages", {kPageW, kPageH}, {0, 60});
    art::AddImage(pages, "")->color = Color::Clear();  // takes drags beside the preview
    pages->AddComponent<engine::RectMask>();
    Node* content = pages->AddChild("Content");
    content->anchorMin = content->anchorMax = {0, 0.5f};
    content->pivot = {0, 0.5f};
    // Two pages of 700 make the content 1400 wide, twice what the masked area shows.
    content->sizeDelta = {kPageW * kThemes, kPageH};
    auto* scroll = pages->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = true;
    scroll->vertical = false;
    struct Choice {
        int id;
        const char* preview;
        const char* key;
    };
    // The order has to follow the ids, since ThemePanel::OnShow jumps to id + 1: theme 0 is on
    // page 1 and theme 1 on page 2.
    const Choice choices[kThemes] = {{0, "theme_preview_starlight.png", "Theme_Starlight"},
                                     {1, "theme_preview_flower.png", "Theme_Flower"}};
    for (const Choice& c : choices) {
        // One group per theme, so that each button keeps its class's name.
        Node* group = art::AddNode(content, ThemeName(c.id), {kPageW, kPageH}, {kPageW * (c.id + 0.5f - kThemes / 2.f), 0});
        // The click handler is left empty because ThemeChoseBtn adds its own listener when it is
        // created.
        engine::Button* b = art::AddButton(group, "ThemeChoseBtn", art::CommonSprite(c.preview), {380, 665}, {0, 40}, {});
        auto* chose = b->node()->AddComponent<ThemeChoseBtn>();
        chose->themePanel = panel;
        chose->themeID = c.id;
        chose->mark = art::AddSprite(b->node(), "Mark", art::Sprite(theme, "check_mark.png"), {96, 96}, {150, 290})
                          ->GetComponent<engine::Image>();
        art::AddLocalText(art::AddNode(b->node(), "Text", {600, 80}, {0, -380}), "Start", c.key, 50, theme, true);
        panel->themeChoseBtns.push_back(chose);
    }

    Node* pager = art::AddNode(n, "Pager", {760, 100}, {0, -355});
    auto* slider = pager->AddComponent<effects::SliderControl>();
    slider->m_ScrollRect = scroll;
    slider->button_normal = art::Sprite(theme, "page_dot.png");
    slider->button_nowPage = art::Sprite(theme, "page_dot_now.png");
    for (int i = 0; i < kThemes; ++i) {
        // Centres the row around 0: two dots, 60 apart, land at -30 and 30. The pages above use
        // the same formula with the page width, giving -350 and 350.
        const float x = (i + 0.5f - kThemes / 2.f) * 60;
        engine::Button* dot = art::AddButton(pager, "Dot" + std::to_string(i + 1), slider->button_normal, {28, 28}, {x, 0},
                                             [slider, page = i + 1] { slider->OnButtonClick(page); });
        // Added in page order, so the first image belongs to page 1.
        slider->buttonImgs.push_back(dot->node()->GetComponent<engine::Image>());
    }
    for (const auto& [name, x] : {std::pair{"Left", -300.f}, std::pair{"Right", 300.f}}) {
        const bool left = x < 0;
        engine::Button* arrow = art::AddButton(pager, name, art::Sprite(theme, "btn_round.png"), {96, 96}, {x, 0},
                                               [slider, left] { left ? slider->OnLeftClick() : slider->OnRightClick(); });
        Node* icon = art::AddSprite(arrow->node(), "Icon", art::Sprite(theme, "icon_arrow.png"), {56, 56}, {left ? -3.f : 3.f, 3});
        // Both arrows share one picture, which is mirrored for the left side.
        if (left) icon->localScale.x = -1;
    }
    pages->AddComponent<effects::SliderDragForward>()->slider = slider;
    panel->pager = slider;
    auto* ok = art::AddButton(n, "OK", art::Sprite(theme, "btn_primary.png"), {420, 150}, {0, -480}, [panel, life] {
        if (!life.expired()) panel->OnClickOk();
    });
    art::AddLocalText(art::AddNode(ok->node(), "Text", {360, 100}, {0, 8}), "Common", "Btn_OK", 56, theme, true)->color =
        Color::White();
    return n;
}

Node* BuildThemeChange(Node& canvas, int theme) {
    Node* n = art::AddNode(&canvas, "ThemeChange", {920, 760});
    art::AddImage(n, art::Sprite(theme, "panel_small.png"));
    n->AddComponent<Panel>();
    auto* prompt = n->AddComponent<ThemeChange>();
    // Proposes the theme that is not in use: 1 leads to 0, and any other value leads to 1. The
    // preview below shows this target, not the current look.
    prompt->targetTheme = theme == 1 ? 0 : 1;
    auto life = prompt->life();
    art::AddRibbon(n, theme, "Start", "ThemeChange_Title", 330);
    art::AddLocalText(art::AddNode(n, "Text", {520, 330}, {-150, 50}), "Start", "ThemeChange_Text", 44, theme);
    art::AddSprite(n, "Preview",
                   art::CommonSprite(prompt->targetTheme == 1 ? "theme_preview_flower.png" : "theme_preview_starlight.png"),
                   {170, 290}, {300, 50});
    auto* ok = art::AddButton(n, "OK", art::Sprite(theme, "btn_primary.png"), {360, 150}, {200, -250}, [prompt, life] {
        if (!life.expired()) prompt->OnClickOK();
    });
    art::AddLocalText(art::AddNode(ok->node(), "Text", {300, 100}, {0, 8}), "Common", "Btn_OK", 56, theme, true)->color =
        Color::White();
    auto* later = art::AddButton(n, "Later", art::Sprite(theme, "btn_secondary.png"), {360, 150}, {-200, -250}, [prompt, life] {
        if (!life.expired()) prompt->Close();
    });
    art::LightOnArt(art::AddLocalText(art::AddNode(later->node(), "Text", {300, 100}, {0, 8}),
                    "Common", "Btn_Later", 56, theme, true));
    return n;
}

namespace {

// Offers the theme prompt a moment after the screen has come up, unless the
// player is already leaving it.
class ThemeChangeOnStart : public engine::Behaviour {
public:
    void OnStart() override {
        // The checks run when the second is over, not when the timer is set, so a scene change
        // begun in the meantime still holds the prompt back.
        Invoke("OpenThemeChange", 1.0f, [] {
            auto* cut = presentation::CutAnim::single;
            if (cut && cut->loading) return;
            if (ThemeChange::single) ThemeChange::single->Open();
        });
    }
};

}  // namespace

// The timer sits on the canvas because the prompt's own node is inactive from its creation until
// it is opened.
void OpenThemeChangeOnStart(Node& canvas) { canvas.AddComponent<ThemeChangeOnStart>(); }

}  // namespace ui
