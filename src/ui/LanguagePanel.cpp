/*
 * Builds and drives two language panels from one table of languages. A template lays out the rows,
 * and each row's toggle reports its code to the panel's behaviour, which only remembers it. The OK
 * button compares that code with the stored one, stores a new one and has the texts read again;
 * ToggleGroupManager then loads the scene again, while LanguagePanel does not. Both share the
 * helpers that clear the toggles, select the stored row and scroll to it.
 */
#include "ui/LanguagePanel.h"

#include <type_traits>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "presentation/ArabicShaping.h"
#include "presentation/CutAnim.h"
#include "presentation/LanguageService.h"
#include "presentation/TextFont.h"
#include "state/MPlayerPrefs.h"
#include "ui/GameLinks.h"
#include "ui/Panel.h"
#include "ui/ThemePanel.h"
#include "ui/PanelManager.h"
#include "ui/UiArt.h"

namespace ui {

using engine::Node;

// The order here is the order of the rows, and a row's position counts from it. The codes are also
// the row names and the stored values, so changing one would leave a stored choice without a
// match.
const std::array<LanguageEntry, 23> kLanguages = {{
    {"English", "English"},       {"German", "Deutsch"},       {"French", "Français"},
    {"Spanish", "Español"},       {"Portuguese", "Português"}, {"Italian", "Italiano"},
    {"Dutch", "Nederlands"},      {"Danish", "Dansk"},         {"Norwegian", "Norsk"},
    {"Swedish", "Svenska"},       {"Finnish", "Soumi"},        {"Hungarian", "Magyar"},
    {"Czech", "Čeština"},         {"Arabic", "عربي"},          {"Indonesian", "Indonesia"},
    {"Turkish", "Türk"},          {"Japanese", "日本語"},      {"Korean", "한국어"},
    {"Hindi", "हिन्दी"},          {"Polish", "polski"},        {"Russian", "русский"},
    {"Thai", "ไทย"},              {"Vietnamese", "Tiếng Việt"},
}};

std::string LanguageLabel(const LanguageEntry& entry) {
    return std::string(entry.code) == "Arabic" ? presentation::ShapeArabic(entry.label) : entry.label;
}

namespace {

// A name's font slot in the list: the one that covers its script, except
// that the Korean and Thai names come from the Japanese slot's chain. Its
// CJK face draws Hangul exactly as the Korean face does, and Thai comes from
// the same file either way; each CJK face holds 2.3 MB once opened, and the
// Korean chain opens its own before it reaches Thai.
std::string NameFont(const std::string& code) {
    if (code == "Korean" || code == "Thai") return presentation::TextFont::FontFor("Japanese");
    return presentation::TextFont::FontFor(code);
}

}  // namespace

// With 23 entries, place 3 gives 1 - 3/23, about 0.87, and place 23 gives 0, the bottom. Places 1
// and 2, and the 0 of an unknown code, give 1.
float LanguageScrollPosition(int place) {
    return place >= 3 ? 1.f - float(place) / float(kLanguages.size()) : 1.f;
}

namespace {

// 1-based place of a code in the list; 0 when it is not there.
int PlaceOf(const std::string& code) {
    for (size_t i = 0; i < kLanguages.size(); ++i)
        if (code == kLanguages[i].code) return int(i) + 1;
    return 0;
}

// Lifts the group's switch-off rule for the loop, so that no toggle has to stay on, then puts the
// saved value back. Without a group the toggles are simply cleared.
void AllOff(engine::ToggleGroup* group, const std::vector<engine::Toggle*>& langs) {
    bool saved = group ? group->allowSwitchOff : true;
    if (group) group->allowSwitchOff = true;
    for (engine::Toggle* t : langs) t->SetIsOn(false, false);
    if (group) group->allowSwitchOff = saved;
}

// Switches on the stored language's toggle and every other off; scrolls to it.
void SelectStored(engine::ToggleGroup* group, const std::vector<engine::Toggle*>& langs, engine::ScrollRect* content) {
    std::string stored = state::MPlayerPrefs::GetLanguage();
    AllOff(group, langs);
    // Row nodes are named by code. A stored code that matches no row leaves every toggle off, and
    // PlaceOf then gives 0, which scrolls to the top.
    for (engine::Toggle* t : langs)
        if (t->node()->name == stored) t->SetIsOn(true);
    if (!content) return;
    // Stops a drag still running out, which could otherwise carry the list away from the position
    // set next.
    content->velocity = {};
    content->SetNormalizedPosition({0, LanguageScrollPosition(PlaceOf(stored))});
}

// The code is stored before the texts are read, so a reader that looks up the stored language
// finds the new one.
void StoreLanguage(const std::string& code) {
    state::MPlayerPrefs::SetLanguage(code);
    Language::LanguageService::ReadJsonFiles();
}

}  // namespace

// ------------------------------------------------------- ToggleGroupManager

void ToggleGroupManager::OnCreate() {
    ClaimSingle(this);
    // The source looks up `single` at each request instead of capturing this object, so the
    // manager follows the current instance and gets null when there is none.
    PanelManager::RegisterPanelSource("languagePanel", [] { return PanelOf(ToggleGroupManager::single); });
    if (languageGroup) languageGroup->node()->SetActive(false);
    node()->SetActive(false);
}

void ToggleGroupManager::OnShow() {
    if (content) content->SetNormalizedPosition({0, 1});
    // Labels and toggles are matched by index; the double bound keeps the loop inside the shorter
    // list.
    for (size_t k = 0; k < langs.size() && k < names.size(); ++k)
        if (auto* label = langs[k]->node()->Find("Label"); label)
            if (auto* t = label->GetComponent<engine::Text>()) t->text = names[k];
    // OnCreate switches the group off if it is already set, and no other method of this class
    // switches it on again.
    if (languageGroup) languageGroup->node()->SetActive(true);
    SelectStored(languageGroup, langs, content);
}

void ToggleGroupManager::OnHide() { AllOff(languageGroup, langs); }

// Only remembers the code. Nothing is stored until OK, so closing the panel leaves the language as
// it was.
void ToggleGroupManager::OnClickToggle(const std::string& Lang) { lang = Lang; }

void ToggleGroupManager::OnClickYesBtn() {
    links::PlayClick();
    // No tap yet, or a tap on the language already stored, falls through to a plain close without
    // a reload. With "German" stored and "French" tapped, the new code is stored and the scene
    // loads again.
    if (!lang.empty() && lang != state::MPlayerPrefs::GetLanguage()) {
        engine::Log("Language " + lang);
        StoreLanguage(lang);
        // The scene again, so that every text is drawn in the new language.
        engine::Engine* e = node()->engine();
        // The transition is preferred; without it the engine loads the scene directly.
        auto* cut = presentation::EnsureSceneTransition();
        if (e && cut) cut->LoadScene(e->activeSceneName());
        else if (e) e->LoadScene(e->activeSceneName());
        return;
    }
    OnClose();
}

void ToggleGroupManager::OnClose() {
    links::PlayClick();
    // Closing goes through the manager, which also has the mask and the panel below to put right.
    if (PanelManager* m = PanelManager::single) m->CloseLanguagePanel(0.3f);
}

void ToggleGroupManager::DestroyPanel() { Node::Destroy(node()); }

// ------------------------------------------------------------ LanguagePanel

void LanguagePanel::OnCreate() {
    ClaimSingle(this);
    node()->SetActive(false);
}

// The stored row is selected here and not on each show, as ToggleGroupManager does it.
void LanguagePanel::OnStart() { SelectStored(languageGroup, langs, content); }

void LanguagePanel::OnClickToggle(const std::string& Lang) { lang = Lang; }

void LanguagePanel::OnClickYesBtn() {
    links::PlayClick();
    if (!lang.empty() && lang != state::MPlayerPrefs::GetLanguage()) {
        // Emptied only when the language really changes; confirming the current one leaves this
        // key alone.
        state::MPlayerPrefs::SetString("TheLastestCategory", "");
        engine::Log("Language " + lang);
        StoreLanguage(lang);
        return;
    }
    OnClose();
}

void LanguagePanel::OnClose() {
    links::PlayClick();
    // This class registers no panel source, so it hands its own Panel to the manager's general
    // close.
    if (PanelManager* m = PanelManager::single) m->ClosePanel(PanelOf(this), 0.3f);
}

// ----------------------------------------------------------------- scene

namespace {

// Either language panel: its list of the 23 languages, OK and close.
// `add` puts the panel's behaviour on it, once the list it drives is there.
template <class P>
Node* BuildLanguageList(Node& canvas, int theme, const char* name, P* (*add)(Node&)) {
    Node* n = art::AddNode(&canvas, name, {920, 1180});
    art::AddImage(n, art::Sprite(theme, "panel_bg.png"));
    // Must sit on the same node as the behaviour added below, because PanelOf looks for it there.
    n->AddComponent<Panel>();
    art::AddRibbon(n, theme, "Start", "Language_Title", 530);

    // Rows are 124 high, so a step of 132 leaves 8 between them. The 23 rows make a content 3036
    // high behind a view of 820.
    constexpr float kRow = 132;
    Node* view = art::AddNode(n, "List", {840, 820}, {0, 20});
    view->AddComponent<engine::RectMask>();
    art::AddImage(view, "")->color = engine::Color(0, 0, 0, 0);  // catches drags between rows
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    Node* content = art::AddNode(view, "Content", {840, kRow * float(kLanguages.size())});
    // Anchor and pivot both lie at the top centre, so the content hangs from the view's top edge
    // and the rows count downwards.
    content->anchorMin = content->anchorMax = {0.5f, 1};
    content->pivot = {0.5f, 1};
    content->localPosition = {0, 0, 0};
    scroll->content = content;
    auto* group = content->AddComponent<engine::ToggleGroup>();

    P* manager = add(*n);
    manager->content = scroll;
    manager->languageGroup = group;
    // The listeners hold the manager as a raw pointer and test this life token before they use it,
    // in case a row or button is still called after the manager is gone.
    auto life = manager->life();
    for (size_t i = 0; i < kLanguages.size(); ++i) {
        const LanguageEntry& entry = kLanguages[i];
        Node* row = art::AddNode(content, entry.code, {820, 124});
        row->anchorMin = row->anchorMax = {0.5f, 1};
        // The half puts each row in the middle of its step: row 0 at -66, row 22 at -2970.
        row->localPosition = {0, -kRow * (float(i) + 0.5f), 0};
        auto* bg = art::AddImage(row, art::Sprite(theme, "list_item.png"));
        auto* toggle = row->AddComponent<engine::Toggle>();
        toggle->targetGraphic = bg;
        toggle->SetGroup(group);
        std::string code = entry.code;
        // Only switching on reports a code; the row that goes off at the same time must not
        // overwrite the new choice.
        toggle->onValueChanged.AddListener([manager, life, code](bool isOn) {
            if (isOn && !life.expired()) manager->OnClickToggle(code);
        });
        // Null in theme 1. It is used only in the else branch below, which runs under the same
        // test, so the two conditions must change together.
        Node* highlight = theme == 1 ? nullptr : art::AddSprite(row, "On", art::Sprite(theme, "list_item_selected.png"), {820, 124});
        Node* check = art::AddSprite(row, "Check", art::Sprite(theme, "check_mark.png"), {80, 80}, {330, 0});
        check->SetActive(false);
        // Each name in its own script, whatever the stored language.
        Node* label = art::AddNode(row, "Label", {600, 100});
        auto* text = label->AddComponent<engine::Text>();
        text->text = LanguageLabel(entry);
        text->fontSize = 52;
        text->font = NameFont(code);
        text->rightToLeft = code == "Arabic";
        text->color = art::TitleColor(theme);
        // The chosen row's look: a highlight in the night theme, a green
        // label and mark in the flower theme.
        if (theme == 1) {
            // In this theme the toggle gets no graphic of its own; the mark and the label are
            // handed to this component instead.
            auto* look = row->AddComponent<ToggleChange_theme2>();
            look->name = text;
            look->greenMark = check;
            look->normalColor = art::BodyColor(theme);
            text->color = look->normalColor;
        } else {
            toggle->graphic = check;
            row->AddComponent<ToggleChange>()->bg = highlight->GetComponent<engine::Image>();
        }
        manager->langs.push_back(toggle);
        // LanguagePanel has no `names`, so this must be `if constexpr`: a plain `if` would not
        // compile for it. Pushing beside `langs` keeps both lists on the same index, which OnShow
        // relies on.
        if constexpr (std::is_same_v<P, ToggleGroupManager>) manager->names.push_back(LanguageLabel(entry));
    }
    if (!presentation::TextFont::fontsLoaded()) presentation::TextFont::LoadFontFile();

    auto* ok = art::AddButton(n, "OK", art::Sprite(theme, "btn_primary.png"), {380, 150}, {-210, -480}, [manager, life] {
        if (!life.expired()) manager->OnClickYesBtn();
    });
    art::AddLocalText(art::AddNode(ok->node(), "Text", {320, 100}, {0, 8}), "Common", "Btn_OK", 56, theme, true)->color =
        engine::Color::White();
    auto* close = art::AddButton(n, "Close", art::Sprite(theme, "btn_secondary.png"), {380, 150}, {210, -480}, [manager, life] {
        if (!life.expired()) manager->OnClose();
    });
    art::AddLocalText(art::AddNode(close->node(), "Text", {320, 100}, {0, 8}), "Common", "Btn_Close", 56, theme, true)
        ->color = engine::Color::White();
    return n;
}

}  // namespace

Node* BuildLanguagePanel(Node& canvas, int theme) {
    // The type is spelled out because P cannot be deduced from a lambda; once it is known, the
    // lambda converts to the `add` function pointer.
    return BuildLanguageList<ToggleGroupManager>(canvas, theme, "ToggleGroupManager",
                                                 [](Node& n) { return n.AddComponent<ToggleGroupManager>(); });
}

Node* BuildQuietLanguagePanel(Node& canvas, int theme) {
    return BuildLanguageList<LanguagePanel>(canvas, theme, "LanguagePanel",
                                            [](Node& n) { return n.AddComponent<LanguagePanel>(); });
}

}  // namespace ui
