/*
 * Splits a scroll view into a fixed window, which is the node itself, and a container that holds
 * the content. The inherited size and child calls are overridden to act on the container, so
 * content is added and sized as on a plain layer while viewSize_ keeps the window. Offset and zoom
 * each have a resting range, where relocateContainer settles them, and a wider one that gestures
 * may reach. Initialisation resets the delegate, direction, bouncing, clipping and zoom range, so
 * these are set after it.
 */
#pragma once
// The framework's clipping scroll view: a window of fixed size onto a larger container that one
// finger drags, with per-frame momentum after release, elastic margins past each edge, an
// animated return into range, and a two-finger pinch that scales and pans. Drawing outside the
// window is clipped through the framework's scissor stack.
#include <string>
#include <vector>

#include "engine/actions/ActionTween.h"
#include "engine/scene/Layer.h"

class ZuScrollView;

enum ZuScrollViewDirection {
    ZuScrollViewDirectionHorizontal = 0,
    ZuScrollViewDirectionVertical = 1,
    ZuScrollViewDirectionBoth = 2,
};

class ZuScrollViewDelegate {
public:
    virtual ~ZuScrollViewDelegate() = default;
    // Comes once for an offset set directly, and on timer ticks while an animated scroll runs. A
    // direct setContentOffset made from here calls it again, so it needs a condition that ends the
    // recursion.
    virtual void scrollViewDidScroll(ZuScrollView* view) = 0;
    // Comes after the new scale is applied but before the offset is corrected for it, so
    // getContentOffset still gives the old position.
    virtual void scrollViewDidZoom(ZuScrollView* view) = 0;
};

class ZuScrollView : public engine::Layer, public engine::ActionTweenDelegate {
public:
    static constexpr int kTouchPriority = -130;
    static constexpr float kAnimationDuration = 0.15f;
    static constexpr float kDeceleration = 0.95f;
    static constexpr float kMinGlide = 1.0f;
    static constexpr float kZoomSlack = 1.4f;

    ZuScrollView();
    ~ZuScrollView() override;
    const char* className() const override { return "ZuScrollView"; }

    static ZuScrollView* create();
    static ZuScrollView* node() { return create(); }
    static ZuScrollView* create(const engine::Size& size, engine::Node* container = nullptr);
    static ZuScrollView* viewWithViewSize(const engine::Size& size, engine::Node* container = nullptr) {
        return create(size, container);
    }
    bool init() override;
    bool initWithViewSize(const engine::Size& size, engine::Node* container);

    void setViewSize(const engine::Size& size);
    const engine::Size& getViewSize() const { return viewSize_; }
    void setContainer(engine::Node* container);
    engine::Node* getContainer() const { return container_; }
    virtual void setDirection(ZuScrollViewDirection d) { direction_ = d; }
    ZuScrollViewDirection getDirection() const { return direction_; }
    // The pointer is neither retained nor deleted here, so the delegate must outlive the view or
    // be replaced with null first.
    void setDelegate(ZuScrollViewDelegate* d) { delegate_ = d; }
    ZuScrollViewDelegate* getDelegate() const { return delegate_; }
    void setBounceable(bool on) { bounceable_ = on; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool on) { clipping_ = on; }
    bool isClippingToBounds() const { return clipping_; }
    bool isDragging() const { return dragging_; }
    bool isPinching() const { return pinching_; }
    size_t trackedTouchCount() const { return touches_.size(); }

    void setContentSize(const engine::Size& size) override;
    const engine::Size& getContentSize() const override;
    void addChild(engine::Node* child) override;
    void addChild(engine::Node* child, int z) override;
    void addChild(engine::Node* child, int z, int tag) override;

    void setInsetRadio(float r);
    float getInsetRadio() const { return insetRatio_; }
    void setTouchEnabled(bool on) override;
    void registerWithTouchDispatcher() override;

    void setContentOffset(const engine::Vec2& offset, bool animated = false);
    engine::Vec2 getContentOffset() const;
    void setContentOffsetInDuration(const engine::Vec2& offset, float scale, float duration);
    engine::Vec2 minContainerOffset() const;
    // With the container anchored at its lower left corner, offset 0, 0 puts the content's left
    // and bottom edges on the window's.
    engine::Vec2 maxContainerOffset() const { return engine::Vec2(0, 0); }
    void updateInset();
    const engine::Vec2& getMinInset() const { return minInset_; }
    const engine::Vec2& getMaxInset() const { return maxInset_; }
    void relocateContainer(bool animated);

    float getZoomScale() const;
    void setZoomScale(float s);
    void setZoomScale(float s, bool animated);
    void setZoomScaleInDuration(float s, float duration);
    void setZoomRange(float a, float b);
    float getZoomRangeMin() const { return zoomMin_; }
    float getZoomRangeMax() const { return zoomMax_; }
    float getMinScale() const { return minScale_; }
    float getMaxScale() const { return maxScale_; }
    bool isNodeVisible(engine::Node* node) const;
    // Declaring this overload hides the base's pause, so the using lines below bring that one
    // back; the same goes for resume.
    void pause(engine::Ref* sender);
    void resume(engine::Ref* sender);
    using engine::Node::pause;
    using engine::Node::resume;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void updateTweenAction(float value, const std::string& key) override;

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld, bool parentDirty) override;

protected:
    void claimTouch(engine::Touch* touch);
    void cancelAndStoleTouch(engine::Touch* touch);
    void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll();
    engine::Rect frameInWorld(bool anchorCorrection) const;
    bool isTracked(const engine::Touch* t) const;
    float touchDistanceInContainer() const;
    engine::Vec2 touchMidpointInView() const;

    bool stealing_ = false;
    float insetRatio_ = 0.5f;
    ZuScrollViewDelegate* delegate_ = nullptr;
    ZuScrollViewDirection direction_ = ZuScrollViewDirectionBoth;
    // Set by the first finger's touch, whether or not the content moves, and cleared when the last
    // one lifts. The glide and the animated scroll's reports stop when they find it set.
    bool dragging_ = false;
    bool pinching_ = false;
    engine::Node* container_ = nullptr;  // a child: owned through the tree
    // Cached by updateInset, and out of date after a change of view size or scale until it runs
    // again.
    engine::Vec2 maxInset_, minInset_;
    bool bounceable_ = false;
    bool clipping_ = false;
    engine::Vec2 scrollDistance_;
    // In the view's coordinates: the finger's last position during a drag, the midpoint during a
    // pinch.
    engine::Vec2 touchPoint_;
    // Finger distance in container units when the pinch began. A first finger sets it to 0, which
    // makes setZoomScale pivot on the view's centre.
    float touchLength_ = 0;
    std::vector<engine::Touch*> touches_;  // at most two, retained
    engine::Size viewSize_;
    // Hard limits for setZoomScale, wider than the resting zoomMin_ and zoomMax_ by kZoomSlack
    // unless both of those are 1.
    float minScale_ = 1, maxScale_ = 1;
    float zoomMin_ = 1, zoomMax_ = 1;
};
