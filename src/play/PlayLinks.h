#pragma once
// Play's calls into the panels, the guide, adverts, downloads, albums and
// localised text. Each object is optional in a scene ("when it exists"): a call
// on an absent object does nothing and a query answers as if it were not there.
#include <string>

namespace play::links {

// --- result and item panels ---
void OpenSuccessPanel();
void OpenFailPanel();
void OpenTimeoutPanel();
bool SkipPanelShowing();
void CloseSkipPanel();
// Sets the skip panel's text and opens it; false when there is no skip panel.
bool OpenSkipPanel(const std::string& text);
void OpenShop();
// Spends coins through the coin counter (which animates); straight to the
// store when the scene has no counter.
void SpendCoin(int cost);
void UpdateCoin();
void OpenRatePanel();
void ShowInterAd();

// --- downloads ---
void StartDownload();

// --- guide ---
bool GuideExists();
bool PicGuideState();
// The special levels' title guide holds the focus.
bool TitleGuideState();
bool GuideHasFocus();
void ClosePictureGuide();
void OpenSpecialGuide();
void CloseSpecialGuide();
void StartGuideProcess();
void CloseGuideProcess();
void SetScalingRemind(bool active);
void SetFocusDifference(int index);
void GuideGetReward();
void OpenGuidePanel();
bool GuidePanelShowing();
bool TimeoutGuideShowing();
void ShowTimeoutGuide();
void HideTimeoutGuide();

// --- albums ---
bool AlbumControllerExists();
void AlbumReadData();
void AlbumSuccess();
void AlbumOpenSuccessPanel();
// Pictures in the current album, and the index being played (1-based).
int AlbumCount();
int AlbumIndex();

// --- text and sound ---
// The localised text of a key; the key itself when there is none.
std::string Localize(const std::string& key);
void PlaySound(const std::string& clip, float volume = 1);
void PlayClick();
void Vibrate(long milliseconds);

}  // namespace play::links
