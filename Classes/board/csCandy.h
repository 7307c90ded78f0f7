#pragma once
// One piece on the board: a fruit, a hard fruit, a food item, a mire piece or a goal-icon piece.
// An 80 x 80 layer anchored at its middle showing a sheet picture and an optional one-digit
// number, animating its own moves, hint pulses and (for food) a wiggle. create() returns an
// autoreleased piece owned by whichever layer it is added to; out-of-range kinds are clamped,
// so every piece has type 0..7 and flag 0..3. A picture missing from the sheets leaves the
// piece without one (logged); nothing else can fail.
#include <cstdint>

#include "base/cy_type.h"
#include "base/h_pos.h"
#include "board/csBoardActions.h"
#include "engine/base/Geometry.h"
#include "engine/actions/Action.h"
#include "engine/scene/Layer.h"

class ZuLabelBMFont;

class csCandy : public engine::Layer, public cy_type {
public:
    static const engine::Size s_size;  // content size of every piece
    static const engine::Vec2 s_mp;    // picture position inside the piece
    static const engine::Vec2 s_ltp;   // number label position (lower right)
    // Action tags of an animated move: the move itself and the settle sequence.
    static constexpr int tagMove = 3001;
    static constexpr int tagSettle = 3002;
    static constexpr int tagOther = 3000;
    // A stamp no search pass uses (passes stamp with 15 bits), so a fresh piece is always visited.
    static constexpr unsigned freshStamp = 0xFFFFFFFFu;

    static csCandy* create(int type, int flag);
    bool init() override;
    const char* className() const override { return "csCandy"; }
    void writeTreeFields(engine::JsonWriter& out) const override;

    // Builds the picture for the current kind (the number label comes with the first number).
    void makeData();
    // The picture name of a kind, formatted into one static buffer (valid until the next call).
    static const char* name(int type, int flag);
    static const char* name(const cy_type& kind) { return name(kind.type, kind.flag); }

    int getType() const { return type; }
    int getFlag() const { return flag; }
    int getLt() const { return lt; }
    const h_pos& getPos() const { return pos; }
    bool isPact() const { return moving; }
    bool equal_cy(const cy_type& kind) const { return type == kind.type && flag == kind.flag; }
    // Changes the kind in place (the board's swap trial); the picture is not rebuilt.
    void setKind(int type_, int flag_) {
        type = type_;
        flag = flag_;
    }

    void setLt(int n);
    void twoLt();
    void setPos(const h_pos& cell, bool animated);
    void new_pos(const h_pos& cell) { pos = cell; }
    void reset_pos(bool animated);
    void reset_oz();
    void setTs();
    void setMaxOz();
    void lockSc() { scaleLocked = true; }
    void ulockSc() { scaleLocked = false; }
    void upfood();

    int lt = 0;
    int ltGuard = 0;
    engine::Node* sprite = nullptr;       // child, z 1, tag 1
    ZuLabelBMFont* label = nullptr;       // child, z 2, tag 2, once a number was shown
    h_pos pos;
    bool moving = false;
    unsigned stamp = freshStamp;
    bool raised = false;
    bool scaleLocked = false;
    engine::Node* foodMark = nullptr;     // child at z 168 once the food has wiggled
    // Creation order within the process: sets of pieces are ordered by it, so that a seed
    // replays the same walk through them.
    const unsigned serial;

private:
    csCandy(int type_, int flag_);
    static unsigned nextSerial_;
    // The settle sequence after an animated move (null when none runs).
    engine::FiniteTimeAction* settleSequence();
    // The move and settle of setPos, kept and run again for every cell a piece falls through.
    engine::RefPtr<csMoveTo> fall_;
    engine::RefPtr<csSettle> fallSettle_;
    void makeLabel(const char* text);
    void upfoodStep(engine::Node*);
};
