#pragma once
// WatchAd: the free-coins advert button on the play screen. It breathes while
// an advert is ready and is greyed while none is.
#include "engine/Node.h"

namespace engine {
class Button;
}

namespace ads {

class WatchAd : public engine::Behaviour, public engine::Single<WatchAd> {
public:
    void OnCreate() override;
    void OnShow() override;

    void SetButton();
    void OnClickAD();
};

// The button with its art under `parent`; returns its node.
engine::Node* BuildWatchAdButton(engine::Node& parent, int theme);

}  // namespace ads
