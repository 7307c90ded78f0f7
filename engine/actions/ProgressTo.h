#pragma once
// Drives a percentage (0..100) on a target that implements PercentageTarget. ProgressTo goes
// from the target's current percentage; ProgressFromTo between two given values. A target
// without the interface is logged once at start and left alone; the action still takes its
// time. Factories return autoreleased actions, or null (logged) on a bad duration or value.
#include "engine/actions/Action.h"

namespace engine {

class PercentageTarget;

class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ProgressTo* clone() const override;
    // None: logs and returns null.
    ProgressTo* reverse() const override;

protected:
    bool initWithPercent(float duration, float percent);

    float to_ = 100;
    float from_ = 0;
    PercentageTarget* bar_ = nullptr;  // the target seen through its interface, or null
};

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ProgressFromTo* clone() const override;
    // From the end value back to the start value.
    ProgressFromTo* reverse() const override;

protected:
    bool initWithPercents(float duration, float from, float to);

    float from_ = 0;
    float to_ = 100;
    PercentageTarget* bar_ = nullptr;
};

}  // namespace engine
