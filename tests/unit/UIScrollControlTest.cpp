// The recycling grid's sizing rules, on a real scroll area: how many cells it
// makes, how tall the content grows, when the scroll bar shows, and that a
// scroll moves the pictures between the cells.
#include <gtest/gtest.h>

#include "engine/UI.h"
#include "modes/UIScrollControl.h"
#include "support/PanelFixture.h"

using namespace testsupport;

namespace {

class UIScrollControlTest : public PanelTest {
protected:
    // A scroll area whose content starts `visible` high, with a scroll bar.
    modes::UIScrollControl* Grid(float visible) {
        engine::Node* area = canvas->AddChild("Scroll");
        area->sizeDelta = {1040, visible};
        area->AddComponent<engine::Image>()->color = engine::Color::Clear();
        content = area->AddChild("Content");
        content->anchorMin = content->anchorMax = {0.5f, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {1040, visible};
        rect = area->AddComponent<engine::ScrollRect>();
        rect->content = content;
        auto* control = area->AddComponent<modes::UIScrollControl>();
        engine::Node* barNode = canvas->AddChild("Bar");
        control->scroll_bar = barNode->AddComponent<engine::Scrollbar>();
        control->scroll_bar->direction = engine::Scrollbar::Direction::TopToBottom;
        return control;
    }
    static engine::Node* Cell(engine::Node& parent) {
        engine::Node* n = parent.AddChild("cell");
        n->sizeDelta = {510, 350};
        return n;
    }
    engine::Node* content = nullptr;
    engine::ScrollRect* rect = nullptr;
};

}  // namespace

TEST_F(UIScrollControlTest, CellsContentHeightAndScrollBarFollowTheCountAndTheVisibleRows) {
    struct Case {
        int count;
        float visible;
        size_t cells;     // the rows that fit, and one more, two to a row
        float height;     // ((count + 2) / 2) rows, never below the visible height
        bool bar;
    };
    const Case cases[] = {
        {11, 700, 6, 2100, true},
        {12, 1400, 10, 2450, true},
        {12, 1500, 12, 2450, false},  // as many cells as pictures: nothing to recycle
        {3, 1400, 3, 1400, false},
        {1, 700, 1, 700, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " pictures, " << c.visible << " visible");
        auto* grid = Grid(c.visible);
        grid->OpenControl(Cell, c.count, 350, nullptr);
        EXPECT_EQ(grid->all_child_list.size(), c.cells);
        EXPECT_FLOAT_EQ(content->size().y, c.height);
        EXPECT_EQ(grid->scroll_bar->node()->activeSelf(), c.bar);
        EXPECT_EQ(grid->all_child_list.front()->name, "cell_1");
        engine::Node::Destroy(grid->node());
        engine::Node::Destroy(grid->scroll_bar->node());
        Frames(1);
    }
}

TEST_F(UIScrollControlTest, NothingToShowHidesTheBarAndMakesNoCells) {
    for (int count : {0, -2}) {
        auto* grid = Grid(700);
        grid->OpenControl(Cell, count, 350, nullptr);
        EXPECT_TRUE(grid->all_child_list.empty());
        EXPECT_FALSE(grid->scroll_bar->node()->activeSelf());
        engine::Node::Destroy(grid->node());
        engine::Node::Destroy(grid->scroll_bar->node());
        Frames(1);
    }
    auto* grid = Grid(700);
    grid->OpenControl(nullptr, 5, 350, nullptr);
    EXPECT_TRUE(grid->all_child_list.empty());
}

TEST_F(UIScrollControlTest, ScrollingPlacesEveryCellOnItsItemAndHidesCellsPastTheEnd) {
    auto* grid = Grid(700);
    std::map<engine::Node*, int> shown;
    grid->OpenControl(Cell, 11, 350, [&](int index, engine::Node* cell) { shown[cell] = index; });
    ASSERT_EQ(grid->all_child_list.size(), 6u);
    EXPECT_FLOAT_EQ(rect->normalizedPosition().y, 1) << "a list opens at its top";
    // To the bottom by the scroll bar: the last rows come into the cells.
    grid->scroll_bar->SetValue(1);
    EXPECT_EQ(grid->cur_index, 6);  // rows 3 to 5 of a 6-row content
    for (size_t i = 0; i < grid->all_child_list.size(); ++i) {
        engine::Node* cell = grid->all_child_list[i];
        int item = grid->cur_index + int(i);
        if (item >= 11) {
            EXPECT_FALSE(cell->activeSelf()) << "cell past the last picture";
            continue;
        }
        EXPECT_EQ(shown[cell], item);
        EXPECT_FLOAT_EQ(cell->localPosition.x, item % 2 == 0 ? -260 : 260);
        EXPECT_FLOAT_EQ(cell->localPosition.y, (2100 - 350) / 2.f - float(item / 2) * 350);
    }
    EXPECT_EQ(grid->CellFor(10), grid->all_child_list[4]);
    EXPECT_EQ(grid->CellFor(0), nullptr);
    // The scroll area drives the bar back: at the top it reads 0.
    rect->SetNormalizedPosition({0, 1});
    EXPECT_EQ(grid->cur_index, 0);
    EXPECT_FLOAT_EQ(grid->scroll_bar->value(), 0);
}
