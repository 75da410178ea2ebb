#pragma once
// The testers' log console (test mode only): an overlay kept across scenes
// that shows the analytics reports and marked debug messages as they are
// logged, with controls that put the player into a chosen test group.
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/UI.h"

namespace analytics {

class LogView : public engine::Behaviour {
public:
    static inline LogView* instance = nullptr;

    engine::Node* canvas = nullptr;
    engine::Node* showButton = nullptr;
    bool isShowing = false;
    engine::Node* panel = nullptr;
    engine::Node* Content = nullptr;
    engine::Text* Message = nullptr;
    engine::Text* button = nullptr;  // the show/hide button's label
    std::string m_logs;
    int line = 0;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnUpdate(float dt) override;

    void OnShowButtonClick();
    void HidePanel();
    void Clear();

    void SetFrameTest(int i);
    void SetDailyTask(int i);
    void SetSpecial(int i);
    void SetThemeChange(int i);
    void SetCategory(int i);
    void SetTestDefaultMusic(int i);
    void SetTestGuide(int i);
    // The other tests' keys, for the remaining setter rows.
    void SetGroup(const std::string& key, int i);

    // The messages the console keeps: analytics reports and marked lines.
    static bool Keeps(const std::string& message);
    static const char* TypeName(int type);
    // The last `n` collected lines.
    std::vector<std::string> LastLines(std::size_t n) const;

    // The console on its own persistent canvas; in test mode only.
    static void Ensure();

private:
    void OnLog(int type, const std::string& message);
    void DrainPending();
    void Append(int type, const std::string& message);
    void ShowLogs();
    void ScrollToNewest();
    void MarkGroups();
    void KeepOnTop();
    bool passive_ = false;
    int hook_ = 0;
    int sceneListener_ = 0;
};

}  // namespace analytics
