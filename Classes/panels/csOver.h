#pragma once
// The result panel over the game screen when a level ends. Mode 0: out of moves, continue for
// gold; mode 1: passed, with stars, score and gold won, replay or go on; mode 2: failed for good,
// retry or skip the level for gold. It leaves by returning to the game (continue), rebuilding the
// game screen (retry, replay), or going to the level map (next, skip, close). create() adds the
// panel to the running screen, which owns it; csOver::oncep names the open one. Not enough gold
// never fails: the gold shop opens and the panel stays.
#include "panels/csPanel.h"

class ZuMenu;

class csOver : public csPanel {
public:
    enum { tagReplay = 1602, tagNext = 1603, tagContinue = 1704, tagRetry = 1802, tagSkip = 1803 };
    static constexpr int lastLevel = 199;

    static csOver* oncep;
    // Closes an open panel first, then opens one in `mode` over the running screen (null when no
    // screen runs or the mode is not 0..2).
    static csOver* create(int mode);
    ~csOver() override;
    const char* className() const override { return "csOver"; }

    void call_menu(ZuMenu* button);
    void call_back(ZuMenu* button);
    // Prices of this attempt: a continue, and a skip of this level.
    static unsigned goon_gold();
    static unsigned pass_gold();
    // The success and star sounds: ids 256..259; other ids play nothing.
    static void playById(int id);
    // The move history is kept with the last-step record at exit; nothing to do here.
    static void saveLASTEP() {}

    int mode = 0;
    engine::Node* starSprites[4] = {};

private:
    bool initMode(int m);
    void buildPassed();
    void buildContinue();
    void buildFailed();
    void addStars(bool withEffects);
    ZuMenu* addButton(const char* frame, int tag, int z);
    void addLabel(const char* text, const engine::Vec2& at, const char* name, bool tinted);
    // Opens the next level after this one (next, and a paid skip).
    void goNext();
    // Raises the level reached past this level when it was the newest one, and saves at once.
    static void raiseLevelReached();
    // Removes the panel at once (a new panel replaces it).
    void close();
};
