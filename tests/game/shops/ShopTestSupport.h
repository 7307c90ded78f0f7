#pragma once
// The shops on a plain test screen: a fresh framework (memory store, hand-stepped clock,
// recording audio, headless message boxes) with the game's shipped sheets and fonts, a running
// ZuScene with the helper node, a fresh player record, and taps on buttons by their place on
// screen through the touch dispatcher.
#include <string>
#include <vector>

#include "ZuScene.h"
#include "tests/zuveno/ZuFixture.h"

class ZuMenu;

namespace shoptest {

class ShopFixture : public zutest::ZuFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a new test screen (the overlays' static pointers go with the old one).
    void newScreen();
    // Enough frames for an overlay to slide in or out.
    void settle() { frames(40); }
    // A tap on the centre of `node` as it shows on screen now.
    void tap(engine::Node* node);
    // The button with that tag inside `root`, or null.
    static ZuMenu* button(engine::Node* root, int tag);
    // Every node of that class in the running scene.
    std::vector<engine::Node*> all(const char* className);
    // The text of the first label found with that tag inside `root`; "" when none.
    static std::string labelText(engine::Node* root, int tag);
    int clicks() const;
    std::vector<std::string> messages();

    ZuScene* scene_ = nullptr;
    int touchId_ = 1;
};

}  // namespace shoptest
