#pragma once
// Runs actions on their targets, once per frame. The manager retains each target while it has
// actions, so a node that is released elsewhere lives until its actions end or are removed.
// Actions and targets may be added or removed from inside a step: removals take effect at
// once (the removed action is stopped and not stepped again) and objects are freed after the
// step loop.
#include <cmath>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager() = default;
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    // removeAllActionsByTag for each of `count` tags in turn, looking the target up once when
    // none of its actions carries them (the usual case: a piece stopping its last move).
    void removeAllActionsByTags(const int* tags, size_t count, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActionsInTarget(const Node* target) const;
    size_t targetCount() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Pauses every target; returns the ones that were running, for resumeTargets.
    std::vector<Node*> pauseAllRunningActions();
    void resumeTargets(const std::vector<Node*>& targets);

    // Steps every action of every unpaused target.
    void update(float dt);
    // The most seconds any running action of an unpaused target still needs, leaving out
    // actions that never end and those with more than `limit` seconds left (0 when none is left).
    float longestTimeLeft(float limit = INFINITY) const;

private:
    struct Entry {
        Node* target;                  // retained
        std::vector<Action*> actions;  // retained; null slots are removed actions
        bool paused = false;
        bool dead = false;             // no actions left; freed after the step loop
        bool dirty = false;            // listed in dirty_: has null slots or is dead
        size_t slot = 0;               // index in entries_
        size_t stepCount = 0;          // actions present when the step loop began
    };
    Entry* find(const Node* target) const;
    void link(Node* target, Entry* e);
    void unlink(Node* target);
    void markDirty(Entry* e);
    void discardAction(Entry* e, size_t index);
    void stopAndDiscard(Entry* e, size_t index);
    void discardEntry(Entry* e);
    // Tidies the entries that had something removed (and only those), then releases what was
    // removed. Freed entries leave holes in entries_, swept once they are a good share of it,
    // so that removing one target costs about the same with ten nodes as with ten thousand.
    void compact();
    void sweepHoles();

    std::vector<Entry*> entries_;                   // in order of first action; null = hole
    size_t holes_ = 0;
    std::vector<Entry*> dirty_;                     // entries to tidy at the next compact()
    // Targets whose own slot (see Node) another manager holds.
    std::unordered_map<const Node*, Entry*> index_;
    std::vector<Ref*> graveyard_;                    // released after the step loop
    // Entries of targets whose actions all ended, kept with their lists' room: most targets
    // (a piece that moves, stops, and moves again) come back.
    std::vector<Entry*> spare_;
    bool updating_ = false;
};

}  // namespace engine
