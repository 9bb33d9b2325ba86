// Runs the actions of every node. A node's actions advance while the node is active; actions added
// during an update start with the next frame. A finished action stops counting in the frame it
// finishes; a sequence still counts while its own last callback runs.
#pragma once

#include <memory>
#include <vector>

#include "engine/action/action.h"
#include "engine/scene/node.h"

namespace engine {

class Node;

struct Node::ActionSlot {
    std::unique_ptr<Action> action;
    bool dead = false;
    bool fresh = true;
};

class ActionManager {
public:
    Action* add(Node* target, const ActionRef& prototype);
    void removeAll(Node* target);
    void remove(Node* target, Action* a);
    void removeByTag(Node* target, int tag);
    int count(const Node* target) const;
    size_t totalRunning() const;
    void update(double dt);
    void forget(Node* target);   // the node is being destroyed
    void clear();

private:
    void compact(Node* target);
    std::vector<Node*> targets_;
    bool updating_ = false;
};

}  // namespace engine
