#pragma once
// Start-up's calls into other subsystems. Each object is optional ("when it
// exists"): a call on an absent object does nothing, and a query answers as
// if it were not there.
namespace state::links {

// The app-open advert manager: an advert loaded and not yet dismissed.
bool OpenAdFinished();
// Asks for the app-open advert; the advert manager decides what shows.
void ShowOpenAd();
// Loads the localisation tables.
void ReadLanguageFiles();
// The update prompt: a reminder is due, and its set-up on the start scene.
bool UpdateNeedsRemind();
void InitUpdatePrompt();
// The play controller runs a timed level.
bool TimeLimitMode();
// The persistent advert, purchase and audio objects.
void EnsurePersistentServices();

}  // namespace state::links
