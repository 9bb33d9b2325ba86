// Menus, UI buttons and the horizontal scroll view, on the shared event dispatch.
#include "engine/scene/widgets.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/action/action.h"
#include "engine/assets/assets.h"
#include "engine/director/director.h"

namespace engine {
namespace {
// The point in `n`'s own space, or nothing when `n` is scaled to nothing somewhere up its tree:
// there is no way back, and every point would land on its origin and count as a hit.
std::optional<Vec2> localPoint(const Node* n, Vec2 world) {
    const Affine m = n->nodeToWorldTransform();
    // A scale of 2 by 0 gives 2 * 0 - 0 * 0 = 0, a matrix that has no inverse.
    if (m.a * m.d - m.b * m.c == 0) return std::nullopt;
    return m.inverse().apply(world);
}
// Edges count, but a rectangle with no area holds nothing: a widget without a picture has no size
// and cannot be tapped, not even on its very position.
bool holds(const Rect& r, std::optional<Vec2> p) {
    // The test of p has to come first: an empty optional must not be dereferenced.
    return p && r.size.width > 0 && r.size.height > 0 && r.containsPoint(*p);
}
}  // namespace

// ---- MenuItem -------------------------------------------------------------------------------------

MenuItem::MenuItem(const std::string& normal, const std::string& selected, std::function<void(MenuItem*)> cb)
    : callback_(std::move(cb)) {
    setAnchorPoint({0.5f, 0.5f});
    auto n = Sprite::create(normal);
    n->setAnchorPoint({0, 0});
    // The size is read before n is moved away. It comes from the normal picture alone, so a
    // pressed picture of another size leaves it unchanged.
    setContentSize(n->contentSize());
    normal_ = addChild(std::move(n));
    // Without a selected picture the normal one stands in, so the item does not vanish while
    // pressed.
    auto p = Sprite::create(selected.empty() ? normal : selected);
    p->setAnchorPoint({0, 0});
    p->setVisible(false);
    pressed_ = addChild(std::move(p));
}

std::unique_ptr<MenuItem> MenuItem::create(const std::string& normal, const std::string& selected,
                                           std::function<void(MenuItem*)> cb) {
    return std::make_unique<MenuItem>(normal, selected, std::move(cb));
}

std::string MenuItem::pictureName() const { return normal_ ? normal_->pictureName() : std::string(); }

void MenuItem::activate() {
    if (enabled_ && callback_) callback_(this);
}

// Swaps the two pictures without running the callback; that is left to activate().
void MenuItem::setSelected(bool s) {
    selected_ = s;
    normal_->setVisible(!s);
    pressed_->setVisible(s);
}

// ---- Menu -----------------------------------------------------------------------------------------

Menu::Menu() {
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(director().winSize());
    TouchListener l;
    l.swallow = true;
    // Claims the touch only when it lands on an item. Anywhere else it returns false, although the
    // menu is as large as the window.
    l.onBegan = [this](Touch& t) {
        if (!enabled_ || !isVisibleInTree()) return false;
        selected_ = itemAt(t.location);
        if (!selected_) return false;
        selected_->setSelected(true);
        return true;
    };
    // Asks the same questions as onBegan but leaves the selection alone.
    l.covers = [this](const Touch& t) { return enabled_ && isVisibleInTree() && itemAt(t.location); };
    // The highlight follows the finger: sliding from one item to another moves the selection, and
    // sliding off all of them clears it, so a release there activates nothing.
    l.onMoved = [this](Touch& t) {
        MenuItem* now = itemAt(t.location);
        if (now == selected_) return;
        if (selected_) selected_->setSelected(false);
        selected_ = now;
        if (selected_) selected_->setSelected(true);
    };
    l.onEnded = [this](Touch&) {
        MenuItem* item = selected_;
        // Cleared before activate() runs the callback, so code called from there finds no touch in
        // progress in this menu.
        selected_ = nullptr;
        if (!item) return;
        item->setSelected(false);
        item->activate();
    };
    l.onCancelled = [this](Touch&) {
        if (selected_) selected_->setSelected(false);
        selected_ = nullptr;
    };
    listener_ = director().eventDispatcher().addTouchListener(this, std::move(l));
}

Menu::~Menu() = default;

std::unique_ptr<Menu> Menu::create() { return std::make_unique<Menu>(); }

std::unique_ptr<Menu> Menu::create(std::unique_ptr<MenuItem> item) {
    auto m = std::make_unique<Menu>();
    item->setPosition(0, 0);
    m->addChild(std::move(item));
    return m;
}

void Menu::onAttached() {}

MenuItem* Menu::itemAt(Vec2 world) {
    // Bounding boxes of the items lie in the menu's space, so the world point is converted once,
    // here.
    const std::optional<Vec2> local = localPoint(this, world);
    // Walks the children backwards, so where two items overlap the later child wins. Children that
    // are not menu items are skipped.
    for (auto it = children().rbegin(); it != children().rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && holds(item->boundingBox(), local))
            return item;
    }
    return nullptr;
}

// ---- Button ---------------------------------------------------------------------------------------

namespace {
// Finds the nearest enclosing scroll view. It is looked up anew for each touch event, so no
// pointer is kept that moving the button elsewhere could outdate.
ScrollView* scrollAncestor(Node* n) {
    for (Node* p = n->parent(); p; p = p->parent())
        if (auto* s = dynamic_cast<ScrollView*>(p)) return s;
    return nullptr;
}
}  // namespace

namespace {
constexpr const char* kHeldReleaseKey = "Held_Release";
}  // namespace

// While the engine is paused (a pause dialog over the game) a finger that was already on a button
// or on the strip stands still, and its let-go waits for the game to run again: acting under the
// paused game could shut input with nothing left running to open it.
Button::Button() {
    setAnchorPoint({0.5f, 0.5f});
    TouchListener l;
    l.swallow = true;
    l.onBegan = [this](Touch& t) {
        if (!enabled_ || !isVisibleInTree() || !hit(t.location)) return false;
        if (held_) {
            // The last touch has not ended for the game yet: a new one on the button is still
            // swallowed (a dialog's blocker must keep covering), but it does nothing.
            if (director().isPaused()) {
                ignoring_ = true;
                return true;
            }
            // The game runs again but the scheduled release has not come yet. Finishing the old
            // touch first keeps the callback's order: the old touch's end, then the new Began.
            releaseHeld();
        }
        ignoring_ = false;
        highlighted_ = true;
        cancelled_ = false;
        // The strip swallowed nothing itself, so it hears of the touch here, and before the
        // callback. This also resets its dragging state for the check in onMoved.
        if (ScrollView* sv = scrollAncestor(this)) sv->stripTouchBegan(t);
        if (callback_) callback_(this, TouchEvent::Began);
        return true;
    };
    l.covers = [this](const Touch& t) { return enabled_ && isVisibleInTree() && hit(t.location); };
    l.onMoved = [this](Touch& t) {
        if (ignoring_ || director().isPaused()) return;
        ScrollView* sv = scrollAncestor(this);
        // The strip goes first, because isDragging() below must already reflect this move. Moves
        // still reach it after the button is cancelled, so the drag carries on.
        if (sv) sv->stripTouchMoved(t);
        if (cancelled_) return;
        if (sv && sv->isDragging()) {
            cancelTouch();
            return;
        }
        highlighted_ = hit(t.location);
        if (callback_) callback_(this, TouchEvent::Moved);
    };
    // Builds both end handlers, which differ just in the flag they pass on.
    auto ended = [this](bool cancelled) {
        return [this, cancelled](Touch& t) {
            if (ignoring_) {
                // This touch never sent Began, so its end is dropped and any let-go still held
                // stays as it is.
                ignoring_ = false;
                return;
            }
            if (director().isPaused()) {
                // Schedules stand still while paused: this runs in the first frame after resume.
                held_ = HeldEnd{t.location, cancelled};
                scheduleOnce([this] { releaseHeld(); }, 0, kHeldReleaseKey);
                return;
            }
            finishTouch(t, cancelled);
        };
    };
    l.onEnded = ended(false);
    l.onCancelled = ended(true);
    listener_ = director().eventDispatcher().addTouchListener(this, std::move(l));
}

void Button::finishTouch(const Touch& t, bool cancelled) {
    ScrollView* sv = scrollAncestor(this);
    // Read before stripTouchEnded(), which clears the dragging state; read later, a drag would
    // count as a tap.
    const bool dragged = sv && sv->isDragging();
    if (sv) sv->stripTouchEnded();
    // cancelTouch() has already sent Canceled for this touch.
    if (cancelled_) return;
    highlighted_ = false;
    // A tap needs a real release, on the button, with no drag. Everything else is reported as
    // Canceled.
    const bool inside = !cancelled && hit(t.location) && !dragged;
    if (callback_) callback_(this, inside ? TouchEvent::Ended : TouchEvent::Canceled);
}

// Reached from the schedule or from the next touch, whichever comes first; the other then finds
// held_ empty or its schedule removed.
void Button::releaseHeld() {
    if (!held_) return;
    Touch t;
    t.location = held_->location;
    const bool cancelled = held_->cancelled;
    // Emptied before finishTouch() runs the callback, so holdsRelease() is already false there.
    held_.reset();
    unschedule(kHeldReleaseKey);
    finishTouch(t, cancelled);
}

Button::~Button() = default;

std::unique_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled) {
    auto b = std::make_unique<Button>();
    b->loadTextures(normal, pressed, disabled);
    return b;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    normalName_ = normal;
    pressedName_ = pressed;
    disabledName_ = disabled;
    normal_ = normal.empty() ? nullptr : assets().image(normal);
    pressed_ = pressed.empty() ? nullptr : assets().image(pressed);
    disabled_ = disabled.empty() ? nullptr : assets().image(disabled);
    // The normal picture alone sets the size. Without it the size is 0 and hit() fails everywhere,
    // even if a pressed picture exists.
    if (normal_ && !normal_->empty())
        setContentSize(Size(static_cast<float>(normal_->width), static_cast<float>(normal_->height)));
    else
        setContentSize(Size(0, 0));
}

// The disabled picture takes precedence over the pressed one, and the normal picture is the
// fallback for both.
const ImagePtr& Button::image() const {
    if (!enabled_ && disabled_) return disabled_;
    if (highlighted_ && pressed_ && !pressed_->empty()) return pressed_;
    return normal_;
}

bool Button::hit(Vec2 world) const {
    return holds(Rect(0, 0, contentSize().width, contentSize().height), localPoint(this, world));
}

void Button::cancelTouch() {
    if (cancelled_) return;
    // Stays set until the next touch begins, so Canceled is sent once and finishTouch() then keeps
    // quiet.
    cancelled_ = true;
    highlighted_ = false;
    if (callback_) callback_(this, TouchEvent::Canceled);
}

void Button::onAttached() {}

// ---- ScrollView -----------------------------------------------------------------------------------

ScrollView::ScrollView() {
    setAnchorPoint({0, 0});
    auto c = Node::create();
    container_ = addChild(std::move(c));
    TouchListener l;
    l.onBegan = [this](Touch& t) {
        if (heldEnd_) {
            // Refusing the touch keeps the tracking state of the waiting let-go from being
            // overwritten.
            if (director().isPaused()) return false;
            releaseHeld();
        }
        return stripTouchBegan(t);
    };
    l.onMoved = [this](Touch& t) {
        if (!director().isPaused()) stripTouchMoved(t);
    };
    l.onEnded = [this](Touch&) {
        if (director().isPaused()) {
            heldEnd_ = true;
            scheduleOnce([this] { releaseHeld(); }, 0, kHeldReleaseKey);
            return;
        }
        stripTouchEnded();
    };
    // The strip has no tap to report, so a cancelled touch settles it just like a release. The
    // copy must be made before l is moved away.
    l.onCancelled = l.onEnded;
    listener_ = director().eventDispatcher().addTouchListener(this, std::move(l));
}

bool ScrollView::stripTouchBegan(const Touch& t) {
    if (!isVisibleInTree()) return false;
    if (!holds(Rect(0, 0, contentSize().width, contentSize().height), localPoint(this, t.location))) return false;
    // Catches a strip that is still scrolling; otherwise the running action would go on moving it
    // under the finger.
    container_->stopAllActions();
    touchStart_ = t.location;
    // Moves are measured from this start and not from the previous event, so they do not add up
    // errors.
    containerStart_ = container_->positionX();
    dragging_ = false;
    tracking_ = true;
    return true;
}

void ScrollView::stripTouchMoved(const Touch& t) {
    // Buttons pass on moves and ends even when stripTouchBegan() refused the touch; tracking_
    // filters those out.
    if (!tracking_) return;
    float dx = t.location.x - touchStart_.x;
    // Small jitters stay a tap. From x 100, a finger at 108 does nothing, while at 112 dx is 12
    // and the drag starts. A container that began at -50 then goes to -38, the full distance.
    if (!dragging_ && std::fabs(dx) > 10) dragging_ = true;
    if (!dragging_) return;
    float x = containerStart_ + dx;
    // Without bounce the strip stops at its ends. With bounce it may be pulled past them, and
    // stripTouchEnded() brings it back.
    if (!bounce_) x = std::clamp(x, minContainerX(), 0.0f);
    container_->setPositionX(x);
}

void ScrollView::stripTouchEnded() {
    if (!tracking_) return;
    tracking_ = false;
    float x = container_->positionX();
    // With a lower limit of -500, a strip let go at -530 glides back to -500 and one at 40 back to
    // 0; in between it stays put.
    float clamped = std::clamp(x, minContainerX(), 0.0f);
    if (clamped != x) scrollTo(clamped, 0.3, true);
    dragging_ = false;
}

void ScrollView::releaseHeld() {
    if (!heldEnd_) return;
    heldEnd_ = false;
    unschedule(kHeldReleaseKey);
    stripTouchEnded();
}

ScrollView::~ScrollView() = default;

void ScrollView::setContentSize(Size s) {
    Node::setContentSize(s);
    // The container does not exist until the constructor has added it. Passing its current size
    // back in lets it grow with the view: a 300 wide container becomes 500 in a 500 wide view, and
    // stays 500 if the view shrinks again.
    if (container_) setInnerContainerSize(container_->contentSize());
}

void ScrollView::setInnerContainerSize(Size s) {
    Size v = contentSize();
    // Each axis is raised on its own: 800 by 50 in a view of 300 by 100 gives 800 by 100.
    container_->setContentSize(Size(std::max(s.width, v.width), std::max(s.height, v.height)));
}

float ScrollView::minContainerX() const {
    // A view of 300 over a container of 800 gives -500. The cap at 0 keeps the lower bound from
    // passing the upper one, which std::clamp requires.
    return std::min(0.0f, contentSize().width - container_->contentSize().width);
}

void ScrollView::scrollTo(float x, double seconds, bool decelerate) {
    // An earlier scroll must stop first, or it would keep pulling the container toward its old
    // target, even after a jump.
    container_->stopAllActions();
    if (seconds <= 0) {
        container_->setPositionX(x);
        return;
    }
    ActionRef move = act::moveTo(seconds, {x, container_->positionY()});
    container_->runAction(decelerate ? act::easeOut(move, 2.0) : move);
}

void ScrollView::scrollToLeft(double seconds, bool decelerate) { scrollTo(0, seconds, decelerate); }
// The right end is worked out at the call, so set the inner size first; a later resize does not
// redirect a running scroll.
void ScrollView::scrollToRight(double seconds, bool decelerate) { scrollTo(minContainerX(), seconds, decelerate); }
void ScrollView::jumpToLeft() { scrollTo(0, 0, false); }
void ScrollView::jumpToRight() { scrollTo(minContainerX(), 0, false); }
void ScrollView::onAttached() {}

}  // namespace engine

