#pragma once
// A one-shot call action: calls a member function of a retained target with one argument, copied
// when the action is made (a node or other engine object passed as the argument is retained too,
// so the call never sees it freed). The member may be virtual. create() returns an autoreleased
// action, or null (logged by the engine) when the target or the member is null.
#include <type_traits>
#include <utility>

#include "engine/actions/CallFunc.h"
#include "engine/base/Ref.h"

template <class T>
class hCallFunc : public engine::CallMember<T> {
    using Base = engine::CallMember<T>;

public:
    using Member = typename Base::Member;

    template <class C>
    static hCallFunc* create(C* target, void (C::*member)(T), T arg) {
        static_assert(std::is_base_of<engine::Ref, C>::value, "hCallFunc: the target must be an engine object");
        return createWith(target, static_cast<Member>(member), std::move(arg));
    }
    static hCallFunc* createWith(engine::Ref* target, Member member, T arg) {
        hCallFunc* a = new hCallFunc();
        if (!a->initWithMember(target, member, std::move(arg))) {
            a->release();
            return nullptr;
        }
        a->keepArgument();
        a->autorelease();
        return a;
    }

    // Copies target, member and argument.
    hCallFunc* clone() const override { return createWith(this->targetObject_.get(), this->member_, this->arg_); }
    hCallFunc* copyWithZone() const { return clone(); }
    hCallFunc* reverse() const override { return clone(); }

private:
    hCallFunc() = default;

    void keepArgument() {
        if constexpr (std::is_pointer<T>::value &&
                      std::is_base_of<engine::Ref, std::remove_cv_t<std::remove_pointer_t<T>>>::value) {
            keptArgument_ = const_cast<engine::Ref*>(static_cast<const engine::Ref*>(this->arg_));
        }
    }

    engine::RefPtr<engine::Ref> keptArgument_;
};
