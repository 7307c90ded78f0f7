#pragma once
// The board engine: a layer that owns the 9 x 9 board's cell tables and runs the play loop on
// the per-frame scheduler: match search, clearing and scoring, gravity and refill, numbers on
// the next possible move, hints, reshuffles, touch input and swapping, props. The level it plays
// is the process-wide level description (share_sgd()), read when init() runs. The game scene
// derives from it and fills the two hooks game_uppc and game_rpc2. Pieces are child nodes of the
// board's layers; the cell tables point at them without owning them. Nothing here throws; a
// missing picture or sound is logged by the framework and play goes on without it.
#include <cstdint>
#include <set>
#include <vector>

#include "base/POS.h"
#include "base/bBack_type.h"
#include "base/game_data.h"
#include "base/h_pos.h"
#include "base/h_size.h"
#include "board/csBoardState.h"
#include "board/csCandy.h"
#include "engine/base/Geometry.h"
#include "engine/actions/Action.h"
#include "engine/scene/Layer.h"

class ZuLabelBMFont;
class ZuMenu;

// Result of the move evaluator.
struct fgood_type {
    bool found = false;
    h_pos from;
    h_pos to;
    int type = 0;
    uint8_t count = 0;
    uint8_t value = 0;
};

// A timed release of goal-icon pieces.
struct release_type {
    int period = 0;
    int start = 0;
    int spare = 0;
};

// A cleared group: its size (the other words are spare).
struct grp_type {
    int size = 0;
    int w1 = 0;
    int w2 = 0;
};

// The board engine's plain data, zeroed when constructed.
struct _movezd {
    _movezd();

    int piecesMade;
    int made[4][8];
    int avoid[8];
    int doubled[8];
    int chain;
    int piecesCleared;
    int cleared[4][8];
    int numbersCleared[4][8];
    int extraWeightA[8];
    int extraWeightB[8];
    release_type releases[3];
    int releaseIndex;
    int releaseMove;
    bool running;
    int busy;
    int emptyCells;
    int numbersMove;
    unsigned frame;
    unsigned hintFrame;
    bool started;
    int score;

    // Layers and nodes (children of the board engine; not owned here).
    engine::Layer* backLayer;
    engine::Layer* hudLayer;
    engine::Layer* piecesLayer;
    engine::Layer* effectsLayer;
    engine::Layer* topLayer;
    engine::Node* highlightNode;
    engine::Node* boardSprite;
    engine::Node* headPictures[4];
    ZuMenu* pauseButton;
    engine::Node* sparePicture;
    engine::Node* dragIcons[6];
    engine::Node* propButtons[6];
    ZuLabelBMFont* countLabels[6];
    float menuLine;

    // Touch state.
    bool draggingPiece;
    bool draggingProp;
    bool tapPending;
    int heldProp;
    int missingSides;
    float boardBottom;
    float boardTop;
    csCandy* heldPiece;
    h_pos touchCell;
    h_pos moveCell;
    h_pos tappedCell;

    bool propDisabled[6];
    int assists;
    int shuffleStep;
};

class csMover : public engine::Layer, public _movezd {
public:
    using cell_set = ::cell_set;
    static constexpr int busyFrames = 30;
    static constexpr int hintFrames = 90;
    static constexpr int shuffleEndStep = 93;
    static constexpr int propWeights[6] = {1, 2, 2, 1, 3, 3};
    static constexpr int reshuffleWeight = 3;
    static constexpr int propButtonTag = 404;
    static constexpr int propButtonFirstFrame = 4;
    static constexpr int dragIconTag = 301;

    csMover();
    ~csMover() override;

    // Hooks of the game scene.
    virtual void game_uppc(const h_pos& cell, int type, int value) = 0;
    virtual void game_rpc2() = 0;
    // Builds the layers, the board, the first pieces and the prop buttons; play starts 0.3 s later.
    bool init() override;
    virtual void game_swap(h_pos a, h_pos b);
    virtual void game_drpc(csCandy* piece);
    virtual void game_rpc();

    // Touch entry points (also reached through the touch dispatcher).
    bool gcc_Began(const engine::Vec2& point);
    void gcc_Moved(const engine::Vec2& point);
    void gcc_Ended(const engine::Vec2& point);
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch*) override {}
    void registerWithTouchDispatcher() override;
    void onEnter() override;

    // Match finding.
    void game_find(cell_set& result, const h_pos& cell, unsigned stamp);
    void game_find();
    void game_fgood(cell_set& set, const h_pos& cell);
    cell_set& game_fgood();
    void game_fgood(const h_pos& cell, fgood_type& result, bool byCount);
    bool game_hempty();
    // Whether the last game_fgood() found a move (any legal swap or goal-icon use that acts).
    bool fgoodFound() const { return fgoodFound_; }
    // Every legal swap of the board now, as the touch rules allow them (4-neighbours, and the
    // diagonal swaps at the shape's edges).
    std::vector<std::pair<h_pos, h_pos>> legal_swaps();
    // The cells a swap would clear at once (empty when it is refused); the board is unchanged.
    void trial_swap(const h_pos& a, const h_pos& b, cell_set& out);

    // Clearing, falling and refill.
    void game_up(float dt);
    void game_rfind();
    void game_dwon();
    void game_push(const h_pos& cell, csCandy* piece);
    void game_push(const h_pos& cell, const h_pos& from);
    void game_pop(const h_pos& cell);
    csCandy* newCandy(int x);
    static int new_type();
    void game_NewLt();

    // Props.
    void game_fprop(int prop, const h_pos& cell);
    void game_rprop(int prop, int type, const h_pos& cell);
    virtual void call_shop_prop(int mode, int prop);
    virtual void call_pause(ZuMenu* button);

    // Setup and reshuffle.
    void create_back();
    void create_data();
    void init2(float dt);
    void game_uprop(float dt);
    void game_flush(float dt);
    // Starts the reshuffle sequence.
    void start_flush();
    // Where prop button i sits (and where a touch picks its prop up).
    engine::Vec2 propButtonPos(int i) const;

    // The arc path the game scene flies pieces along (autoreleased).
    static engine::ActionInterval* MoveAction(const engine::Vec2& from, const engine::Vec2& to, float duration,
                                              bool clockwise);

    // Cell tables and sets.
    std::vector<csCandy*> removed;
    h_size<cell_set, 1u, false> matchRing;
    h_size<grp_type, 4u, false> groupRing;
    cell_set highlight;
    game_data pieces;
    game_data overlay;
    engine::Vec2 touchStart, touchNow, touchCellCentre;
    std::set<csCandy*, bool (*)(const csCandy*, const csCandy*)> specials;

    // Level links (set by init).
    h_size<h_pos, 3u, false>* cellOrder = nullptr;
    const bBack_type* board = nullptr;
    const bBack_type* mireMask = nullptr;
    unsigned levelKind = 0;

    // Matchable type of a cell (0 for empty, outside, food, mire or goal-icon cells).
    int mtype(const h_pos& p) {
        csCandy* c = pieces[p].candy;
        return c && c->isCandy() ? c->type : 0;
    }
    bool exists(const h_pos& p) const { return bBack_type::inside(p) && (*board)[p] != 0; }
    // Whether the board is at rest: nothing to clear, fall or animate, no reshuffle running.
    // At rest also means the loop has looked for the next move since the last change.
    bool settled() const { return busy == 0 && !flushing_ && started && restChecked_; }
    bool isFlushing() const { return flushing_; }
    int reshuffles() const { return reshuffles_; }
    // Counts changes of the cells' pieces; a search of an unchanged board is not repeated.
    unsigned boardVersion() const { return version_; }
    // Tells the board its cells changed outside its own operations (a test writing kinds).
    void boardChanged() {
        ++version_;
        emptyKnown_ = false;
        allDirty_ = true;
    }

protected:
    // Cell sets of the one search pass, re-used so a pass allocates nothing when it finds nothing.
    cell_set scratch_;
    bool fgoodFound_ = false;
    bool flushing_ = false;
    bool restChecked_ = false;
    int reshuffles_ = 0;
    unsigned version_ = 1;
    unsigned quietVersion_ = 0;   // the board version the last search found no match on
    bool emptyKnown_ = false;     // emptyCells is kept up to date by game_push and game_pop
    // Cells the current flood fill has reached: marked with the fill's number, never cleared.
    unsigned fillMark_[81] = {};
    unsigned fillNumber_ = 0;
    // The last flood fill's component, as cell indexes.
    int comp_[81] = {};
    int compSize_ = 0;
    // Cells whose piece changed since the last search pass: a new line must run through one,
    // so a pass need only start there. allDirty_ asks for a pass over every cell.
    bool dirty_[81] = {};
    int dirtyList_[81] = {};
    int dirtyCount_ = 0;
    bool allDirty_ = true;
    int orderIndex_[81] = {};  // each cell's place in cellOrder
    void cellChanged(const h_pos& c) {
        ++version_;
        if (!bBack_type::inside(c)) return;
        const int i = c.x + 9 * c.y;
        if (!dirty_[i]) dirty_[i] = true, dirtyList_[dirtyCount_++] = i;
    }
    void clearDirty() {
        for (int k = 0; k < dirtyCount_; ++k) dirty_[dirtyList_[k]] = false;
        dirtyCount_ = 0;
        allDirty_ = false;
    }

private:
    void place_prop_buttons();
    void fall_sound();
    int draw_hard_flag(int type);
    bool first_fill_fix();
    void fgood_fallback(cell_set& s);
    void fgood_one(cell_set& set, const h_pos& cell, bool firstTypeOnly);
    void finish_flush();
};
