#pragma once
// The pre-level panel: opens over the level map once a level has been generated, shows its
// number, the best stars reached so far, its goal and three of the six props with their counts;
// the play button starts the level (a life, unless the last win waived it) and the close button
// leaves the map as it was. create() adds the panel to the running screen, which owns it;
// csPlay::oncep names the open one, and a second is never opened while one is.
#include "panels/csPanel.h"

class ZuLabelBMFont;
class ZuMenu;

class csPlay : public csPanel {
public:
    static constexpr int propTag = 301;
    static constexpr int livesRequest = 4096;
    static constexpr int unlockedPropRequest = 24576;
    static constexpr int lockedPropRequest = 12288;
    static constexpr int unseen = 32768;  // a count never shown yet

    struct slot_type {
        ZuMenu* button = nullptr;
        int prop = 0;
        ZuLabelBMFont* label = nullptr;
        int shown = unseen;
    };

    static csPlay* oncep;
    // When set, starting a level costs a life; when clear, the next start is free and sets it.
    static uint8_t need_sublives;

    // Null when a panel is already open or no screen runs.
    static csPlay* create();
    ~csPlay() override;
    const char* className() const override { return "csPlay"; }
    bool init() override;

    void call_play(ZuMenu* button);
    void call_menu(ZuMenu* button);
    void call_back(ZuMenu* button);
    void upNum(float dt);

    slot_type slots[3];
    engine::Node* starSprites[4] = {};

private:
    void buildGoal();
};
