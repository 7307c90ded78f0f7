#pragma once
// Action helpers of the framework: running an action with the caller named in the log, and a
// one-shot delayed call that keeps its target and object alive until it runs.
#include <functional>

#include "engine/base/Ref.h"

namespace engine {
class Action;
class Node;
class Sequence;
}  // namespace engine

// Runs action on node; file and line name the caller in the log when either is missing.
engine::Action* __zuRunAction(engine::Node* node, engine::Action* action, const char* file, int line);
#define zuRunAction(node, action) __zuRunAction((node), (action), __FILE__, __LINE__)
// Runs on node a delay followed by callback(object); target and object are kept alive until the
// call. Returns the sequence (owned by the node's action manager), or null when node is null.
engine::Sequence* zu_scheduleOnce(engine::Node* node, float delay, engine::Ref* target,
                                  std::function<void(engine::Ref*)> callback, engine::Ref* object);
template <class C>
engine::Sequence* zu_scheduleOnce(engine::Node* node, float delay, C* target, void (C::*callback)(engine::Ref*),
                                  engine::Ref* object) {
    return zu_scheduleOnce(node, delay, target, [target, callback](engine::Ref* o) { (target->*callback)(o); },
                           object);
}
