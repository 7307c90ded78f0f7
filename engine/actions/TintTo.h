#pragma once
// Colour changes: TintTo goes to a colour from the one the target had at start; TintBy adds
// signed amounts to each channel (results clamped to 0..255). Factories return autoreleased
// actions, or null (logged) on a bad duration.
#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Color.h"

namespace engine {

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b) { return create(duration, Color3B(r, g, b)); }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;
    // None: logs and returns null.
    TintTo* reverse() const override;

protected:
    bool initWithColor(float duration, const Color3B& color);

    Color3B to_;
    Color3B from_;
};

class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t dr, int16_t dg, int16_t db);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintBy* clone() const override;
    // A TintBy of the opposite amounts.
    TintBy* reverse() const override;

protected:
    bool initWithDelta(float duration, int16_t dr, int16_t dg, int16_t db);

    int16_t dr_ = 0, dg_ = 0, db_ = 0;
    Color3B from_;
};

}  // namespace engine
