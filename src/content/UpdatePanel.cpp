/*
 * Decides whether to ask the player to update, and shows the prompt. The manifest text and the
 * panel can come in either order: OnCreate decides when the text is already there, ManifestArrived
 * when it comes later, and decided_ holds a panel to one decision. InitUpdate then picks the
 * optional or the forced form, Open shows it and counts the showing in the saved preferences, and
 * Close drops the text and the flag. Ensure builds the whole panel in code when none exists.
 */
#include "content/UpdatePanel.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/UI.h"
#include "platform/Device.h"
#include "presentation/LanguageService.h"
#include "state/DeviceInfo.h"
#include "state/GameSettings.h"
#include "state/MPlayerPrefs.h"
#include "state/StartGame.h"
#include "ui/Panel.h"
#include "ui/PanelManager.h"

namespace content {
namespace {

// Preference key of the number of showings so far, which is what makes a rule's limit hold across
// runs.
constexpr const char* kRemindCounts = "RemindCounts";

std::string Text(const std::string& key, const std::string& fallback) {
    return Language::LanguageService::GetStringByKey(key, fallback);
}

std::string AppVersion() { return state::DeviceInfo::AppVersion(); }
std::string OwnPackage() { return state::DeviceInfo::PackageName(); }

engine::Text* Label(engine::Node* parent, const std::string& name, const std::string& text, int size,
                    engine::Vec2 box, engine::Vec2 at, engine::Color color) {
    engine::Node* n = parent->AddChild(name);
    n->sizeDelta = box;
    n->localPosition = {at.x, at.y, 0};
    auto* t = n->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    return t;
}

engine::Button* WideButton(engine::Node* parent, const std::string& name, const std::string& sprite,
                           const std::string& text, engine::Vec2 at) {
    engine::Node* n = parent->AddChild(name);
    n->sizeDelta = {400, 142};
    n->localPosition = {at.x, at.y, 0};
    auto* img = n->AddComponent<engine::Image>();
    img->sprite = sprite;
    auto* b = n->AddComponent<engine::Button>();
    b->targetGraphic = img;
    Label(n, "Text", text, 52, {360, 120}, {0, 6}, engine::Color::White());
    return b;
}

}  // namespace

// --------------------------------------------------------------- decision

bool UpdatePanel::RemindDecision(const Update& update) {
    std::string country = state::DeviceInfo::NetworkCountryIso();
    // With "unknown", rules that list countries don't match unless they name that word, while
    // rules without a country still can.
    if (country.empty()) country = "unknown";
    auto code = VersionCode(AppVersion());
    std::string own = OwnPackage();
    // The device is asked only about another app.
    bool installed = update.NewAppID != own && platform::Device::IsPackageInstalled(update.NewAppID);
    remindcount = state::MPlayerPrefs::HasKey(kRemindCounts) ? state::MPlayerPrefs::GetInt(kRemindCounts) : 0;
    // A version that gives no code is passed as an empty string, and DecideRemind then matches no
    // rule.
    auto d = DecideRemind(update, country, code ? std::to_string(*code) : "", own, installed, remindcount);
    // Without a match remindTimes keeps its earlier value, so it means something only together
    // with a match.
    if (d.matched) remindTimes = d.remindTimes;
    return d.remind;
}

// -------------------------------------------------------------------- life

void UpdatePanel::OnCreate() {
    // A second panel stays passive: it takes over neither `single` nor the panel source, makes no
    // decision here, and its InitUpdate does nothing.
    if (single && single != this) {
        passive_ = true;
        return;
    }
    ClaimSingle(this);
    // The source looks up `single` at each call instead of capturing this panel.
    ui::PanelManager::RegisterPanelSource("updatePanel", [] { return ui::PanelOf(UpdatePanel::single); });
    // Hidden until InitUpdate opens it.
    node()->SetActive(false);
    // A manifest that came first is decided on now; a later one when it arrives.
    if (!updatejson.empty()) Decide();
}

void UpdatePanel::Decide() {
    if (decided_) return;
    // Set before parsing, so a manifest that fails to parse is not tried again by this panel.
    decided_ = true;
    if (!UpdateJson::Parse(updatejson, updateJson)) {
        engine::LogError("update prompt manifest is not a JSON object");
        return;
    }
    isNeedRemind = RemindDecision(updateJson.Update);
    // On a first run this stores a 0, so the key exists from the first decision on.
    if (state::MPlayerPrefs::HasKey(kRemindCounts)) remindcount = state::MPlayerPrefs::GetInt(kRemindCounts);
    else state::MPlayerPrefs::SetInt(kRemindCounts, remindcount = 0);
}

void UpdatePanel::ManifestArrived() {
    // With no panel yet the text simply waits in updatejson for OnCreate; a panel that has decided
    // ignores a later text.
    if (!single || single->decided_ || updatejson.empty()) return;
    single->Decide();
    // When the start screen is not showing, the result stays in isNeedRemind and nothing opens
    // here.
    if (isNeedRemind && state::StartGame::Showing()) single->InitUpdate();
}

void UpdatePanel::OnDestroy() {
    // A passive panel must not remove the source that the active one registered.
    if (single == this) ui::PanelManager::UnregisterPanelSource("updatePanel");
}

// -------------------------------------------------------------- prompting

void UpdatePanel::InitUpdate() {
    if (passive_) return;
    if (updatejson.empty()) {
        engine::Log("not init");
        return;
    }
    // The form follows from the matched rule's limit: 99 gives the optional form (0), 100 the
    // forced one (1).
    paneltype = remindTimes >= 100 ? 1 : 0;
    Open();
}

void UpdatePanel::Open() {
    ui::PanelManager* pm = ui::PanelManager::single;
    if (!pm) {
        engine::LogWarning("UpdatePanel: no panel manager in this scene");
        return;
    }
    // The forms are exclusive: type 0 shows the row with "Later", type 1 the row with "Update"
    // alone. Either field may be null, and then that row is skipped.
    if (UpdateAndLaterBtn) UpdateAndLaterBtn->SetActive(paneltype == 0);
    if (UpdateBtn) UpdateBtn->SetActive(paneltype == 1);
    // The text is chosen at each opening because Ensure leaves the message empty. The path must
    // match the node names used there.
    if (engine::Node* msg = node()->Find("Plate/Message"))
        if (auto* t = msg->GetComponent<engine::Text>())
            t->text = paneltype == 1 ? Text("Update_ForcedText", "Please update to keep playing.")
                                     : Text("Update_Text", "A new version is ready. Update now?");
    // The showing is counted in the callback, so a call that stopped above for want of a panel
    // manager uses up none of the allowed showings. The saved count is read again, not taken from
    // remindcount.
    pm->OpenUpdataPanel(0.3f, [] {
        int count = state::MPlayerPrefs::HasKey(kRemindCounts) ? state::MPlayerPrefs::GetInt(kRemindCounts) : 0;
        remindcount = count + 1;
        state::MPlayerPrefs::SetInt(kRemindCounts, remindcount);
    });
}

void UpdatePanel::Close() {
    ui::PanelManager* pm = ui::PanelManager::single;
    if (!pm) return;
    // Clearing the text makes a later InitUpdate stop at "not init", so the prompt does not open
    // again until a new text is stored.
    pm->CloseUpdataPanel(0.3f, [] {
        isNeedRemind = false;
        updatejson.clear();
    });
}

void UpdatePanel::OnClickUpdate() {
    platform::Device::OpenStorePage(updateJson.Update.NewAppID);
    // The forced form stays open after the store page was requested, so coming back to the game
    // does not get past it.
    if (paneltype == 0) Close();
}

void UpdatePanel::ResetForTests() {
    // Resets only these fields: the saved count stays, and so does decided_ on an existing panel,
    // which therefore won't decide again.
    updatejson.clear();
    remindcount = 0;
    remindTimes = 0;
    isNeedRemind = false;
}

// ------------------------------------------------------------------ object

UpdatePanel* UpdatePanel::Ensure() {
    if (single) return single;
    engine::Engine* e = engine::Engine::current();
    if (!e) return nullptr;
    engine::Node* canvas = e->CreateCanvas("UpdateCanvas", 900, true);
    canvas->AddComponent<engine::CanvasScaler>();
    engine::Node* panel = canvas->AddChild("UpdatePanel");
    // Kept inactive while it is built, so OnCreate runs only at the activation at the end, when
    // the button rows and listeners are in place.
    panel->SetActive(false);
    panel->Stretch();

    std::string theme = state::GameSettings::GetUITheme() == 0 ? "Starlight_Theme" : "Flower_Theme";
    // Dark text for the Flower theme, which also serves every theme number other than 0.
    engine::Color ink = theme == "Starlight_Theme" ? engine::Color::White() : engine::Color::Hex(0x5a3346);
    engine::Node* plate = panel->AddChild("Plate");
    plate->sizeDelta = {900, 760};
    plate->AddComponent<engine::Image>()->sprite = "UI/" + theme + "/panel_small";
    engine::Node* ribbon = plate->AddChild("Ribbon");
    ribbon->sizeDelta = {820, 170};
    ribbon->localPosition = {0, 330, 0};
    ribbon->AddComponent<engine::Image>()->sprite = "UI/" + theme + "/panel_ribbon";
    Label(ribbon, "Title", Text("Update_Title", "New Version"), 60, {700, 110}, {0, 10}, engine::Color::White());
    Label(plate, "Message", "", 46, {760, 300}, {0, 60}, ink);

    engine::Node* normal = plate->AddChild("UpdateAndLater");
    normal->sizeDelta = {900, 160};
    normal->localPosition = {0, -240, 0};
    engine::Button* later =
        WideButton(normal, "Later", "UI/" + theme + "/btn_secondary", Text("Btn_Later", "Later"), {-215, 0});
    engine::Button* update1 =
        WideButton(normal, "Update", "UI/" + theme + "/btn_primary", Text("Btn_Update", "Update"), {215, 0});
    // Sits at the same position as the row above; Open shows one of the two.
    engine::Node* forced = plate->AddChild("UpdateOnly");
    forced->sizeDelta = {900, 160};
    forced->localPosition = {0, -240, 0};
    engine::Button* update2 =
        WideButton(forced, "Update", "UI/" + theme + "/btn_primary", Text("Btn_Update", "Update"), {0, 0});

    panel->AddComponent<ui::Panel>();
    auto* up = panel->AddComponent<UpdatePanel>();
    up->UpdateAndLaterBtn = normal;
    up->UpdateBtn = forced;
    // The listeners hold a raw pointer, which relies on the buttons staying below the panel's own
    // node; a button moved elsewhere could outlive it.
    later->onClick.AddListener([up] { up->Close(); });
    update1->onClick.AddListener([up] { up->OnClickUpdate(); });
    update2->onClick.AddListener([up] { up->OnClickUpdate(); });
    panel->SetActive(true);  // OnCreate decides and hides it again
    return up;
}

}  // namespace content
