#include "ui/Panel.h"

#include "engine/Engine.h"

namespace ui {

namespace {
engine::Node* FindTag(engine::Node& n, const std::string& tag) {
    for (auto& c : n.children()) {
        if (c->destroyed()) continue;
        if (c->tag == tag) return c.get();
        if (engine::Node* f = FindTag(*c, tag)) return f;
    }
    return nullptr;
}
}  // namespace

engine::Node* FindWithTag(const std::string& tag) {
    engine::Engine* e = engine::Engine::current();
    if (!e) return nullptr;
    if (engine::Node* n = FindTag(e->sceneRoot(), tag)) return n;
    return FindTag(e->persistentRoot(), tag);
}

void Panel::ReadHeight() {
    engine::Node* canvas = FindWithTag("maincanvas");
    if (!canvas) {
        // No tagged canvas: fall back to the canvas this panel sits in.
        canvas = node();
        while (canvas && canvas->parent() && canvas->parent()->parent()) canvas = canvas->parent();
    }
    hg = canvas ? canvas->size().y : 1920.f;
    heightRead_ = true;
}

void Panel::OnCreate() {
    ReadHeight();
    node()->localPosition = {0, hg, 0};
}

void Panel::Open(float dt, std::function<void()> action, float delay) {
    if (minifyTween.IsActive()) {
        minifyTween.Kill();
        closeActions_.clear();  // the close was called off
    }
    if (largenTween.IsActive()) return;  // the running slide-in wins
    node()->SetActive(true);
    if (!heightRead_) ReadHeight();
    node()->localPosition = {0, hg, 0};
    largenTween = engine::DOLocalMoveY(node(), 0, dt).SetEase(engine::Ease::OutBack).SetDelay(delay);
    if (action) largenTween.OnComplete(std::move(action));
}

void Panel::Close(float dt, std::function<void()> action, float delay) {
    if (largenTween.IsActive()) largenTween.Kill();
    if (minifyTween.IsActive()) {
        // The running slide-out wins, and whoever asked as well waits for its end.
        if (action) closeActions_.push_back(std::move(action));
        return;
    }
    if (!node()->activeSelf()) {
        // Nothing to slide: the caller's next step goes ahead at once.
        if (action) action();
        return;
    }
    if (!heightRead_) ReadHeight();
    engine::Node* self = node();
    bool destroyAfter = destroyAfterClose;
    closeActions_.clear();
    if (action) closeActions_.push_back(std::move(action));
    minifyTween = engine::DOLocalMoveY(self, hg, dt).SetEase(engine::Ease::InBack).SetDelay(delay);
    minifyTween.OnComplete([this, self, destroyAfter] {
        std::vector<std::function<void()>> actions;
        actions.swap(closeActions_);
        self->SetActive(false);
        if (destroyAfter) engine::Node::Destroy(self);
        for (auto& a : actions) a();
    });
}

}  // namespace ui
