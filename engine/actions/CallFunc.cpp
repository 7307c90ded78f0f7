/*
 * Wraps a callable in an action and runs it through the virtual execute(). The factories reject
 * empty functions and null targets up front, while clone() copies the stored fields directly,
 * sharing the same target object. CallFuncN keeps its callable in functionN_ and leaves function_
 * empty, so it needs its own execute() and clone().
 */
#include "engine/actions/CallFunc.h"

#include "engine/scene/Node.h"

namespace engine {

using namespace actiondetail;

bool CallFunc::initWithTarget(Ref* target) {
    if (!checkNotNull(target, "CallFunc", "target")) return false;
    targetObject_ = target;
    return true;
}

bool CallFunc::initWithFunction(std::function<void()> fn) {
    if (!fn) {
        ENGINE_LOGE(kTag, "CallFunc: empty function");
        return false;
    }
    function_ = std::move(fn);
    return true;
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    return make<CallFunc>([&](CallFunc* a) { return a->initWithFunction(std::move(fn)); });
}

CallFunc* CallFunc::create(Ref* target, std::function<void()> fn) {
    return make<CallFunc>(
        [&](CallFunc* a) { return a->initWithTarget(target) && a->initWithFunction(std::move(fn)); });
}

void CallFunc::execute() {
    // Invoking an empty std::function throws, and function_ stays empty in subclasses that store
    // their callable elsewhere.
    if (function_) function_();
}

CallFunc* CallFunc::clone() const {
    return make<CallFunc>([&](CallFunc* a) {
        // Skips the init checks, so an action without a target object can be cloned too.
        a->targetObject_ = targetObject_;
        a->function_ = function_;
        return true;
    });
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    return make<CallFuncN>([&](CallFuncN* a) {
        if (!fn) {
            ENGINE_LOGE(kTag, "CallFuncN: empty function");
            return false;
        }
        a->functionN_ = std::move(fn);
        return true;
    });
}

CallFuncN* CallFuncN::create(Ref* target, std::function<void(Node*)> fn) {
    // Resolves to the one-argument overload, which checks the function, so an empty function is
    // reported before a null target.
    CallFuncN* a = create(std::move(fn));
    if (!a) return nullptr;
    if (!checkNotNull(target, "CallFuncN", "target")) return nullptr;  // a is autoreleased
    a->targetObject_ = target;
    return a;
}

void CallFuncN::execute() {
    if (functionN_) functionN_(target_);
}

CallFuncN* CallFuncN::clone() const {
    return make<CallFuncN>([&](CallFuncN* a) {
        a->targetObject_ = targetObject_;
        a->functionN_ = functionN_;
        return true;
    });
}

}  // namespace engine
