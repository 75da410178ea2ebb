#pragma once
// The album side of the play scene: which picture of which category is played,
// its pictures and difference rows for the play controller, the progress a win
// stores and the result panel it opens.
#include <string>

#include "engine/Node.h"
#include "engine/UI.h"

namespace modes {

class AlbumPlayControl : public engine::Behaviour, public engine::Single<AlbumPlayControl> {
public:
    std::string category;
    int level = 1;  // the position played
    std::string pictureID;
    int difCount = 5;
    int foundCount = 0;
    // The play screen's caption: the category's name and "position / count".
    engine::Text* title = nullptr;
    engine::Text* positionText = nullptr;

    void OnCreate() override;

    // Fills the play controller's picture id, pictures and rows with the
    // picture at the current position of the current category.
    void ReadData();
    // A win: progress moves on (never back) and the album windows are planned.
    void Success();
    void OpenSuccessPanel();
};

}  // namespace modes
