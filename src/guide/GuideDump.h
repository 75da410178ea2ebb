#pragma once
// The guide's part of the headless `dump`: which spotlights, hands, reminders
// and guide panels show, and the guide's flags.
namespace guide {

void AddGuideDump();
void RemoveGuideDump();

}  // namespace guide
