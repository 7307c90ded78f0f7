#include "engine/actions/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionSupport.h"

namespace engine {

using namespace actiondetail;

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return make<Sequence>([&](Sequence* s) { return s->initWithActions(actions); });
}

Sequence* Sequence::createMisplacedTerminator() {
    ENGINE_LOGE(kTag, "Sequence: nullptr before the end of the list");
    return nullptr;
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    if (!checkChildren(actions, "Sequence")) return false;
    float end = 0;
    actions_.reserve(actions_.size() + actions.size());
    ends_.reserve(ends_.size() + actions.size());
    for (FiniteTimeAction* a : actions) {
        actions_.emplace_back(a);
        end += a->getDuration();
        ends_.push_back(end);
    }
    ActionInterval::initWithDuration(end);
    duration_ = end;  // the exact sum, so that t = 1 reaches the last end
    return true;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    cursor_ = 0;
    cursorStarted_ = false;
}

void Sequence::update(float t) {
    if (!target_) return;
    // Only the real end (t = 1) finishes the children that end with the sequence; progress past
    // it (overshooting easings) carries the last child on beyond its end, and back again.
    const bool atEnd = duration_ <= FLT_EPSILON || t == 1.0f;
    const float now = t * duration_;
    while (cursor_ < actions_.size()) {
        FiniteTimeAction* a = actions_[cursor_].get();
        if (!cursorStarted_) {
            a->startWithTarget(target_);
            cursorStarted_ = true;
        }
        const bool endsWithSequence = ends_[cursor_] >= duration_;
        const float d = a->getDuration();
        const float start = cursor_ ? ends_[cursor_ - 1] : 0.0f;
        float lt = d > 0 ? (now - start) / d : 0.0f;
        // The running sum of ends and now - start round differently, so a child can reach its
        // own end a step before ends_ says so: it finishes then, and never sees 1 twice.
        const bool reachedOwnEnd = !endsWithSequence && d > 0 && lt >= 1.0f;
        if (atEnd || reachedOwnEnd || (!endsWithSequence && ends_[cursor_] <= now)) {
            a->update(1);
            a->stop();
            cursorStarted_ = false;
            ++cursor_;
            if (!target_) return;  // a child stopped this sequence
            continue;
        }
        if (d <= 0) return;  // an instant at the very end waits for the end
        // Time before the current child's start: only the first child goes back beyond 0.
        if (cursor_ > 0 && lt < 0) lt = 0;
        // Before the real end the last child stays short of 1; overshoot (t > 1) carries it past.
        if (t < 1.0f && lt >= 1.0f) lt = std::nextafter(1.0f, 0.0f);
        a->update(lt);
        return;
    }
}

void Sequence::stop() {
    if (cursorStarted_ && cursor_ < actions_.size()) actions_[cursor_]->stop();
    cursorStarted_ = false;
    ActionInterval::stop();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : actions_) copies.push_back(a->clone());
    return Sequence::create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> rev;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;  // the child logged why
        rev.push_back(r);
    }
    return Sequence::create(rev);
}

}  // namespace engine
