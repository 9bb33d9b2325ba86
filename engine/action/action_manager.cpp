// The action manager: steps every node's actions once per frame, in the order the nodes first ran one.
#include "engine/action/action_manager.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace engine {

// Clones the prototype, so the caller's action is never started itself. The slot owns the clone,
// and the returned pointer dangles once compact() erases that slot.
Action* ActionManager::add(Node* target, const ActionRef& prototype) {
    if (!target || !prototype) return nullptr;
    auto slot = std::make_unique<Node::ActionSlot>();
    slot->action = prototype->clone();
    // The flag points into the heap-allocated slot, so its address survives growth of the slot
    // vector. It is set before start() so that the action can see a cancel from the outset.
    slot->action->setCancelFlag(&slot->dead);
    slot->action->start(target);
    slot->fresh = true;
    Action* raw = slot->action.get();
    target->actionSlots().push_back(std::move(slot));
    // inActionList keeps a node in targets_ once only, however many actions it runs.
    if (!target->inActionList) {
        target->inActionList = true;
        targets_.push_back(target);
    }
    return raw;
}

// Erases dead slots, except while the node is being stepped: the loop in update() still holds a
// slot pointer and an index, so it compacts after its last step.
void ActionManager::compact(Node* target) {
    if (target->steppingDepth > 0) return;
    auto& slots = target->actionSlots();
    slots.erase(std::remove_if(slots.begin(), slots.end(), [](const auto& s) { return s->dead; }), slots.end());
}

// stop() reaches only live actions; one that ended by itself is marked dead in update() without
// it.
void ActionManager::removeAll(Node* target) {
    if (!target) return;
    for (auto& s : target->actionSlots()) {
        if (!s->dead) s->action->stop();
        s->dead = true;
    }
    compact(target);
}

void ActionManager::remove(Node* target, Action* a) {
    if (!target) return;
    for (auto& s : target->actionSlots())
        if (s->action.get() == a && !s->dead) {
            s->action->stop();
            s->dead = true;
        }
    compact(target);
}

// Stops only the first live match in the order added; others with the same tag run on.
void ActionManager::removeByTag(Node* target, int tag) {
    if (!target) return;
    for (auto& s : target->actionSlots())
        if (!s->dead && s->action->tag() == tag) {
            s->action->stop();
            s->dead = true;
            break;
        }
    compact(target);
}

int ActionManager::count(const Node* target) const {
    int n = 0;
    for (const auto& s : const_cast<Node*>(target)->actionSlots())
        if (!s->dead) ++n;
    return n;
}

size_t ActionManager::totalRunning() const {
    size_t n = 0;
    for (Node* t : targets_)
        if (t) n += static_cast<size_t>(count(t));
    return n;
}

// The entry is nulled, not erased, because update() may be walking targets_ by index; its final
// sweep drops the null. The slots go without stop() being called.
void ActionManager::forget(Node* target) {
    if (!target->inActionList) return;
    target->inActionList = false;
    for (auto& t : targets_)
        if (t == target) t = nullptr;
    target->actionSlots().clear();
}

void ActionManager::update(double dt) {
    updating_ = true;
    for (auto& s : targets_)
        if (s)
            for (auto& slot : s->actionSlots()) slot->fresh = false;
    // Index loop: callbacks may run actions on nodes not yet in the list.
    const size_t n = targets_.size();
    // With n fixed beforehand, nodes appended by callbacks wait for the next frame.
    for (size_t i = 0; i < n; ++i) {
        Node* target = targets_[i];
        if (!target || !target->isActive()) continue;
        auto& slots = target->actionSlots();
        target->steppingDepth++;
        // size() is read anew each pass since a step may append slots; those are still fresh and
        // get skipped.
        for (size_t k = 0; k < slots.size(); ++k) {
            Node::ActionSlot* slot = slots[k].get();
            if (slot->dead || slot->fresh) continue;
            // The unused time returned is dropped, as a node's actions run side by side rather
            // than in turn.
            slot->action->step(dt);
            // the node may have been forgotten (destroyed) by the callback: it is not, destruction
            // is deferred to the end of the frame, so `target` and its slots are still valid here
            if (slot->action->isDone()) slot->dead = true;
        }
        target->steppingDepth--;
        compact(target);
    }
    updating_ = false;
    // Drop nodes that have nothing left to run.
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                  [](Node* t) {
                                      if (!t) return true;
                                      // An inactive node with pending actions keeps its place and
                                      // resumes where it stood.
                                      if (t->actionSlots().empty()) {
                                          t->inActionList = false;
                                          return true;
                                      }
                                      return false;
                                  }),
                   targets_.end());
}

void ActionManager::clear() {
    for (Node* t : targets_)
        if (t) {
            t->inActionList = false;
            t->actionSlots().clear();
        }
    targets_.clear();
}

}  // namespace engine
