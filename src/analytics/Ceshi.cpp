/*
 * Gives testers a panel that changes the level and coins of the running game. Build makes the
 * controls and ties each button to one method, and the number field is shared by the steppers, the
 * jump and Next. The walk is a routine that calls Next once a frame until the level reaches the
 * picture count. TestPic both starts and stops it, and hiding the panel resets its state.
 */
#include "analytics/Ceshi.h"

#include <charconv>
#include <string>

#include "analytics/DevPanels.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "play/PictureControl.h"
#include "state/AssetsReader.h"
#include "state/GameCommon.h"
#include "ui/CoinPanel.h"
#include "ui/SuccessPanel.h"

namespace analytics {

namespace {

using engine::Color;
using engine::Node;
using state::GameCommon;
using devui::Box;
using devui::Label;
using devui::TestMode;

engine::Button* MakeButton(Node* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                           const std::string& text, Color color) {
    return devui::MakeButton(parent, name, {0, 1}, pos, size, text, color);
}

}  // namespace

void Ceshi::OnStart() {
    if (!TestMode()) {
        node()->SetActive(false);
        return;
    }
    // Only an empty field is filled, so a number already there is kept.
    if (input && input->text.empty()) input->text = std::to_string(GameCommon::level());
}

void Ceshi::OnHide() {
    // Routines stop with the panel.
    testing = false;
    routine_ = 0;
}

void Ceshi::Step(int delta) {
    if (!input) return;
    int v = 0;
    const std::string& s = input->text;
    // A field without a leading number leaves v at 0, so "+10" on an empty field gives 10. The
    // lower limit is 1: "3" with -10 would be -7 and becomes 1.
    std::from_chars(s.data(), s.data() + s.size(), v);
    input->text = std::to_string(std::max(1, v + delta));
}

void Ceshi::SkipToLevel() {
    if (!input) return;
    int target = 0;
    const std::string& s = input->text;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), target);
    // Unlike Step, the jump wants the whole field to be a number: "12a" stops before the end and
    // is refused, as is an empty field.
    if (ec != std::errc() || end != s.data() + s.size()) {
        engine::LogWarning("Ceshi: not a level number: " + s);
        return;
    }
    // Jumps go forward only; the current level or a lower one is ignored.
    if (target <= GameCommon::level()) return;
    GameCommon::SetLevel(target);
    if (auto* pc = play::PictureControl::single) {
        pc->isSpecialLevel = false;
        pc->Init(90);
    }
}

void Ceshi::GetCoin100() {
    GameCommon::AddCoin(100);
    if (auto* c = ui::CoinPanel::single) c->UpdateCoin();
}

void Ceshi::Next() {
    // The new level is stored before the success panel's continue handler runs, so the handler
    // already sees it. The field is refreshed last.
    GameCommon::SetLevel(GameCommon::level() + 1);
    if (auto* s = ui::SuccessPanel::single) s->OnClickContinue();
    if (input) input->text = std::to_string(GameCommon::level());
}

void Ceshi::TestPic() {
    // A second press while the walk runs stops it and clears the id, so the next press starts
    // afresh.
    if (testing) {
        StopRoutine(routine_);
        routine_ = 0;
        testing = false;
        return;
    }
    testing = true;
    routine_ = StartRoutine(TestRoutine());
}

engine::Routine Ceshi::TestRoutine() {
    int count = int(state::AssetsReader::GetMainPicList().size());
    // The level is read again each turn, while the count is taken once. With 300 pictures and
    // level 298, Next runs twice and the walk ends at 300.
    while (GameCommon::level() < count) {
        Next();
        co_await engine::NextFrame();
    }
    testing = false;
    routine_ = 0;
}

Ceshi* Ceshi::Build(Node& canvas) {
    if (!TestMode()) return nullptr;
    Node* root = canvas.AddChild("Ceshi");
    root->Stretch();
    Node* panel = Box(root, "Panel", {0.5f, 1}, {0, -340}, {1020, 250});
    panel->AddComponent<engine::Image>()->color = Color::Hex(0x0b132b, 0.9f);
    auto* ceshi = panel->AddComponent<Ceshi>();

    Node* field = Box(panel, "Input", {0, 1}, {24, -24}, {200, 90});
    field->AddComponent<engine::Image>()->color = Color::Hex(0xf8f9fa);
    Node* digits = field->AddChild("Text");
    digits->Stretch();
    ceshi->input = Label(digits, "", 44);
    ceshi->input->color = Color::Hex(0x0b132b);
    const std::pair<const char*, int> steps[] = {{"-10", -10}, {"-1", -1}, {"+1", 1}, {"+10", 10}};
    // The field ends at 24 + 200 = 224, so the steppers start after a gap of 20. Each takes 110
    // plus a gap of 16, which leaves x at 748 and makes the "Go" button 1020 - 24 - 748 = 248
    // wide.
    float x = 244;
    for (auto [label, delta] : steps) {
        // A plain copy, because a C++17 lambda cannot capture a structured binding.
        int d = delta;
        MakeButton(panel, std::string("Step") + label, {x, -24}, {110, 90}, label, Color::Hex(0x495057))
            ->onClick.AddListener([ceshi, d] { ceshi->Step(d); });
        x += 126;
    }
    MakeButton(panel, "SkipToLevel", {x, -24}, {1020 - 24 - x, 90}, "Go", Color::Hex(0x2b9348))
        ->onClick.AddListener([ceshi] { ceshi->SkipToLevel(); });
    const std::pair<const char*, void (Ceshi::*)()> actions[] = {
        {"GetCoin100", &Ceshi::GetCoin100}, {"Next", &Ceshi::Next}, {"TestPic", &Ceshi::TestPic}};
    // Matched to actions by index, so both arrays and the loop limit must change together.
    const char* labels[] = {"+100 coins", "Next level", "Walk all levels"};
    for (int i = 0; i < 3; ++i) {
        auto op = actions[i].second;
        // The three buttons start at 24, 354 and 684; the last ends at 996, leaving the same
        // margin of 24 on the right.
        MakeButton(panel, actions[i].first, {24 + 330.f * float(i), -134}, {312, 90}, labels[i], Color::Hex(0x3a86ff))
            ->onClick.AddListener([ceshi, op] { (ceshi->*op)(); });
    }
    panel->SetActive(false);

    // The tab that opens and closes the panel.
    devui::MakeButton(root, "CeshiButton", {1, 1}, {-14, -262}, {150, 70}, "测试", Color::Hex(0x1c2541, 0.85f))
        ->onClick.AddListener([panel] { panel->SetActive(!panel->activeSelf()); });
    return ceshi;
}

}  // namespace analytics
