#pragma once
// The picture grid of one album category: its thumbnails in two columns, on
// the recycling grid.
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/UI.h"
#include "modes/UIScrollControl.h"

namespace modes {

class AlbumPicList : public engine::Behaviour, public engine::Single<AlbumPicList> {
public:
    static constexpr float kRowHeight = 350;

    UIScrollControl::Template picItem;  // makes one thumbnail cell
    UIScrollControl* scrollControl = nullptr;
    std::string category;
    std::vector<std::string> picNamelist;
    engine::Text* title = nullptr;  // the category's name above the grid

    void OnCreate() override;

    // Reads the category's names.
    void SetCategory(const std::string& category);
    void Open();
};

}  // namespace modes
