#pragma once
// SkipPanel: confirms a skip. The confirm pays (a free use, else coins) and
// skips; `active` keeps a second tap after the panel began closing from
// paying twice.
#include <string>

#include "engine/Node.h"
#include "engine/UI.h"

namespace ui {

class SkipPanel : public engine::Behaviour, public engine::Single<SkipPanel> {
public:
    engine::Text* hintText = nullptr;
    bool active = false;

    void OnCreate() override;
    void Open();
    void Close();
    void SetText(const std::string& str);
    void OnClickYes();
    void NormalSkip();
    void SpecialSkip();
};

engine::Node* BuildSkipPanel(engine::Node& canvas, int theme);

}  // namespace ui
