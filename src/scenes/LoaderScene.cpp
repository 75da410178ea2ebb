/*
 * Builds the loading screen and registers it together with the start scenes. The stored theme
 * picks the sprite folder and the text colour; the canvas holds background, logo, spinner and
 * percentage, and a separate node holds the long-lived services. The state Loader is added last
 * among those and is given the number and the spinner to drive. The file also supplies the "state"
 * section of script dumps, read from the preference store without writing to it.
 */
#include "scenes/LoaderScene.h"

#include "analytics/FireBaseInit.h"
#include "analytics/FlurryMsg.h"
#include "analytics/FlurryNetwork.h"
#include "analytics/ServiceClients.h"
#include "effects/CanvasScale.h"
#include "effects/LogoAnim.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Script.h"
#include "engine/UI.h"
#include "presentation/TextDump.h"
#include "scenes/StartScene.h"
#include "state/BackgroundListener.h"
#include "state/GameData.h"
#include "state/Loader.h"
#include "state/ProgressImg.h"
#include "state/StateLinks.h"
#include "ui/CoinPanel.h"

namespace scenes {
namespace {

// What the store holds, without creating keys as the counters' first reads do.
int IntOr(const char* key, int fallback) {
    auto& store = engine::PreferenceStore::Default();
    return store.HasKey(key) ? store.GetInt(key) : fallback;
}

// Reads the store anew at each call, so a dump shows the values of that moment. Missing levels are
// given as 1 and a missing theme as 0.
void DumpState(nlohmann::json& j) {
    auto& store = engine::PreferenceStore::Default();
    j["level"] = IntOr("Level", 1);
    j["specialLevel"] = IntOr("SpecialLevel", 1);
    // Null means that no coin total is stored yet, which a 0 could not tell apart from an empty
    // purse.
    j["coins"] = store.HasKey("Total Coin") ? nlohmann::json(store.GetInt("Total Coin")) : nlohmann::json(nullptr);
    // What the coin counter on screen shows.
    j["coinCounter"] = ui::CoinPanel::single ? nlohmann::json(ui::CoinPanel::single->shown()) : nlohmann::json(nullptr);
    j["theme"] = IntOr("UITheme", 0);
    j["language"] = store.GetString("Language");
    j["analytics"] = analytics::SentEvents();
}

}  // namespace

namespace {
// The stored theme (Starlight for a first start, whose theme is chosen later).
std::string ThemeFolder() { return IntOr("UITheme", 0) == 1 ? "UI/Flower_Theme/" : "UI/Starlight_Theme/"; }
}  // namespace

// Names the same three files that BuildLoaderScene shows, from the same folder. A sprite added
// there belongs in this list too.
std::vector<std::string> LoaderSprites() {
    std::string ui = ThemeFolder();
    return {ui + "bg_start.png", ui + "logo.png", ui + "spinner.png"};
}

void BuildLoaderScene(engine::Node& root) {
    engine::Node* canvas = root.AddChild("Canvas");
    canvas->tag = "maincanvas";
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<effects::CanvasScale>();

    // The same test as in ThemeFolder, so text colour and sprites agree; a stored value other than
    // 0 or 1 counts as Starlight.
    int theme = IntOr("UITheme", 0) == 1 ? 1 : 0;
    std::string ui = ThemeFolder();
    // Captures the folder by reference, which is fine as the helper is used just inside this
    // function.
    auto sprite = [&](engine::Node* n, const std::string& name) {
        auto* img = n->AddComponent<engine::Image>();
        img->sprite = ui + name;
        img->raycastTarget = false;
        return img;
    };

    engine::Node* bg = canvas->AddChild("Background");
    bg->AddComponent<engine::ScreenFill>();
    sprite(bg, "bg_start.png");

    // The logo rises 160 units into place from its holder; the loading group fades in.
    engine::Node* logoHolder = canvas->AddChild("LogoHolder");
    logoHolder->sizeDelta = {920, 380};
    // The holder keeps the resting place and the logo is its child, so the entrance can move the
    // logo by an offset without knowing where it ends up.
    logoHolder->localPosition = {0, 220, 0};
    engine::Node* logo = logoHolder->AddChild("Logo");
    logo->sizeDelta = {920, 380};
    sprite(logo, "logo.png");
    engine::Node* loading = canvas->AddChild("Loading");
    loading->Stretch();
    // Fading this one group fades the spinner, the number and the sign together, as all three are
    // below it.
    auto* loadingGroup = loading->AddComponent<engine::CanvasGroup>();
    loadingGroup->blocksRaycasts = false;
    auto* entrance = canvas->AddComponent<effects::LogoAnim>();
    entrance->logo = logo;
    entrance->loading = loadingGroup;

    engine::Node* spinner = loading->AddChild("Spinner");
    spinner->sizeDelta = {150, 150};
    spinner->localPosition = {0, -380, 0};
    sprite(spinner, "spinner.png");
    auto* bar = spinner->AddComponent<state::ProgressImg>();

    engine::Node* label = loading->AddChild("LoadProgress");
    // The number ends where the sign starts, whatever its digits.
    label->sizeDelta = {400, 80};
    // The box is 400 wide around -190, so its right edge is at 10. Right alignment pins the last
    // digit there, and going from "9" to "100" grows the number to the left.
    label->localPosition = {-190, -530, 0};
    auto* text = label->AddComponent<engine::Text>();
    text->text = std::to_string(0);
    text->fontSize = 52;
    text->alignment = engine::TextAnchor::MiddleRight;
    text->color = theme == 1 ? engine::Color::Hex(0x3f7a34) : engine::Color::White();
    engine::Node* percent = label->AddChild("Percent");
    percent->anchorMin = percent->anchorMax = {0.5f, 0.5f};
    percent->sizeDelta = {80, 80};
    // Counted from the label's centre: -190 + 244 = 54, and half of 80 less gives a left edge at
    // 14, 4 units after the number ends. Moving or resizing the label means working this out
    // again.
    percent->localPosition = {244, 0, 0};
    auto* percentText = percent->AddComponent<engine::Text>();
    percentText->alignment = engine::TextAnchor::MiddleLeft;
    percentText->text = "%";
    percentText->fontSize = 40;
    percentText->color = text->color;

    // One object that runs from the start of the app and lives for the run.
    engine::Node* services = root.AddChild("Loader");
    services->AddComponent<analytics::FlurryMsg>();
    services->AddComponent<analytics::FireBaseInit>();
    services->AddComponent<state::BackgroundListener>();
    services->AddComponent<state::GameData>();
    services->AddComponent<analytics::FlurryNetwork>();
    auto* loader = services->AddComponent<state::Loader>();
    // Set right after the Loader is added; it reports progress through these two.
    loader->loadProgress = text;
    loader->fillbar = bar;
    state::links::EnsurePersistentServices();
}

void RegisterStateScenes(engine::Engine& engine) {
    // Registers the function, not its result; the state is gathered when a dump is made.
    engine::ScriptRunner::AddDumpProvider("state", DumpState);
    presentation::AddTextDump();
    engine.RegisterScene(kLoaderScene, [](engine::Node& root) { BuildLoaderScene(root); });
    engine.RegisterScene("Start_0", [](engine::Node& root) { BuildStartScene(root, 0); });
    engine.RegisterScene("Start_1", [](engine::Node& root) { BuildStartScene(root, 1); });
    // The flower menu of the "InteractChange" UI group.
    engine.RegisterScene("Start_2", [](engine::Node& root) { BuildStartScene(root, 1); });
}

}  // namespace scenes
