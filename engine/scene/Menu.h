#pragma once
// A layer of tappable items. It takes touches as a swallowing handler (priority -128 by
// default): a touch that begins on an enabled, visible item selects it; moving off and back
// unselects and reselects; lifting the finger on the item activates it; a cancellation
// unselects. One touch is followed at a time.
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {

class Menu : public Layer {
public:
    static constexpr int kDefaultPriority = -128;
    enum class State { Waiting, TrackingTouch };

    static Menu* create();
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    bool initWithItems(const std::vector<MenuItem*>& items);
    const char* className() const override { return "Menu"; }

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    State getState() const { return state_; }
    MenuItem* getSelectedItem() const { return selectedItem_; }

    void alignItemsVertically(float padding = 5.0f);
    void alignItemsHorizontally(float padding = 5.0f);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;

protected:
    // The topmost enabled, visible item under the touch, or null.
    virtual MenuItem* itemForTouch(Touch* touch);
    State state_ = State::Waiting;
    MenuItem* selectedItem_ = nullptr;  // a child: not retained
    bool enabled_ = true;
};

}  // namespace engine
