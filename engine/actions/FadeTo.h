#pragma once
// Opacity changes: FadeTo goes to an opacity (0..255) from the one the target had at start;
// FadeIn goes to 255 and FadeOut to 0. Factories return autoreleased actions, or null
// (logged) on a bad duration.
#include <cstdint>

#include "engine/actions/Action.h"

namespace engine {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    // Rounded to the nearest step; the end opacity is reached exactly at t = 1.
    void update(float t) override;
    FadeTo* clone() const override;
    // None: logs and returns null.
    FadeTo* reverse() const override;

protected:
    bool initWithOpacity(float duration, uint8_t opacity, const char* who);

    uint8_t toOpacity_ = 255;
    uint8_t fromOpacity_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    // A FadeOut of the same duration.
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    // A FadeIn of the same duration.
    FadeTo* reverse() const override;
};

}  // namespace engine
