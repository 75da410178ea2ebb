#pragma once
// Gives a scene text the font that covers the player's language.
#include <array>
#include <string>

#include "engine/Node.h"

namespace presentation {

class TextFont : public engine::Behaviour {
public:
    static constexpr std::array<const char*, 5> kFonts = {"ARLRDBD", "GenJyuuGothic-Bold", "Arial-Unicode-Bold",
                                                          "Avenir Next Bold", "AvenirNextLTPro-Demi"};

    void OnStart() override { SetFont(); }
    void SetFont();
    // Opens the five fonts once per run.
    static void LoadFontFile();
    static bool fontsLoaded() { return loaded_; }
    // The font slot for a stored language.
    static std::string FontFor(const std::string& language);

private:
    static inline bool loaded_ = false;
};

}  // namespace presentation
