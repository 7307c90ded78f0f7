#pragma once
// Targeted touch dispatch. Each handler has a priority (lower values are asked first; among
// equal priorities the most recently added is asked first), may swallow the touches it claims,
// and keeps the set of touches it claimed. A touch that a handler claims on began is sent to
// it on moved, ended and cancelled. Handlers added or removed during a dispatch take effect
// after it; a removed handler gets no further calls, even within the same dispatch.
#include <memory>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Touch;

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    // Return true to claim the touch.
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch* touch) {}
    virtual void onTouchEnded(Touch* touch) {}
    virtual void onTouchCancelled(Touch* touch) {}
};

class TouchHandler {
public:
    TouchDelegate* delegate() const { return delegate_; }
    int priority() const { return priority_; }
    bool swallows() const { return swallows_; }
    // The touches this handler claimed and still follows. Callers may add a touch to take it
    // over (a scroll view claiming a finger it took away from a button).
    std::vector<Touch*>& claimedTouches() { return claimed_; }
    bool hasClaimed(const Touch* t) const;
    void claim(Touch* t);
    void unclaim(const Touch* t);

private:
    friend class TouchDispatcher;
    TouchDelegate* delegate_ = nullptr;
    RefPtr<Ref> keepAlive_;
    int priority_ = 0;
    bool swallows_ = false;
    bool removed_ = false;
    std::vector<Touch*> claimed_;
};

class TouchDispatcher : public Ref {
public:
    TouchDispatcher() = default;
    ~TouchDispatcher() override;

    // `owner`, when given, is retained while the handler is registered.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches, Ref* owner = nullptr);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, TouchDelegate* delegate);
    TouchHandler* findHandler(TouchDelegate* delegate);
    size_t handlerCount() const;
    void setDispatchEvents(bool on) { enabled_ = on; }
    bool isDispatchEvents() const { return enabled_; }

    void touchesBegan(const std::vector<Touch*>& touches);
    void touchesMoved(const std::vector<Touch*>& touches);
    void touchesEnded(const std::vector<Touch*>& touches);
    // Delivers a cancellation of these touches to every handler that claimed them.
    void touchesCancelled(const std::vector<Touch*>& touches);

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    void dispatch(const std::vector<Touch*>& touches, Phase phase);
    void insertSorted(std::unique_ptr<TouchHandler> h);
    void applyPending();

    std::vector<std::unique_ptr<TouchHandler>> handlers_;
    std::vector<std::unique_ptr<TouchHandler>> toAdd_;
    std::vector<std::pair<TouchDelegate*, int>> toReprioritise_;
    int dispatching_ = 0;
    bool enabled_ = true;
    bool needsPurge_ = false;
};

}  // namespace engine
