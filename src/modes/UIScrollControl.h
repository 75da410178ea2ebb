#pragma once
// A recycling two-column grid on a scroll area: only as many cells as the
// visible rows need (plus one row, for the row half out at each edge) are
// made, and they are placed and filled again as the list scrolls. The scroll
// area brings dragging, momentum and the mouse wheel; the scroll bar follows
// it and scrolls it when dragged.
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/UI.h"

namespace modes {

class UIScrollControl : public engine::Behaviour {
public:
    // Makes one cell under the given parent.
    using Template = std::function<engine::Node*(engine::Node& parent)>;
    // Fills a cell with item `index` (0-based).
    using FillAction = std::function<void(int index, engine::Node* cell)>;

    static constexpr float kColumnStep = 520;

    engine::Scrollbar* scroll_bar = nullptr;
    std::vector<engine::Node*> all_child_list;
    int total_count = 0;
    int cur_index = 0;  // item shown in the first cell
    engine::Vec2 start_content_pos;
    float rect_high = 0;
    engine::Vec2 start_scrollChild_pos;
    bool is_start = false;

    void OnDestroy() override;

    void OpenControl(Template _temp_obj, int _total_count, float _rect_high, FillAction _action);

    engine::ScrollRect* scrollRect() const { return scrollRect_; }
    engine::Vec2 contentInitialSize() const { return contentSize_; }
    // The cell showing an item, or null when none does.
    engine::Node* CellFor(int item) const;

private:
    void ClearCells();
    void PlaceCells();
    void OnScrolled();
    void OnBarMoved(float value);
    int FirstRow() const;

    engine::ScrollRect* scrollRect_ = nullptr;
    engine::Vec2 contentSize_;
    float visibleHeight_ = 0;
    FillAction action_;
    int rectListener_ = 0, barListener_ = 0;
    engine::Scrollbar* barListened_ = nullptr;
    engine::LifeWeak barLife_;
};

}  // namespace modes
