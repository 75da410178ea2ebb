#pragma once
// Nodes and behaviours: the scene tree. A node owns its children and its
// behaviours; Destroy is deferred to the end of the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Node;
class Behaviour;
class Engine;
struct Routine;

// Shared by everything that may outlive an object (routines, tweens, delayed
// calls): they hold a weak copy and never touch the object once it expired.
using LifeToken = std::shared_ptr<const int>;
using LifeWeak = std::weak_ptr<const int>;

class Behaviour {
public:
    Behaviour() = default;
    virtual ~Behaviour();
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    Node* node() const { return node_; }
    Node& gameObject() const { return *node_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // True when the behaviour is enabled and its node is active in the tree.
    bool isActiveAndEnabled() const;
    LifeWeak life() const { return life_; }
    bool destroyed() const { return destroyed_; }

    // Cheap role flags so hot walks need no dynamic_cast.
    enum Role : unsigned {
        kGraphic = 1, kCanvasGroup = 2, kRectMask = 4, kCanvas = 8, kImage = 16, kText = 32, kParticles = 64
    };
    unsigned roles() const { return roles_; }

    // Hooks.
    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnUpdate(float /*dt*/) {}
    virtual void OnLateUpdate(float /*dt*/) {}
    virtual void OnFixedUpdate(float /*step*/) {}
    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void OnDestroy() {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnPause(bool /*paused*/) {}

    // Routines owned by this behaviour; they stop when it is hidden or destroyed.
    std::uint64_t StartRoutine(Routine routine);
    void StopRoutine(std::uint64_t id);
    void StopAllRoutines();

    // Delayed calls by name, cancelled when this behaviour is destroyed.
    void Invoke(const std::string& name, float delay, std::function<void()> fn);
    void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    template <class T> T* GetComponent() const;

private:
    friend class Node;
    friend class Engine;
    Node* node_ = nullptr;
    LifeToken life_ = std::make_shared<const int>(0);
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool shown_ = false;
    bool destroyed_ = false;

protected:
    unsigned roles_ = 0;
};

class Node {
public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;
    std::string tag;
    int sortOrder = 0;  // for top-level canvases: higher draws on top

    // Rect transform, Unity-style: y up, anchors and pivot in 0..1 of the parent
    // rect, anchoredPosition from the anchor reference point to the pivot.
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec3 localPosition;          // x, y: anchored position; z kept for callers
    Vec2 localScale{1, 1};
    float localRotation = 0;     // degrees about z, counter-clockwise

    // --- tree ---
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Node* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    Node* AddChild(std::string childName);
    Node* AddChild(std::unique_ptr<Node> child);
    // Moves this node under newParent (or detaches to the root when null is not allowed).
    void SetParent(Node* newParent, bool keepWorldPosition = false);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Node* Find(const std::string& path) const;      // "a/b/c" below this node
    Node* FindDeep(const std::string& childName) const;  // first match, depth first
    Node* Root();

    // --- activity ---
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);
    bool destroyed() const { return destroyPending_; }
    LifeWeak life() const { return life_; }
    Engine* engine() const;

    // --- behaviours ---
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = b.get();
        Attach(std::move(b));
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get()); t && !b->destroyed_) return t;
        return nullptr;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& c : children_) {
            if (!includeInactive && !c->active_) continue;
            if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T> T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get()); t && !b->destroyed_) out.push_back(t);
        for (auto& c : children_)
            if (includeInactive || c->active_) c->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

    // --- geometry ---
    Vec2 size() const;                    // rect size in local units
    Rect rect() const;                    // local rect, origin at the pivot
    Affine LocalMatrix() const;           // local -> parent local
    // The same, given the parent's size and rect (for walks that carry them down).
    Vec2 SizeIn(Vec2 parentSize) const;
    Affine LocalMatrixIn(const Rect& parentRect) const;
    Affine WorldMatrix() const;           // local -> world (screen pixels, y up)
    Vec2 worldPosition() const;           // pivot in world space
    void SetWorldPosition(Vec2 world);
    Vec2 WorldToLocal(Vec2 world) const;  // world -> this node's local space
    // Sets sizeDelta so the rect has this size in local units.
    void SetSize(Vec2 s);
    // Fills the parent rect (anchors 0..1, no offset).
    void Stretch();

    // Deferred destruction; the node disappears at the end of the frame.
    static void Destroy(Node* node);
    static void Destroy(Behaviour* b);

private:
    friend class Behaviour;
    friend class Engine;
    void Attach(std::unique_ptr<Behaviour> b);
    void PropagateActive(bool visible);
    void Created(Behaviour* b);
    void MarkDestroyed();

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    LifeToken life_ = std::make_shared<const int>(0);
    bool active_ = true;
    bool destroyPending_ = false;
    bool isRoot_ = false;
    Engine* engine_ = nullptr;  // set on roots only
};

template <class T> T* Behaviour::GetComponent() const { return node_ ? node_->GetComponent<T>() : nullptr; }

// The pattern for objects that exist once: `single` is set when one is created
// and cleared when that same object goes away, so it never dangles.
template <class T>
class Single {
public:
    static inline T* single = nullptr;
    static T* instance() { return single; }
protected:
    // Claims the slot; returns false when another live instance holds it.
    bool ClaimSingle(T* self, bool replace = true) {
        if (single && single != self && !replace) return false;
        single = self;
        holder_ = this;
        return true;
    }
    ~Single() {
        if (holder_ == this) {
            single = nullptr;
            holder_ = nullptr;
        }
    }
private:
    static inline const void* holder_ = nullptr;
};

}  // namespace engine
