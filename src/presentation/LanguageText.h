#pragma once
// A scene text that takes its words from the localised texts when it starts;
// a missing entry leaves the words the scene gave it.
#include <string>

#include "engine/Node.h"

namespace presentation {

class LanguageText : public engine::Behaviour {
public:
    std::string File;
    std::string Key;
    std::string Value;         // kept with the scene, not read
    std::string Localization;  // kept with the scene, not read

    void OnStart() override;
};

}  // namespace presentation
