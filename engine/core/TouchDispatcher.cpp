/*
 * Routes batches of touches through a list of handlers sorted by priority and records in each
 * handler which touches it claimed, so that later phases go back to the same delegates. While
 * dispatching_ is above zero the list keeps its size and order: additions and priority changes
 * wait in queues, and removals only set a flag. When the outermost dispatch finishes, applyPending
 * purges the flagged handlers, inserts the waiting ones and then applies the new priorities.
 */
#include "engine/core/TouchDispatcher.h"

#include <algorithm>

#include "engine/core/Touch.h"

namespace engine {

bool TouchHandler::hasClaimed(const Touch* t) const {
    return std::find(claimed_.begin(), claimed_.end(), t) != claimed_.end();
}

void TouchHandler::claim(Touch* t) {
    if (!hasClaimed(t)) claimed_.push_back(t);
}

void TouchHandler::unclaim(const Touch* t) {
    claimed_.erase(std::remove(claimed_.begin(), claimed_.end(), t), claimed_.end());
}

TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::insertSorted(std::unique_ptr<TouchHandler> h) {
    // Before the first handler whose priority is not lower: newest first among equals.
    auto pos = std::find_if(handlers_.begin(), handlers_.end(),
                            [&](const std::unique_ptr<TouchHandler>& x) { return x->priority_ >= h->priority_; });
    // With priorities -10, 0, 5 in the list, a new 0 lands at index 1, behind the -10 and ahead of
    // the older 0.
    handlers_.insert(pos, std::move(h));
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches, Ref* owner) {
    if (!delegate) return;
    // Registering twice replaces the old registration.
    if (TouchHandler* old = findHandler(delegate)) {
        if (!old->removed_) {
            old->removed_ = true;
            needsPurge_ = true;
        }
    }
    auto h = std::make_unique<TouchHandler>();
    h->delegate_ = delegate;
    // The new registration takes its hold on the owner before applyPending below purges the old
    // one, so an owner shared by both is not released in between.
    h->keepAlive_ = owner;
    h->priority_ = priority;
    h->swallows_ = swallowsTouches;
    if (dispatching_ > 0) {
        toAdd_.push_back(std::move(h));
    } else {
        applyPending();
        insertSorted(std::move(h));
    }
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    for (auto& h : handlers_) {
        if (h->delegate_ == delegate && !h->removed_) {
            h->removed_ = true;
            needsPurge_ = true;
        }
    }
    // Waiting entries need no purge: applyPending drops the flagged ones when it drains toAdd_.
    for (auto& h : toAdd_)
        if (h->delegate_ == delegate) h->removed_ = true;
    if (dispatching_ == 0) applyPending();
}

void TouchDispatcher::removeAllDelegates() {
    for (auto& h : handlers_) h->removed_ = true;
    for (auto& h : toAdd_) h->removed_ = true;
    needsPurge_ = true;
    if (dispatching_ == 0) applyPending();
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    if (dispatching_ > 0) {
        toReprioritise_.emplace_back(delegate, priority);
        return;
    }
    for (size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i]->delegate_ == delegate && !handlers_[i]->removed_) {
            // An unchanged priority keeps the handler's place among its equals; a changed one puts
            // it ahead of the handlers that already have the new value.
            if (handlers_[i]->priority_ == priority) return;
            std::unique_ptr<TouchHandler> h = std::move(handlers_[i]);
            // The moved-from slot is null and must go before insertSorted, which dereferences the
            // entries it passes.
            handlers_.erase(handlers_.begin() + static_cast<long>(i));
            h->priority_ = priority;
            insertSorted(std::move(h));
            return;
        }
    }
    for (auto& h : toAdd_)
        if (h->delegate_ == delegate) h->priority_ = priority;
}

TouchHandler* TouchDispatcher::findHandler(TouchDelegate* delegate) {
    for (auto& h : handlers_)
        if (h->delegate_ == delegate && !h->removed_) return h.get();
    for (auto& h : toAdd_)
        if (h->delegate_ == delegate && !h->removed_) return h.get();
    return nullptr;
}

// Counts live entries of handlers_; additions still waiting in toAdd_ are not included.
size_t TouchDispatcher::handlerCount() const {
    return static_cast<size_t>(std::count_if(handlers_.begin(), handlers_.end(),
                                             [](const std::unique_ptr<TouchHandler>& h) { return !h->removed_; }));
}

void TouchDispatcher::applyPending() {
    if (needsPurge_) {
        // Cleared before any owner is released, so that a removal made by a destructor can set it
        // again and run its own purge.
        needsPurge_ = false;
        // Move out first: releasing an owner may run destructors that call back into us.
        std::vector<std::unique_ptr<TouchHandler>> dead;
        for (auto& h : handlers_)
            if (h->removed_) dead.push_back(std::move(h));
        // The null slots are erased before dead is cleared, because code called from a destructor
        // may walk handlers_.
        handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), nullptr), handlers_.end());
        dead.clear();
    }
    std::vector<std::unique_ptr<TouchHandler>> adds;
    adds.swap(toAdd_);
    for (auto& h : adds)
        if (!h->removed_) insertSorted(std::move(h));
    // Priorities come last so that a change queued for a handler added in the same dispatch finds
    // it in handlers_. Several changes for one delegate apply in call order, and the last one
    // wins.
    std::vector<std::pair<TouchDelegate*, int>> prios;
    prios.swap(toReprioritise_);
    for (auto& p : prios) setPriority(p.second, p.first);
}

void TouchDispatcher::dispatch(const std::vector<Touch*>& touches, Phase phase) {
    // Disabling blocks new touches only; those already claimed still get their moves and their end
    // or cancellation.
    if (!enabled_ && phase == Phase::Began) return;
    ++dispatching_;
    // The touches and the handlers' owners stay alive for the whole dispatch.
    std::vector<RefPtr<Ref>> hold;
    for (Touch* t : touches) hold.emplace_back(t);
    // The count and the indices stay valid through the callbacks, since handlers_ is not resized
    // or reordered while dispatching_ is above zero.
    size_t count = handlers_.size();
    for (size_t i = 0; i < count; ++i) hold.emplace_back(handlers_[i]->keepAlive_.get());

    for (Touch* touch : touches) {
        for (size_t i = 0; i < count; ++i) {
            TouchHandler* h = handlers_[i].get();
            if (h->removed_) continue;
            bool claimedNow = false;
            if (phase == Phase::Began) {
                if (h->delegate_->onTouchBegan(touch)) {
                    // The delegate may have removed itself inside the callback; it then gets no
                    // claim, but a swallowing handler still stops the touch here.
                    if (!h->removed_) h->claim(touch);
                    claimedNow = true;
                }
            } else if (h->hasClaimed(touch)) {
                claimedNow = true;
                switch (phase) {
                    case Phase::Moved: h->delegate_->onTouchMoved(touch); break;
                    case Phase::Ended:
                        // The claim is dropped before the callback, so hasClaimed is already false
                        // for this touch while the delegate runs.
                        h->unclaim(touch);
                        h->delegate_->onTouchEnded(touch);
                        break;
                    case Phase::Cancelled:
                        h->unclaim(touch);
                        h->delegate_->onTouchCancelled(touch);
                        break;
                    case Phase::Began: break;
                }
            }
            // A cancellation reaches every handler that follows the touch.
            if (claimedNow && h->swallows_ && phase != Phase::Cancelled) break;
        }
    }
    // A dispatch started from a callback only lowers the counter; the pending changes wait for the
    // outermost one.
    if (--dispatching_ == 0) applyPending();
}

void TouchDispatcher::touchesBegan(const std::vector<Touch*>& touches) { dispatch(touches, Phase::Began); }
void TouchDispatcher::touchesMoved(const std::vector<Touch*>& touches) { dispatch(touches, Phase::Moved); }
void TouchDispatcher::touchesEnded(const std::vector<Touch*>& touches) { dispatch(touches, Phase::Ended); }
void TouchDispatcher::touchesCancelled(const std::vector<Touch*>& touches) { dispatch(touches, Phase::Cancelled); }

}  // namespace engine
