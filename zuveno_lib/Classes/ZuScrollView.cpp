/*
 * Moves and scales one container node behind a fixed window, with the container's position as the
 * scroll offset and its scale as the zoom. Touches are tracked in touches_: one drags through
 * setContentOffset, two pinch through setZoomScale, and both paths report to the delegate. Lifting
 * the last finger schedules deaccelerateScrolling, which glides on until the step is small or a
 * limit is reached, then calls relocateContainer to animate offset and zoom back into their
 * resting ranges. The insets depend on view size, content size and scale, so updateInset has to
 * run before code clamps against them.
 */
#include "ZuScrollView.h"

#include <algorithm>
#include <cmath>

#include "ZuInit.h"
#include "ZuScissorStack.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Touch;
using engine::Vec2;

namespace {
const char* const kDeaccelerate = "deaccelerateScrolling";
const char* const kAnimatedScroll = "performedAnimatedScroll";
const char* const kZoomKey = "zoomScale";

float clampf(float v, float lo, float hi) { return std::max(std::min(v, hi), lo); }
}  // namespace

ZuScrollView::ZuScrollView() { zu_init(); }

ZuScrollView::~ZuScrollView() {
    for (Touch* t : touches_) t->release();
}

ZuScrollView* ZuScrollView::create() {
    auto* v = new ZuScrollView();
    if (!v->init()) {
        delete v;
        return nullptr;
    }
    v->autorelease();
    return v;
}

ZuScrollView* ZuScrollView::create(const Size& size, Node* container) {
    auto* v = new ZuScrollView();
    if (!v->initWithViewSize(size, container)) {
        delete v;
        return nullptr;
    }
    v->autorelease();
    return v;
}

bool ZuScrollView::init() { return initWithViewSize(Size(200, 200), nullptr); }

bool ZuScrollView::initWithViewSize(const Size& size, Node* container) {
    if (!Layer::init()) return false;
    if (!container) {
        container = engine::Layer::create();
        container->ignoreAnchorPointForPosition(false);
        container->setAnchorPoint(Vec2(0, 0));
    }
    container_ = container;
    setViewSize(size);
    setTouchEnabled(true);
    for (Touch* t : touches_) t->release();
    touches_.clear();
    delegate_ = nullptr;
    bounceable_ = true;
    clipping_ = true;
    container_->setPosition(Vec2(0, 0));
    direction_ = ZuScrollViewDirectionBoth;
    touchLength_ = 0;
    Layer::addChild(container_);
    minScale_ = maxScale_ = zoomMin_ = zoomMax_ = 1.0f;
    return true;
}

void ZuScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    // The base version is called by name because this class's own setContentSize resizes the
    // container, not the window.
    Node::setContentSize(size);
}

// Removes the view's children first, the old container and its content among them. Null leaves the
// view without a container: offset and zoom calls then do nothing, and addChild puts nodes on the
// view itself.
void ZuScrollView::setContainer(Node* container) {
    removeAllChildrenWithCleanup(true);
    container_ = nullptr;
    if (!container) return;
    container_ = container;
    container_->ignoreAnchorPointForPosition(false);
    container_->setAnchorPoint(Vec2(0, 0));
    Layer::addChild(container_);
    setViewSize(viewSize_);
}

void ZuScrollView::setContentSize(const Size& size) {
    if (!container_) return;
    container_->setContentSize(size);
    updateInset();
}

const Size& ZuScrollView::getContentSize() const {
    return container_ ? container_->getContentSize() : Node::getContentSize();
}

void ZuScrollView::addChild(Node* child) { addChild(child, child->getLocalZOrder(), child->getTag()); }
void ZuScrollView::addChild(Node* child, int z) { addChild(child, z, child->getTag()); }

void ZuScrollView::addChild(Node* child, int z, int tag) {
    if (child == container_ || !container_) {
        Layer::addChild(child, z, tag);
    } else {
        container_->addChild(child, z, tag);
    }
}

void ZuScrollView::setInsetRadio(float r) {
    // Zero or less becomes a tiny positive ratio, so the elastic range stays slightly wider than
    // the resting one: a 200 wide view gets a margin of 0.02.
    insetRatio_ = r <= 0 ? 0.0001f : r;
    updateInset();
}

void ZuScrollView::setTouchEnabled(bool on) {
    Layer::setTouchEnabled(on);
    if (!on) {
        dragging_ = false;
        pinching_ = false;
        for (Touch* t : touches_) t->release();
        touches_.clear();
    }
}

void ZuScrollView::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false, this);
    registered_ = true;
}

// ----- offsets ---------------------------------------------------------------------------------

Vec2 ZuScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2(); }

// The offset that brings the content's right and top edges to the window's. A 200 wide view on 500
// wide content gives -300 at scale 1 and -800 at scale 2. Content smaller than the view gives a
// positive value, above the maximum of 0.
Vec2 ZuScrollView::minContainerOffset() const {
    if (!container_) return Vec2();
    const Size& c = container_->getContentSize();
    return Vec2(viewSize_.width - c.width * container_->getScaleX(), viewSize_.height - c.height * container_->getScaleY());
}

void ZuScrollView::updateInset() {
    if (!container_) return;
    Vec2 max = maxContainerOffset(), min = minContainerOffset();
    // With a 200 wide view, 500 wide content and ratio 0.5, the resting range of -300 to 0 widens
    // by 100 on each side, to -400 to 100.
    Vec2 margin(viewSize_.width * insetRatio_, viewSize_.height * insetRatio_);
    maxInset_ = max + margin;
    minInset_ = min - margin;
}

void ZuScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (!container_) return;
    if (animated) {
        setContentOffsetInDuration(offset, getZoomScale(), kAnimationDuration);
        return;
    }
    Vec2 p = offset;
    if (!bounceable_) {
        Vec2 min = minContainerOffset(), max = maxContainerOffset();
        // The minimum is applied last and wins when the content is smaller than the view: content
        // 100 high in a view of 200 has min 100 and max 0, so y becomes 100 and the content sits
        // against the top.
        p.x = std::max(min.x, std::min(max.x, p.x));
        p.y = std::max(min.y, std::min(max.y, p.y));
    }
    container_->setPosition(p);
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ZuScrollView::setContentOffsetInDuration(const Vec2& offset, float scale, float duration) {
    if (!container_) return;
    engine::RefPtr<engine::Ref> self(this);
    auto* move = engine::MoveTo::create(duration, offset);
    auto* done = engine::CallFunc::create(this, [this] { stoppedAnimatedScroll(); });
    // Move and scale run side by side on the container. The timer set below only tells the
    // delegate about the movement, and the callback after the move stops it.
    container_->runAction(engine::Sequence::create(move, done));
    container_->runAction(engine::ScaleTo::create(duration, scale));
    schedule([this](float dt) { performedAnimatedScroll(dt); }, kAnimatedScroll);
}

void ZuScrollView::performedAnimatedScroll(float) {
    if (dragging_) {
        unschedule(kAnimatedScroll);
        return;
    }
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ZuScrollView::stoppedAnimatedScroll() { unschedule(kAnimatedScroll); }

// Finds the resting place by trying it: the new scale is applied, the view's centre is held on the
// same content point, and the offset is clamped while minContainerOffset reflects that scale. An
// axis the direction excludes is not clamped. Then the old scale and position return, so the
// animation starts from what is on screen. A scale of 2.5 with a range of 1 to 2 ends at 2.
void ZuScrollView::relocateContainer(bool) {
    if (!container_) return;
    float oldScale = container_->getScaleX();
    float newScale = clampf(oldScale, zoomMin_, zoomMax_);
    Vec2 oldPosition = container_->getPosition();
    Rect box = getBoundingBox();
    Vec2 centre(box.midX(), box.midY());
    if (parent_) centre = parent_->convertToWorldSpace(centre);
    Vec2 a = container_->convertToNodeSpace(centre);
    container_->setScale(newScale);
    Vec2 b = container_->convertToNodeSpace(centre);
    Vec2 p = container_->getPosition() + (b - a) * newScale;
    container_->setPosition(p);
    Vec2 min = minContainerOffset(), max = maxContainerOffset();
    if (direction_ == ZuScrollViewDirectionHorizontal || direction_ == ZuScrollViewDirectionBoth)
        p.x = std::max(min.x, std::min(p.x, max.x));
    if (direction_ == ZuScrollViewDirectionVertical || direction_ == ZuScrollViewDirectionBoth)
        p.y = std::max(min.y, std::min(p.y, max.y));
    container_->setScale(oldScale);
    container_->setPosition(oldPosition);
    setContentOffsetInDuration(p, newScale, kAnimationDuration);
}

// ----- zoom ----------------------------------------------------------------------------------

float ZuScrollView::getZoomScale() const { return container_ ? container_->getScaleX() : 1.0f; }

void ZuScrollView::setZoomScale(float s) {
    if (!container_) return;
    updateInset();
    Vec2 centre = touchLength_ == 0 ? convertToWorldSpace(Vec2(viewSize_.width * 0.5f, viewSize_.height * 0.5f))
                                    : convertToWorldSpace(touchPoint_);
    Vec2 old = container_->convertToNodeSpace(centre);
    container_->setScale(clampf(s, minScale_, maxScale_));
    Vec2 moved = container_->convertToWorldSpace(old);
    // Scaling shifts the content point under the pivot, and this offset puts it back. With two
    // fingers down the midpoint's own travel is added, so a pinch also pans.
    Vec2 correction = centre - moved;
    if (touches_.size() == 2) {
        Vec2 mid = touchMidpointInView();
        correction += mid - touchPoint_;
        touchPoint_ = mid;
    }
    if (delegate_) delegate_->scrollViewDidZoom(this);
    setContentOffset(container_->getPosition() + correction, false);
}

void ZuScrollView::setZoomScale(float s, bool animated) {
    if (animated) {
        setZoomScaleInDuration(s, kAnimationDuration);
    } else {
        setZoomScale(s);
    }
}

void ZuScrollView::setZoomScaleInDuration(float s, float duration) {
    if (duration <= 0) {
        setZoomScale(s);
        return;
    }
    if (!container_ || container_->getScaleX() == s) return;
    runAction(engine::ActionTween::create(duration, kZoomKey, container_->getScaleX(), s));
}

void ZuScrollView::updateTweenAction(float value, const std::string& key) {
    if (key == kZoomKey) setZoomScale(value);
}

void ZuScrollView::setZoomRange(float a, float b) {
    if (a > b) std::swap(a, b);
    if (a == 1.0f && b == 1.0f) {
        minScale_ = maxScale_ = zoomMin_ = zoomMax_ = 1.0f;
        return;
    }
    minScale_ = a / kZoomSlack;
    maxScale_ = b * kZoomSlack;
    zoomMin_ = a;
    zoomMax_ = b;
}

bool ZuScrollView::isNodeVisible(Node* node) const {
    if (!node || !container_) return false;
    Vec2 offset = getContentOffset();
    float s = getZoomScale();
    // The window in container coordinates: offset -100 at scale 2 with a 200 wide view shows x 50
    // to 150. A node's bounding box is in its parent's space, so the test fits direct children of
    // the container.
    Rect visible(-offset.x / s, -offset.y / s, viewSize_.width / s, viewSize_.height / s);
    return visible.intersectsRect(node->getBoundingBox());
}

void ZuScrollView::pause(engine::Ref*) {
    if (!container_) return;
    container_->pause();
    for (Node* c : container_->getChildren()) c->pause();
}

void ZuScrollView::resume(engine::Ref*) {
    if (!container_) return;
    for (Node* c : container_->getChildren()) c->resume();
    container_->resume();
}

// ----- touches ---------------------------------------------------------------------------------

Rect ZuScrollView::frameInWorld(bool anchorCorrection) const {
    Vec2 origin = parent_ ? parent_->convertToWorldSpace(position_) : position_;
    if (anchorCorrection && !ignoreAnchor_)
        origin -= Vec2(viewSize_.width * anchorPoint_.x, viewSize_.height * anchorPoint_.y);
    return Rect(origin, viewSize_);
}

bool ZuScrollView::isTracked(const Touch* t) const {
    return std::find(touches_.begin(), touches_.end(), t) != touches_.end();
}

float ZuScrollView::touchDistanceInContainer() const {
    Vec2 a = container_->convertTouchToNodeSpace(touches_[0]);
    Vec2 b = container_->convertTouchToNodeSpace(touches_[1]);
    return a.distance(b);
}

Vec2 ZuScrollView::touchMidpointInView() const {
    return convertTouchToNodeSpace(touches_[0]).midpoint(convertTouchToNodeSpace(touches_[1]));
}

void ZuScrollView::claimTouch(Touch* touch) {
    auto* d = engine::Director::getInstance()->getTouchDispatcher();
    if (engine::TouchHandler* h = d->findHandler(this)) h->claim(touch);
}

void ZuScrollView::cancelAndStoleTouch(Touch* touch) {
    // The cancel call may come back to this view too. stealing_ makes onTouchCancelled ignore it,
    // since it would otherwise drop the first finger from touches_ just as the pinch starts.
    stealing_ = true;
    engine::Director::getInstance()->getTouchDispatcher()->touchesCancelled({touch});
    stealing_ = false;
    claimTouch(touch);
}

bool ZuScrollView::onTouchBegan(Touch* touch) {
    if (!visible_ || !container_) return false;
    Rect frame = frameInWorld(true);
    if (touches_.size() >= 2) return false;
    if (!frame.containsPoint(touch->getLocation())) return false;
    if (!isTracked(touch)) {
        touch->retain();
        touches_.push_back(touch);
    }
    if (touches_.size() == 1) {
        touchPoint_ = convertTouchToNodeSpace(touch);
        dragging_ = true;
        pinching_ = false;
        scrollDistance_ = Vec2();
        touchLength_ = 0;
    } else if (touches_.size() == 2) {
        cancelAndStoleTouch(touches_[0]);
        touchPoint_ = touchMidpointInView();
        touchLength_ = touchDistanceInContainer();
        dragging_ = true;
        pinching_ = true;
    }
    return true;
}

void ZuScrollView::onTouchMoved(Touch* touch) {
    if (!visible_ || !isTracked(touch) || !container_) return;
    if (touches_.size() == 1 && dragging_) {
        Rect frame = frameInWorld(false);
        Vec2 newPoint = convertTouchToNodeSpace(touch);
        Vec2 move = newPoint - touchPoint_;
        // Updated even when the finger is outside the frame, so that coming back in does not make
        // the content jump by the distance travelled outside.
        touchPoint_ = newPoint;
        if (!frame.containsPoint(convertToWorldSpace(newPoint))) return;
        if (direction_ == ZuScrollViewDirectionHorizontal) move.y = 0;
        if (direction_ == ZuScrollViewDirectionVertical) move.x = 0;
        container_->setPosition(container_->getPosition() + move);
        updateInset();
        Vec2 pos = container_->getPosition();
        Vec2 clamped(std::max(std::min(pos.x, maxInset_.x), minInset_.x),
                     std::max(std::min(pos.y, maxInset_.y), minInset_.y));
        scrollDistance_ = move - (clamped - pos);
        setContentOffset(clamped, false);
    } else if (touches_.size() == 2 && pinching_) {
        // The distance is in container units, so it shrinks as the scale grows. Fingers 100 apart
        // at scale 1 that spread to 150 give 1 * 150 / 100 = 1.5; if they then hold still, the
        // distance reads 100 again and the scale stays at 1.5.
        float length = touchDistanceInContainer();
        if (touchLength_ > 0) setZoomScale(getZoomScale() * length / touchLength_);
    }
}

void ZuScrollView::onTouchEnded(Touch* touch) {
    if (!visible_ || !isTracked(touch)) return;
    // Tested before the touch is erased, so a size of 1 means this is the last finger.
    if (touches_.size() == 1) schedule([this](float dt) { deaccelerateScrolling(dt); }, kDeaccelerate);
    touches_.erase(std::find(touches_.begin(), touches_.end(), touch));
    touch->release();
    if (touches_.empty()) {
        dragging_ = false;
        pinching_ = false;
    } else if (pinching_) {
        // One finger remains and goes on dragging. Its position replaces the midpoint, or its
        // first move would jump by the gap between the two.
        touchPoint_ = convertTouchToNodeSpace(touches_[0]);
        pinching_ = false;
    }
}

void ZuScrollView::onTouchCancelled(Touch* touch) {
    if (stealing_) return;
    onTouchEnded(touch);
}

// Moves by one step per tick, whatever the elapsed time. A step of 10 shrinks to 9.5, then 9.025,
// and falls to kMinGlide after 45 ticks if no limit is met first. A new finger sets dragging_,
// which ends the glide at the next tick.
void ZuScrollView::deaccelerateScrolling(float) {
    if (dragging_ || !container_) {
        unschedule(kDeaccelerate);
        return;
    }
    container_->setPosition(container_->getPosition() + scrollDistance_);
    updateInset();
    Vec2 lo = bounceable_ ? minInset_ : minContainerOffset();
    Vec2 hi = bounceable_ ? maxInset_ : maxContainerOffset();
    Vec2 pos = container_->getPosition();
    Vec2 next(std::max(std::min(pos.x, hi.x), lo.x), std::max(std::min(pos.y, hi.y), lo.y));
    scrollDistance_ = (scrollDistance_ - (next - pos)) * kDeceleration;
    setContentOffset(next, false);
    if ((std::fabs(scrollDistance_.x) <= kMinGlide && std::fabs(scrollDistance_.y) <= kMinGlide) || next.x == lo.x ||
        next.x == hi.x || next.y == lo.y || next.y == hi.y) {
        unschedule(kDeaccelerate);
        relocateContainer(true);
    }
}

// ----- drawing ---------------------------------------------------------------------------------

void ZuScrollView::visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld, bool parentDirty) {
    if (!visible_) return;
    // clipping_ is read again after the children are drawn, so it must not change during the
    // visit, or push and pop no longer pair up.
    if (clipping_) ZuScissorStack::shareZuScissorStack()->push(this, 0, 0, viewSize_.width, viewSize_.height);
    Layer::visit(renderer, parentToWorld, parentDirty);
    if (clipping_) ZuScissorStack::shareZuScissorStack()->pop();
}
