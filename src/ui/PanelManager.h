#pragma once
// PanelManager: one per scene. Decides whether a panel may open, keeps the
// open panel and at most one panel stacked on it, fades the shared mask,
// pauses the level timer for the pause panel, keeps the pictures from zooming
// while a panel shows, and handles the back key.
#include <functional>
#include <map>
#include <string>

#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "ui/Panel.h"

namespace ui {

// A panel pointer that knows when its object has gone.
class PanelRef {
public:
    PanelRef() = default;
    PanelRef(Panel* p) { Set(p); }
    PanelRef& operator=(Panel* p) { Set(p); return *this; }
    Panel* get() const { return p_ && !life_.expired() && !p_->destroyed() ? p_ : nullptr; }
    Panel* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Panel* o) const { return get() == o; }

private:
    void Set(Panel* p) {
        p_ = p;
        life_ = p ? p->life() : engine::LifeWeak{};
    }
    Panel* p_ = nullptr;
    engine::LifeWeak life_;
};

class PanelManager : public engine::Behaviour, public engine::Single<PanelManager> {
public:
    using Action = std::function<void()>;

    engine::Image* mask = nullptr;
    PanelRef activePanel;
    PanelRef subPanel;
    engine::Tween maskTrue;
    engine::Tween maskFalse;

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate(float dt) override;

    // One property per known panel: the Panel beside that controller's single.
    Panel* shopPanel() const;
    Panel* settingPanel() const;
    Panel* pausePanel() const;
    Panel* timeoutPanel() const;
    Panel* ratePanel() const;
    Panel* quitPanel() const;
    Panel* languagePanel() const;
    Panel* guidePanel() const;
    Panel* skipPanel() const;
    Panel* specialSwitch() const;
    Panel* failPanel() const;
    Panel* themePanel() const;
    Panel* themeChange() const;
    Panel* updatePanel() const;

    // Controllers that live outside this folder make their panel known here
    // under the property's name ("settingPanel", "guidePanel" ...).
    static void RegisterPanelSource(const std::string& property, std::function<Panel*()> source);
    static void UnregisterPanelSource(const std::string& property);

    // --- opening ---
    void OpenGuidePanel();
    void OpenSettingPanel();
    void OpenPausePanel();
    void OpenShopPanel();
    void OpenTimeoutPanel();
    void OpenQuitPanel();
    void OpenRatePanel();
    void OpenSkipPanel();
    void OpenSwitchPanel();
    void OpenFailPanel();
    void OpenLanguagePanel(float dt, Action action = nullptr);
    void OpenThemePanel(float dt, Action action = nullptr);
    void OpenThemeChange(float dt, Action action = nullptr);
    void OpenUpdataPanel(float dt, Action action = nullptr);
    void OpenPanel(Panel* targetPanel, float dt, Action action = nullptr);

    // --- closing ---
    void CloseGuidePanel();
    void CloseSettingPanel(float dt, Action action = nullptr);
    void ClosePausePanel();
    void CloseShopPanel();
    // The time-out panel's closing operation.
    void OpenTimeoutPanel(Action callback);
    void CloseQuitPanel();
    void CloseRatePanel();
    void CloseSkipPanel();
    void CloseSwitchPanel();
    void CloseFailPanel();
    void CloseLanguagePanel(float dt, Action action = nullptr);
    void CloseThemePanel(float dt, Action action = nullptr);
    void CloseThemeChange(float dt, Action action = nullptr);
    void CloseUpdataPanel(float dt, Action action = nullptr);
    void ClosePanel(Panel* targetPanel, float dt, Action action = nullptr);

    // Closes the top panel (the sub-panel if there is one): the back key.
    void CloseActivePanel();

    // --- stacking and mask ---
    void OpenPanelAsSub(Panel* panel);
    void SetSubPanel(Panel* subpanel);
    void OpenSubPanel();
    void SetMaskTrue(float alpha, float dt);
    void SetMaskFalse(float dt);

    // Handles one press of the back key (also run by OnUpdate on Escape).
    void OnBackKey();
    // True while the pictures must not zoom or pan.
    bool BlocksZoom() const;

private:
    struct OpenSpec {
        bool stackable = false;
        float maskAlpha = 0.8f, maskDt = 0.3f;
        float slideDt = 0.4f, delay = 0;
        bool click = false;
        bool pauseTimer = false;
    };
    struct CloseSpec {
        float maskDt = 0.3f;
        float slideDt = 0.4f;
        bool restoreByTween = false;
        bool resumeTimer = false;
    };
    void OpenNamed(Panel* panel, const OpenSpec& how, Action action);
    void CloseNamed(Panel* panel, const CloseSpec& how, Action action);
    void RestoreActive(bool byTween);
    Panel* FromSource(const std::string& property) const;

    engine::Tween scaleTween_;  // the active panel's shrink or its way back

    static std::map<std::string, std::function<Panel*()>>& Sources();
};

// A manager with its full-screen mask (hidden, behind every panel added later)
// as the next children of `canvas`.
PanelManager* AddPanelManager(engine::Node& canvas);

}  // namespace ui
