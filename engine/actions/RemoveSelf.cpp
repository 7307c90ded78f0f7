/*
 * Detaches a node from its parent in one update, passing on the cleanup choice stored at creation.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/actions/ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

using namespace actiondetail;

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return make<RemoveSelf>([&](RemoveSelf* a) {
        a->cleanup_ = cleanup;
        return true;
    });
}

void RemoveSelf::update(float t) {
    // A node that has no parent by now is left as it is.
    if (target_ && target_->getParent()) target_->removeFromParentAndCleanup(cleanup_);
}

RemoveSelf* RemoveSelf::clone() const { return RemoveSelf::create(cleanup_); }

}  // namespace engine
