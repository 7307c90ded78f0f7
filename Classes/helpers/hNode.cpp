/*
 * Keeps one scene node alive for the whole process and moves it from screen to screen, so that the
 * sound flag and the tap guard have a single home. create() attaches it to the current engine
 * managers and resets the guard; the guard's delayed clearing then runs as an action on this node,
 * and the remove and pulse calls use it as their target. Starting a sound depends on the sound
 * flag, stopping the music does not. The spiral flight is first computed as plain numbers by
 * plan_rotate() and then turned into two parallel actions by rotate_action().
 */
#include "helpers/hNode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "ZuLayout.h"
#include "base/zu_rand.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CardinalSplineTo.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/AudioEngine.h"

using engine::Node;
using engine::Vec2;

namespace {

constexpr const char* kTag = "hnode";
constexpr const char* kClickSound = "music/menu.wav";
constexpr float kPi = 3.141592f;  // the flight's own constant: its angles are tuned with it

engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

}  // namespace

const hNode::only_ref hNode::only{};

hNode* hNode::only_ref::get() {
    // Made on first use (a node needs the director) and never released: the process owns it.
    static hNode* node = [] {
        // The reference that new gives is kept for good, so create() can detach the node from a
        // screen without freeing it.
        hNode* n = new hNode();
        n->init();
        return n;
    }();
    return node;
}

hNode* hNode::create(bool sound) {
    hNode* n = only;
    // Detached before the managers are replaced, so that the cleanup still reaches the old ones,
    // where its actions and timers are registered.
    n->removeFromParentAndCleanup(true);
    engine::Director* d = engine::Director::getInstance();
    n->setScheduler(d->getScheduler());
    n->setActionManager(d->getActionManager());
    // The cleanup may have stopped the action that would have cleared the guard, so it is cleared
    // by hand here.
    n->lock_ = false;
    n->lockDelay_ = kLockDelay;
    n->sound_ = sound;
    return n;
}

// Changes the flag only: music that is already playing goes on until StopBack().
void hNode::setSound(bool on) { only->sound_ = on; }

bool hNode::getSound() { return only->sound_; }

// ----- sound ---------------------------------------------------------------------------------------

void hNode::playSound() {
    if (only->sound_) audio()->playEffect(kClickSound);
}

void hNode::s_playmusic(const char* name) { _playmusic(name); }

void hNode::_playmusic(const char* name) {
    if (!only->sound_ || !name) return;
    std::string path = "music/";
    path += name;
    // A dot anywhere in the name counts as an extension, so "a.b" gets no ".wav".
    if (!std::strchr(name, '.')) path += ".wav";
    audio()->playEffect(path);
}

void hNode::PlayBack(const char* name) {
    if (!only->sound_ || !name) return;
    engine::AudioEngine* a = audio();
    // An existing track wins over name, so changing to another track takes a StopBack() first.
    if (a->hasBackgroundMusic()) {
        a->resumeBackgroundMusic();
    } else {
        a->playBackgroundMusic(name, true);
    }
}

void hNode::StopBack() {
    engine::AudioEngine* a = audio();
    if (a->hasBackgroundMusic()) a->stopBackgroundMusic();
}

// ----- tap guard -----------------------------------------------------------------------------------

bool hNode::lock_tap() {
    hNode* n = only;
    if (n->lock_) {
        n->now_ = zu_now();
        int64_t since = n->now_ - n->lockTime_;
        // A clock that went back must not hold the guard until it catches up.
        if (since >= 0 && since <= kLockHoldMicros) return false;
    }
    // Only an accepted tap restarts the time, so a burst of refused taps cannot prolong the guard.
    // With the guard still set, a tap after 30 ms is refused and one after 600 ms passes.
    n->lockTime_ = zu_now();
    engine::Sequence* clear = engine::Sequence::create(engine::DelayTime::create(n->lockDelay_),
                                                       engine::CallFunc::create(n, [n] { n->ulock(); }));
    if (clear) n->runAction(clear);
    n->lock_ = true;
    return true;
}

bool hNode::is_locked() { return only->lock_; }

void hNode::ulock() { lock_ = false; }

// ----- node helpers --------------------------------------------------------------------------------

void hNode::remove_node(Node* node) {
    if (node && node->getParent()) node->removeFromParentAndCleanup(true);
}

// The call action needs a member function and a target object, hence this wrapper around the
// static function.
void hNode::m_remove(Node* node) { remove_node(node); }

void hNode::m_scale(Node* node) { scale_node(node); }

hCallFunc<Node*>* hNode::make_rfun(Node* node) {
    // The cast is required: deducing the target type from a template parameter does not apply the
    // conversion operator of only_ref.
    return hCallFunc<Node*>::create(static_cast<hNode*>(only), &hNode::m_remove, node);
}

hCallFunc<Node*>* hNode::make_scale(Node* node) {
    return hCallFunc<Node*>::create(static_cast<hNode*>(only), &hNode::m_scale, node);
}

void hNode::scale_node(Node* node) {
    if (!node) return;
    float sx = node->getScaleX(), sy = node->getScaleY();
    constexpr float kStep = 0.75f;
    // The targets are absolute, computed from the scale read above, so repeating the cycle does
    // not make the node drift larger. From scale 1 they are (1.025, 1.025), (1.05, 1), (1.025,
    // 1.025) and (1, 1.05), a 3 s loop. A second call in mid-pulse would take the momentary scale
    // as its base.
    engine::Sequence* breathe = engine::Sequence::create(
        engine::ScaleTo::create(kStep, sx * 1.025f, sy * 1.025f), engine::ScaleTo::create(kStep, sx * 1.05f, sy),
        engine::ScaleTo::create(kStep, sx * 1.025f, sy * 1.025f), engine::ScaleTo::create(kStep, sx, sy * 1.05f));
    if (engine::RepeatForever* forever = engine::RepeatForever::create(breathe)) node->runAction(forever);
}

// ----- spiral flight -------------------------------------------------------------------------------

hNode::rotate_plan hNode::plan_rotate(const Vec2& from, const Vec2& centre, const Vec2& target, float maxRadius,
                                      float minRadius, float duration, float turns) {
    rotate_plan plan;
    // Written as a negation so that NaN is caught too; the empty plan tells rotate_action() to
    // place the node directly.
    if (!(duration >= 0.1f)) return plan;

    Vec2 rel = from - centre;
    float r = rel.length();
    minRadius = std::max(minRadius, 5.0f);
    float theta = 0;
    if (r < minRadius) {
        // So close to the centre the direction is not used: theta stays 0 and the path starts to
        // the right of the centre, at least 0.8 of minRadius away.
        r = std::max(r, minRadius * 0.8f);
    } else {
        theta = std::atan2(rel.y, rel.x);
    }

    // rho is in degrees and theta in radians; the factor 360 / pi makes the node's own rotation
    // twice its orbit angle. For 2 turns in 1 s, delta is 60 degrees, phi about 30 degrees and n
    // is 12, so the node spins twice while orbiting once.
    float rho = theta * 360 / kPi;
    float delta = turns * 30 / duration;
    float phi = delta * kPi / 360;
    // turns cancels out, leaving about 12 steps per second; it changes the angle per step, and its
    // sign the direction.
    float steps = delta != 0 ? turns * 360 / delta : 0;
    // No turning (turns 0) would divide by zero; it still takes at least one step.
    int n = std::isfinite(steps) && steps >= 1 ? static_cast<int>(steps) : 1;
    // During the first s steps the radius swings between the two limits, afterwards it settles
    // near minRadius. With n = 12 that is 10 steps and then 2; with n up to 9 the settling part is
    // not reached.
    int s = std::max(static_cast<int>(n * 0.9f), 9);

    plan.startRotation = rho;
    plan.stepTime = duration / n;
    plan.points.reserve(n + 1);
    plan.rotations.reserve(n);
    plan.points.push_back(centre + Vec2(r * std::cos(theta), r * std::sin(theta)));
    Vec2 advance = (target - centre) / static_cast<float>(n);
    bool shrinking = r > maxRadius;
    for (int i = 1; i <= n; ++i) {
        rho += delta;
        plan.rotations.push_back(rho);
        theta += phi;
        // At i = n the orbit centre has reached target, while the point itself is still r away
        // from it.
        plan.points.push_back(centre + advance * static_cast<float>(i) + Vec2(r * std::cos(theta), r * std::sin(theta)));
        if (i - 1 < s) {
            if (shrinking) {
                r *= 0.9f;
                shrinking = r >= minRadius;
            } else {
                r *= 1.1f;
                if (r > maxRadius) shrinking = true;
            }
        } else if (r > minRadius) {
            r *= 0.9f;
        } else {
            r *= 1.1f;
        }
    }
    return plan;
}

void hNode::rotate_action(Node* node, const Vec2& centre, const Vec2& target, float maxRadius, float minRadius,
                          float duration, float turns) {
    if (!node) return;
    rotate_plan plan = plan_rotate(node->getPosition(), centre, target, maxRadius, minRadius, duration, turns);
    if (plan.points.empty()) {
        node->setPosition(target);
        return;
    }
    std::vector<engine::FiniteTimeAction*> turning;
    turning.reserve(plan.rotations.size() + 1);
    // The zero-length turn sets the start angle at once. The remaining steps add up to duration,
    // so the spin ends together with the path.
    turning.push_back(engine::RotateTo::create(0, plan.startRotation));
    for (float angle : plan.rotations) turning.push_back(engine::RotateTo::create(plan.stepTime, angle));
    engine::Sequence* spin = engine::Sequence::create(turning);
    engine::CatmullRomTo* path = engine::CatmullRomTo::create(duration, engine::PointArray::create(plan.points));
    // Both actions are checked before either runs, so the node does not spin without moving.
    if (!spin || !path) {
        ENGINE_LOGW(kTag, "rotate_action: the flight could not be built; the node is placed at its target");
        node->setPosition(target);
        return;
    }
    node->runAction(spin);
    node->runAction(path);
}

// ----- anchors -------------------------------------------------------------------------------------

void setAp_at(Node* node, float x, float y) {
    if (!node) return;
    node->ignoreAnchorPointForPosition(false);
    node->setAnchorPoint(Vec2(x, y));
}

// The framework's anchor functions do the same for the eight named anchors.
void setAp_lb(Node* node) { zu_anchor_lb(node); }
void setAp_mb(Node* node) { zu_anchor_mb(node); }
void setAp_rb(Node* node) { zu_anchor_rb(node); }
void setAp_lm(Node* node) { zu_anchor_lm(node); }
void setAp_mm(Node* node) { zu_anchor_mm(node); }
void setAp_rm(Node* node) { zu_anchor_rm(node); }
void setAp_lt(Node* node) { zu_anchor_lt(node); }
void setAp_rt(Node* node) { zu_anchor_rt(node); }

// ----- diagnostics ---------------------------------------------------------------------------------

void show_htime_gettimeofday() {
    int64_t us = zu_now();
    int64_t sec = us / 1000000;
    int micros = static_cast<int>(us % 1000000);
    // The hours are dropped: 125004005 microseconds print as 02:05.004-005 after the constant 0.
    ENGINE_LOGI(kTag, "%d  %02d:%02d.%03d-%03d", 0, static_cast<int>((sec / 60) % 60), static_cast<int>(sec % 60),
                micros / 1000, micros % 1000);
}
