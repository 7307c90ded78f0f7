#pragma once
// Runs actions at the same time; it lasts as long as its longest child. Each shorter child
// finishes (update(1), stop) once the spawn's time passes its own duration; the longest ones
// finish at t = 1 and follow overshooting easings past their end. Zero-duration and instant
// children run once, at the start. Children are retained.
// Factories return an autoreleased spawn, or null (logged) when the list is empty, holds a
// null action or an endless one. Like Sequence, Spawn::create(a, b) and
// Spawn::create(a, b, nullptr) both work.
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/Sequence.h"

namespace engine {

class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);

    template <class... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        std::vector<FiniteTimeAction*> list{first};
        bool terminated = false, misplaced = false;
        (Sequence::collect(list, terminated, misplaced, rest), ...);
        (void)terminated;
        return misplaced ? createMisplacedTerminator() : create(list);
    }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Spawn* clone() const override;
    // The reversed children, each shorter one delayed so that all of them end together, as
    // the forward children started together. Null (logged) when a child has no reverse.
    Spawn* reverse() const override;

    size_t size() const { return actions_.size(); }

private:
    static Spawn* createMisplacedTerminator();
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<char> running_;  // started and not yet finished in this pass
};

}  // namespace engine
