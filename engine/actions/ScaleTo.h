#pragma once
// Scaling. ScaleTo scales its target to fixed x and y factors; ScaleBy multiplies the scale
// the target had when the action started. Factories return autoreleased actions, or null
// (logged) on a bad duration.
#include "engine/actions/Action.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    // None: logs and returns null.
    ScaleTo* reverse() const override;

protected:
    bool initWithScale(float duration, float sx, float sy);

    float toX_ = 1, toY_ = 1;          // as given
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;        // computed at start
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    // A ScaleBy of the inverse factors; null (logged) when a factor is 0.
    ScaleBy* reverse() const override;
};

}  // namespace engine
