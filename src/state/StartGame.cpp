/*
 * Sets up the album panel, then the update prompt if a reminder is due, and records that it ran.
 */
#include "state/StartGame.h"

#include "state/StateLinks.h"

namespace state {

void StartGame::OnStart() {
    started_ = true;
    if (albumPanel) albumPanel();
    if (links::UpdateNeedsRemind()) links::InitUpdatePrompt();
}

bool StartGame::Showing() { return single && single->started_ && single->node()->activeInHierarchy(); }

}  // namespace state
