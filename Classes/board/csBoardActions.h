#pragma once
// Actions for what every piece does many times a move, so that a fall or a clear costs one
// action instead of a sequence of five: the settle after an animated move (a wait, then the
// piece's z-order put back, then a small bounce of its scale), the removal of a cleared piece
// after a delay, and a move-to a piece can keep and run again. create() returns an
// autoreleased action, or null on a bad time.
#include "engine/actions/Action.h"
#include "engine/actions/MoveBy.h"

class csCandy;

class csSettle : public engine::ActionInterval {
public:
    static constexpr float kWait = 0.12f;
    static constexpr float kBounce = 0.09f;

    // Runs on a csCandy: after `kWait`, reset_oz() when `reset`; then, when `bounce`, scale to
    // 1.1 and back to 1.0 in kBounce each. Nothing else touches the piece.
    static csSettle* create(bool reset, bool bounce);
    // Makes a kept settle ready to run again with new choices (not while it runs).
    void reset(bool reset, bool bounce);
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    csSettle* clone() const override { return create(reset_, bounce_); }
    csSettle* reverse() const override { return clone(); }

private:
    bool reset_ = false, bounce_ = false;
    bool resetDone_ = false;
    int phase_ = 0;          // 0 waiting, 1 growing, 2 shrinking
    float phaseStart_ = 1;   // the scale each bounce phase started from
};

// A move-to whose duration and end point can be set again between runs, so a piece that falls
// cell after cell keeps one action instead of making one per cell.
class csMoveTo : public engine::MoveTo {
public:
    static csMoveTo* create(float duration, const engine::Vec2& position);
    // Not while it runs. False (logged) on a bad duration.
    bool reset(float duration, const engine::Vec2& position) { return initWithPosition(duration, position); }
};

class csRemoveAfter : public engine::ActionInterval {
public:
    // Removes its target from its parent (with cleanup) once `delay` seconds have passed.
    static csRemoveAfter* create(float delay);
    void update(float t) override;
    csRemoveAfter* clone() const override { return create(duration_); }
    csRemoveAfter* reverse() const override { return clone(); }
};
