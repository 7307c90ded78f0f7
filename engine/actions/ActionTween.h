#pragma once
// Tweens a named value: each step calls updateTweenAction(value, key) on the target, which
// must implement ActionTweenDelegate (found with dynamic_cast; a target without it is logged
// at start and left alone). The value runs from `from` to `to`, exactly `to` at the end.
// create() returns an autoreleased action, or null (logged) on a bad duration or value.
#include <string>

#include "engine/actions/Action.h"

namespace engine {

class ActionTweenDelegate {
public:
    virtual ~ActionTweenDelegate() = default;
    virtual void updateTweenAction(float value, const std::string& key) = 0;
};

class ActionTween : public ActionInterval {
public:
    static ActionTween* create(float duration, const std::string& key, float from, float to);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionTween* clone() const override;
    // The same key from `to` back to `from`.
    ActionTween* reverse() const override;

    const std::string& getKey() const { return key_; }

protected:
    bool initWithKey(float duration, const std::string& key, float from, float to);

    std::string key_;
    float from_ = 0, to_ = 0;
    ActionTweenDelegate* delegate_ = nullptr;
};

}  // namespace engine
