#pragma once
// The level description: one process-wide object that csGD::setData(level) regenerates from
// the level number and draws of the single random generator. The board engine, the game scene
// and the panels read it through sharec_sgd() and change the attempt's counters through
// share_sgd(). Generation cannot fail: out-of-range values are clamped and every retry loop
// ends. The move history (getSkByGb / setSkByGb) adapts the move budget between attempts.
#include <cstdint>
#include <set>
#include <vector>

#include "base/bBack_type.h"
#include "base/h_pos.h"
#include "base/h_size.h"

class csBossSource;

// Key of a move-history entry.
struct _gb_type {
    int16_t kind = 0;
    int16_t subKind = 0;
    int16_t level = 0;
};

// Value of a move-history entry: whether the counted attempt passed, and a move count.
struct _sk_type {
    uint8_t passed = 0;
    int value = 0;
};

class csGD {
public:
    // Level kinds.
    enum : unsigned { kindClear = 0, kindCollect = 1, kindFood = 2, kindMire = 3, kindBoss = 4 };
    static constexpr int bossColourMark = 4991;  // goals[0][c] of a boss colour
    static constexpr int mireType = 7;           // goals[2][7]: mire cells to clear
    static constexpr int maxLevel = 199;

    unsigned level = 0;       // 0-based; the map shows level + 1
    unsigned kind = 0;        // 0..4
    unsigned subKind = 0;     // 0..14: board variant and colour count
    unsigned moves = 0;       // move budget
    unsigned movesUsed = 0;
    unsigned movesBought = 0;
    unsigned continues = 0;
    unsigned score = 0;
    unsigned stars = 0;
    unsigned goldWon = 0;
    unsigned goals[4][8] = {};   // [piece class][piece type]; column 0 = all types of the class
    int colours[7] = {};         // types 1..7 shuffled; the first colourCount are in play
    uint8_t hardFlag[8] = {};    // by piece type: 1 = hard colour
    float hardness[8] = {};      // by piece type: 0.3..0.6 for a hard colour
    int colourCount = 4;
    float clearRate = 0;
    bBack_type board;            // non-zero: the cell exists
    bBack_type mireMask;         // 0: the cell starts under mire
    h_size<h_pos, 3u, false> cellOrder;  // every board cell once, in first-fill order
    std::vector<h_pos> exitCells;        // bottom cells where food leaves (food-drop)
    std::set<int> usedColours;
    std::set<int> hardColours;
    h_size<int, 1u, false> usedRing;     // colours in play, freshly shuffled
    h_size<int, 1u, false> hardRing;     // hard colours in play, freshly shuffled

    // The kind chosen for the previous non-boss level (process-wide; 0 at start).
    static unsigned lastKind;

    // A kind (and optionally a sub-kind) that setGB() takes instead of drawing them, for tools
    // that study one kind of level (the balance simulator). kind < 0 (the default) leaves the
    // choice to the generator; subKind < 0 draws the sub-kind by the kind's own rule. A forced
    // level neither reads nor sets lastKind.
    struct pick_type {
        int kind = -1;
        int subKind = -1;
    };
    static void setPick(const pick_type& pick);
    static pick_type pick();
    // Whether the generator can give level L (0-based) this kind and sub-kind: the sub-kind
    // rules of setGB() (the boss kind only where the boss table can place a boss).
    static bool canGenerate(unsigned kind, unsigned subKind, unsigned L);

    // Where boss levels are looked up (not owned; the player record installs its table).
    // Without one no level is a boss level, and a warning is logged once.
    static void setBossSource(const csBossSource* source);
    static const csBossSource* bossSource();
    static bool isBossLevel(unsigned level);

    // Generates level n (0-based) into this description.
    void setData(unsigned n);
    // A new attempt on the same level: play counters (and a boss's damage) back to 0.
    void reset_gd();

    // Move history. getSkByGb reads the entry's value into out.value and, when it was learned in
    // this run, out.passed, and returns true then. Key fields are clamped into range.
    static bool getSkByGb(const _gb_type& key, _sk_type& out);
    // Records an attempt on this level (uses `moves` for a failure).
    void setSkByGb(const _gb_type& key, const _sk_type& result) const;
    _gb_type gbKey() const;
    // Level start: adapts `moves` from the history and returns the entry read, which the end of
    // the attempt needs for a failure.
    _sk_type adapt_moves();
    // End of an attempt: the history result for a pass or a failure; a pass after buying moves
    // counts as a failure but keeps the measured value. `assists` is the board engine's count.
    _sk_type sk_result(bool passed, int assists, const _sk_type& readAtStart) const;

    // Generation steps, in the order setData runs them.
    void clear();
    void setGB();
    void setCt();
    void makeBack();
    void set2Tt();
    void setGoodType();
    void set2Tt0();
    void set2Tt1();
    void set2Tt2();
    void set2Tt3();
    void set2Tt4();
    void type2_setBpos();
    void type2_setTag(int total);
    static void type3_getFlag(int budget, std::multiset<int>& shapes);
    int type3_setMireByFlag(const std::multiset<int>& shapes);

    // Helpers for readers: whether a cell exists; the number of board cells; mire cells on board.
    bool exists(int x, int y) const { return bBack_type::inside(h_pos(x, y)) && board[h_pos(x, y)] != 0; }
    int cellCount() const;
    int mireCount() const;
    // Weight of a colour's goal: lower for a hard colour.
    float weight(int colour) const;
};

// The process-wide level description, for writing and for reading.
csGD* share_sgd();
const csGD* sharec_sgd();
