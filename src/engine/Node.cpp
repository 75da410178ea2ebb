/*
 * Runs the scene tree: activity and its show and hide hooks, reparenting, deferred removal and
 * rect geometry. Activity is worked out by walking up to a root that has an engine, and
 * PropagateActive carries a change down through Created, with shown_ keeping OnShow and OnHide
 * paired. Behaviours hand their routines and named calls on to the Engine. Destroying a node under
 * an engine only marks and queues it, so it still sits in its parent's list and the lookups by
 * name must skip it.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

// ---------------------------------------------------------------- Behaviour

Behaviour::~Behaviour() = default;

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && node_ && node_->activeInHierarchy();
}

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before creation only the flag is stored; Created reads it once the node becomes active.
    if (!node_ || !node_->activeInHierarchy() || !created_) return;
    if (on && !shown_) {
        // Set before the hook, so an OnShow that disables its own behaviour still gets the
        // matching OnHide.
        shown_ = true;
        OnShow();
    } else if (!on && shown_) {
        shown_ = false;
        OnHide();
    }
}

std::uint64_t Behaviour::StartRoutine(Routine routine) {
    Engine* e = node_ ? node_->engine() : nullptr;
    if (!e) e = Engine::current();
    // A routine started while hidden is dropped and yields 0; it does not wait for the next show.
    if (!e || !isActiveAndEnabled()) {
        LogWarning("StartRoutine on an inactive or detached behaviour is ignored");
        return 0;
    }
    return e->StartRoutine(this, std::move(routine));
}

void Behaviour::StopRoutine(std::uint64_t id) {
    if (Engine* e = Engine::current()) e->StopRoutine(id);
}

void Behaviour::StopAllRoutines() {
    if (Engine* e = Engine::current()) e->StopAllRoutines(this);
}

// Unlike StartRoutine, this works on an inactive behaviour; without a current engine the call is
// silently dropped.
void Behaviour::Invoke(const std::string& name, float delay, std::function<void()> fn) {
    if (Engine* e = Engine::current()) e->Invoke(this, name, delay, -1, std::move(fn));
}

void Behaviour::InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn) {
    // The interval stays positive: a rate of 0 or -1 becomes 0.0001 and cannot be mistaken for the
    // -1 that Invoke passes.
    if (Engine* e = Engine::current()) e->Invoke(this, name, delay, std::max(rate, 0.0001f), std::move(fn));
}

void Behaviour::CancelInvoke(const std::string& name) {
    if (Engine* e = Engine::current()) e->CancelInvoke(this, name, false);
}

void Behaviour::CancelInvoke() {
    if (Engine* e = Engine::current()) e->CancelInvoke(this, "", true);
}

bool Behaviour::IsInvoking(const std::string& name) const {
    Engine* e = Engine::current();
    return e && e->IsInvoking(this, name);
}

// --------------------------------------------------------------------- Node

Node::Node(std::string n) : name(std::move(n)) {}

Node::~Node() {
    // Children first, then behaviours: a behaviour's destructor may still look
    // at its node.
    children_.clear();
    behaviours_.clear();
}

// Only roots hold the pointer, so this walks up; a detached tree gives null.
Engine* Node::engine() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return n->engine_;
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->active_) return false;
        // A detached tree ends here with false, even when each node in it is active.
        if (!n->parent_) return n->isRoot_ && n->engine_;
    }
    return false;
}

Node* Node::AddChild(std::string childName) { return AddChild(std::make_unique<Node>(std::move(childName))); }

Node* Node::AddChild(std::unique_ptr<Node> child) {
    Node* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    // A subtree built while detached gets its OnCreate and OnShow calls here, once it is linked
    // in.
    if (raw->activeInHierarchy()) raw->PropagateActive(true);
    return raw;
}

void Node::SetParent(Node* newParent, bool keepWorldPosition) {
    if (!newParent || newParent == parent_) return;
    for (Node* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would create a cycle
    // Taken before unlinking, since it depends on the old chain of parents.
    Vec2 world = worldPosition();
    bool wasActive = activeInHierarchy();
    // Holds ownership between the two lists; without it the erase would delete this node.
    std::unique_ptr<Node> self;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [this](auto& c) { return c.get() == this; });
        if (it == sib.end()) return;
        self = std::move(*it);
        sib.erase(it);
    } else {
        LogWarning("SetParent on a root node is ignored");
        return;
    }
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
    bool nowActive = activeInHierarchy();
    // Placed before the hooks run, so OnShow sees the final position. Only the position is kept:
    // rotation, scale and stretched size follow the new parent.
    if (keepWorldPosition) SetWorldPosition(world);
    if (wasActive != nowActive) PropagateActive(nowActive);
}

int Node::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return int(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    int cur = GetSiblingIndex();
    // The index is the final place, counted after removal: moving A to 2 in A B C D leaves B C D,
    // then gives B C A D. With four siblings, 9 becomes 3.
    index = std::clamp(index, 0, int(sib.size()) - 1);
    if (cur == index) return;
    auto self = std::move(sib[size_t(cur)]);
    sib.erase(sib.begin() + cur);
    sib.insert(sib.begin() + index, std::move(self));
}

void Node::SetAsLastSibling() { if (parent_) SetSiblingIndex(int(parent_->children_.size()) - 1); }
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

// For "a/b" this finds child a, then b below it. The first child with a matching name is taken
// without backtracking, so a second a that does hold b is not tried.
Node* Node::Find(const std::string& path) const {
    const Node* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Node* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name == part && !c->destroyPending_) { next = c.get(); break; }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Node*>(cur);
}

// Each child's whole subtree is searched before its next sibling, so a deep match can win over a
// later direct child. This node itself is not tested.
Node* Node::FindDeep(const std::string& childName) const {
    for (auto& c : children_) {
        if (c->destroyPending_) continue;
        if (c->name == childName) return c.get();
        if (Node* n = c->FindDeep(childName)) return n;
    }
    return nullptr;
}

void Node::SetActive(bool on) {
    if (active_ == on) return;
    bool before = activeInHierarchy();
    active_ = on;
    bool after = activeInHierarchy();
    // Under an inactive ancestor both values are false, so only the flag changes and the hooks
    // wait for the ancestor.
    if (before != after) PropagateActive(after);
}

void Node::Created(Behaviour* b) {
    if (!b->created_) {
        b->created_ = true;
        b->OnCreate();
    }
    // Tested afresh because OnCreate may have disabled, destroyed or hidden the behaviour, or
    // already shown it through SetEnabled.
    if (!b->destroyed_ && b->enabled_ && !b->shown_ && b->node_ && b->node_->activeInHierarchy()) {
        b->shown_ = true;
        b->OnShow();
    }
}

void Node::Attach(std::unique_ptr<Behaviour> b) {
    Behaviour* raw = b.get();
    raw->node_ = this;
    behaviours_.push_back(std::move(b));
    // On an active node the first hooks run inside AddComponent, before the caller can set fields
    // through the returned pointer.
    if (activeInHierarchy()) Created(raw);
}

void Node::PropagateActive(bool visible) {
    // Index loops and a life check: hooks may add or destroy things.
    auto life = life_;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i].get();
        if (b->destroyed_) continue;
        if (visible) {
            // An earlier hook in this loop may have switched the node off again.
            if (activeInHierarchy()) Created(b);
        } else if (b->shown_) {
            b->shown_ = false;
            // Routines stop before OnHide.
            if (Engine* e = engine()) e->StopAllRoutines(b);
            b->OnHide();
        }
        if (life.use_count() == 0) return;
    }
    // A snapshot: a hook may move or add children while we walk them.
    std::vector<std::pair<Node*, LifeWeak>> kids;
    for (auto& c : children_) kids.push_back({c.get(), c->life_});
    for (auto& [c, alive] : kids) {
        // The expiry test must come first, as an expired child cannot be dereferenced. A child
        // that moved away was already handled by SetParent.
        if (alive.expired() || c->parent_ != this) continue;
        // Inactive children are already hidden. If a hook flipped this node meanwhile, the nested
        // walk has done the work and this one stops.
        if (c->active_ && !c->destroyPending_ && activeInHierarchy() == visible) c->PropagateActive(visible);
    }
}

// Marks the whole subtree, so a later Destroy on a descendant returns early and is not queued
// again.
void Node::MarkDestroyed() {
    destroyPending_ = true;
    for (auto& c : children_) c->MarkDestroyed();
}

void Node::Destroy(Node* node) {
    if (!node || node->destroyPending_) return;
    if (!node->parent_) {
        LogWarning("Destroy on a root node is ignored");
        return;
    }
    Engine* e = node->engine();
    node->MarkDestroyed();
    if (e) {
        e->destroyQueue_.push_back(node);
    } else {
        // Detached tree (a scene being built): nothing runs there, remove now.
        auto& sib = node->parent_->children_;
        // This frees the node at once, so the caller's pointer is dead on return.
        std::erase_if(sib, [node](auto& c) { return c.get() == node; });
    }
}

void Node::Destroy(Behaviour* b) {
    if (!b || b->destroyed_) return;
    Engine* e = b->node_ ? b->node_->engine() : nullptr;
    if (b->node_ && b->node_->destroyPending_) {
        b->destroyed_ = true;  // goes with its node
        return;
    }
    if (e) {
        e->destroyBehaviours_.push_back(b);
        b->destroyed_ = true;  // GetComponent no longer sees it
    }
}

// ----------------------------------------------------------------- geometry

Vec2 Node::SizeIn(Vec2 ps) const {
    // With a parent 800 wide, anchors 0.25 to 0.75 and sizeDelta 100, the width is 800 * 0.5 + 100
    // = 500. Equal anchors leave just sizeDelta.
    return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Vec2 Node::size() const { return parent_ ? SizeIn(parent_->size()) : sizeDelta; }

Rect Node::rect() const {
    Vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Affine Node::LocalMatrixIn(const Rect& pr) const {
    // The reference point lies between the anchors at the pivot's share. With both anchors at 1 in
    // a parent rect from -400 to 400 it is 400, so a localPosition.x of -10 puts the pivot at 390.
    Vec2 a{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x, anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
    Vec2 ref{pr.x + pr.w * a.x, pr.y + pr.h * a.y};
    Affine m = Affine::Translate(ref + localPosition.xy());
    if (localRotation != 0) m = m * Affine::Rotate(localRotation);
    if (localScale.x != 1 || localScale.y != 1) m = m * Affine::Scale(localScale);
    return m;
}

Affine Node::LocalMatrix() const {
    // The empty rect cancels the anchors, so a root sits at its localPosition.
    if (!parent_) return LocalMatrixIn({0, 0, 0, 0});
    return LocalMatrixIn(parent_->rect());
}

Affine Node::WorldMatrix() const {
    Affine m = LocalMatrix();
    // Each LocalMatrix resolves sizes up to the root again, so the cost grows with the square of
    // the depth.
    for (const Node* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
    return m;
}

Vec2 Node::worldPosition() const { return WorldMatrix().Apply({0, 0}); }

void Node::SetWorldPosition(Vec2 world) {
    if (!parent_) {
        localPosition = Vec3(world.x, world.y, localPosition.z);
        return;
    }
    // Solve for the anchored position that puts the pivot at `world`.
    Vec2 inParent = parent_->WorldMatrix().Inverse().Apply(world);
    Affine m = LocalMatrix();
    Vec2 current = m.Apply({0, 0});
    // The anchored position is a plain offset in parent space, so the difference adds directly:
    // from 10 to 25 adds 15.
    Vec2 d = inParent - current;
    localPosition.x += d.x;
    localPosition.y += d.y;
}

Vec2 Node::WorldToLocal(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }

void Node::SetSize(Vec2 s) {
    if (!parent_) {
        sizeDelta = s;
        return;
    }
    Vec2 ps = parent_->size();
    // Inverse of SizeIn: 500 wanted in 800 with anchors 0.25 to 0.75 gives 100.
    sizeDelta = {s.x - ps.x * (anchorMax.x - anchorMin.x), s.y - ps.y * (anchorMax.y - anchorMin.y)};
}

// Fills the parent for any pivot, as the reference point follows it; rotation and scale stay, z is
// cleared.
void Node::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    localPosition = {};
}

}  // namespace engine
