#pragma once
// The guide's calls into the play screen, the panels and the services. Each
// object is optional in a scene: a call on an absent one does nothing and a
// query answers as if it were not there.
#include <string>

#include "engine/Node.h"

namespace guide::links {

// The coin counter's object (hidden during the first-level guide).
engine::Node* CoinPanelNode();
// Opens the guide reward panel; false when the scene has none.
bool OpenGuideRewardPanel();

// The localised text of a key; the key itself when there is none.
std::string Localize(const std::string& key);
void PlayClick();
bool InfiniteTimeGroup();

}  // namespace guide::links
