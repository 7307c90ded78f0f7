#pragma once
// A node that can take touches (a targeted handler with a priority, swallowing by default)
// and the back key. It registers while it is running and touch-enabled.
#include "engine/core/Keypad.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    static Layer* create();
    bool init() override;
    const char* className() const override { return "Layer"; }

    void onEnter() override;
    void onExit() override;

    virtual void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Lower values are asked first. Takes effect at once when registered.
    virtual void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool on);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    // Registers this layer's handler; subclasses change how (priority, swallowing).
    virtual void registerWithTouchDispatcher();
    virtual void unregisterWithTouchDispatcher();

    virtual void setKeypadEnabled(bool on);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    bool onTouchBegan(Touch* touch) override { return false; }

protected:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
    bool registered_ = false;
};

}  // namespace engine
