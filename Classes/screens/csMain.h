#pragma once
// The main menu, the first screen: background, title and three buttons (play, share, more
// apps) popping in one after another, the background music and the privacy-policy link. Built
// fresh by its creator every time it is entered; the scene owns the layer.
#include "ZuScene.h"
#include "engine/scene/Layer.h"

class ZuMenu;
class hNode;

class csMain : public engine::Layer {
public:
    // Button tags: 100 + the number of the button's picture.
    static constexpr int tagTitle = 102;
    static constexpr int tagPlay = 103;
    static constexpr int tagShare = 104;
    static constexpr int tagMoreApps = 105;
    static constexpr int zBackground = -9988;
    static constexpr int zItems = 10;

    // The "csMain" scene (autoreleased; the caller runs it).
    static ZuScene* __scene1();
    static ZuScene* zu_clone() { return __scene1(); }

    bool init() override;
    const char* className() const override { return "csMain"; }

    // The three buttons: play goes to the level map, share shares a screenshot, more apps opens
    // the maker's page. Other tags do nothing.
    void call_menu(ZuMenu* menu);
    // The back key: the scene stack's back step (the creator switches the key off).
    void keyBackClicked() override;

private:
    hNode* helper_ = nullptr;  // the process's helper node, a child while this screen shows
};
