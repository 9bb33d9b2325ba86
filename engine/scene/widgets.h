// Touchable widgets: menus of image items (act on release over the item), UI buttons (report their
// touch events; swallow touches on their picture) and a horizontal scroll view.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/sprite.h"

namespace engine {

struct Touch;
class TouchListener;

class MenuItem : public Node {
public:
    MenuItem(const std::string& normal, const std::string& selected, std::function<void(MenuItem*)> cb);
    static std::unique_ptr<MenuItem> create(const std::string& normal, const std::string& selected,
                                            std::function<void(MenuItem*)> cb);
    const char* className() const override { return "MenuItem"; }
    std::string pictureName() const override;
    void activate();
    void setSelected(bool s);
    bool isSelected() const { return selected_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }

private:
    Sprite* normal_ = nullptr;
    Sprite* pressed_ = nullptr;
    std::function<void(MenuItem*)> callback_;
    bool selected_ = false, enabled_ = true;
};

class Menu : public Node {
public:
    Menu();
    ~Menu() override;
    static std::unique_ptr<Menu> create();
    static std::unique_ptr<Menu> create(std::unique_ptr<MenuItem> item);
    const char* className() const override { return "Menu"; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }

protected:
    void onAttached() override;

private:
    MenuItem* itemAt(Vec2 world);
    TouchListener* listener_ = nullptr;
    MenuItem* selected_ = nullptr;
    bool enabled_ = true;
};

class Button : public Node {
public:
    enum class TouchEvent { Began, Moved, Ended, Canceled };
    using Callback = std::function<void(Button*, TouchEvent)>;
    Button();
    ~Button() override;
    static std::unique_ptr<Button> create(const std::string& normal, const std::string& pressed = "",
                                          const std::string& disabled = "");
    const char* className() const override { return "Button"; }
    std::string pictureName() const override { return normalName_; }
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled = "");
    void addTouchEventListener(Callback cb) { callback_ = std::move(cb); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isHighlighted() const { return highlighted_; }
    const ImagePtr& image() const;
    // Set by a scroll view while its strip is dragged: the release does not count.
    void cancelTouch();
    // A let-go that came while the engine was paused and waits for it to run again.
    bool holdsRelease() const { return held_.has_value(); }

protected:
    void onAttached() override;

private:
    bool hit(Vec2 world) const;
    void finishTouch(const Touch& t, bool cancelled);
    void releaseHeld();
    struct HeldEnd {
        Vec2 location;
        bool cancelled;
    };
    std::optional<HeldEnd> held_;
    bool ignoring_ = false;   // a touch that began while a let-go was held
    std::string normalName_, pressedName_, disabledName_;
    ImagePtr normal_, pressed_, disabled_;
    Callback callback_;
    TouchListener* listener_ = nullptr;
    bool enabled_ = true, highlighted_ = false, cancelled_ = false;
};

// A horizontal scroll view: an inner container dragged sideways, with bounce and timed scrolls.
class ScrollView : public Node {
public:
    ScrollView();
    ~ScrollView() override;
    static std::unique_ptr<ScrollView> create() { return std::make_unique<ScrollView>(); }
    const char* className() const override { return "ScrollView"; }
    Node* container() const { return container_; }
    // The container is never smaller than the view.
    void setInnerContainerSize(Size s);
    Size innerContainerSize() const { return container_->contentSize(); }
    void setContentSize(Size s) override;
    void setBounceEnabled(bool b) { bounce_ = b; }
    bool isBounceEnabled() const { return bounce_; }
    void setScrollBarPositionFromCorner(Vec2 p) { barCorner_ = p; }
    void setScrollBarColor(Color3B c) { barColor_ = c; }
    Vec2 scrollBarCorner() const { return barCorner_; }
    Color3B scrollBarColor() const { return barColor_; }
    // Container x at the left end is 0, at the right end view width - container width.
    void scrollToLeft(double seconds, bool decelerate);
    void scrollToRight(double seconds, bool decelerate);
    void jumpToLeft();
    void jumpToRight();
    bool isDragging() const { return dragging_; }
    float minContainerX() const;
    // The strip's own handling of a touch. A button on the strip swallows its touches, so it hands
    // them on here: a drag that starts on a button still moves the strip (and cancels the button).
    bool stripTouchBegan(const Touch& t);
    void stripTouchMoved(const Touch& t);
    void stripTouchEnded();
    // A let-go of the strip itself that came while the engine was paused.
    bool holdsRelease() const { return heldEnd_; }

protected:
    void onAttached() override;

private:
    void scrollTo(float x, double seconds, bool decelerate);
    void releaseHeld();
    Node* container_ = nullptr;
    bool heldEnd_ = false;
    TouchListener* listener_ = nullptr;
    bool bounce_ = false, dragging_ = false, tracking_ = false;
    Vec2 barCorner_;
    Color3B barColor_;
    Vec2 touchStart_;
    float containerStart_ = 0;
};

}  // namespace engine
