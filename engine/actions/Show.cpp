/*
 * Sets, clears or flips the target's visible flag in update, whatever progress value is passed,
 * and does nothing without a target. The actions add no state of their own, so clone and reverse
 * just build new ones through create.
 */
#include "engine/actions/Show.h"

#include "engine/actions/ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

using namespace actiondetail;

Show* Show::create() { return make<Show>([](Show*) { return true; }); }
void Show::update(float t) {
    if (target_) target_->setVisible(true);
}
Show* Show::clone() const { return Show::create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return make<Hide>([](Hide*) { return true; }); }
void Hide::update(float t) {
    if (target_) target_->setVisible(false);
}
Hide* Hide::clone() const { return Hide::create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return make<ToggleVisibility>([](ToggleVisibility*) { return true; }); }
void ToggleVisibility::update(float t) {
    // Depends on the state at the moment of the call, so a second update would undo the first.
    if (target_) target_->setVisible(!target_->isVisible());
}
ToggleVisibility* ToggleVisibility::clone() const { return ToggleVisibility::create(); }
ToggleVisibility* ToggleVisibility::reverse() const { return ToggleVisibility::create(); }

}  // namespace engine
