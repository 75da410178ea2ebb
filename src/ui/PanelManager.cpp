/*
 * Keeps a stack of at most two pop-up panels, an active one and a sub panel over it, with a dark
 * mask behind them. Named calls find a panel and pass it with a spec to OpenNamed or CloseNamed,
 * which move the mask, slide the panel through Panel and update the two slots. A sub panel shrinks
 * the active one to nothing, and closing it scales that one back. Each frame the manager also sets
 * whether the picture may zoom and handles the back key.
 */
#include "ui/PanelManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Script.h"
#include "ui/GameLinks.h"
#include "ui/FailPanel.h"
#include "ui/PausePanel.h"
#include "ui/QuitPanel.h"
#include "ui/ShoppingPanel.h"
#include "ui/SkipPanel.h"
#include "ui/SuccessPanel.h"
#include "ui/TimeoutPanel.h"

namespace ui {

using engine::Color;

std::map<std::string, std::function<Panel*()>>& PanelManager::Sources() {
    // Created on first use, so a panel can register before any manager exists.
    static std::map<std::string, std::function<Panel*()>> sources;
    return sources;
}

void PanelManager::RegisterPanelSource(const std::string& property, std::function<Panel*()> source) {
    // Registering a name again replaces its source.
    Sources()[property] = std::move(source);
}

void PanelManager::UnregisterPanelSource(const std::string& property) { Sources().erase(property); }

// Gives null for an unknown name, an empty source or a source without a panel; OpenNamed and
// CloseNamed both accept null.
Panel* PanelManager::FromSource(const std::string& property) const {
    auto it = Sources().find(property);
    return it != Sources().end() && it->second ? it->second() : nullptr;
}

// Some panels are reached through their class's `single`, others through a registered source,
// which spares this file their headers.
Panel* PanelManager::shopPanel() const { return PanelOf(ShoppingPanel::single); }
Panel* PanelManager::settingPanel() const { return FromSource("settingPanel"); }
Panel* PanelManager::pausePanel() const { return PanelOf(PausePanel::single); }
Panel* PanelManager::timeoutPanel() const { return PanelOf(TimeoutPanel::single); }
Panel* PanelManager::ratePanel() const { return FromSource("ratePanel"); }
Panel* PanelManager::quitPanel() const { return PanelOf(QuitPanel::single); }
Panel* PanelManager::languagePanel() const { return FromSource("languagePanel"); }
Panel* PanelManager::guidePanel() const { return FromSource("guidePanel"); }
Panel* PanelManager::skipPanel() const { return PanelOf(SkipPanel::single); }
Panel* PanelManager::specialSwitch() const { return FromSource("specialSwitch"); }
Panel* PanelManager::failPanel() const { return PanelOf(FailPanel::single); }
Panel* PanelManager::themePanel() const { return FromSource("themePanel"); }
Panel* PanelManager::themeChange() const { return FromSource("themeChange"); }
Panel* PanelManager::updatePanel() const { return FromSource("updatePanel"); }

PanelManager* AddPanelManager(engine::Node& canvas) {
    // The mask joins the canvas before the manager, so panels added later come after it and draw
    // over it.
    engine::Node* maskNode = canvas.AddChild("PanelMask");
    maskNode->AddComponent<engine::ScreenFill>();
    auto* image = maskNode->AddComponent<engine::Image>();
    image->color = Color(0, 0, 0, 0);
    maskNode->SetActive(false);
    engine::Node* n = canvas.AddChild("PanelManager");
    n->sizeDelta = {0, 0};
    auto* manager = n->AddComponent<PanelManager>();
    manager->mask = image;
    return manager;
}

void PanelManager::OnCreate() {
    ClaimSingle(this);
    // The provider reads `single` when it is called and captures nothing, so it holds no pointer
    // to this manager.
    engine::ScriptRunner::AddDumpProvider("panels", [](nlohmann::json& j) {
        PanelManager* m = PanelManager::single;
        if (!m) return;
        auto& list = j["panels"];
        // Another provider may already have started this list, so names are appended to an
        // existing array.
        if (!list.is_array()) list = nlohmann::json::array();
        if (Panel* p = m->activePanel.get()) list.push_back(p->node()->name);
        if (Panel* p = m->subPanel.get()) list.push_back(p->node()->name);
        if (SuccessPanel* s = SuccessPanel::single; s && s->node()->activeInHierarchy()) list.push_back(s->node()->name);
    });
}

void PanelManager::OnDestroy() {
    // A manager that no longer holds `single` leaves the provider in place for the one that does.
    if (single == this) engine::ScriptRunner::RemoveDumpProvider("panels");
}

// ------------------------------------------------------------------ mask

void PanelManager::SetMaskTrue(float alpha, float dt) {
    if (!mask) return;
    // A running fade-out would end by hiding the mask, so it has to go before the mask is shown
    // again.
    if (maskFalse.IsActive()) maskFalse.Kill();
    // A fade-in already running keeps its own target, and the new alpha and time are ignored.
    if (maskTrue.IsActive()) return;
    // Only a hidden mask starts again from clear; one still visible fades on from its present
    // colour, without a jump.
    if (!mask->node()->activeSelf()) {
        mask->node()->SetActive(true);
        mask->color = Color(0, 0, 0, 0);
    }
    maskTrue = engine::DOFade(mask, alpha, dt);
}

void PanelManager::SetMaskFalse(float dt) {
    if (!mask) return;
    if (subPanel) return;  // the panel below keeps the mask
    if (maskTrue.IsActive()) maskTrue.Kill();
    if (maskFalse.IsActive()) return;
    engine::Node* m = mask->node();
    maskFalse = engine::DOFade(mask, 0, dt).OnComplete([m] { m->SetActive(false); });
}

// -------------------------------------------------------------- stacking

void PanelManager::OpenPanelAsSub(Panel* panel) {
    // A panel cannot be stacked over itself: shrinking the active panel would shrink the one being
    // opened.
    if (!panel || activePanel == panel) return;
    SetSubPanel(panel);
    OpenSubPanel();
}

void PanelManager::SetSubPanel(Panel* subpanel) {
    // A sub panel exists only over an active one; with none active the slot stays as it was.
    if (activePanel) subPanel = subpanel;
}

void PanelManager::OpenSubPanel() {
    Panel* sub = subPanel.get();
    if (!sub) return;
    // No ease set: the tweens' default.
    if (Panel* a = activePanel.get()) {
        // One tween handle serves both directions, so a scale still running is stopped before the
        // next starts. The shrunk panel is not closed: it stays in `activePanel` for
        // RestoreActive.
        scaleTween_.Kill();
        scaleTween_ = engine::DOScale(a->node(), 0.f, 0.25f);
    }
    SetMaskTrue(0.65f, 0);
    sub->Open(0.4f, nullptr, 0);
}

void PanelManager::RestoreActive(bool byTween) {
    Panel* a = activePanel.get();
    if (!a) return;
    engine::Node* n = a->node();
    // Stops a shrink that may still be running and would pull the panel back to zero.
    scaleTween_.Kill();
    if (byTween) {
        // The delay gives the sub panel 0.2 s to slide away before the panel below grows back.
        scaleTween_ = engine::DOScale(n, 1.f, 0.3f).SetEase(engine::Ease::OutBack).SetDelay(0.2f);
    } else {
        n->localScale = {1, 1};
    }
}

// ---------------------------------------------------------- open / close

void PanelManager::OpenNamed(Panel* panel, const OpenSpec& how, Action action) {
    if (activePanel) {
        // Two levels are the limit. With the language list open over the settings, OpenThemePanel
        // returns here although its spec is stackable.
        if (!how.stackable || subPanel) return;
        OpenPanelAsSub(panel);
        return;
    }
    // Tested before the mask and the clock are touched, so a missing panel leaves neither a dark
    // screen nor a stopped level.
    if (!panel) return;
    SetMaskTrue(how.maskAlpha, how.maskDt);
    if (how.pauseTimer && links::TimelineExists()) links::TimelineSetPause(true);
    panel->Open(how.slideDt, std::move(action), how.delay);
    activePanel = panel;
    if (how.click) links::PlayClick();
}

void PanelManager::CloseNamed(Panel* panel, const CloseSpec& how, Action action) {
    // A panel that is not open leaves the stack and the mask alone, but its
    // caller's next step still runs (the help button closes the settings
    // panel and opens how-to-play once that is done, settings open or not).
    if (!panel) {
        if (action) action();
        return;
    }
    // Comes before the stack test, so closing the pause panel asks for the clock to resume even
    // when that panel is not on the stack.
    if (how.resumeTimer) links::ResumeLevelTimer();
    if (!(activePanel == panel) && !(subPanel == panel)) {
        // Panel::Close runs the action at once when the object is hidden, and after the slide when
        // it is showing.
        panel->Close(how.slideDt, std::move(action), 0);
        return;
    }
    // Must come before `subPanel` is cleared, since SetMaskFalse does nothing while that slot is
    // filled. Closing the language list over the settings thus keeps the mask, empties the sub
    // slot and scales the settings back up.
    SetMaskFalse(how.maskDt);
    panel->Close(how.slideDt, std::move(action), 0);
    if (!subPanel) {
        activePanel = nullptr;
    } else {
        subPanel = nullptr;
        RestoreActive(how.restoreByTween);
    }
}

// Fields left out of a spec keep the defaults of OpenSpec or CloseSpec, so changing a default
// there reaches every call that does not name the field.
void PanelManager::OpenGuidePanel() { OpenNamed(guidePanel(), {.click = true}, nullptr); }
void PanelManager::OpenSettingPanel() { OpenNamed(settingPanel(), {.click = true}, nullptr); }
void PanelManager::OpenPausePanel() { OpenNamed(pausePanel(), {.stackable = true, .pauseTimer = true}, nullptr); }
void PanelManager::OpenShopPanel() { OpenNamed(shopPanel(), {.stackable = true}, nullptr); }
void PanelManager::OpenTimeoutPanel() { OpenNamed(timeoutPanel(), {}, nullptr); }
void PanelManager::OpenQuitPanel() { OpenNamed(quitPanel(), {}, nullptr); }
void PanelManager::OpenRatePanel() { OpenNamed(ratePanel(), {}, nullptr); }
void PanelManager::OpenSkipPanel() { OpenNamed(skipPanel(), {}, nullptr); }
void PanelManager::OpenSwitchPanel() { OpenNamed(specialSwitch(), {}, nullptr); }
void PanelManager::OpenFailPanel() { OpenNamed(failPanel(), {}, nullptr); }

void PanelManager::OpenLanguagePanel(float dt, Action action) {
    // `dt` sets both the mask fade and the slide, but only for a first panel; opened over another,
    // the list gets the fixed times of OpenSubPanel.
    OpenNamed(languagePanel(), {.stackable = true, .maskAlpha = 0.55f, .maskDt = dt, .slideDt = dt, .delay = 0.2f, .click = true},
              std::move(action));
}
void PanelManager::OpenThemePanel(float dt, Action action) {
    OpenNamed(themePanel(), {.stackable = true, .maskAlpha = 0.55f, .maskDt = dt, .slideDt = dt, .delay = 0.2f, .click = true},
              std::move(action));
}
void PanelManager::OpenThemeChange(float dt, Action action) {
    OpenNamed(themeChange(), {.stackable = true, .maskAlpha = 0.55f, .maskDt = dt, .slideDt = dt, .click = true},
              std::move(action));
}
void PanelManager::OpenUpdataPanel(float dt, Action action) {
    OpenNamed(updatePanel(), {.maskAlpha = 0.55f, .maskDt = dt, .slideDt = dt}, std::move(action));
}
void PanelManager::OpenPanel(Panel* targetPanel, float dt, Action action) {
    // The general way in for a panel without a named call here; like the named ones it takes a
    // slot in the stack.
    OpenNamed(targetPanel, {.stackable = true, .maskAlpha = 0.55f, .maskDt = dt, .slideDt = dt, .click = true},
              std::move(action));
}

void PanelManager::CloseGuidePanel() { CloseNamed(guidePanel(), {.restoreByTween = true}, nullptr); }
void PanelManager::CloseSettingPanel(float dt, Action action) {
    // Here `dt` sets the slide alone, and the mask keeps the spec's default time.
    CloseNamed(settingPanel(), {.slideDt = dt, .restoreByTween = true}, std::move(action));
}
void PanelManager::ClosePausePanel() { CloseNamed(pausePanel(), {.restoreByTween = true, .resumeTimer = true}, nullptr); }
void PanelManager::CloseShopPanel() { CloseNamed(shopPanel(), {}, nullptr); }
// The overload with a callback closes the time-out panel and passes the callback on; the one
// without arguments opens it.
void PanelManager::OpenTimeoutPanel(Action callback) { CloseNamed(timeoutPanel(), {}, std::move(callback)); }
void PanelManager::CloseQuitPanel() { CloseNamed(quitPanel(), {}, nullptr); }
void PanelManager::CloseRatePanel() { CloseNamed(ratePanel(), {}, nullptr); }
void PanelManager::CloseSkipPanel() { CloseNamed(skipPanel(), {}, nullptr); }
void PanelManager::CloseSwitchPanel() { CloseNamed(specialSwitch(), {}, nullptr); }
void PanelManager::CloseFailPanel() { CloseNamed(failPanel(), {}, nullptr); }
void PanelManager::CloseLanguagePanel(float dt, Action action) {
    CloseNamed(languagePanel(), {.maskDt = dt, .slideDt = dt, .restoreByTween = true}, std::move(action));
}
void PanelManager::CloseThemePanel(float dt, Action action) {
    CloseNamed(themePanel(), {.maskDt = dt, .slideDt = dt, .restoreByTween = true}, std::move(action));
}
void PanelManager::CloseThemeChange(float dt, Action action) {
    CloseNamed(themeChange(), {.maskDt = dt, .slideDt = dt, .restoreByTween = true}, std::move(action));
}
void PanelManager::CloseUpdataPanel(float dt, Action action) {
    CloseNamed(updatePanel(), {.maskDt = dt, .slideDt = dt}, std::move(action));
}
void PanelManager::ClosePanel(Panel* targetPanel, float dt, Action action) {
    CloseNamed(targetPanel, {.maskDt = dt, .slideDt = dt, .restoreByTween = true}, std::move(action));
}

void PanelManager::CloseActivePanel() {
    // One call takes away one layer, the sub panel first. That layer goes without a look at
    // `easytoClose`, which guards only the active panel below.
    if (Panel* sub = subPanel.get()) {
        sub->Close(0.3f, nullptr, 0);
        subPanel = nullptr;
        RestoreActive(true);
        return;
    }
    Panel* a = activePanel.get();
    if (!a || !a->easytoClose) return;
    engine::Engine* e = engine::Engine::current();
    // The clock is set running only in a scene with "Game" in its name, and only while a started
    // picture and a timeline exist; elsewhere there is no level to resume.
    if (e && e->activeSceneName().find("Game") != std::string::npos && links::PictureControlExists() &&
        links::PictureIsStart() && links::TimelineExists())
        links::TimelineSetPause(false);
    // The sub slot is empty by now, so SetMaskFalse really fades the mask.
    SetMaskFalse(0.3f);
    a->Close(0.4f, nullptr, 0);
    activePanel = nullptr;
}

// ------------------------------------------------------------- per frame

bool PanelManager::BlocksZoom() const {
    Panel* a = activePanel.get();
    // A filled slot is not enough: the panel must also be showing in the scene.
    if (a && a->node()->activeInHierarchy()) return true;
    // The success panel has no open call here and so may be showing with both slots empty; it is
    // asked directly.
    if (SuccessPanel* s = SuccessPanel::single; s && s->node()->activeInHierarchy()) return true;
    return links::GuideHasFocus();
}

void PanelManager::OnBackKey() {
    engine::Log("Escape");
    // The first case that applies takes the key: the daily task, then the panel stack, then a
    // level, then the start scene. One press therefore never closes two things.
    if (links::DailyTaskVisible()) {
        links::DailyTaskClose();
        return;
    }
    // The key is used up even when the active panel refuses to close, so nothing behind it reacts.
    if (activePanel) {
        CloseActivePanel();
        return;
    }
    if (links::TimelineExists()) {
        // Only a level in play pauses. Over a result (the success panel, a
        // won level's last steps, the end cover) the pause panel's continue
        // would set a finished level's clock running again.
        if (!links::PictureControlExists() || links::PictureIsStart()) OpenPausePanel();
        return;
    }
    engine::Engine* e = engine::Engine::current();
    if (e && e->activeSceneName().find("Start") != std::string::npos) {
        // An open album is closed first; only the next press brings up the quit panel.
        if (links::AlbumPanelVisible()) {
            links::AlbumPanelClose();
        } else {
            links::PlayClick();
            OpenQuitPanel();
        }
    }
}

void PanelManager::OnUpdate(float) {
    // Worked out afresh each frame, so no open or close path has to remember to give zoom back.
    if (links::PictureControlExists()) links::SetPictureScaleEnable(!BlocksZoom());
    engine::Engine* e = node()->engine();
    if (e && e->input.GetKeyDown(engine::Key::Escape)) OnBackKey();
}

}  // namespace ui
