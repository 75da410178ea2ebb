#pragma once
// The album result panel: the won picture, one coin, and the choice between
// the next picture of the category and the start scene. The back key acts as
// the way back to the start scene.
#include <string>

#include "engine/Node.h"
#include "engine/UI.h"

namespace modes {

class AlbumSuccessPanel : public engine::Behaviour, public engine::Single<AlbumSuccessPanel> {
public:
    engine::Image* picture = nullptr;  // the won picture's thumbnail
    engine::Text* progress = nullptr;  // "position / count"

    void OnCreate() override;
    void OnUpdate(float dt) override;

    void Open();
    void Continue();
    void Return();
    bool shown() const;

private:
    void PlayNext(int position);
    std::string pictureName_;  // whose thumbnail `picture` shows
    engine::Vec2 pictureScreen_;
};

// The panel under the play scene's canvas, hidden until a win.
engine::Node* BuildAlbumSuccessPanel(engine::Node& canvas, int theme);

}  // namespace modes
