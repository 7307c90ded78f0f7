#pragma once
// The playing screen ("csGame"): the board engine with the head-up display above it (level,
// moves, score, stars and the goal items of the level's kind), the goal counting and its
// effects (cleared goal pieces fly to the HUD, others are flung off), the boss on boss levels,
// the two tutorials, and the end of the level (call_over: payout, stars, move history, the
// result panel). The level played is the process-wide level description, generated before the
// screen is built. __scene1() returns an autoreleased scene owned by the director once run;
// csGame::oncep names the running screen. Nothing here throws; a missing picture leaves that
// node out and play goes on.
#include <map>
#include <set>

#include "ZuScene.h"
#include "board/csMover.h"
#include "level/csGD.h"

class ZuLabelBMFont;
class ZuRenderTexture;
class gboss_type;
class csMire;
class csGameTutorialDelegate;
namespace engine {
class Sprite;
}

// The HUD's node references (children of the screen's layers; not owned here).
struct _csGd {
    _csGd();

    ZuLabelBMFont* levelLabel;
    ZuLabelBMFont* movesLabel;
    ZuLabelBMFont* scoreLabel;
    engine::Node* movesPanel;
    engine::Node* levelPanel;
    engine::Node* goalPanel;
    engine::Node* starSprites[3];
    engine::Node* goalBack[4];
    engine::Node* goalIcon[4];        // the icon of each goal item (kind 0: unused, see colourIcons)
    ZuLabelBMFont* goalLabel[4];
    engine::Node* colourIcons[8];     // kind 0 and the boss: the small piece of each colour, by type
    gboss_type* boss;
    csCandy* mireIcon;                // kind 3: the mire piece serving as icon
};

class csGame : public csMover, public _csGd {
public:
    static constexpr int maxEntries = 7;
    static constexpr int hudZ = 10;
    static constexpr float hudPeriod = 0.1f;
    static constexpr int mireHintPeriod = 16;
    static constexpr int dimmerZ = 4225;
    static constexpr int handZ = 4227;
    static constexpr int noProp = 6;
    static constexpr int introRequest = 16384;   // the prop shop's introduction page
    // Result panel modes.
    enum { overContinue = 0, overPassed = 1, overFailed = 2 };

    static ZuScene* __scene1();
    static csGame* oncep;
    csGame();
    ~csGame() override;
    const char* className() const override { return "csGame"; }

    bool init() override;
    void game_uppc(const h_pos& cell, int type, int number) override;
    void game_rpc2() override;
    void call_shop_prop(int mode, int prop) override;
    void call_pause(ZuMenu* button) override;
    void keyBackClicked() override;

    // The HUD update, every 0.1 s.
    void upNum(float dt);
    static void subOz10(engine::Node* node);
    static void addOz10(engine::Node* node);
    static engine::Action* ActionLabTag();

    // Goal effects.
    void rpc_act(csCandy* piece);
    void rpc_act(csCandy* piece, int entry, int type, int k);
    void upTagLab(csCandy* piece);
    void rpc_mire(int type, const engine::Vec2& at);
    void mireHint();

    // End of level.
    void call_over(bool passed);
    void good_over();
    void good_over2();
    void bad_over();

    // Tutorials.
    void upFristTs(float dt);
    void upPropTs(float dt);
    void addColor(const cell_set& cells, const h_pos& cell);
    void addColor(int prop);
    void startPropTutorial();
    bool fristBegan(const engine::Vec2& p);
    void fristMoved(const engine::Vec2& p);
    void fristEnded();
    bool propBegan(const engine::Vec2& p);
    void propMoved(const engine::Vec2& p);
    void propEnded(const engine::Vec2& p);

    // State the HUD update and the end of level keep (read by tests and the play harness).
    unsigned stars = 0;
    float performance = 0;
    bool over = false;
    bool ending = false;          // an end was asked for (touch is off until a continue)
    int entryCount = 0;
    cy_type entries[maxEntries];
    int displayed[maxEntries] = {};
    bool entryDone[maxEntries] = {};
    cell_set mireCells;
    int mireCleared = 0;
    int pendingHits = 0;          // boss hits waiting for their 0.48 s delay
    bool alternate = false;
    int overMode = -1;            // the mode the result panel was opened in (-1: none yet)
    _sk_type readAtStart;         // the move-history entry read at level start

    // Tutorial state.
    int tutorialStep = 0;
    uint8_t tutorialActive = 0;
    bool firstTutorial = false;   // the stars-dependent prop tutorial was offered in this attempt
    int taughtProp = noProp;
    h_pos sourceCell, targetCell;
    cell_set tutorialCells;
    ZuRenderTexture* dimmer = nullptr;
    engine::Sprite* hand = nullptr;
    csGameTutorialDelegate* delegate = nullptr;
    bool draggingSource = false;
    csCandy* tutorialPiece = nullptr;

    // The HUD updates made by any game screen of this process (the mire hint's clock).
    static unsigned hudTicks;

    // How far the goal is: 0..1 (the progress the stars are measured by).
    float progress(bool& won);
    // The goal count still missing, summed over the entries (boss: lives left).
    unsigned goalsLeft() const;

private:
    void buildHud();
    void buildBossHud();
    void buildGoalItems();
    engine::Vec2 entryTarget(int entry) const;
    engine::Node* entryIcon(int entry, int type) const;
    ZuLabelBMFont* plusLabel(const csCandy* piece, int k, int entry);
    void endTutorial(bool prop);
    void openResult(int mode);
    void landBossHit(int a);
    std::map<int, csMire*> mireNodes_;   // mud over the mire cells, by x + 9y (children)
    csCandy* hintMarker_ = nullptr;
};
