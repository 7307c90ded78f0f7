#pragma once
// A playable board on its own screen ("csBoard"), for trying a level before the game scene
// exists and for the board harness: the board engine with its two hooks filled plainly (a
// cleared hard fruit leaves a numbered fruit in its place; cleared pieces are counted, and mire
// under them is broken). __scene1() generates the level set by setLevel() and builds the
// screen; the scene is autoreleased and owned by the director once run.
#include <map>

#include "ZuScene.h"
#include "board/csMover.h"

class csBoard : public csMover {
public:
    static ZuScene* __scene1();
    // The level (0-based) the next __scene1() generates and plays.
    static void setLevel(unsigned level);
    static unsigned level();
    // The board of the running screen, or null.
    static csBoard* oncep;

    ~csBoard() override;
    const char* className() const override { return "csBoard"; }
    bool init() override;

    void game_uppc(const h_pos& cell, int type, int value) override;
    void game_rpc2() override;

    int rpcCalls = 0;     // clear steps handed to the hook
    int rpcPieces = 0;    // pieces in them
    int upgrades = 0;     // numbered fruit placed for cleared hard fruit
    int mireBroken = 0;

private:
    std::map<int, engine::Node*> mud_;  // mud over mire cells, by cell index
};
