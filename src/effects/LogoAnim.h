#pragma once
// The logo's entrance: it rises into place and the loading group fades in.
#include "engine/UI.h"

namespace effects {

class LogoAnim : public engine::Behaviour {
public:
    engine::Node* logo = nullptr;
    engine::CanvasGroup* loading = nullptr;

    void OnStart() override;
};

}  // namespace effects
