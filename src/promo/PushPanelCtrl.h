#pragma once
// The cross-promotion strip: a row (or grid) of app cells laid out by the
// number of cells placed in it.
#include "engine/Node.h"
#include "engine/UI.h"
#include "promo/PanelSettingData.h"

namespace promo {

class PushPanelCtrl : public engine::Behaviour {
public:
    engine::GridLayout* contentList = nullptr;  // on the child "ContentList"
    int childCount = 0;                         // cells at the last layout
    engine::Node* canvas = nullptr;
    PanelSettingData psd;

    void OnStart() override;
    void OnShow() override;
    // Lays the grid out again when the number of placed cells changed.
    void Refresh();
    void Layout();

    // The strip template: a hidden strip along the bottom of `canvas`.
    static PushPanelCtrl* Build(engine::Node& canvas);

private:
    void Ensure();
};

}  // namespace promo
