#pragma once
// The decorative loops of the active scene in the headless dump ("decorations"):
// each loop with its object's path, whether it is live and running, and what
// it is showing now.
namespace effects {

void AddEffectsDump();

}  // namespace effects
