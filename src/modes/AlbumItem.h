#pragma once
// One album category on the category list: its cover, name and progress.
#include <string>

#include "engine/Node.h"
#include "engine/UI.h"
#include "modes/AlbumData.h"

namespace modes {

class AlbumPicList;

class AlbumItem : public engine::Behaviour {
public:
    AlbumCategory album = AlbumCategory::Pet;
    std::string category;
    engine::Image* cover = nullptr;
    engine::Text* name = nullptr;
    engine::Node* mask = nullptr;  // lock overlay
    bool isUnlock = false;
    AlbumPicList* PicList = nullptr;
    // Pictures won out of the category's count.
    engine::Text* progress = nullptr;
    engine::Image* progressBar = nullptr;

    void Init(bool isunlock);
    void OnUpdate(float dt) override;
    void OnClick();

private:
    std::string coverName_;  // the picture the cover shows
    engine::Vec2 coverScreen_;
};

}  // namespace modes
