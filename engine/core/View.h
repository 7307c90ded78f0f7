#pragma once
// The drawing surface as the game sees it: the window's frame size in pixels, the design
// resolution the game lays out in, and the policy that maps one onto the other. It also turns
// platform input (pixel coordinates, top-left origin) into touches in design units.
#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch;
class TouchDispatcher;

enum class ResolutionPolicy {
    ExactFit = 0,     // stretch both axes independently
    NoBorder = 1,     // one scale, the larger: the design covers the screen, overflow cut off
    ShowAll = 2,      // one scale, the smaller: all of the design shows, letterboxed
    FixedHeight = 3,  // the design height fits; the width follows the screen
    FixedWidth = 4,   // the design width fits; the height follows the screen
};

class View {
public:
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The part of the design area that the screen shows, in design units.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Where the design rectangle lands in the window, in pixels (GL convention, bottom-left).
    Rect getViewportRect() const { return viewport_; }

    // Window pixels (top-left origin) <-> design units (bottom-left origin).
    Vec2 pixelToDesign(const Vec2& pixel) const;
    Vec2 designToPixel(const Vec2& design) const;

    // Platform input, in window pixels. Unknown ids on move/end are ignored.
    void handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]);
    // Ends every touch still down (window lost focus, app went to the background).
    void cancelAllTouches();
    size_t activeTouchCount() const { return touches_.size(); }

    void setTouchDispatcher(TouchDispatcher* dispatcher) { dispatcher_ = dispatcher; }
    ~View();

private:
    enum class Phase { Move, End, Cancel };
    void update();
    void handleExisting(Phase phase, int count, const int ids[], const float xs[], const float ys[]);

    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::NoBorder;
    float scaleX_ = 1, scaleY_ = 1;
    Rect viewport_;
    std::map<int, Touch*> touches_;  // retained
    TouchDispatcher* dispatcher_ = nullptr;
};

}  // namespace engine
