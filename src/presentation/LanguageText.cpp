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
    if (state::MPlayerPrefs::GetLanguage() == "Arabic" && Language::LanguageService::HasEntry(File, Key)) {
        text->rightToLeft = true;
        // A label set against one side reads from the other side.
        using A = engine::TextAnchor;
        switch (text->alignment) {
            case A::UpperLeft: text->alignment = A::UpperRight; break;
            case A::MiddleLeft: text->alignment = A::MiddleRight; break;
            case A::LowerLeft: text->alignment = A::LowerRight; break;
            default: break;
        }
    }
}

}  // namespace presentation
