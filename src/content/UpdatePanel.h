#pragma once
// UpdatePanel: asks the player to install an app (an update of this game, or
// another app of the publisher) when the update-prompt manifest has a rule for
// this version and country whose showing limit is not used up. Two forms: the
// normal one (update, later) and the forced one (update only, stays open).
// Created once per run, it survives scene changes; it decides as soon as it
// and the prompt manifest are both there, whichever comes last.
#include <string>

#include "content/UpdateJson.h"
#include "engine/Node.h"

namespace content {

class UpdatePanel : public engine::Behaviour, public engine::Single<UpdatePanel> {
public:
    static inline std::string updatejson;  // the prompt manifest text, "" until it arrives
    static inline int remindcount = 0;     // times shown so far ("RemindCounts")
    static inline int remindTimes = 0;     // limit of the matching rule
    static inline bool isNeedRemind = false;

    engine::Node* UpdateBtn = nullptr;           // forced form: update only
    engine::Node* UpdateAndLaterBtn = nullptr;   // normal form: update and later
    int paneltype = 0;                           // 0 normal, 1 forced
    UpdateJson updateJson;

    // The panel on its own canvas on the persistent root, made once.
    static UpdatePanel* Ensure();

    void OnCreate() override;
    void OnDestroy() override;

    void InitUpdate();
    void Open();
    void Close();
    void OnClickUpdate();

    // The prompt manifest has arrived (in updatejson): the panel decides now
    // if it exists, and prompts at once when the start scene is already up.
    static void ManifestArrived();

    // The decision for the current device: country, version code, installed apps.
    static bool RemindDecision(const Update& update);

    // A fresh run (tests): the static state as at start.
    static void ResetForTests();

private:
    void Decide();

    bool passive_ = false;
    bool decided_ = false;
};

}  // namespace content
