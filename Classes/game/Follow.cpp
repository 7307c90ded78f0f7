#include "game/Follow.h"

#include <vector>

#include "ZuExitHooks.h"
#include "engine/actions/CallFunc.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

namespace {
// The live follows, each retained once by the set.
std::set<Follow*>& live() {
    static std::set<Follow*> s;
    return s;
}
bool g_hooked = false;
bool g_exiting = false;  // the director is going: its scheduler is not to be touched
}  // namespace

Follow* Follow::create(engine::Node* follower, engine::Node* target) {
    Follow* f = new Follow();
    f->follower_ = follower;
    f->target_ = target;
    if (!f->init()) {
        delete f;
        return nullptr;
    }
    f->autorelease();
    return f;
}

bool Follow::init() {
    if (!g_hooked) {
        g_hooked = true;
        zu_atexit(
            [](void*) {
                g_exiting = true;
                Follow::stopAll();
                g_exiting = false;
                g_hooked = false;  // a later director needs the hook again
            },
            nullptr);
    }
    retain();
    live().insert(this);
    if (engine::Scheduler* s = engine::Director::getInstance()->getScheduler()) {
        s->schedule([this](float dt) { update(dt); }, this, 0.0f, false, "follow");
        scheduled_ = true;
    }
    return true;
}

void Follow::update(float) {
    // Nodes that left the screen (it went before the trail's own end, whose cleanup stopped the
    // action that would have ended this) have nothing left to follow, and held here they would
    // stay alive for the rest of the run.
    if (!follower_ || !target_ || !follower_->isRunning() || !target_->isRunning()) {
        stop();  // may free this: nothing after it
        return;
    }
    follower_->setPosition(target_->getPosition());
}

void Follow::stop() {
    if (scheduled_) {
        scheduled_ = false;
        if (!g_exiting)
            if (engine::Scheduler* s = engine::Director::getInstance()->getScheduler()) s->unscheduleAllForTarget(this);
    }
    follower_.reset();
    target_.reset();
    auto it = live().find(this);
    if (it != live().end()) {
        live().erase(it);
        release();
    }
}

engine::FiniteTimeAction* Follow::removeAction() {
    return engine::CallFunc::create(this, [this] { stop(); });
}

size_t Follow::liveCount() { return live().size(); }

void Follow::stopAll() {
    std::vector<Follow*> all(live().begin(), live().end());
    for (Follow* f : all) {
        f->retain();
        f->stop();
        f->release();
    }
}
