/*
 * Starts actions on nodes, logging the caller when a node or action is missing, and builds
 * one-shot delayed calls from a delay followed by a function call.
 */
#include "ZuActions.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

engine::Action* __zuRunAction(engine::Node* node, engine::Action* action, const char* file, int line) {
    if (!node || !action) {
        ENGINE_LOGE("zuveno", "run action: %s at %s:%d", node ? "no action" : "no node", file ? file : "?", line);
        return nullptr;
    }
    return node->runAction(action);
}

engine::Sequence* zu_scheduleOnce(engine::Node* node, float delay, engine::Ref* target,
                                  std::function<void(engine::Ref*)> callback, engine::Ref* object) {
    if (!node || !callback) return nullptr;
    engine::RefPtr<engine::Ref> keepTarget(target), keepObject(object);
    // The target is captured only to hold a reference: the callback may contain a raw pointer to
    // it, as the member-function form does.
    auto call = [keepTarget, keepObject, callback]() { callback(keepObject.get()); };
    auto* seq = engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(call));
    if (seq) node->runAction(seq);
    return seq;
}

