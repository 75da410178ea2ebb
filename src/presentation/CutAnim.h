#pragma once
// CutAnim: the one scene transition. It covers the screen (theme 0: picture
// cards that stack in the centre over a half-dark mask; other themes: the
// corner pieces of LoadingSceneAnim over a white mask), loads the next scene
// in the background, lets it activate once the cover is complete and then
// uncovers the new scene. A request while a transition runs is dropped.
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/UI.h"

namespace presentation {

class LoadingSceneAnim;

class CutAnim : public engine::Behaviour, public engine::Single<CutAnim> {
public:
    std::vector<engine::Node*> pics;  // the cards, in order
    std::vector<engine::Vec3> trans;  // their starting local positions
    std::vector<float> rots;          // and rotations (degrees about z)
    engine::Image* mask = nullptr;    // the half-dark mask of theme 0
    engine::Node* centerPic = nullptr;
    std::shared_ptr<engine::SceneOperation> async;
    std::string lastScene;
    bool loading = false;

    static inline engine::Signal<std::string> onEndAnimStart;
    static inline engine::Signal<> onEndAnimEnd;
    static inline engine::Signal<> onNewSceneLoaded;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void LoadScene_Start();
    void LoadScene_Game();
    void LoadScene_AlbumMode();
    void LoadScene(const std::string& scenename);
    void LoadLastScene();

    // The scene each request loads for a theme; "" when the theme has none.
    static std::string StartSceneName(int theme, bool interactChange);
    static std::string GameSceneName(int theme, bool interactChange);

private:
    engine::Routine Leave(std::string scenename);
    engine::Routine Enter();
    void StartLoadScene(const std::string& scenename);
    void LoadNewScene();
    void OnSceneChanged();
    void OnNewSceneIn();
    void UncoverMask();
    static bool InteractChange();
    LoadingSceneAnim* sceneAnim() const;

    bool passive_ = false;
    int theme_ = 0;  // the theme of the transition in progress
    std::vector<std::pair<int, int>> subscriptions_;  // (signal, id)
    int sceneChangedId_ = 0;
};

// The transition object on the persistent root, made on first use.
CutAnim* EnsureSceneTransition();

}  // namespace presentation
