/*
 * Shows a long list in two columns with a small pool of cells that are moved and refilled.
 * OpenControl sizes the content, makes the cells and places them; after that, each scroll event
 * turns the content's offset into a first row, and PlaceCells runs again only when that row
 * changes. OpenControl has to come first, as it sets up the listeners and the row height.
 */
#include "modes/UIScrollControl.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "state/LevelFormat.h"

namespace modes {

// The scroll bar may be destroyed before this object, so its life token is checked before the
// stored pointer is used.
void UIScrollControl::OnDestroy() {
    if (scrollRect_ && rectListener_) scrollRect_->onValueChanged.RemoveListener(rectListener_);
    if (barListened_ && barListener_ && !barLife_.expired()) barListened_->onValueChanged.RemoveListener(barListener_);
}

void UIScrollControl::OpenControl(Template _temp_obj, int _total_count, float _rect_high, FillAction _action) {
    // Listeners are added on the first successful pass only; a later call keeps them and just
    // drops the old cells, so no event is handled twice.
    if (!is_start) {
        scrollRect_ = GetComponent<engine::ScrollRect>();
        if (!scrollRect_ || !scrollRect_->content) {
            engine::LogError("ScrollRect组件错误");
            return;
        }
        // Taken before the content is first resized: later calls use it as the visible height and
        // as the least content height.
        contentSize_ = scrollRect_->content->size();
        rectListener_ = scrollRect_->onValueChanged.AddListener([this](engine::Vec2) { OnScrolled(); });
        if (scroll_bar) {
            barListened_ = scroll_bar;
            barLife_ = scroll_bar->life();
            barListener_ = scroll_bar->onValueChanged.AddListener([this](float v) { OnBarMoved(v); });
        }
        is_start = true;
    } else {
        ClearCells();
    }

    engine::Node* content = scrollRect_->content;
    total_count = _total_count;
    rect_high = _rect_high;
    action_ = std::move(_action);
    cur_index = 0;
    float height = std::max(contentSize_.y, float((_total_count + 2) / 2) * _rect_high);
    content->SetSize({contentSize_.x, height});
    content->localPosition = {};
    scrollRect_->velocity = {};
    start_content_pos = content->localPosition.xy();
    // Centre of the first row, measured from the content's centre. With 30 items, rows of 200 and
    // a visible height of 900, the content is 16 * 200 = 3200 high and the first row sits at 1500.
    start_scrollChild_pos = {0, (height - _rect_high) / 2};
    visibleHeight_ = contentSize_.y;

    if (!_temp_obj) {
        engine::LogError("参数有误,_temp_obj == null");
        return;
    }
    if (_total_count < 1 || _rect_high <= 0 || visibleHeight_ <= 0) {
        if (scroll_bar) scroll_bar->node()->SetActive(false);
        engine::LogError("参数有误,_totall_count:" + std::to_string(_total_count) + " _rect_high:" +
                         state::FormatDecimal(_rect_high) + " _show_area_high:" + state::FormatDecimal(visibleHeight_));
        return;
    }

    // Every row that can show at once, and one more: scrolled part way, a row
    // shows half at the top and another half at the bottom.
    int rows = int(std::ceil(visibleHeight_ / _rect_high)) + 1;
    // With a visible height of 900 and rows of 200, 4.5 rounds up to 5, one more makes 6 rows, so
    // 12 cells.
    int cells = std::min(2 * rows, _total_count);
    for (int i = 0; i < cells; ++i) {
        engine::Node* cell = _temp_obj(*content);
        if (!cell) continue;
        cell->name = "cell_" + std::to_string(i + 1);
        cell->SetActive(true);
        cell->localRotation = 0;
        cell->localScale = {1, 1};
        all_child_list.push_back(cell);
    }
    if (scroll_bar) {
        scroll_bar->node()->SetActive(_total_count > int(all_child_list.size()));
        scroll_bar->size = std::clamp(visibleHeight_ / height, 0.05f, 1.f);
        scroll_bar->SetValue(0, false);
    }
    PlaceCells();
}

void UIScrollControl::ClearCells() {
    for (engine::Node* c : all_child_list) engine::Node::Destroy(c);
    all_child_list.clear();
}

engine::Node* UIScrollControl::CellFor(int item) const {
    int i = item - cur_index;
    if (i < 0 || i >= int(all_child_list.size())) return nullptr;
    return all_child_list[size_t(i)];
}

int UIScrollControl::FirstRow() const {
    if (!scrollRect_ || !scrollRect_->content || rect_high <= 0) return 0;
    float offset = scrollRect_->content->localPosition.y - start_content_pos.y;
    int cellRows = (int(all_child_list.size()) + 1) / 2;
    int contentRows = (total_count + 2) / 2;
    // The last rows of cells reach the content's last row, and no further.
    int last = std::max(0, contentRows - cellRows);
    // An offset of 450 with rows of 200 gives row 2; a negative offset, from pulling past the top,
    // is clamped to row 0.
    return std::clamp(int(offset / rect_high), 0, last);
}

void UIScrollControl::PlaceCells() {
    for (size_t i = 0; i < all_child_list.size(); ++i) {
        engine::Node* cell = all_child_list[i];
        int item = cur_index + int(i);
        // A cell past the last item would show whatever it showed before.
        if (item >= total_count) {
            cell->SetActive(false);
            continue;
        }
        cell->SetActive(true);
        int c = item % 2, r = item / 2;
        cell->localPosition = {(float(c) - 0.5f) * kColumnStep, start_scrollChild_pos.y - float(r) * rect_high, 0};
        if (action_) action_(item, cell);
    }
}

void UIScrollControl::OnScrolled() {
    if (scroll_bar) scroll_bar->SetValue(1 - scrollRect_->normalizedPosition().y, false);
    // Two items a row keep the index even, so a cell never changes column.
    int index = 2 * FirstRow();
    if (index == cur_index) return;
    cur_index = index;
    PlaceCells();
}

// The bar counts from 0 at the top and the scroll area from 1, hence the flip here and in
// OnScrolled.
void UIScrollControl::OnBarMoved(float value) {
    if (scrollRect_) scrollRect_->SetNormalizedPosition({0, 1 - value});
}

}  // namespace modes
