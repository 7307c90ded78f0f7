#pragma once
// Instant actions that call code. CallFunc calls a function; CallFuncN passes it the node the
// action runs on. Either may hold a target object, retained for as long as the action lives,
// so a callback that uses it never sees it freed.
//
// Subclasses that call something else override execute() (and clone(), which otherwise copies
// only the CallFunc part); they set the retained target with initWithTarget(). CallMember<T>
// is such a subclass for a member function of one argument of type T, stored as a copy.
// Factories return autoreleased actions, or null (logged) on a null function or target.
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/actions/ActionSupport.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    // Calls fn while keeping target alive.
    static CallFunc* create(Ref* target, std::function<void()> fn);

    // The call itself; runs once each time the action is stepped or updated.
    virtual void execute();
    void update(float t) override { execute(); }
    // The same call (with the same target).
    CallFunc* clone() const override;
    // Calling is its own reverse: the same call.
    CallFunc* reverse() const override { return clone(); }

    Ref* getTargetObject() const { return targetObject_.get(); }

protected:
    // Sets the retained target; false (logged) when it is null.
    bool initWithTarget(Ref* target);
    bool initWithFunction(std::function<void()> fn);

    RefPtr<Ref> targetObject_;
    std::function<void()> function_;
};

class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    static CallFuncN* create(Ref* target, std::function<void(Node*)> fn);

    void execute() override;
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override { return clone(); }

protected:
    std::function<void(Node*)> functionN_;
};

// Calls (target->*member)(arg) on a retained target. The member may be virtual and may belong
// to any class derived from Ref (single or multiple inheritance, not virtual inheritance).
template <class T>
class CallMember : public CallFunc {
public:
    using Member = void (Ref::*)(T);

    // `member` may belong to the target's class or to one of its bases.
    template <class C, class M>
    static CallMember* create(C* target, void (M::*member)(T), T arg) {
        static_assert(std::is_base_of<Ref, M>::value, "CallMember: the member's class must be a Ref");
        static_assert(std::is_base_of<M, C>::value, "CallMember: the target has no such member");
        return createWith(static_cast<M*>(target), static_cast<Member>(member), std::move(arg));
    }
    static CallMember* createWith(Ref* target, Member member, T arg) {
        CallMember* a = new CallMember();
        if (!a->initWithMember(target, member, std::move(arg))) {
            a->release();
            return nullptr;
        }
        a->autorelease();
        return static_cast<CallMember*>(a);
    }

    void execute() override {
        if (Ref* t = targetObject_.get()) (t->*member_)(arg_);
    }
    CallMember* clone() const override { return createWith(targetObject_.get(), member_, arg_); }
    CallMember* reverse() const override { return clone(); }

    Member getMember() const { return member_; }
    const T& getArgument() const { return arg_; }

protected:
    bool initWithMember(Ref* target, Member member, T arg) {
        if (!initWithTarget(target)) return false;
        if (!member) {
            ENGINE_LOGE(actiondetail::kTag, "CallMember: null member function");
            return false;
        }
        member_ = member;
        arg_ = std::move(arg);
        return true;
    }

    Member member_ = nullptr;
    T arg_{};
};

}  // namespace engine
