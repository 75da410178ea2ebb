/*
 * Builds a demo screen in code: a title, a button that counts taps, and a sample sentence for each
 * language. BuildDemoScene puts everything under one canvas, with TopNode placing the parts and
 * AddText giving them text. A tap raises the stored DemoTaps value, and the label is then rebuilt
 * from the store, so no second counter has to be kept in step. The button's pulse is only prepared
 * during the build and starts with StartPulse's OnStart.
 */
#include "scenes/DemoScene.h"

#include "effects/BreathAnim.h"
#include "effects/ButtonAnim.h"
#include "effects/CanvasScale.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "presentation/ArabicShaping.h"
#include "presentation/AudioManager.h"
#include "presentation/TextFont.h"
#include "state/MPlayerPrefs.h"

namespace scenes {

using engine::Color;
using engine::Node;
using engine::Vec2;

// The table is built on the first call and shared by later ones. Its order is the order of the
// rows. The language name is more than a caption: it also goes into the node name, selects the
// font and switches on the Arabic handling, so a changed spelling affects all of these.
const std::vector<std::pair<std::string, std::string>>& DemoSentences() {
    static const std::vector<std::pair<std::string, std::string>> sentences = {
        {"English", "Spot all five differences!"},
        {"German", "Finde alle fünf Unterschiede!"},
        {"French", "Trouvez les cinq différences !"},
        {"Spanish", "¡Encuentra las cinco diferencias!"},
        {"Portuguese", "Encontre as cinco diferenças!"},
        {"Italian", "Trova le cinque differenze, è facile!"},
        {"Dutch", "Vind alle vijf verschillen!"},
        {"Danish", "Find de fem forskelle på billedet!"},
        {"Norwegian", "Finn de fem forskjellene på bildet!"},
        {"Swedish", "Hitta alla fem skillnader! Nu kör vi."},
        {"Finnish", "Löydä kaikki viisi eroa!"},
        {"Hungarian", "Keresd meg mind az öt különbséget, győzz!"},
        {"Czech", "Najdi všech pět rozdílů!"},
        {"Arabic", "ابحث عن الاختلافات الخمسة!"},
        {"Indonesian", "Temukan kelima perbedaannya!"},
        {"Turkish", "Beş farkın hepsini bul!"},
        {"Japanese", "五つの違いを見つけよう！"},
        {"Korean", "다섯 개의 다른 점을 모두 찾으세요!"},
        {"Hindi", "सभी पाँच अंतर खोजें!"},
        {"Polish", "Znajdź wszystkie pięć różnic!"},
        {"Russian", "Найдите все пять отличий!"},
        {"Thai", "ค้นหาความแตกต่างทั้งห้าจุด!"},
        {"Vietnamese", "Hãy tìm cả năm điểm khác biệt!"},
    };
    return sentences;
}

namespace {

// A node anchored at the top centre of its parent, `y` design units down.
Node* TopNode(Node* parent, const std::string& name, float y, Vec2 size) {
    Node* n = parent->AddChild(name);
    n->anchorMin = n->anchorMax = {0.5f, 1.f};
    n->pivot = {0.5f, 1.f};
    // Local y points up, hence the minus sign. With the pivot on the top edge, y is where the node
    // begins: the title at 40 with height 180 ends at 220, inside the band of 260.
    n->localPosition = {0, -y};
    n->sizeDelta = size;
    return n;
}

// Returns the new component so that callers can change the centred alignment or add an outline.
engine::Text* AddText(Node* n, const std::string& s, int size, Color color, const std::string& font = "ARLRDBD") {
    auto* t = n->AddComponent<engine::Text>();
    t->text = s;
    t->fontSize = size;
    t->color = color;
    t->font = font;
    t->alignment = engine::TextAnchor::MiddleCenter;
    return t;
}

// Starts the button's pulse once the scene is live.
class StartPulse : public engine::Behaviour {
public:
    effects::BreathAnim* breath = nullptr;
    void OnStart() override {
        // A missing breath leaves the button still.
        if (breath) breath->Play(9999);
    }
};

std::string TapsLabel() { return "Taps: " + std::to_string(state::MPlayerPrefs::GetInt("DemoTaps")); }

}  // namespace

void BuildDemoScene(Node& root) {
    Node* canvas = root.AddChild("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    auto* fit = canvas->AddComponent<effects::CanvasScale>();
    // The effect works on the canvas's own scaler, so it needs this pointer.
    fit->canvasScaler = scaler;

    Node* bg = canvas->AddChild("Background");
    bg->Stretch();
    auto* bgImg = bg->AddComponent<engine::Image>();
    bgImg->color = Color::Hex(0x27364F);
    bgImg->raycastTarget = false;

    Node* band = TopNode(canvas, "TitleBand", 0, {0, 260});
    // Replaces TopNode's centred anchors: spanning the parent with a width of 0 gives a band as
    // wide as the canvas.
    band->anchorMin = {0, 1};
    band->anchorMax = {1, 1};
    auto* bandImg = band->AddComponent<engine::Image>();
    bandImg->color = Color::Hex(0x3E5C8A);
    bandImg->raycastTarget = false;

    Node* title = TopNode(canvas, "Title", 40, {1000, 180});
    auto* titleText = AddText(title, "Quibbly", 120, Color::Hex(0xFFF4D6));
    titleText->outlineColor = Color::Hex(0x1B2435);
    titleText->outlineWidth = 6;

    // The button: the outer node takes the press feedback, the inner one pulses.
    Node* button = TopNode(canvas, "TapButton", 300, {560, 170});
    auto* hit = button->AddComponent<engine::Image>();
    // The image is invisible but still gives the button its touch area of 560 by 170. The face and
    // rim turn raycastTarget off, so they don't catch the tap in front of it.
    hit->color = Color::Clear();
    auto* btn = button->AddComponent<engine::Button>();
    button->AddComponent<effects::ButtonAnim>();
    Node* face = button->AddChild("Face");
    face->Stretch();
    auto* faceImg = face->AddComponent<engine::Image>();
    faceImg->color = Color::Hex(0xF29A2E);
    faceImg->raycastTarget = false;
    Node* rim = face->AddChild("Rim");
    rim->Stretch();
    auto* rimImg = rim->AddComponent<engine::Image>();
    rimImg->color = Color::Hex(0xFFD08A);
    rimImg->outlineOnly = 8;
    rimImg->raycastTarget = false;
    Node* label = face->AddChild("Label");
    label->Stretch();
    AddText(label, "Tap me", 72, Color::White())->outlineColor = Color::Hex(0x8A4B0F);
    label->GetComponent<engine::Text>()->outlineWidth = 4;
    auto* breath = face->AddComponent<effects::BreathAnim>();
    breath->target = face;

    Node* count = TopNode(canvas, "Count", 490, {800, 80});
    auto* countText = AddText(count, TapsLabel(), 52, Color::Hex(0xCFE3FF));
    // The lambda keeps a plain pointer to the count's text, so that node must live as long as the
    // button can be clicked; both hang on the same canvas. The new value is stored before the
    // label is rebuilt, since TapsLabel reads the store. Without an audio manager the tap still
    // counts, silently.
    btn->onClick.AddListener([countText] {
        state::MPlayerPrefs::SetInt("DemoTaps", state::MPlayerPrefs::GetInt("DemoTaps") + 1);
        countText->text = TapsLabel();
        if (auto* audio = presentation::AudioManager::single) audio->PlayClick();
    });

    // One row per language, each drawn in that language's font.
    const float top = 600, row = 56;
    // Row i starts at 600 + 56 * i. The table's 23 languages put the last row at 1832, ending at
    // 1888, so more entries make the screen longer.
    int i = 0;
    for (auto& [language, sentence] : DemoSentences()) {
        Node* r = TopNode(canvas, "Lang_" + language, top + row * float(i), {1040, row});
        Node* code = r->AddChild("Code");
        code->anchorMin = {0, 0};
        code->anchorMax = {0, 1};
        code->pivot = {0, 0.5f};
        // A column 250 wide on the left, as high as the row.
        code->sizeDelta = {250, 0};
        auto* codeText = AddText(code, language, 32, Color::Hex(0x9DB4D6));
        codeText->alignment = engine::TextAnchor::MiddleLeft;
        Node* s = r->AddChild("Sentence");
        s->anchorMin = {0, 0};
        s->anchorMax = {1, 1};
        // The sentence is 260 narrower than its row, so 1040 leaves 780. Moving it right by 130,
        // half of that 260, keeps its right edge on the row's edge and leaves a gap of 10 after
        // the language name.
        s->sizeDelta = {-260, 0};
        s->localPosition = {130, 0};
        bool arabic = language == "Arabic";
        // Arabic text is shaped before it is stored in the component, then aligned right and
        // marked right-to-left; the other languages pass through unchanged.
        auto* t = AddText(s, arabic ? presentation::ShapeArabic(sentence, {true, true, false}) : sentence, 38,
                          Color::White(), presentation::TextFont::FontFor(language));
        t->alignment = arabic ? engine::TextAnchor::MiddleRight : engine::TextAnchor::MiddleLeft;
        t->rightToLeft = arabic;
        // Lets a long sentence shrink from 38 down to 20 to fit its box.
        t->bestFit = true;
        t->minSize = 20;
        ++i;
    }

    // breath is set right after the component is added, because it has to be there by the time
    // OnStart runs.
    face->AddComponent<StartPulse>()->breath = breath;
}

}  // namespace scenes
