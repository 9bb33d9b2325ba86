// The node tree: every picture, layer and scene is a Node. The engine owns nodes (a parent owns its
// children); scene code keeps plain pointers to children it added. Removing a node defers its
// destruction to the end of the frame, so a node may remove itself from inside its own callback.
//
// Transform: position is where the anchor point sits in the parent (for layers and scenes, which
// ignore the anchor for position, it is the lower-left corner); scale and rotation (degrees,
// clockwise) pivot around the anchor.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"

namespace engine {

class Action;
class Scene;
using ActionRef = std::shared_ptr<const Action>;

class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::unique_ptr<Node> create() { return std::make_unique<Node>(); }
    // Nodes alive in the process, wherever they are owned (leak checks across scenes).
    static size_t liveCount();
    virtual const char* className() const { return "Node"; }
    // The picture this node shows, for dumps and selectors ("" when none).
    virtual std::string pictureName() const { return {}; }

    // ---- tree ---------------------------------------------------------------------------------
    template <class T>
    T* addChild(std::unique_ptr<T> child, int localZ = 0) {
        T* raw = child.get();
        attach(std::unique_ptr<Node>(std::move(child)), localZ);
        return raw;
    }
    template <class T>
    T* addChild(std::unique_ptr<T> child, int localZ, int tag) {
        T* raw = addChild(std::move(child), localZ);
        raw->setTag(tag);
        return raw;
    }
    void removeFromParent();          // stops its actions and schedules; destroyed at frame end
    void removeAllChildren();
    void removeChild(Node* child);
    void reparent(Node* newParent, int localZ);  // keeps the node alive and running
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }  // z order
    Node* childByTag(int tag) const;
    Node* childByName(const std::string& name) const;
    Scene* scene() const;              // the scene at the root, if attached to one
    bool isAncestorOf(const Node* n) const;

    // ---- properties -------------------------------------------------------------------------------
    Vec2 position() const { return position_; }
    float positionX() const { return position_.x; }
    float positionY() const { return position_.y; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }

    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    bool ignoresAnchorForPosition() const { return ignoreAnchor_; }
    void setIgnoreAnchorForPosition(bool v) { ignoreAnchor_ = v; }

    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }

    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    float scale() const { return scaleX_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }

    float rotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }

    // Opacity is the node's own exact value, used as state by the game. Children are not affected
    // unless this node cascades it.
    int opacity() const { return opacity_; }
    void setOpacity(int o) { opacity_ = o < 0 ? 0 : (o > 255 ? 255 : o); }
    bool cascadesOpacity() const { return cascadeOpacity_; }
    void setCascadeOpacity(bool v) { cascadeOpacity_ = v; }
    int displayedOpacity() const;      // with cascading ancestors applied

    Color3B color() const { return color_; }
    void setColor(Color3B c) { color_ = c; }

    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    bool isVisibleInTree() const;      // this node and every ancestor visible

    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    int localZOrder() const { return localZ_; }
    void setLocalZOrder(int z);        // re-sorts among siblings, last among equals
    float globalZOrder() const { return globalZ_; }
    void setGlobalZOrder(float z) { globalZ_ = z; }
    uint64_t orderOfArrival() const { return arrival_; }

    // ---- geometry ---------------------------------------------------------------------------------
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // Axis-aligned box of the transformed content rectangle, in the parent's space.
    Rect boundingBox() const;
    // The same in world space (every ancestor's transform applied).
    Rect worldBoundingBox() const;

    // ---- actions ----------------------------------------------------------------------------------
    Action* runAction(const ActionRef& action);   // runs a fresh copy; the ref can be run again
    void stopAllActions();
    void stopAction(Action* a);
    void stopActionByTag(int tag);
    int numberOfRunningActions() const;
    bool isRunningAnyAction() const { return numberOfRunningActions() > 0; }

    // ---- schedules (advance with the node's scene; keyed per node: scheduling a key that is
    //      already pending updates that entry instead of adding a second one) -------------------
    void scheduleOnce(std::function<void()> fn, double delay, const std::string& key);
    void schedule(std::function<void()> fn, double interval, const std::string& key);
    void schedule(std::function<void()> fn, double interval, unsigned repeat, double delay,
                  const std::string& key);
    void scheduleUpdate(std::function<void(double)> fn, const std::string& key = "update");
    void unschedule(const std::string& key);
    void unscheduleAll();
    bool isScheduled(const std::string& key) const;

    // True when the node's scene is on the stack and not suspended: its actions and schedules advance.
    bool isActive() const;

    // ---- internal ---------------------------------------------------------------------------------
    struct ActionSlot;
    std::vector<std::unique_ptr<ActionSlot>>& actionSlots() { return actions_; }
    bool inActionList = false;   // bookkeeping of the action manager
    int steppingDepth = 0;

protected:
    virtual void onAttached() {}

private:
    void attach(std::unique_ptr<Node> child, int localZ);
    std::unique_ptr<Node> detach(Node* child);
    void sortChildren();
    void cleanup();  // actions, schedules, listeners of this subtree

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<ActionSlot>> actions_;
    Vec2 position_;
    Vec2 anchor_{0, 0};
    bool ignoreAnchor_ = false;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    int opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_;
    bool visible_ = true;
    int tag_ = -1;
    std::string name_;
    int localZ_ = 0;
    float globalZ_ = 0;
    uint64_t arrival_ = 0;
};

// Visits the tree in drawing order: children with negative z, the node, the other children.
// Returns false from `fn` to skip a node's subtree.
void visitInDrawOrder(Node* root, const std::function<bool(Node*)>& fn);
// The whole tree in final drawing order (the global drawing order on top of the tree order).
std::vector<Node*> drawOrder(Node* root, bool visibleOnly);

}  // namespace engine
