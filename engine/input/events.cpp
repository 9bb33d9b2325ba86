// The shared event dispatch: touch and key delivery, priorities, claims and the on/off gate.
#include "engine/input/events.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/trace.h"
#include "engine/director/director.h"
#include "engine/scene/layer.h"

namespace engine {

// Turns host touches and keys into callbacks on listeners whose nodes belong to the running scene.
// Each listener has its own heap allocation, so the pointers returned here and used during
// delivery survive growth of the vectors. A touch is recorded at its start and offered from the
// topmost node down; its moves and end then go just to listeners that claimed it. Removal marks a
// listener dead, and purge frees it once dispatching_ is back to 0, so a callback may remove
// listeners, its own included.
TouchListener* EventDispatcher::addTouchListener(Node* node, TouchListener l) {
    l.node = node;
    touch_.push_back(std::make_unique<TouchListener>(std::move(l)));
    return touch_.back().get();
}

KeyListener* EventDispatcher::addKeyListener(Node* node, KeyListener l) {
    l.node = node;
    keys_.push_back(std::make_unique<KeyListener>(std::move(l)));
    return keys_.back().get();
}

// A dispatch in progress holds raw listener pointers, so nothing is freed here until the outermost
// one has finished.
void EventDispatcher::purge() {
    if (dispatching_ > 0) return;
    touch_.erase(std::remove_if(touch_.begin(), touch_.end(), [](const auto& l) { return l->dead; }), touch_.end());
    keys_.erase(std::remove_if(keys_.begin(), keys_.end(), [](const auto& l) { return l->dead; }), keys_.end());
}

void EventDispatcher::remove(TouchListener* l) {
    for (auto& x : touch_)
        if (x.get() == l) x->dead = true;
    purge();
}

void EventDispatcher::remove(KeyListener* l) {
    for (auto& x : keys_)
        if (x.get() == l) x->dead = true;
    purge();
}

void EventDispatcher::removeListenersFor(Node* node) {
    for (auto& x : touch_)
        if (x->node == node) x->dead = true;
    for (auto& x : keys_)
        if (x->node == node) x->dead = true;
    purge();
}

size_t EventDispatcher::listenerCount() const {
    size_t n = 0;
    for (const auto& l : touch_) n += !l->dead;
    for (const auto& l : keys_) n += !l->dead;
    return n;
}

// Claims and recorded touches are left alone: a touch held while the gate closes and reopens goes
// on with the same listener.
void EventDispatcher::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    trace(TraceEvent{.ev = "input"}.add("on", on));
}

// Checked again before each callback, because an earlier one may have changed the scene or started
// a transition.
bool EventDispatcher::deliverable(const Node* node) const {
    Director& d = director();
    if (!node || d.inTransition()) return false;
    Scene* top = d.runningScene();
    return top && node->scene() == top && !top->isSuspended();
}

std::vector<TouchListener*> EventDispatcher::ordered(int holding) {
    std::vector<TouchListener*> out;
    Scene* top = director().runningScene();
    if (!top) return out;
    // The listeners that take part, by node, in the order they were added.
    std::unordered_map<const Node*, std::vector<TouchListener*>> byNode;
    size_t count = 0;
    for (auto& l : touch_)
        if (!l->dead && l->enabled && (holding < 0 || l->claimed == holding)) {
            byNode[l->node].push_back(l.get());
            ++count;
        }
    // A move or an end usually has one holder: no order to work out.
    if (count <= 1) {
        // Skips the drawing order; callers still test deliverable on the result.
        if (count == 1) out = byNode.begin()->second;
        return out;
    }
    // Drawing order, top first: whatever is drawn last is asked first.
    std::vector<Node*> order = drawOrder(top, false);
    // A node absent from the drawing order drops out here, and listeners on one node keep the
    // order they were added.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (auto found = byNode.find(*it); found != byNode.end())
            out.insert(out.end(), found->second.begin(), found->second.end());
    return out;
}

EventDispatcher::Active* EventDispatcher::active(int id) {
    for (auto& a : touches_)
        if (a.id == id) return &a;
    return nullptr;
}

void EventDispatcher::touchBegan(int id, Vec2 view) {
    Director& d = director();
    Touch t;
    t.id = id;
    t.locationInView = view;
    t.location = t.previous = t.start = d.convertToGL(view);
    lastTouch_ = t.location;
    // A new touch with an id still held replaces it (the host lost an end).
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [id](const Active& a) { return a.id == id; }),
                   touches_.end());
    for (auto& l : touch_)
        if (l->claimed == id) l->claimed = -1;
    // With the gate off the touch is not recorded, so its later moves and end are ignored as well.
    if (!enabled_) return;
    touches_.push_back({id, t});
    ++dispatching_;
    for (TouchListener* l : ordered()) {
        if (l->dead || !deliverable(l->node)) continue;
        if (l->claimed != -1) {  // one touch at a time per one-touch listener
            if (l->swallow && l->covers && l->covers(t)) break;
            continue;
        }
        if (!l->onBegan) continue;
        // Each listener gets its own copy, so changes made through the reference do not reach the
        // next one.
        Touch copy = t;
        if (l->onBegan(copy)) {
            l->claimed = id;
            // Without swallow the loop goes on, and several listeners can claim the same touch.
            if (l->swallow) break;
        }
    }
    --dispatching_;
    purge();
}

void EventDispatcher::touchMoved(int id, Vec2 view) {
    Active* a = active(id);
    if (!a) return;
    Touch& t = a->touch;
    t.previous = t.location;
    t.locationInView = view;
    t.location = director().convertToGL(view);
    lastTouch_ = t.location;
    // The position is updated even with the gate off, so previous is right for the first move
    // after it opens.
    if (!enabled_) return;
    // A callback may start or end touches and so change touches_, which would leave t dangling.
    Touch snapshot = t;
    ++dispatching_;
    for (TouchListener* l : ordered(id)) {
        if (l->dead || l->claimed != id || !deliverable(l->node)) continue;
        Touch copy = snapshot;
        if (l->onMoved) l->onMoved(copy);
        if (l->swallow) break;
    }
    --dispatching_;
    purge();
}

void EventDispatcher::endTouch(int id, Vec2 view, bool cancelled) {
    Active* a = active(id);
    if (!a) return;
    Touch t = a->touch;
    t.previous = t.location;
    t.locationInView = view;
    t.location = director().convertToGL(view);
    lastTouch_ = t.location;
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [id](const Active& x) { return x.id == id; }),
                   touches_.end());
    if (!enabled_) {
        // the touch is over either way; a listener that held it is free for the next one
        for (auto& l : touch_)
            if (l->claimed == id) l->claimed = -1;
        return;
    }
    ++dispatching_;
    // Collected while the claims still stand, since ordered picks by claim. Claims are then
    // cleared before the callbacks, so a listener that is not deliverable now is freed too,
    // without a callback.
    std::vector<TouchListener*> targets;
    for (TouchListener* l : ordered(id)) targets.push_back(l);
    for (auto& l : touch_)
        if (l->claimed == id) l->claimed = -1;
    for (TouchListener* l : targets) {
        if (l->dead || !deliverable(l->node)) continue;
        Touch copy = t;
        if (cancelled ? static_cast<bool>(l->onCancelled) : static_cast<bool>(l->onEnded))
            (cancelled ? l->onCancelled : l->onEnded)(copy);
        if (l->swallow) break;
    }
    --dispatching_;
    purge();
}

void EventDispatcher::touchEnded(int id, Vec2 view) { endTouch(id, view, false); }
void EventDispatcher::touchCancelled(int id, Vec2 view) { endTouch(id, view, true); }

// Keys are not claimed or swallowed: each enabled, deliverable listener gets them in the order
// added. n is fixed first, so a listener added by a callback misses this key.
void EventDispatcher::keyPressed(int code) {
    if (!enabled_) return;
    ++dispatching_;
    const size_t n = keys_.size();
    for (size_t i = 0; i < n; ++i) {
        KeyListener* l = keys_[i].get();
        if (l->dead || !l->enabled || !deliverable(l->node) || !l->onPressed) continue;
        l->onPressed(code);
    }
    --dispatching_;
    purge();
}

void EventDispatcher::keyReleased(int code) {
    if (!enabled_) return;
    ++dispatching_;
    const size_t n = keys_.size();
    for (size_t i = 0; i < n; ++i) {
        KeyListener* l = keys_[i].get();
        if (l->dead || !l->enabled || !deliverable(l->node) || !l->onReleased) continue;
        l->onReleased(code);
    }
    --dispatching_;
    purge();
}

// Also opens the gate, without a trace event. The director's destructor calls this after its
// scenes are gone.
void EventDispatcher::clear() {
    touch_.clear();
    keys_.clear();
    touches_.clear();
    enabled_ = true;
}

}  // namespace engine
