#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/base/Assert.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
    compact();
    for (Entry* e : spare_) delete e;
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    if (target->actionEntryOwner_ == this) return static_cast<Entry*>(target->actionEntry_);
    if (index_.empty()) return nullptr;
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::link(Node* target, Entry* e) {
    if (!target->actionEntryOwner_) {
        target->actionEntryOwner_ = this;
        target->actionEntry_ = e;
    } else {
        // The node's slot belongs to another manager that also runs actions on it.
        index_[target] = e;
    }
}

void ActionManager::unlink(Node* target) {
    if (target->actionEntryOwner_ == this) {
        target->actionEntryOwner_ = nullptr;
        target->actionEntry_ = nullptr;
    } else {
        index_.erase(target);
    }
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    ENGINE_ASSERT(action != nullptr, "addAction: null action");
    ENGINE_ASSERT(target != nullptr, "addAction: null target");
    if (!action || !target) return;
    Entry* e = find(target);
    if (!e || e->dead) {
        if (e) {
            // A target emptied earlier in this step loop comes back to life.
            e->dead = false;
        } else {
            if (spare_.empty()) {
                e = new Entry{target, {}, paused, false, false, entries_.size(), 0};
            } else {
                e = spare_.back();
                spare_.pop_back();
                e->target = target;
                e->dead = false;
                e->dirty = false;
                e->slot = entries_.size();
                e->stepCount = 0;
            }
            target->retain();
            entries_.push_back(e);
            link(target, e);
        }
        e->paused = paused;
    }
    ENGINE_ASSERT(std::find(e->actions.begin(), e->actions.end(), action) == e->actions.end(),
                  "addAction: action already running on this target");
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::markDirty(Entry* e) {
    if (e->dirty) return;
    e->dirty = true;
    dirty_.push_back(e);
}

void ActionManager::discardAction(Entry* e, size_t index) {
    Action* a = e->actions[index];
    if (!a) return;
    e->actions[index] = nullptr;
    markDirty(e);
    if (updating_) {
        graveyard_.push_back(a);
    } else {
        a->release();
    }
    bool any = std::any_of(e->actions.begin(), e->actions.end(), [](Action* x) { return x != nullptr; });
    if (!any) discardEntry(e);
}

void ActionManager::discardEntry(Entry* e) {
    if (e->dead) return;
    e->dead = true;
    markDirty(e);
    if (!updating_) compact();
}

void ActionManager::compact() {
    // Entries that come back to life during a step keep their place; the rest go.
    std::vector<Entry*> dirty;
    dirty.swap(dirty_);
    for (Entry* e : dirty) {
        e->dirty = false;
        auto& acts = e->actions;
        acts.erase(std::remove(acts.begin(), acts.end(), nullptr), acts.end());
        if (acts.empty()) e->dead = true;
        if (!e->dead) continue;
        unlink(e->target);
        graveyard_.push_back(e->target);
        entries_[e->slot] = nullptr;
        ++holes_;
        e->actions.clear();
        e->target = nullptr;
        // Enough for the targets one frame usually empties; the rest go.
        if (spare_.size() < 256) {
            spare_.push_back(e);
        } else {
            delete e;
        }
    }
    if (holes_ > 32 && holes_ * 2 > entries_.size()) sweepHoles();
    // Releasing may destroy nodes whose destructors touch this manager: take the list first.
    std::vector<Ref*> dead;
    dead.swap(graveyard_);
    for (Ref* r : dead) r->release();
}

void ActionManager::sweepHoles() {
    size_t w = 0;
    for (size_t r = 0; r < entries_.size(); ++r) {
        Entry* e = entries_[r];
        if (!e) continue;
        e->slot = w;
        entries_[w++] = e;
    }
    entries_.resize(w);
    holes_ = 0;
}

void ActionManager::removeAllActions() {
    std::vector<Action*> removed;
    for (Entry* e : entries_) {
        if (!e) continue;
        for (size_t i = 0; i < e->actions.size(); ++i) {
            if (Action* a = e->actions[i]) {
                e->actions[i] = nullptr;
                graveyard_.push_back(a);
                removed.push_back(a);
            }
        }
        e->dead = true;
        markDirty(e);
    }
    for (Action* a : removed) a->stop();
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e || e->dead) return;
    std::vector<Action*> removed;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (Action* a = e->actions[i]) {
            e->actions[i] = nullptr;
            graveyard_.push_back(a);
            removed.push_back(a);
        }
    }
    e->dead = true;
    markDirty(e);
    for (Action* a : removed) a->stop();
    if (!updating_) compact();
}

void ActionManager::stopAndDiscard(Entry* e, size_t index) {
    Action* a = e->actions[index];
    if (!a) return;
    // Out of the list before its stop() runs; the entry still retains the target meanwhile.
    e->actions[index] = nullptr;
    markDirty(e);
    Node* target = e->target;
    a->stop();
    if (updating_) {
        graveyard_.push_back(a);
    } else {
        a->release();
    }
    // The stop may have changed this target's actions: look the entry up again.
    Entry* cur = find(target);
    if (cur != e || e->dead) return;
    bool any = std::any_of(e->actions.begin(), e->actions.end(), [](Action* x) { return x != nullptr; });
    if (!any) discardEntry(e);
}

// Finds the entry through the action's own target; an action not listed there is ignored.
void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* e = find(action->getOriginalTarget());
    if (!e || e->dead) return;
    auto it = std::find(e->actions.begin(), e->actions.end(), action);
    if (it != e->actions.end()) stopAndDiscard(e, static_cast<size_t>(it - e->actions.begin()));
}

// Removes only the first match in order of adding, and returns at once because the entry may be
// gone.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e || e->dead) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            stopAndDiscard(e, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e || e->dead) return;
    size_t matches = 0, first = 0;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->getTag() == tag && matches++ == 0) first = i;
    }
    if (matches == 0) return;
    if (matches == 1) {
        stopAndDiscard(e, first);
        return;
    }
    // Take the matches first: discarding the last action may compact the entry away.
    std::vector<RefPtr<Action>> removed;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->getTag() == tag) removed.emplace_back(e->actions[i]);
    }
    for (auto& a : removed) {
        Entry* cur = find(target);
        if (!cur || cur->dead) break;
        auto it = std::find(cur->actions.begin(), cur->actions.end(), a.get());
        if (it != cur->actions.end()) stopAndDiscard(cur, static_cast<size_t>(it - cur->actions.begin()));
    }
}

void ActionManager::removeAllActionsByTags(const int* tags, size_t count, Node* target) {
    Entry* e = find(target);
    for (size_t k = 0; k < count; ++k) {
        if (!e || e->dead) return;
        bool any = false;
        for (const Action* a : e->actions) {
            if (a && a->getTag() == tags[k]) {
                any = true;
                break;
            }
        }
        if (!any) continue;  // what removeAllActionsByTag would find: nothing to do
        removeAllActionsByTag(tags[k], target);
        e = find(target);  // removing may have tidied the entry away
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* e = find(target);
    if (!e || e->dead) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

// Counts filled slots, so actions of a paused target are included.
size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = find(target);
    if (!e || e->dead) return 0;
    return static_cast<size_t>(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a != nullptr; }));
}

size_t ActionManager::targetCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](Entry* e) { return e && !e->dead; }));
}

// Without an entry this does nothing and is not remembered for actions added later.
void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Entry* e = find(target);
    return e && e->paused;
}

std::vector<Node*> ActionManager::pauseAllRunningActions() {
    std::vector<Node*> paused;
    for (Entry* e : entries_) {
        if (e && !e->dead && !e->paused) {
            e->paused = true;
            paused.push_back(e->target);
        }
    }
    return paused;
}

// The pointers serve only as lookup keys, so a target that has lost its entry since the pause is
// skipped.
void ActionManager::resumeTargets(const std::vector<Node*>& targets) {
    for (Node* n : targets) resumeTarget(n);
}

void ActionManager::update(float dt) {
    if (updating_) return;  // re-entrant ticks are ignored
    updating_ = true;
    size_t entryCount = entries_.size();
    for (size_t i = 0; i < entryCount; ++i) {
        if (Entry* e = entries_[i]) e->stepCount = e->actions.size();
    }
    for (size_t i = 0; i < entryCount; ++i) {
        Entry* e = entries_[i];
        if (!e || e->dead || e->paused) continue;
        for (size_t k = 0; k < e->stepCount && k < e->actions.size(); ++k) {
            Action* a = e->actions[k];
            if (!a) continue;
            a->step(dt);
            // The step may have removed this action, all of the target's actions, or paused it.
            if (e->actions[k] != a) continue;
            if (a->isDone()) {
                a->stop();
                if (e->actions[k] == a) discardAction(e, k);
            }
            if (e->dead || e->paused) break;
        }
    }
    updating_ = false;
    if (!dirty_.empty() || !graveyard_.empty()) compact();
}

float ActionManager::longestTimeLeft(float limit) const {
    float longest = 0;
    for (const Entry* e : entries_) {
        if (!e || e->dead || e->paused) continue;  // a freed place, or a target without actions
        for (const Action* a : e->actions) {
            if (!a) continue;
            const float left = a->timeLeft();
            if (std::isfinite(left) && left <= limit && left > longest) longest = left;
        }
    }
    return longest;
}

}  // namespace engine
