/*
 * Keeps an ordered tree of retained children and carries life-cycle events, colour and drawing
 * from parent to child. The enter, exit, cleanup and visit passes bracket their loops with
 * beginWalk and endWalk, so a child removed meanwhile loses its parent at once but keeps its slot
 * until the outermost pass ends. Loops therefore test parent_ == this before using a slot. Setters
 * only mark the local transform dirty; it is rebuilt on the next request and multiplied along the
 * parents for world space. Timers and actions live in the scheduler and action manager, keyed by
 * the node, and running_ decides whether they start paused.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Assert.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// One counter for all nodes, raised on each insertion and reorder. Only the relative order of
// siblings with equal z matters.
unsigned g_arrival = 0;
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}  // namespace

Node* Node::create() {
    auto* n = new Node();
    n->init();
    n->autorelease();
    return n;
}

// Both managers are retained so that the destructor can still unregister through them. Later
// methods use them without a null test, so the director must already have both.
Node::Node() {
    Director* d = Director::getInstance();
    scheduler_ = d->getScheduler();
    actionManager_ = d->getActionManager();
    safeRetain(scheduler_);
    safeRetain(actionManager_);
}

// Each slot in children_ owns one reference, including slots of children detached in a walk, whose
// parent_ may already be null or another node. No exit or cleanup callbacks run here.
Node::~Node() {
    for (Node* c : children_) {
        if (c->parent_ == this) c->parent_ = nullptr;
        c->release();
    }
    children_.clear();
    // The managers know this node by its raw address, so its timers and actions must go before
    // that address becomes invalid.
    if (scheduler_) scheduler_->unscheduleAllForTarget(this);
    if (actionManager_) actionManager_->removeAllActionsFromTarget(this);
    safeRelease(userObject_);
    safeRelease(scheduler_);
    safeRelease(actionManager_);
}

bool Node::init() { return true; }

// ----- hierarchy --------------------------------------------------------------------------

void Node::addChild(Node* child) {
    ENGINE_ASSERT(child != nullptr, "addChild: null child");
    if (child) addChild(child, child->localZOrder_, child->tag_);
}

// The shorter overloads fill in what is missing from the child's own z and tag, then go through
// the virtual tag overload, so a subclass overriding that one sees these calls too.
void Node::addChild(Node* child, int localZOrder) {
    ENGINE_ASSERT(child != nullptr, "addChild: null child");
    if (child) addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    ENGINE_ASSERT(child != nullptr, "addChild: null child");
    if (!child) return;
    ENGINE_ASSERT(child->parent_ == nullptr, "addChild: child already has a parent");
    ENGINE_ASSERT(child != this, "addChild: a node cannot be its own child");
    // A node can sit in one parent only, because parent_ decides which list counts it as present.
    // Remove it from the old parent first.
    if (child->parent_ != nullptr || child == this) return;
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

// Sets the name, leaves the tag as it was and goes straight to insertChild, so overrides of the
// tag overload are not called.
void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    ENGINE_ASSERT(child != nullptr, "addChild: null child");
    if (!child) return;
    ENGINE_ASSERT(child->parent_ == nullptr, "addChild: child already has a parent");
    if (child->parent_ != nullptr || child == this) return;
    child->name_ = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    // A child detached during the current walk still holds its slot (and its reference): reuse it.
    bool revived = hasDetached_ && std::find(children_.begin(), children_.end(), child) != children_.end();
    // A second slot for a revived child would also pass the parent_ == this test, so walks would
    // reach the child twice. Reusing the old slot keeps one slot and one reference per child.
    if (!revived) {
        child->retain();
        // Most nodes with children have a few (a piece: its picture and number): room for
        // four at once, not one and then two.
        if (children_.capacity() == 0) children_.reserve(4);
        // This can reallocate the vector during a walk, which is why the walks use an index and
        // read the size again on each step.
        children_.push_back(child);
    }
    child->localZOrder_ = z;
    // A fresh number places the child after its equals: with siblings at z 0 that arrived as 4 and
    // 7, a newcomer at z 0 numbered 8 is drawn last.
    child->orderOfArrival_ = ++g_arrival;
    child->parent_ = this;
    child->setDirty();
    reorderDirty_ = true;
    // parent_ is already set, so the child's onEnter can reach its parent and scene. Both events
    // follow each other directly, since no transition is awaited here.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
    if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
    if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
}

// Detached slots are left out during a walk: five slots with one detached child give 4.
size_t Node::getChildrenCount() const {
    if (!hasDetached_) return children_.size();
    return static_cast<size_t>(std::count_if(children_.begin(), children_.end(),
                                             [this](Node* c) { return c->parent_ == this; }));
}

Node* Node::getChildByTag(int tag) const {
    // With duplicate tags the first match in the current list order wins, and that order can
    // change at the next sort. The parent test hides children detached in a running walk.
    for (Node* c : children_)
        if (c->tag_ == tag && c->parent_ == this) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name && c->parent_ == this) return c;
    return nullptr;
}

// Calls the parent's virtual removeChild, so an override such as Menu's also takes part.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    // A child already detached has a null parent_, so removing it a second time does nothing.
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Keep the child alive through its exit and cleanup, whatever they release.
    child->retain();
    // The exit and cleanup hooks run while parent_ is still set, so they can look upwards. Without
    // cleanup, timers and actions stay registered but paused by onExit, and resume if the node is
    // added again.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    if (walkDepth_ > 0) {
        // Leave the slot in place until the walk ends; the walk skips detached children.
        hasDetached_ = true;
    } else if (index < children_.size() && children_[index] == child) {
        children_.erase(children_.begin() + static_cast<long>(index));
        child->release();
    } else {
        auto it = std::find(children_.begin(), children_.end(), child);
        if (it != children_.end()) {
            children_.erase(it);
            child->release();
        }
    }
    child->release();
}

// Closes the gaps in place and keeps the order: slots A, B, C, D with B and D detached become A,
// C.
void Node::dropDetached() {
    hasDetached_ = false;
    std::vector<Node*> gone;
    size_t w = 0;
    for (size_t r = 0; r < children_.size(); ++r) {
        Node* c = children_[r];
        if (c->parent_ == this) {
            children_[w++] = c;
        } else {
            gone.push_back(c);
        }
    }
    children_.resize(w);
    // Releasing may destroy a child and run more code, so it waits until children_ is consistent
    // again.
    for (Node* c : gone) c->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

// Inside the walk detachChild leaves slots in place, so the index stays right; endWalk then
// compacts the list once. Children added by exit callbacks land at the end and are removed as
// well.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    beginWalk();
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* c = children_[i];
        if (c->parent_ == this) detachChild(c, i, cleanup);
    }
    endWalk();
}

// The arrival number changes even when z does not, so calling this with the same z moves the child
// behind its equals. The list itself is sorted later.
void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = ++g_arrival;
    reorderDirty_ = true;
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

void Node::sortAllChildren() {
    // Moving slots under a walk's index would skip or repeat children. The flag stays set, so a
    // later call outside a walk does the sorting.
    if (!reorderDirty_ || walkDepth_ > 0) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderDirty_ = false;
}

// Climbs to the root, which may be this node itself. A detached branch has a root that is not a
// Scene, and the cast then gives null.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setUserObject(Ref* object) {
    // Retaining first keeps the object alive when the same one is set again and this node holds
    // its last reference.
    safeRetain(object);
    safeRelease(userObject_);
    userObject_ = object;
}

// ----- geometry ---------------------------------------------------------------------------

void Node::setPosition(const Vec2& p) {
    // Marking this node alone is enough: world transforms are multiplied afresh on each request,
    // so descendants hold nothing stale.
    position_ = p;
    setDirty();
}

// The point form is derived from fraction and size: a 200 by 100 node with anchor (0.5, 0.5) gets
// (100, 50). setContentSize recomputes it from the kept fraction, so the two may be called in
// either order.
void Node::setAnchorPoint(const Vec2& p) {
    anchorPoint_ = p;
    anchorPointInPoints_ = Vec2(contentSize_.width * p.x, contentSize_.height * p.y);
    setDirty();
}

void Node::setContentSize(const Size& s) {
    contentSize_ = s;
    anchorPointInPoints_ = Vec2(s.width * anchorPoint_.x, s.height * anchorPoint_.y);
    setDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    setDirty();
}

void Node::setScale(float s) {
    scaleX_ = scaleY_ = s;
    setDirty();
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    setDirty();
}

void Node::setScaleX(float s) {
    scaleX_ = s;
    setDirty();
}

void Node::setScaleY(float s) {
    scaleY_ = s;
    setDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    setDirty();
}

void Node::setSkewX(float degrees) {
    skewX_ = degrees;
    setDirty();
}

void Node::setSkewY(float degrees) {
    skewY_ = degrees;
    setDirty();
}

const AffineTransform& Node::nodeToParentTransform() const {
    // The cached value holds until setDirty is called, so code that writes a geometry field
    // directly must call it too.
    if (!transformDirty_) return transform_;
    // position * rotation * skew * scale * (-anchor), rotation clockwise in degrees.
    float x = position_.x, y = position_.y;
    // Adds beforehand what the anchor step below takes away. With position (10, 20) and anchor
    // offset (50, 25) the start is (60, 45), and at scale 1 without rotation the corner ends at
    // (10, 20).
    if (ignoreAnchor_) {
        x += anchorPointInPoints_.x;
        y += anchorPointInPoints_.y;
    }
    float c = 1, s = 0;
    if (rotation_ != 0) {
        // The sign turns clockwise degrees into the mathematical direction. At 90, cosine is about
        // 0 and sine -1, so the local x axis points down with y up.
        float r = -rotation_ * kDegToRad;
        c = std::cos(r);
        s = std::sin(r);
    }
    // The product of translation, rotation and scale written out directly, which spares the matrix
    // multiplications unless there is skew.
    AffineTransform t{c * scaleX_, s * scaleX_, -s * scaleY_, c * scaleY_, x, y};
    if (skewX_ != 0 || skewY_ != 0) {
        AffineTransform skew{1, std::tan(skewY_ * kDegToRad), std::tan(skewX_ * kDegToRad), 1, 0, 0};
        AffineTransform rot{c, s, -s, c, 0, 0};
        AffineTransform scale = AffineTransform::scaling(scaleX_, scaleY_);
        t = AffineTransform::translation(x, y) * rot * skew * scale;
    }
    // Shifts the origin so that the anchor lands on the position. At scale 2, position (10, 20)
    // and anchor offset (50, 25), the translation becomes (-90, -30), and the anchor maps to (100
    // - 90, 50 - 30), which is (10, 20).
    if (anchorPointInPoints_.x != 0 || anchorPointInPoints_.y != 0) {
        t.tx += t.a * -anchorPointInPoints_.x + t.c * -anchorPointInPoints_.y;
        t.ty += t.b * -anchorPointInPoints_.x + t.d * -anchorPointInPoints_.y;
    }
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor multiplies from the left, because a point passes through the nearest parent
    // first and the root last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

// For a 100 by 40 node anchored in its middle, a point at (60, 30) from the corner becomes (10,
// 10) from the anchor.
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - anchorPointInPoints_;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + anchorPointInPoints_);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

// Covers this node's own content size only; children reaching beyond it are not counted.
Rect Node::getBoundingBox() const {
    return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ----- colour -------------------------------------------------------------------------------

void Node::setColor(const Color3B& c) {
    realColor_ = displayedColor_ = c;
    // The parent's colour counts only if the parent cascades as well; otherwise white stands in,
    // which leaves the product unchanged.
    if (cascadeColor_) {
        Color3B parentColor = Color3B::white();
        if (parent_ && parent_->cascadeColor_) parentColor = parent_->displayedColor_;
        updateDisplayedColor(parentColor);
    }
}

// Starts from realColor_ each time, so repeated updates do not darken the result. Integer division
// rounds down: 200 under a parent value of 128 gives 25600 / 255, stored as 100.
void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_ = Color3B(static_cast<uint8_t>(realColor_.r * parentColor.r / 255),
                              static_cast<uint8_t>(realColor_.g * parentColor.g / 255),
                              static_cast<uint8_t>(realColor_.b * parentColor.b / 255));
    if (cascadeColor_)
        for (Node* c : children_) c->updateDisplayedColor(displayedColor_);
}

void Node::setOpacity(uint8_t o) {
    realOpacity_ = displayedOpacity_ = o;
    if (cascadeOpacity_) {
        uint8_t parentOpacity = 255;
        if (parent_ && parent_->cascadeOpacity_) parentOpacity = parent_->displayedOpacity_;
        updateDisplayedOpacity(parentOpacity);
    }
}

// Works like the colour product: 128 under a parent at 128 gives 16384 / 255, stored as 64. The
// children then receive this displayed value, so opacity multiplies down the tree.
void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
    if (cascadeOpacity_)
        for (Node* c : children_) c->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setCascadeColorEnabled(bool on) {
    cascadeColor_ = on;
    Color3B parentColor = (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::white();
    if (on) {
        updateDisplayedColor(parentColor);
    } else {
        displayedColor_ = realColor_;
        // White is the neutral factor and takes back the tint the children received earlier;
        // without this they would keep it.
        for (Node* c : children_) c->updateDisplayedColor(Color3B::white());
    }
}

void Node::setCascadeOpacityEnabled(bool on) {
    cascadeOpacity_ = on;
    uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    if (on) {
        updateDisplayedOpacity(parentOpacity);
    } else {
        displayedOpacity_ = realOpacity_;
        // Passing 255 returns the children to their own opacity, as white does for colour.
        for (Node* c : children_) c->updateDisplayedOpacity(255);
    }
}

// ----- life cycle -----------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are walked, so timers started from their callbacks on this node run
    // unpaused and a child added meanwhile enters through insertChild. The running_ test in the
    // loop then keeps that child from entering twice.
    running_ = true;
    resume();
    beginWalk();
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* c = children_[i];
        if (c->parent_ == this && !c->running_) c->onEnter();
    }
    endWalk();
}

void Node::onEnterTransitionDidFinish() {
    beginWalk();
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* c = children_[i];
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
    }
    endWalk();
}

void Node::onExitTransitionDidStart() {
    beginWalk();
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* c = children_[i];
        if (c->parent_ == this) c->onExitTransitionDidStart();
    }
    endWalk();
}

void Node::onExit() {
    // Cleared first, so a child added by an exit callback is not entered. The pause below keeps
    // timers and actions for a later return; only cleanup discards them.
    running_ = false;
    pause();
    beginWalk();
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* c = children_[i];
        if (c->parent_ == this && c->running_) c->onExit();
    }
    endWalk();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    beginWalk();
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* c = children_[i];
        if (c->parent_ == this) c->cleanup();
    }
    endWalk();
}

// ----- drawing --------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) {
    // Hiding a node hides its whole subtree, since the children are reached only from here.
    if (!visible_) return;
    // A back end that only counts calls is given no vertices, so nothing needs placing.
    AffineTransform placed;
    const bool place = renderer.readsVertices();
    if (place) placed = parentToWorld * nodeToParentTransform();
    const AffineTransform& world = place ? placed : parentToWorld;
    if (children_.empty()) {
        draw(renderer, world);
        return;
    }
    // Must come before beginWalk, because sortAllChildren does nothing while a walk is open.
    if (reorderDirty_) sortAllChildren();
    beginWalk();
    size_t i = 0;
    // Relies on the sorted order, and both loops share the index. With children at z -1, 0 and 3,
    // the first is drawn, then this node, then the other two. A child added during the walk waits
    // at the end of the list until the next sort.
    for (; i < children_.size(); ++i) {
        Node* c = children_[i];
        if (c->localZOrder_ >= 0) break;
        if (c->parent_ == this) c->visit(renderer, world, parentDirty);
    }
    draw(renderer, world);
    for (; i < children_.size(); ++i) {
        Node* c = children_[i];
        if (c->parent_ == this) c->visit(renderer, world, parentDirty);
    }
    endWalk();
}

// ----- scheduling -----------------------------------------------------------------------------

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0.0f, kRepeatForever, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    // Passing !running_ makes a timer created off stage start paused; the resume in onEnter sets
    // it going.
    scheduler_->schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // A repeat count of 0 means no runs after the first, so only the delay matters.
    scheduler_->schedule(std::move(callback), this, 0.0f, 0, delay, !running_, key);
}

void Node::unschedule(const std::string& key) { scheduler_->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return scheduler_->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { scheduler_->unscheduleAllForTarget(this); }

void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda holds a plain pointer and no reference, so a scheduled update does not keep the
    // node alive. The destructor's unscheduling keeps the pointer from outliving it.
    scheduler_->scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { scheduler_->unscheduleUpdate(this); }

// Affects this node alone. A whole branch pauses on exit because each child's onExit makes its own
// call.
void Node::pause() {
    scheduler_->pauseTarget(this);
    actionManager_->pauseTarget(this);
}

void Node::resume() {
    scheduler_->resumeTarget(this);
    actionManager_->resumeTarget(this);
}

void Node::setScheduler(Scheduler* scheduler) {
    // Setting the current scheduler again returns early and so keeps the timers. Otherwise they
    // are dropped from the old one before its reference is given up.
    if (scheduler == scheduler_ || !scheduler) return;
    scheduler_->unscheduleAllForTarget(this);
    scheduler->retain();
    scheduler_->release();
    scheduler_ = scheduler;
}

// ----- actions ----------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    ENGINE_ASSERT(action != nullptr, "runAction: null action");
    if (!action) return nullptr;
    actionManager_->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actionManager_->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actionManager_->removeAction(action); }
void Node::stopActionByTag(int tag) { actionManager_->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { actionManager_->removeAllActionsByTag(tag, this); }
void Node::stopAllActionsByTags(std::initializer_list<int> tags) {
    actionManager_->removeAllActionsByTags(tags.begin(), tags.size(), this);
}
Action* Node::getActionByTag(int tag) const { return actionManager_->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actionManager_->numberOfRunningActionsInTarget(this); }

void Node::setActionManager(ActionManager* manager) {
    // As with the scheduler, naming the current manager leaves running actions untouched, and null
    // is ignored.
    if (manager == actionManager_ || !manager) return;
    actionManager_->removeAllActionsFromTarget(this);
    manager->retain();
    actionManager_->release();
    actionManager_ = manager;
}

// ----- diagnostics ------------------------------------------------------------------------------

void Node::writeTree(JsonWriter& out) const {
    out.beginObject();
    out.key("class").value(className());
    out.key("name").value(name_);
    out.key("tag").value(tag_);
    out.key("z").value(localZOrder_);
    out.key("position").beginArray(true).value(static_cast<double>(position_.x)).value(static_cast<double>(position_.y)).endArray();
    out.key("size").beginArray(true).value(static_cast<double>(contentSize_.width)).value(static_cast<double>(contentSize_.height)).endArray();
    out.key("visible").value(visible_);
    // The world rectangle is computed from the node's full parent chain, so it is right even when
    // writing starts in the middle of a tree.
    Rect world = nodeToWorldTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
    out.key("world").beginArray(true)
        .value(static_cast<double>(world.origin.x)).value(static_cast<double>(world.origin.y))
        .value(static_cast<double>(world.size.width)).value(static_cast<double>(world.size.height))
        .endArray();
    // The node's object is still open here, so an override should add complete key and value pairs
    // and leave nesting as it found it.
    writeTreeFields(out);
    out.key("children").beginArray();
    // This method is const, so it sorts a copy with the same rule as sortAllChildren. The output
    // shows drawing order even when a sort is still pending, and detached children are left out.
    std::vector<Node*> sorted;
    for (Node* c : children_)
        if (c->parent_ == this) sorted.push_back(c);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    for (Node* c : sorted) c->writeTree(out);
    out.endArray();
    out.endObject();
}

}  // namespace engine
