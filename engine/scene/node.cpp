// Node tree, transforms, bounding boxes, and the node's doors to actions and schedules.
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>

#include "engine/director/director.h"
#include "engine/scene/layer.h"

namespace engine {
namespace {
// Keeps the owning tree of nodes and derives transforms, visibility, opacity and drawing order
// from it by walking parent links and sorted child lists. Building, attaching and changing z all
// draw from one arrival counter, which settles ties between siblings of equal z. Removal cleans up
// the subtree, detaches it and hands it to the director for later destruction, while reparenting
// moves it without that cleanup. Actions, schedules and listeners are held by the director's
// services, with the node itself as the key.
uint64_t g_arrival = 0;
size_t g_live = 0;
constexpr float kPi = 3.14159265358979323846f;
}  // namespace

Node::Node() : arrival_(++g_arrival) { ++g_live; }

size_t Node::liveCount() { return g_live; }

Node::~Node() {
    --g_live;
    // Children go first, then this node's bookkeeping elsewhere in the engine.
    children_.clear();
    // Runs for nodes that were never attached too, so the director's services must still be usable
    // when the last node dies.
    Director& d = director();
    d.actionManager().forget(this);
    d.scheduler().unscheduleAll(this);
    d.eventDispatcher().removeListenersFor(this);
}

void Node::attach(std::unique_ptr<Node> child, int localZ) {
    if (!child) return;
    child->parent_ = this;
    child->localZ_ = localZ;
    // A fresh number puts the child after siblings of equal z, even if it was built before them.
    child->arrival_ = ++g_arrival;
    Node* raw = child.get();
    children_.push_back(std::move(child));
    sortChildren();
    // The hook runs last, once parent, z and sorted place are set; raw is needed because the move
    // emptied child.
    raw->onAttached();
}

std::unique_ptr<Node> Node::detach(Node* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == child) {
            // Ownership is taken out before the erase, which would otherwise destroy the node.
            std::unique_ptr<Node> owned = std::move(*it);
            children_.erase(it);
            owned->parent_ = nullptr;
            return owned;
        }
    }
    return nullptr;
}

void Node::sortChildren() {
    std::stable_sort(children_.begin(), children_.end(), [](const auto& a, const auto& b) {
        // Children with (z, arrival) of (1, 4), (0, 9) and (0, 6) end up in the order 6, 9, 4.
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->arrival_ < b->arrival_;
    });
}

void Node::setLocalZOrder(int z) {
    localZ_ = z;
    arrival_ = ++g_arrival;
    if (parent_) parent_->sortChildren();
}

void Node::cleanup() {
    Director& d = director();
    d.actionManager().removeAll(this);
    d.scheduler().unscheduleAll(this);
    d.eventDispatcher().removeListenersFor(this);
    // Recurses so that nothing in a removed subtree stays registered while it waits for
    // destruction.
    for (auto& c : children_) c->cleanup();
}

void Node::removeFromParent() {
    // Without a parent there is no owner to take the node from, so a root is left as it is.
    if (!parent_) return;
    cleanup();
    std::unique_ptr<Node> self = parent_->detach(this);
    director().destroyLater(std::move(self));
}

void Node::removeChild(Node* child) {
    if (child && child->parent_ == this) child->removeFromParent();
}

// Each pass shortens the list through detach(), which is what ends the loop; working from the back
// avoids shifting the remaining children.
void Node::removeAllChildren() {
    while (!children_.empty()) children_.back()->removeFromParent();
}

void Node::reparent(Node* newParent, int localZ) {
    // Moving a node under itself or a descendant would make a cycle of owners cut off from the
    // tree.
    if (!newParent || newParent == this || isAncestorOf(newParent)) return;
    std::unique_ptr<Node> self = parent_ ? parent_->detach(this) : nullptr;
    if (!self) return;
    newParent->attach(std::move(self), localZ);
}

// Searches direct children only; where tags repeat, the first in z order wins.
Node* Node::childByTag(int tag) const {
    for (const auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::childByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // The root of a detached subtree is usually no Scene, and the cast then yields null.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

bool Node::isAncestorOf(const Node* n) const {
    for (const Node* p = n ? n->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

bool Node::isActive() const {
    Scene* s = scene();
    return s && s->isOnStack() && !s->isSuspended();
}

int Node::displayedOpacity() const {
    int o = opacity_;
    for (const Node* p = parent_; p; p = p->parent_) {
        if (!p->cascadeOpacity_) break;
        // Integer division rounds down at each level: 200 under a cascading parent of 128 gives
        // 100, and a second such parent gives 50. The first ancestor that does not cascade ends
        // the chain, even if those above it do.
        o = o * p->opacity_ / 255;
    }
    return o;
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

Affine Node::nodeToParentTransform() const {
    const float ax = anchor_.x * contentSize_.width;
    const float ay = anchor_.y * contentSize_.height;
    float x = position_.x, y = position_.y;
    // A layer's position is its lower-left corner at scale 1, so its anchor sits at position + the
    // unscaled anchor offset; scale and rotation then pivot around that point, not the corner.
    if (ignoreAnchor_) {
        x += ax;
        y += ay;
    }
    // Clockwise rotation in a y-up space.
    const float rad = -rotation_ * kPi / 180.0f;
    const float c = rotation_ == 0 ? 1.0f : std::cos(rad);
    const float s = rotation_ == 0 ? 0.0f : std::sin(rad);
    // Example without rotation: size 100 x 50, anchor (0.5, 0.5), scale 2 and position (200, 100)
    // give an anchor offset of (50, 25) and a translation of (100, 50). With the anchor ignored
    // for position, the pivot moves to (250, 125) and the translation becomes (150, 75).
    Affine t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    // p' = R*S*(p - anchor) + (x, y)
    t.tx = x - (t.a * ax + t.c * ay);
    t.ty = y - (t.b * ax + t.d * ay);
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // The parent's transform is applied after the one built so far, so a point passes through this
    // node first and the root last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().after(t);
    return t;
}

Affine Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect Node::worldBoundingBox() const {
    return nodeToWorldTransform().applyRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Action* Node::runAction(const ActionRef& action) { return director().actionManager().add(this, action); }
void Node::stopAllActions() { director().actionManager().removeAll(this); }
void Node::stopAction(Action* a) { director().actionManager().remove(this, a); }
void Node::stopActionByTag(int tag) { director().actionManager().removeByTag(this, tag); }
int Node::numberOfRunningActions() const { return director().actionManager().count(this); }

void Node::scheduleOnce(std::function<void()> fn, double delay, const std::string& key) {
    director().scheduler().scheduleOnce(this, key, std::move(fn), delay);
}
void Node::schedule(std::function<void()> fn, double interval, const std::string& key) {
    schedule(std::move(fn), interval, kRepeatForever, 0, key);
}
void Node::schedule(std::function<void()> fn, double interval, unsigned repeat, double delay,
                    const std::string& key) {
    // The scheduler hands its callback a time value; the wrapper drops it for functions that take
    // none.
    director().scheduler().schedule(
        this, key, [f = std::move(fn)](double) { f(); }, interval, repeat, delay);
}
void Node::scheduleUpdate(std::function<void(double)> fn, const std::string& key) {
    director().scheduler().scheduleUpdate(this, key, std::move(fn));
}
void Node::unschedule(const std::string& key) { director().scheduler().unschedule(this, key); }
void Node::unscheduleAll() { director().scheduler().unscheduleAll(this); }
bool Node::isScheduled(const std::string& key) const { return director().scheduler().isScheduled(this, key); }

void visitInDrawOrder(Node* root, const std::function<bool(Node*)>& fn) {
    if (!root) return;
    const auto& kids = root->children();
    size_t i = 0;
    // Relies on the children being sorted by z: i stops at the first one that is not negative, and
    // the second loop carries on from there.
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) visitInDrawOrder(kids[i].get(), fn);
    if (!fn(root)) return;
    for (; i < kids.size(); ++i) visitInDrawOrder(kids[i].get(), fn);
}

std::vector<Node*> drawOrder(Node* root, bool visibleOnly) {
    std::vector<Node*> out;
    // A hidden node hides its subtree; the negative-z children drawn before it are hidden too.
    std::function<void(Node*)> walk = [&](Node* n) {
        if (visibleOnly && !n->isVisible()) return;
        const auto& kids = n->children();
        size_t i = 0;
        for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) walk(kids[i].get());
        out.push_back(n);
        for (; i < kids.size(); ++i) walk(kids[i].get());
    };
    if (root) walk(root);
    // Stability keeps the tree order among nodes of equal global z. Each node is placed by its own
    // value alone, so a parent's global z does not carry its children along.
    std::stable_sort(out.begin(), out.end(),
                     [](Node* a, Node* b) { return a->globalZOrder() < b->globalZOrder(); });
    return out;
}

}  // namespace engine
