/*
 * Generates the level kept in a file-wide variable, opens a board screen on it and answers the
 * engine's two hooks for cleared pieces. __scene1() fills the shared level data before the scene
 * is built, because the board engine plays from that data. mud_ ties mire cells to their pictures,
 * so breaking a cell's mire can find the picture to remove.
 */
#include "board/csBoard.h"

#include <algorithm>

#include "board/csBoardDraw.h"
#include "csDataBase/csMire.h"
#include "engine/actions/Actions.h"
#include "helpers/hNode.h"
#include "level/csGD.h"
#include "player/PageData.h"

namespace {
unsigned g_level = 0;
}

csBoard* csBoard::oncep = nullptr;

void csBoard::setLevel(unsigned level) { g_level = std::min<unsigned>(level, csGD::maxLevel); }
unsigned csBoard::level() { return g_level; }

ZuScene* csBoard::__scene1() {
    // The player record installs the boss table the generator asks about.
    PageData::shareInstance();
    csGD* gd = share_sgd();
    gd->setData(g_level);
    gd->reset_gd();
    return zu_build_scene<csBoard>("csBoard", &csBoard::__scene1);
}

csBoard::~csBoard() {
    // A newer board may already have taken oncep when this one dies; its pointer must survive.
    if (oncep == this) oncep = nullptr;
}

bool csBoard::init() {
    if (!csMover::init()) return false;
    oncep = this;
    // Mud over the mire cells, as the game scene shows it.
    for (int i = 0; i < cellOrder->size(); ++i) {
        const h_pos c = (*cellOrder)[i];
        if (!overlay[c].candy) continue;
        if (engine::Node* mud = csBoardDraw::mire()) {
            mud->setPosition(POS::_ptp(c));
            effectsLayer->addChild(mud, 5);
            mud_[c.x + 9 * c.y] = mud;
        }
    }
    return true;
}

void csBoard::game_uppc(const h_pos& cell, int type, int value) {
    const csGD* gd = sharec_sgd();
    if (type < 1 || type > 7 || !gd->hardFlag[type] || pieces[cell].candy) return;
    csCandy* fruit = csCandy::create(type, 0);
    piecesLayer->addChild(fruit);
    fruit->setPosition(POS::_ptp(cell));
    // One above the cleared value, capped at 3: value 1 gives 2, values 2 and 5 both give 3.
    fruit->setLt(std::min(value + 1, 3));
    piecesMade += 1;
    made[0][0] += 1;
    made[0][type] += 1;
    game_push(cell, fruit);
    fruit->stopAllActionsByTag(csCandy::tagMove);
    // A settle left running would set the scale against the grow-in below. Stopping it also loses
    // its pending reset_oz(), hence the direct call.
    fruit->stopAllActionsByTag(csCandy::tagSettle);
    fruit->reset_oz();
    fruit->setScale(0);
    fruit->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f), engine::ScaleTo::create(0.3f, 1.0f)));
    ++upgrades;
}

void csBoard::game_rpc2() {
    ++rpcCalls;
    rpcPieces += static_cast<int>(removed.size());
    if (levelKind != csGD::kindMire) return;
    for (csCandy* p : removed) {
        const h_pos c = p->pos;
        csCandy* mire = overlay[c].candy;
        if (!mire || p == mire) continue;
        // Emptied before the mire is handed on, so a second removed piece on this cell finds
        // nothing and mireBroken counts the cell once.
        overlay[c].candy = nullptr;
        mire->setLt(0);
        game_drpc(mire);
        ++mireBroken;
        auto it = mud_.find(c.x + 9 * c.y);
        if (it != mud_.end()) {
            // The mud flies off, then goes.
            engine::Node* mud = it->second;
            if (auto* blobs = dynamic_cast<csMire*>(mud)) blobs->stopMe();
            mud->runAction(engine::Sequence::create(engine::DelayTime::create(0.33f), hNode::make_rfun(mud)));
            mud_.erase(it);
        }
    }
}
