#pragma once
// Instant visibility changes: Show, Hide, and ToggleVisibility (flips the current state).
// create() returns an autoreleased action.
#include "engine/actions/Action.h"

namespace engine {

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override;
    // A Hide.
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override;
    // A Show.
    ActionInstant* reverse() const override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float t) override;
    ToggleVisibility* clone() const override;
    // Another toggle.
    ToggleVisibility* reverse() const override;
};

}  // namespace engine
