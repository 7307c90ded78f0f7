/*
 * Maps design units to window pixels and feeds platform touches to the dispatcher. A change of
 * frame size or design resolution runs update, which derives the scales and the viewport that both
 * coordinate conversions read. Each finger that is down has one Touch in touches_, keyed by its
 * platform id; it is created on begin, moved on later events and released after its end or
 * cancellation has been dispatched.
 */
#include "engine/core/View.h"

#include <algorithm>

#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"

namespace engine {

View::~View() {
    for (auto& kv : touches_) kv.second->release();
}

void View::setFrameSize(const Size& pixels) {
    frameSize_ = pixels;
    update();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // A size that is not positive is ignored as a whole, and the previous size and policy stay in
    // force.
    if (width <= 0 || height <= 0) return;
    designSize_ = Size(width, height);
    policy_ = policy;
    update();
}

void View::update() {
    // Until both sizes are known the scale is 1, which also keeps the conversions from dividing by
    // zero.
    if (designSize_.width <= 0 || designSize_.height <= 0 || frameSize_.width <= 0 || frameSize_.height <= 0) {
        scaleX_ = scaleY_ = 1;
        viewport_ = Rect(0, 0, frameSize_.width, frameSize_.height);
        return;
    }
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    // For a 2000x1000 frame and an 800x500 design, sx is 2.5 and sy is 2. NoBorder takes 2.5,
    // ShowAll takes 2, FixedHeight takes 2 and widens the design to 1000, and FixedWidth takes 2.5
    // and lowers the design height to 400.
    switch (policy_) {
        case ResolutionPolicy::ExactFit: break;
        case ResolutionPolicy::NoBorder: sx = sy = std::max(sx, sy); break;
        case ResolutionPolicy::ShowAll: sx = sy = std::min(sx, sy); break;
        case ResolutionPolicy::FixedHeight: sx = sy; designSize_.width = frameSize_.width / sx; break;
        case ResolutionPolicy::FixedWidth: sy = sx; designSize_.height = frameSize_.height / sy; break;
    }
    scaleX_ = sx;
    scaleY_ = sy;
    float w = designSize_.width * sx, h = designSize_.height * sy;
    // Centres the scaled design. In the same example NoBorder gives a height of 1250 and an origin
    // y of -125, while ShowAll gives a width of 1600 and an origin x of 200.
    viewport_ = Rect((frameSize_.width - w) * 0.5f, (frameSize_.height - h) * 0.5f, w, h);
}

Size View::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::NoBorder)
        return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    return designSize_;
}

Vec2 View::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NoBorder) {
        // Continuing the example, 800x400 units are visible, so the origin is (0, 50).
        Size v = getVisibleSize();
        return Vec2((designSize_.width - v.width) * 0.5f, (designSize_.height - v.height) * 0.5f);
    }
    return Vec2();
}

Vec2 View::pixelToDesign(const Vec2& p) const {
    float glY = frameSize_.height - p.y;
    return Vec2((p.x - viewport_.origin.x) / scaleX_, (glY - viewport_.origin.y) / scaleY_);
}

Vec2 View::designToPixel(const Vec2& d) const {
    float x = d.x * scaleX_ + viewport_.origin.x;
    float glY = d.y * scaleY_ + viewport_.origin.y;
    return Vec2(x, frameSize_.height - glY);
}

void View::handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]) {
    std::vector<Touch*> began;
    for (int i = 0; i < count; ++i) {
        if (touches_.count(ids[i])) continue;  // a second begin for a finger that is down
        auto* t = new Touch(ids[i], pixelToDesign(Vec2(xs[i], ys[i])));
        // Stored at once, so an id repeated within the same call is skipped too.
        touches_[ids[i]] = t;
        began.push_back(t);
    }
    if (dispatcher_ && !began.empty()) dispatcher_->touchesBegan(began);
}

void View::handleExisting(Phase phase, int count, const int ids[], const float xs[], const float ys[]) {
    std::vector<Touch*> list;
    for (int i = 0; i < count; ++i) {
        auto it = touches_.find(ids[i]);
        if (it == touches_.end()) continue;
        it->second->moveTo(pixelToDesign(Vec2(xs[i], ys[i])));
        list.push_back(it->second);
        // The map's reference passes to list. The id is free before the callbacks run, so a begin
        // for it makes a new Touch.
        if (phase != Phase::Move) touches_.erase(it);
    }
    if (list.empty()) return;
    if (dispatcher_) {
        switch (phase) {
            case Phase::Move: dispatcher_->touchesMoved(list); break;
            case Phase::End: dispatcher_->touchesEnded(list); break;
            case Phase::Cancel: dispatcher_->touchesCancelled(list); break;
        }
    }
    // Released only after the dispatch, as the delegates still use the touches.
    if (phase != Phase::Move)
        for (Touch* t : list) t->release();
}

void View::handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]) {
    handleExisting(Phase::Move, count, ids, xs, ys);
}

void View::handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]) {
    handleExisting(Phase::End, count, ids, xs, ys);
}

void View::handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]) {
    handleExisting(Phase::Cancel, count, ids, xs, ys);
}

void View::cancelAllTouches() {
    // The ids are copied first because handleExisting erases from touches_. Converting to pixels
    // here is undone by pixelToDesign there, so each touch stays where it was, apart from
    // rounding.
    std::vector<int> ids;
    std::vector<float> xs, ys;
    for (auto& kv : touches_) {
        Vec2 p = designToPixel(kv.second->getLocation());
        ids.push_back(kv.first);
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    if (!ids.empty()) handleTouchesCancel(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
}

}  // namespace engine
