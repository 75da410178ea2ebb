#include "presentation/LanguageText.h"

#include "engine/UI.h"
#include "presentation/LanguageService.h"
#include "state/MPlayerPrefs.h"

namespace presentation {

void LanguageText::OnStart() {
    auto* text = GetComponent<engine::Text>();
    if (!text) return;
    text->text = Language::LanguageService::GetFromFile(File, Key, text->text);
    // Shaped Arabic is a visual-order string: its lines fill from the end.
    if (state::MPlayerPrefs::GetLanguage() == "Arabic" && Language::LanguageService::HasEntry(File, Key))
        text->rightToLeft = true;
}

}  // namespace presentation
