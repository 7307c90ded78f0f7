#pragma once
// The scene-graph node: a transform (position, anchor, scale, rotation, skew), children ordered
// by z then arrival, tags and names, visibility, colour and opacity (optionally cascading),
// life-cycle events, per-node timers and actions that pause while the node is off stage.
//
// Ownership: a parent retains its children. `create()` functions return autoreleased objects.
// Removing a child while the parent walks its children (visit, enter/exit, cleanup) is safe:
// the child is detached at once (its parent becomes null, exit/cleanup run) and leaves the
// child list when the walk ends.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class ActionManager;
class JsonWriter;
class Renderer;
class Scene;
class Scheduler;
class Touch;

constexpr int kInvalidTag = -1;
constexpr unsigned kRepeatForever = 0xfffffffeu;

class Node : public Ref {
public:
    static Node* create();
    Node();
    ~Node() override;
    virtual bool init();
    virtual const char* className() const { return "Node"; }

    // --- hierarchy ---------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // The children in arrival order of insertion (sorted by z lazily, before the next walk).
    // During a walk, children removed in it may still be listed, with a null parent.
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const;
    Node* getParent() const { return parent_; }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    void sortAllChildren();
    // The scene this node is in, or null.
    Scene* getScene() const;

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getLocalZOrder() const { return localZOrder_; }
    // Changes z; with a parent, the parent reorders (the node goes after others of the same z).
    void setLocalZOrder(int z);
    unsigned getOrderOfArrival() const { return orderOfArrival_; }
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_; }

    // --- geometry ------------------------------------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    virtual void setAnchorPoint(const Vec2& p);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    const Vec2& getAnchorPointInPoints() const { return anchorPointInPoints_; }
    virtual void setContentSize(const Size& s);
    virtual const Size& getContentSize() const { return contentSize_; }
    // When set, the position names the bottom-left corner; rotation and scale still use the anchor.
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setScale(float s);
    void setScale(float sx, float sy);
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    // The common scale; asserts-free: with differing axes it returns the x scale.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }

    // Transform from this node's space into its parent's.
    const AffineTransform& nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's coordinates.
    Rect getBoundingBox() const;

    // --- colour and opacity --------------------------------------------------------------
    virtual void setColor(const Color3B& c);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return realOpacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeColorEnabled(bool on);
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    // --- life cycle --------------------------------------------------------------------
    // Called when the node enters a running scene (parents before children).
    virtual void onEnter();
    // After a transition that brought the node in has finished (or at once without one).
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    // Called when the node leaves the running scene (the node first, then its children).
    virtual void onExit();
    // Stops every action and timer of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- drawing ---------------------------------------------------------------------------
    // Walks this node and its children in z order: negative z, self, the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty);
    // Draws this node alone, with its node-to-world transform.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld) {}

    // --- scheduling ----------------------------------------------------------------------
    // Timers with interval (0 = every frame), repeat (extra runs after the first, or
    // kRepeatForever) and an initial delay. Keys name the timer; scheduling a key again
    // updates its interval.
    void schedule(std::function<void(float)> callback, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame; lower priority runs first.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) {}
    // Pauses / resumes this node's timers and actions.
    virtual void pause();
    virtual void resume();

    Scheduler* getScheduler() const { return scheduler_; }
    // Binds this node to another scheduler; its timers on the old one are dropped (schedule again).
    void setScheduler(Scheduler* scheduler);

    // --- actions -----------------------------------------------------------------------
    // Runs an action on this node; returns it. Actions of a node off stage wait paused.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    // stopAllActionsByTag for each tag in turn.
    void stopAllActionsByTags(std::initializer_list<int> tags);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    ActionManager* getActionManager() const { return actionManager_; }
    // Binds this node to another action manager; its running actions are dropped.
    void setActionManager(ActionManager* manager);

    // --- diagnostics -------------------------------------------------------------------
    // Writes this node and its children as a JSON object.
    void writeTree(JsonWriter& out) const;
    // Hook for subclasses to add their own fields (frame name, label text...).
    virtual void writeTreeFields(JsonWriter& out) const {}

protected:
    void setDirty() { transformDirty_ = true; inverseDirty_ = true; }
    // Marks the start / end of a walk over children_.
    void beginWalk() { ++walkDepth_; }
    void endWalk() {
        if (--walkDepth_ <= 0 && hasDetached_) dropDetached();
    }
    // Drops the children detached during a walk (their slots were left in place).
    void dropDetached();
    void insertChild(Node* child, int z);
    void detachChild(Node* child, size_t index, bool cleanup);

    Vec2 position_;
    Vec2 anchorPoint_;
    Vec2 anchorPointInPoints_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float skewX_ = 0, skewY_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    bool running_ = false;

    Color3B realColor_, displayedColor_;
    uint8_t realOpacity_ = 255, displayedOpacity_ = 255;
    bool cascadeColor_ = false, cascadeOpacity_ = false;

    int tag_ = kInvalidTag;
    std::string name_;
    int localZOrder_ = 0;
    unsigned orderOfArrival_ = 0;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    Ref* userObject_ = nullptr;

    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;

private:
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;
    mutable bool inverseDirty_ = true;
    bool reorderDirty_ = false;
    int walkDepth_ = 0;
    bool hasDetached_ = false;
    // The action manager's record of this node's actions, kept on the node so a lookup needs
    // no table; set and read by that manager only (others fall back to their own table).
    friend class ActionManager;
    void* actionEntry_ = nullptr;
    const ActionManager* actionEntryOwner_ = nullptr;
};

}  // namespace engine
