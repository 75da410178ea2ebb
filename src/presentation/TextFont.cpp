/*
 * Sets a text's font slot from the stored language, loading all the slots the first time a text
 * needs one.
 */
#include "presentation/TextFont.h"

#include "engine/UI.h"
#include "platform/Fonts.h"
#include "state/MPlayerPrefs.h"

namespace presentation {

void TextFont::LoadFontFile() {
    for (const char* slot : kFonts) platform::FontLibrary::Get().LoadSlot(slot);
    loaded_ = true;
}

// Names must match exactly; an empty or unlisted language gets the last slot. Each slot returned
// here must also stand in kFonts, or LoadFontFile would not load it.
std::string TextFont::FontFor(const std::string& language) {
    if (language == "Russian" || language == "Japanese" || language == "Polish") return "GenJyuuGothic-Bold";
    if (language == "Czech" || language == "Hungarian" || language == "Swedish") return "AvenirNextLTPro-Demi";
    if (language == "Korean" || language == "Thai") return "Arial-Unicode-Bold";
    if (language == "Hindi" || language == "Arabic") return "Avenir Next Bold";
    return "ARLRDBD";
}

void TextFont::SetFont() {
    if (!loaded_) LoadFontFile();
    if (auto* text = GetComponent<engine::Text>()) text->font = FontFor(state::MPlayerPrefs::GetLanguage());
}

}  // namespace presentation
