/*
 * Runs a scene change as two coroutines linked by static signals. LoadScene starts Leave, which
 * raises onEndAnimStart to show the mask, brings in the cover, begins the load with activation
 * held back and raises onEndAnimEnd to release it. The engine's activeSceneChanged then starts
 * Enter, which removes the cover and raises onNewSceneLoaded, where loading is cleared. The
 * signals are connected in OnStart, so a transition needs that to have run. EnsureSceneTransition
 * builds the canvas with both kinds of cover.
 */
#include "presentation/CutAnim.h"

#include "analytics/TestGroups.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "presentation/LoadingSceneAnim.h"
#include "state/GameSettings.h"

namespace presentation {
namespace {
// Tags the ids in subscriptions_, so OnDestroy knows which signal each one belongs to.
enum Sig { kStart, kEnd, kLoaded };

engine::Engine* Eng() { return engine::Engine::current(); }
}  // namespace

// ------------------------------------------------------------------ scenes

bool CutAnim::InteractChange() {
    using analytics::UIThemeTest;
    return UIThemeTest::hasTest() && UIThemeTest::GetType() == UIThemeTest::InteractChange;
}

std::string CutAnim::StartSceneName(int theme, bool interactChange) {
    if (theme == 0) return "Start_0";
    if (theme == 1) return interactChange ? "Start_2" : "Start_1";
    return "";
}

std::string CutAnim::GameSceneName(int theme, bool interactChange) {
    if (theme == 0) return "Game_0";
    if (theme == 1) return interactChange ? "Game_2" : "Game_1";
    return "";
}

void CutAnim::LoadScene_Start() {
    std::string name = StartSceneName(state::GameSettings::GetUITheme(), InteractChange());
    // A theme without a scene gives an empty name, and the request ends here without a cover or a
    // log entry.
    if (!name.empty()) LoadScene(name);
}

void CutAnim::LoadScene_Game() {
    std::string name = GameSceneName(state::GameSettings::GetUITheme(), InteractChange());
    if (!name.empty()) LoadScene(name);
}

void CutAnim::LoadScene_AlbumMode() { LoadScene("AlbumGame"); }

void CutAnim::LoadLastScene() {
    if (lastScene.empty()) {
        engine::LogWarning("LoadLastScene: no scene loaded yet");
        return;
    }
    LoadScene(lastScene);
}

void CutAnim::LoadScene(const std::string& scenename) {
    // A passive duplicate must not start a transition beside the real one.
    if (loading || passive_) return;
    engine::Engine* e = Eng();
    // A cover that waits for a scene that never comes would stay forever.
    if (!e || !e->HasScene(scenename)) {
        engine::LogError("LoadScene: no scene named " + scenename);
        return;
    }
    loading = true;
    // The theme is fixed for the whole transition. If the setting changed half way, the cover of
    // one theme would otherwise be removed by the steps of the other.
    theme_ = state::GameSettings::GetUITheme();
    StartRoutine(Leave(scenename));
}

// -------------------------------------------------------------------- life

LoadingSceneAnim* CutAnim::sceneAnim() const { return GetComponent<LoadingSceneAnim>(); }

void CutAnim::OnCreate() {
    if (single && single != this) {
        passive_ = true;
        engine::Node::Destroy(node());
        return;
    }
    ClaimSingle(this);
    if (auto* e = Eng()) e->DontDestroyOnLoad(node());
    if (mask) mask->node()->SetActive(false);
    if (auto* s = sceneAnim()) s->Init();
}

void CutAnim::OnStart() {
    // The signals are static and shared, so a duplicate that subscribed would run each step a
    // second time.
    if (passive_) return;
    subscriptions_.push_back({kStart, onEndAnimStart.AddListener([](std::string name) {
                                  engine::Log("start loading " + name);
                              })});
    subscriptions_.push_back({kStart, onEndAnimStart.AddListener([this](std::string name) { StartLoadScene(name); })});
    subscriptions_.push_back({kEnd, onEndAnimEnd.AddListener([this] { LoadNewScene(); })});
    subscriptions_.push_back({kLoaded, onNewSceneLoaded.AddListener([this] { OnNewSceneIn(); })});
    if (auto* e = Eng())
        sceneChangedId_ = e->activeSceneChanged.AddListener([this](std::string, std::string) { OnSceneChanged(); });
    trans.clear();
    rots.clear();
    for (engine::Node* card : pics) {
        // The off-screen places are recorded before a card has moved; Enter sends the cards back
        // to them.
        trans.push_back(card->localPosition);
        rots.push_back(card->localRotation);
        card->SetActive(false);
    }
}

void CutAnim::OnDestroy() {
    // The signals outlive this object, and their listeners capture this, so each one has to be
    // removed.
    for (auto [sig, id] : subscriptions_) {
        if (sig == kStart) onEndAnimStart.RemoveListener(id);
        else if (sig == kEnd) onEndAnimEnd.RemoveListener(id);
        else onNewSceneLoaded.RemoveListener(id);
    }
    subscriptions_.clear();
    if (auto* e = Eng(); e && sceneChangedId_) e->activeSceneChanged.RemoveListener(sceneChangedId_);
}

// ------------------------------------------------------------------- leave

void CutAnim::StartLoadScene(const std::string&) {
    if (theme_ == 0) {
        if (!mask) return;
        // A fade still running on the mask would work against the new one, which goes from clear
        // to half dark in 0.25 s.
        engine::KillTweens(mask);
        mask->node()->SetActive(true);
        mask->color = engine::Color{0, 0, 0, 0};
        engine::DOFade(mask, 0.5f, 0.25f);
    } else if (auto* s = sceneAnim()) {
        s->ShowMask();
    }
}

engine::Routine CutAnim::Leave(std::string scenename) {
    onEndAnimStart.Invoke(scenename);
    co_await engine::EndOfFrame();

    if (theme_ == 0) {
        engine::Log("切页动画");
        for (size_t k = 0; k < pics.size(); ++k) {
            engine::Node* card = pics[k];
            // A card may still be on its way out from the last transition, so its old tweens are
            // stopped before it turns back.
            engine::KillNodeTweens(card);
            card->SetActive(true);
            // Cards 0 and 1 start together; cards 2, 3 and 4 follow after 3/60, 4/60 and 5/60 s.
            float delay = k < 2 ? 0.f : float(k + 1) / 60.f;
            engine::DOLocalMove(card, {0, 0, 0}, 0.35f).SetEase(engine::Ease::OutQuad).SetDelay(delay);
            engine::DOLocalRotate(card, 0, 0.35f).SetEase(engine::Ease::OutCubic).SetDelay(delay);
        }
    } else if (auto* s = sceneAnim()) {
        s->PlayAnim();
    }
    co_await engine::Seconds(0.35);

    co_await engine::EndOfFrame();
    if (engine::Engine* e = Eng()) {
        // The scene being left is still active at this point, so this is the name LoadLastScene
        // goes back to.
        lastScene = e->activeSceneName();
        async = e->LoadSceneAsync(scenename);
        // Without this a quick load could swap the scenes before the cover is closed.
        async->allowActivation = false;
    }
    // The last card lands about 0.43 s after the start (5/60 + 0.35). The two waits add up to at
    // least 0.65 s, so the cover is complete before the new scene may activate.
    co_await engine::Seconds(0.3);

    onEndAnimEnd.Invoke();
}

void CutAnim::LoadNewScene() {
    if (async) async->allowActivation = true;
}

// ------------------------------------------------------------------- enter

void CutAnim::OnSceneChanged() {
    // There is no camera to follow: the transition canvas draws over every scene.
    if (!loading) theme_ = state::GameSettings::GetUITheme();
    // Scene changes that did not come from LoadScene arrive here too, and run the same uncovering
    // with the theme just read.
    StartRoutine(Enter());
}

void CutAnim::UncoverMask() {
    // Enter asks for this at its start and again through OnNewSceneIn. The second call finds the
    // mask inactive or still fading and leaves it alone, so the dark does not flash back.
    if (!mask || !mask->node()->activeSelf() || engine::IsTweening(mask)) return;
    mask->color = engine::Color{0, 0, 0, 0.5f};
    engine::DOFade(mask, 0, 0.25f).OnComplete([this] { mask->node()->SetActive(false); });
}

engine::Routine CutAnim::Enter() {
    if (theme_ == 0) {
        // UncoverMask returns early while the mask is tweening, so a fade-in that is still running
        // has to be stopped first.
        if (mask) engine::KillTweens(mask);
        UncoverMask();
    } else if (auto* s = sceneAnim()) {
        s->HideMask();
    }
    co_await engine::EndOfFrame();

    if (theme_ == 0) {
        for (size_t i = pics.size(); i-- > 0;) {
            engine::Node* card = pics[i];
            // A card added to pics after OnStart has no recorded place to return to and is passed
            // over.
            if (i >= trans.size()) continue;
            engine::KillNodeTweens(card);
            // The cards leave in reverse: 4, 3 and 2 at once, card 1 after 5/60 s and card 0 after
            // 7/60 s.
            float delay = i == 1 ? 5.f / 60.f : i == 0 ? 7.f / 60.f : 0.f;
            engine::DOLocalMove(card, trans[i], 0.3f).SetEase(engine::Ease::InQuad).SetDelay(delay).OnComplete([card] {
                card->SetActive(false);
            });
            engine::DOLocalRotate(card, rots[i], 0.3f).SetEase(engine::Ease::InCubic).SetDelay(delay);
        }
    } else if (auto* s = sceneAnim()) {
        s->EndAnim();
    }
    co_await engine::Seconds(0.35);

    onNewSceneLoaded.Invoke();
}

void CutAnim::OnNewSceneIn() {
    if (theme_ == 0) UncoverMask();
    else if (auto* s = sceneAnim()) s->HideMask();
    // Requests are dropped until this point, which is reached only when Enter has finished its
    // waits.
    loading = false;
}

// ----------------------------------------------------------------- object

namespace {

engine::Node* Full(engine::Node* parent, const std::string& name) {
    engine::Node* n = parent->AddChild(name);
    n->Stretch();
    return n;
}

// The pivot is the piece's own outer corner, {0, 1} for the upper left one, so placing it on the
// matching canvas corner lays the piece inside the screen. The CanvasGroup is what
// LoadingSceneAnim fades.
engine::Node* Piece(engine::Node* parent, const std::string& name, engine::Vec2 pivot, const std::string& sprite) {
    engine::Node* n = parent->AddChild(name);
    n->sizeDelta = {760, 760};
    n->pivot = pivot;
    n->AddComponent<engine::CanvasGroup>();
    auto* img = n->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->raycastTarget = false;
    return n;
}

}  // namespace

CutAnim* EnsureSceneTransition() {
    if (CutAnim::single) return CutAnim::single;
    engine::Engine* e = Eng();
    if (!e) return nullptr;
    engine::Node* canvas = e->CreateCanvas("SceneTransition", 1000, true);
    canvas->AddComponent<engine::CanvasScaler>();
    // Built inactive, so the components see their parts when they are created.
    canvas->SetActive(false);

    // Theme 0: the half-dark mask and the cards, which wait off screen.
    engine::Node* maskNode = Full(canvas, "Mask");
    auto* mask = maskNode->AddComponent<engine::Image>();
    mask->color = engine::Color{0, 0, 0, 0};
    std::vector<engine::Node*> cards;
    // The loop below indexes both arrays by card number, so a further card needs an entry in each.
    const engine::Vec3 starts[] = {{-1250, 1500, 0}, {1250, 1500, 0}, {-1300, -1400, 0}, {1300, -1400, 0}, {0, -2100, 0}};
    const float turns[] = {35, -35, -30, 30, 12};
    for (int k = 0; k < 5; ++k) {
        engine::Node* card = canvas->AddChild("Card" + std::to_string(k));
        card->sizeDelta = {900, 1250};
        card->localPosition = starts[k];
        card->localRotation = turns[k];
        auto* img = card->AddComponent<engine::Image>();
        img->sprite = "UI/Starlight_Theme/card_" + std::to_string(k);
        img->raycastTarget = false;
        cards.push_back(card);
    }

    // Other themes: the white mask and the four corner pieces.
    engine::Node* whiteNode = Full(canvas, "WhiteMask");
    auto* white = whiteNode->AddComponent<engine::Image>();
    white->color = engine::Color{1, 1, 1, 0};
    auto* sceneAnim = canvas->AddComponent<LoadingSceneAnim>();
    sceneAnim->canvas = canvas;
    sceneAnim->mask = white;
    sceneAnim->upLeft = Piece(canvas, "UpLeft", {0, 1}, "UI/Flower_Theme/corner_ul");
    sceneAnim->upRight = Piece(canvas, "UpRight", {1, 1}, "UI/Flower_Theme/corner_ur");
    sceneAnim->bottomLeft = Piece(canvas, "BottomLeft", {0, 0}, "UI/Flower_Theme/corner_bl");
    sceneAnim->bottomRight = Piece(canvas, "BottomRight", {1, 0}, "UI/Flower_Theme/corner_br");
    for (engine::Node* p : {sceneAnim->upLeft, sceneAnim->upRight, sceneAnim->bottomLeft, sceneAnim->bottomRight}) {
        // OutsidePosition compares the piece with the fields of sceneAnim and reads its canvas, so
        // those must be assigned before this loop.
        engine::Vec2 at = sceneAnim->OutsidePosition(p);
        p->localPosition = {at.x, at.y, 0};
    }

    auto* cut = canvas->AddComponent<CutAnim>();
    cut->pics = cards;
    cut->mask = mask;
    // Activation comes last because OnCreate hides the mask and sets up LoadingSceneAnim, and
    // OnStart reads the cards.
    canvas->SetActive(true);
    return cut;
}

}  // namespace presentation
