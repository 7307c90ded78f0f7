#pragma once
// The help screen: the game's instructions as one tall page that scrolls vertically, opening at
// its top, with a back button at the foot of the page that leads to the level map. Built fresh
// each time; the scene owns the layer, the layer its scroll view.
#include "ZuScene.h"
#include "ZuScrollView.h"
#include "engine/scene/Layer.h"

class ZuMenu;

class csHelp : public engine::Layer, public ZuScrollViewDelegate {
public:
    static constexpr int zBackground = -111;
    // Space around the page items, from the bottom up: 50 under the back button, 80 above it, 40
    // between the pictures and 30 over the top one.
    static constexpr float marginBottom = 50, gapButton = 80, gapPictures = 40, marginTop = 30;
    static constexpr float pageSlack = marginBottom + gapButton + gapPictures + marginTop;

    // The "csHelp" scene (autoreleased).
    static ZuScene* __scene1();
    static ZuScene* zu_clone() { return __scene1(); }

    bool init() override;
    const char* className() const override { return "csHelp"; }

    // The back button: to the level map.
    void call_back(ZuMenu* menu);
    void keyBackClicked() override;

    void scrollViewDidScroll(ZuScrollView*) override {}
    void scrollViewDidZoom(ZuScrollView*) override {}
    ZuScrollViewDelegate* getDelegate() const { return delegate_; }
    void setDelegate(ZuScrollViewDelegate* d) { delegate_ = d; }

    ZuScrollView* scrollView() const { return scroll_; }

private:
    ZuScrollView* scroll_ = nullptr;           // a child
    ZuScrollViewDelegate* delegate_ = nullptr;  // not owned; nothing sets it
};
