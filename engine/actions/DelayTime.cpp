/*
 * Builds timed waits: the duration is checked before the base class receives it, and cloning or
 * reversing goes back through create(), so both repeat that check.
 */
#include "engine/actions/DelayTime.h"

#include "engine/actions/ActionSupport.h"

namespace engine {

using namespace actiondetail;

DelayTime* DelayTime::create(float duration) {
    return make<DelayTime>([&](DelayTime* a) {
        if (!checkDuration(duration, "DelayTime")) return false;
        return a->initWithDuration(duration);
    });
}

DelayTime* DelayTime::clone() const { return DelayTime::create(duration_); }
DelayTime* DelayTime::reverse() const { return DelayTime::create(duration_); }

}  // namespace engine
