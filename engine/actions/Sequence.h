#pragma once
// Runs actions one after another. Each child starts (startWithTarget) only after the previous
// one has had its last update(1) and been stopped, also when one frame spans several children;
// a zero-duration or instant child runs exactly once per pass. Children are retained.
//
// Under easings: time that runs backwards (bouncing, elastic) moves within the current child
// only, so finished children are not replayed; progress past 1 (overshoot) carries the child
// that ends with the sequence beyond its end and back, and only t = 1 itself finishes it;
// progress below 0 takes the first child back before its start.
// Factories return an autoreleased sequence, or null (logged) when the list is empty, holds a
// null action or an endless one (RepeatForever). Sequence::create(a, b, c) and the
// null-terminated form Sequence::create(a, b, c, nullptr) both work; a null that is not a
// trailing `nullptr` literal (a failed create) is an error.
#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);

    template <class... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        std::vector<FiniteTimeAction*> list{first};
        bool terminated = false, misplaced = false;
        (collect(list, terminated, misplaced, rest), ...);
        (void)terminated;
        return misplaced ? createMisplacedTerminator() : create(list);
    }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Sequence* clone() const override;
    // The reversed children in the opposite order; null (logged) when a child has no reverse.
    Sequence* reverse() const override;

    size_t size() const { return actions_.size(); }
    FiniteTimeAction* getAction(size_t i) const { return actions_[i].get(); }

    // Shared by the variadic factories of the containers.
    template <class A>
    static void collect(std::vector<FiniteTimeAction*>& list, bool& terminated, bool& misplaced, A a) {
        if constexpr (std::is_same<A, std::nullptr_t>::value) {
            terminated = true;
        } else {
            static_assert(std::is_convertible<A, FiniteTimeAction*>::value, "Sequence/Spawn take finite actions");
            if (terminated) misplaced = true;
            list.push_back(a);
        }
    }

private:
    static Sequence* createMisplacedTerminator();
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<float> ends_;    // end time of each child from the sequence's start
    size_t cursor_ = 0;          // the first child not finished in this pass
    bool cursorStarted_ = false; // the cursor child has been started and not stopped
};

}  // namespace engine
