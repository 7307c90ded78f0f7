#pragma once
// The pause panel over the game screen: restart the level, leave to the level map, sound off or
// on, share a screenshot, more apps, and a close button back to play. An overlay on the running
// scene (z 4128) behind a full-screen blocker that swallows the touches below; the game under it
// goes on running. The scene owns the panel; oncep names the open one (null while none is open
// or the last one is on its way out). Main thread only.
#include "engine/scene/Layer.h"

class ZuMenu;

class csPause : public engine::Layer {
public:
    static constexpr int zOrder = 4128;
    static constexpr int zContent = 10;
    static constexpr int blockerPriority = -31;
    static constexpr int buttonPriority = -32;
    // Button tags: 1500 + the number of the button's picture "p15-%02d.png1".
    static constexpr int tagRestart = 1502;
    static constexpr int tagLeave = 1503;
    static constexpr int tagSoundOff = 1504;  // shown while sound is on
    static constexpr int tagSoundOn = 1505;   // shown while sound is off
    static constexpr int tagShare = 1506;
    static constexpr int tagMoreApps = 1507;

    static csPause* oncep;

    // Opens the panel on the running scene, unless one is open or no scene runs. Returns the
    // new panel, else null.
    static csPause* create();

    const char* className() const override { return "csPause"; }
    bool init() override;

    // Restart and leave replace the screen below: restart builds the running screen again
    // (the game screen) on the same generated level with fresh counters, leave goes to the
    // level map. The sound buttons swap places and switch sound and music for good (the
    // player record keeps it).
    void call_menu(ZuMenu* button);
    // Back to play: the panel slides out and goes; the background music stops (play is
    // without music). A second call while it leaves does nothing.
    void call_back(ZuMenu* button);
    void call_none(ZuMenu*) {}

    bool isClosing() const { return blocker_ == nullptr; }
    engine::Node* content() const { return content_; }
    ZuMenu* button(int tag) const;

protected:
    csPause() = default;
    ~csPause() override;

private:
    void showSoundButtons(bool soundOn);

    ZuMenu* blocker_ = nullptr;  // children
    engine::Node* dim_ = nullptr;
    engine::Node* content_ = nullptr;
};
