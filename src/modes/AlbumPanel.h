#pragma once
// The album panel of the start scene: the category list, and the picture grid
// of the chosen category. It is not a managed panel; it covers the menu until
// closed, and reopens by itself when the start scene comes back from album
// play.
#include <vector>

#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/UI.h"

namespace modes {

class AlbumItem;
class AlbumPicList;

class AlbumPanel : public engine::Behaviour, public engine::Single<AlbumPanel> {
public:
    std::vector<AlbumItem*> AlbumList;
    engine::Node* AlbumListObj = nullptr;
    engine::Node* PicListObj = nullptr;
    // The panel is to be open; survives scene changes.
    static inline bool opening = false;
    engine::CanvasGroup* group = nullptr;  // faded in on Open

    void OnCreate() override;

    void Init();
    void Open();
    void Close();
    // The back key: the grid goes back to the category list, the list closes.
    void OnClose();
    void OpenList();
    void CloseList();

    bool shown() const;
    bool listShowing() const;

private:
    engine::Tween fade_;
};

// The panel under the start scene's canvas, hidden until opened.
engine::Node* BuildAlbumPanel(engine::Node& canvas, int theme);

}  // namespace modes
