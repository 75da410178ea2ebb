#pragma once
// The level caption: "LEVEL" or "Special" and the number, with the pause
// button in normal levels and a back button in special ones.
#include "engine/Node.h"
#include "engine/UI.h"

namespace play {

class LevelText : public engine::Behaviour, public engine::Single<LevelText> {
public:
    engine::Text* title = nullptr;
    engine::Text* leveltext = nullptr;
    bool isSpecial = false;
    engine::Node* backBtn = nullptr;
    engine::Node* pauseBtn = nullptr;

    void OnCreate() override;
    void SetLevel(int i);
    void SetSpecialLevel(int i);
    void OnClick();
};

}  // namespace play
