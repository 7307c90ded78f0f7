#pragma once
// What a node must offer for ProgressTo / ProgressFromTo to drive it: a percentage, 0 to 100
// (a progress bar implements it). The actions find it on their target with dynamic_cast.
namespace engine {

class PercentageTarget {
public:
    virtual ~PercentageTarget() = default;
    virtual void setPercentage(float percent) = 0;
    virtual float getPercentage() const = 0;
};

}  // namespace engine
