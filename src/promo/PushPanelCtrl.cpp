/*
 * Sizes the strip of app cells and its grid by how many cells the manager has placed. Showing the
 * strip leads to Refresh, which compares that number with the one at the last layout and calls
 * Layout only when they differ. Layout takes a copy of the manager's panel settings, picks the
 * strip's size, the gaps and the columns, then centres the rows.
 */
#include "promo/PushPanelCtrl.h"

#include <algorithm>

#include "engine/Engine.h"
#include "promo/PushManager.h"

namespace promo {

// The set contentList marks the work as done, so the canvas and position below are fixed by the
// first call. A live manager's canvas replaces the one stored by Build.
void PushPanelCtrl::Ensure() {
    if (contentList) return;
    engine::Node* list = node()->Find("ContentList");
    if (!list) {
        list = node()->AddChild("ContentList");
        list->anchorMin = {0, 0.5f};
        list->anchorMax = {1, 0.5f};
    }
    contentList = list->GetComponent<engine::GridLayout>();
    if (!contentList) contentList = list->AddComponent<engine::GridLayout>();
    if (PushManager* m = PushManager::_instance) canvas = m->GetCanvas();
    float screenH = 1920;
    if (engine::Engine* e = node()->engine()) screenH = e->screenSize.y;
    // Screens taller than 1920 lift the strip by a quarter of the excess: 2340 gives 105. Shorter
    // ones give 0.
    node()->localPosition = {0, std::max(0.f, (screenH - 1920) * 0.25f), 0};
}

void PushPanelCtrl::OnStart() { Ensure(); }

void PushPanelCtrl::OnShow() { Refresh(); }

void PushPanelCtrl::Refresh() {
    Ensure();
    PushManager* m = PushManager::_instance;
    int count = m ? m->ShowedCount() : 0;
    // Only the count is compared, so changed settings with the same number of cells need a direct
    // call to Layout.
    if (count == childCount) return;
    childCount = count;
    Layout();
}

void PushPanelCtrl::Layout() {
    Ensure();
    psd = PushManager::GetPanelSettingData();
    float W = canvas ? canvas->size().x : (node()->parent() ? node()->parent()->size().x : 1080);
    // Auto mode has only its panel height to go by.
    float H = psd.sizeMode == SizeMode::Auto ? psd.PanelHeight : psd.PanelSize.y;
    engine::GridLayout* grid = contentList;
    grid->cellSize = psd.DesignSize;
    grid->columns = 0;
    auto stripSize = [&](float w, float h) { node()->sizeDelta = {w, h}; };
    switch (childCount) {
        case 1:
            stripSize(psd.DesignSize.x, H);
            grid->columns = 1;
            break;
        case 2:
            stripSize(0.66f * W, H);
            // The gap is what the strip's width leaves over: with W = 1080 the strip is 712.8 wide
            // and the gap 272.8.
            grid->spacing = {0.66f * W - 440, psd.CellSpacing.y};
            grid->columns = 2;
            break;
        case 3:
            stripSize(0.78f * W, H);
            grid->spacing = {(0.78f * W - 660) * 0.5f, psd.CellSpacing.y};
            grid->columns = 3;
            break;
        case 4:
            stripSize(W, H);
            grid->spacing = {(W - 880) * 0.33f, psd.CellSpacing.y};
            grid->columns = 4;
            break;
        // Five or more cells, or none, keep columns at 0, so the column count follows from the
        // width below.
        default:
            if (psd.sizeMode == SizeMode::Auto) {
                stripSize(W, psd.PanelHeight);
                grid->spacing = {0.1f * psd.PanelHeight, 0.1f * psd.PanelHeight};
            } else {
                stripSize(W, psd.PanelSize.y);
                grid->spacing = psd.CellSpacing;
            }
            break;
    }
    // The rows sit in the middle of the strip.
    engine::Node* list = grid->node();
    int cols = grid->columns > 0 ? grid->columns : 1;
    // n cells need only n - 1 gaps, so one gap is added to the width before dividing. Width 1080,
    // cell 200 and gap 10 give 1090 / 210, so 5 columns. The lower bound of 1 avoids dividing by
    // zero.
    if (grid->columns == 0)
        cols = std::max(1, int((node()->sizeDelta.x + grid->spacing.x) / std::max(1.f, grid->cellSize.x + grid->spacing.x)));
    // Rounds up: 7 cells in 5 columns make 2 rows.
    int rows = std::max(1, (childCount + cols - 1) / cols);
    list->sizeDelta = {0, rows * grid->cellSize.y + float(rows - 1) * grid->spacing.y};
    list->localPosition = {0, 0, 0};
    grid->Layout();
}

PushPanelCtrl* PushPanelCtrl::Build(engine::Node& canvas) {
    engine::Node* strip = canvas.AddChild("PushPanel");
    strip->anchorMin = strip->anchorMax = {0.5f, 0};
    strip->pivot = {0.5f, 0};
    strip->sizeDelta = {canvas.size().x, 184};
    auto* back = strip->AddComponent<engine::Image>();
    back->color = engine::Color::Hex(0x101a3a, 0.72f);
    // Ensure finds this child by its name, so the two names must stay the same. Build leaves
    // contentList unset.
    engine::Node* list = strip->AddChild("ContentList");
    list->anchorMin = {0, 0.5f};
    list->anchorMax = {1, 0.5f};
    list->AddComponent<engine::GridLayout>();
    auto* ctrl = strip->AddComponent<PushPanelCtrl>();
    ctrl->canvas = &canvas;
    return ctrl;
}

}  // namespace promo
