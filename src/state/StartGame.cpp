#include "state/StartGame.h"

#include "state/StateLinks.h"

namespace state {

void StartGame::OnStart() {
    if (albumPanel) albumPanel();
    if (links::UpdateNeedsRemind()) links::InitUpdatePrompt();
}

}  // namespace state
