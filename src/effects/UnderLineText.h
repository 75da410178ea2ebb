#pragma once
// Underlines a text with a row of "_" as wide as the text.
#include "engine/UI.h"

namespace effects {

class UnderLineText : public engine::Behaviour {
public:
    engine::Text* targetText = nullptr;

    void OnShow() override { CreatUnderLine(); }
    void CreatUnderLine();
    // How many "_" follow the first one for a text this wide.
    static int ExtraUnderscores(float targetWidth, float underscoreWidth);
};

}  // namespace effects
