#pragma once
// The toast: a short message that shows at once and fades out.
#include <string>

#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/UI.h"

namespace play {

class HintObject : public engine::Behaviour, public engine::Single<HintObject> {
public:
    engine::Text* hintText = nullptr;
    engine::CanvasGroup* groupCanvas = nullptr;
    engine::Tween tween;

    void OnCreate() override;
    void SetText(const std::string& str);
    // Fully shown, then a 0.5 s fade after `dt` seconds; while already
    // showing, the fade starts over (delay included).
    void Show(float dt);
    void ShowAgain();

    // A toast node for any scene's canvas, hidden until shown.
    static HintObject* Build(engine::Node& canvas, int theme);

private:
    float delay_ = 0;
};

}  // namespace play
