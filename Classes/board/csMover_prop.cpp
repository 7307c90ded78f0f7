// The board engine's props (preview and effect) and the reshuffle sequence.
#include <algorithm>
#include <cmath>

#include "ZuMenu.h"
#include "ZuParticle.h"
#include "base/zu_rand.h"
#include "board/csBoardActions.h"
#include "board/csMover.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "helpers/hNode.h"
#include "level/csGD.h"

using engine::Vec2;

namespace {
// A particle effect in the effects layer at z 50, removed when it has finished.
engine::ParticleSystem* effect(engine::Layer* layer, const char* file, const Vec2& at) {
    // The clone may be null, and then nothing is added to the layer. Callers that go on to set the
    // beam's spread test the returned pointer first.
    ZuCCParticleSystemQuad* p = zu_particle_clone(file);
    if (!p) return nullptr;
    p->setAutoRemoveOnFinish(true);
    p->setPosition(at);
    layer->addChild(p, 50);
    return p;
}
}  // namespace

// Preview step: picks the cells a prop would touch and leaves them in highlight, which game_rprop
// later acts on. An outside cell or a prop beyond 0 to 5 leaves highlight empty, so an older
// preview cannot linger.
void csMover::game_fprop(int prop, const h_pos& cell) {
    highlight.clear();
    if (!bBack_type::inside(cell) || prop < 0 || prop > 5) return;
    auto fruit = [this](const h_pos& p) {
        csCandy* c = pieces[p].candy;
        return c && c->isCandy();
    };
    auto add = [&](const h_pos& p) {
        if (fruit(p)) highlight.insert(p);
    };
    switch (prop) {
        case 0:
            for (int k = 1; k <= 9; ++k) add(cell.getNumId(k));
            break;
        case 1:
            for (int y = 0; y < 9; ++y) add(h_pos(cell.x, y));
            // The column loop has already offered the chosen cell, so the row loop skips that
            // column.
            for (int x = 0; x < 9; ++x)
                if (x != cell.x) add(h_pos(x, cell.y));
            break;
        case 2:
        case 4: {
            // Props 2 and 4 select by type across the whole board. A cell with no matchable type
            // selects nothing, and this test must stay ahead of the ltGuard read, which needs a
            // piece in the cell.
            const int t = mtype(cell);
            if (!t) break;
            if (prop == 4 && pieces[cell].candy->ltGuard > 0) break;
            for (int i = 0; i < cellOrder->size(); ++i) {
                const h_pos c = (*cellOrder)[i];
                if (mtype(c) == t) highlight.insert(c);
            }
            break;
        }
        case 3:
            for (int k : {2, 4, 5, 6, 8}) {
                const h_pos p = cell.getNumId(k);
                // Only pieces with flag 1 qualify, the ones game_rprop trades for flag 0 pieces.
                if (fruit(p) && pieces[p].candy->flag == 1) highlight.insert(p);
            }
            break;
        case 5:
            for (int i = 0; i < cellOrder->size(); ++i) add((*cellOrder)[i]);
            break;
        default:
            break;
    }
}

// Carries out a prop on the cells game_fprop left in highlight, so the preview has to come first;
// the cell passed here only positions effects. A type outside 0 to 7 becomes 0 before it is used
// as an index.
void csMover::game_rprop(int prop, int type, const h_pos& cell) {
    type = type >= 0 && type <= 7 ? type : 0;
    if (prop >= 0 && prop <= 2) {
        hNode::s_playmusic("prop_012.mp3");
        // The bounds start inverted, so minX <= maxX holds later only if prop 1 met at least one
        // existing cell.
        int minX = 9, maxX = 0, minY = 9, maxY = 0;
        for (const h_pos& c : highlight) {
            if (prop == 1 && exists(c)) {
                minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
                minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
            }
            csCandy* p = pieces[c].candy;
            if (!p) continue;
            if (prop == 2) {
                if (ZuCCParticleSystemQuad* spark = zu_particle_clone("part/start.plist")) {
                    spark->setPosition(POS::_ptp(cell));
                    effectsLayer->addChild(spark, 50);
                    // A system without a positive duration gets 1 second here, so the closing step
                    // still waits a real time after the flight.
                    float life = spark->getDuration() > 0 ? spark->getDuration() : 1.0f;
                    spark->runAction(engine::Sequence::create(engine::MoveTo::create(0.09f, POS::_ptp(c)),
                                                              engine::DelayTime::create(life), hNode::make_rfun(spark)));
                }
            }
            // The piece is recorded in removed before game_pop empties its cell, because
            // afterwards the cell no longer leads to it.
            p->pos = c;
            removed.push_back(p);
            game_pop(c);
        }
        game_rpc();
        if (prop == 0) {
            effect(effectsLayer, "part/jiugongbaokai.plist", POS::_ptp(cell));
        } else if (prop == 1 && minX <= maxX) {
            // Each beam sits at the middle of its span and its variance reaches both ways. Rows 2
            // to 6 give a vertical variance of (6 - 2 + 1) * 40 = 200.
            if (engine::ParticleSystem* beam = effect(effectsLayer, "part/hengshuxiao.plist",
                                                      Vec2(POS::getFx(cell.x), (POS::getFy(minY) + POS::getFy(maxY)) / 2)))
                beam->setPosVar(Vec2(10, (maxY - minY + 1) * 40.0f));
            if (engine::ParticleSystem* beam = effect(effectsLayer, "part/hengshuxiao2.plist",
                                                      Vec2((POS::getFx(minX) + POS::getFx(maxX)) / 2, POS::getFy(cell.y))))
                beam->setPosVar(Vec2((maxX - minX + 1) * 40.0f, 10));
        } else if (prop == 2) {
            avoid[type] = 20;
        }
    } else if (prop >= 3 && prop <= 5) {
        hNode::s_playmusic("prop_345.mp3");
        if (prop == 3) {
            for (const h_pos& c : highlight) {
                csCandy* old = pieces[c].candy;
                if (!old) continue;
                // The replacement keeps the type and lt of the old piece but has flag 0.
                csCandy* fresh = csCandy::create(old->type, 0);
                piecesLayer->addChild(fresh);
                fresh->setPos(c, false);
                fresh->setLt(old->lt);
                // The shell comes off: the piece changes class, so the tallies follow it.
                made[old->flag][old->type] -= 1;
                // Entry 0 of a made row is the total for that flag, so it moves together with the
                // type's entry. piecesMade stays unchanged because one piece replaces another.
                made[old->flag][0] -= 1;
                made[0][fresh->type] += 1;
                made[0][0] += 1;
                // Removal may free the old piece, so its type, flag and lt have to be read before
                // this point.
                old->removeFromParentAndCleanup(true);
                game_pop(c);
                game_push(c, fresh);
            }
        } else if (prop == 4) {
            for (const h_pos& c : highlight)
                if (csCandy* p = pieces[c].candy) p->twoLt();
            doubled[type] = 20;
        } else {
            // Prop 5 does not use the highlighted cells; the reshuffle walks cellOrder itself.
            start_flush();
        }
    }
    highlight.clear();
    if (highlightNode) highlightNode->setVisible(false);
}

// ----- reshuffle ---------------------------------------------------------------------------------

void csMover::start_flush() {
    // A request during a running reshuffle is dropped; otherwise shuffleStep would return to 0 and
    // the board would be replaced a second time.
    if (flushing_) return;
    flushing_ = true;
    restChecked_ = false;
    shuffleStep = 0;
    reshuffles_ += 1;
    schedule([this](float dt) { game_flush(dt); }, "game_flush");
}

// Advances one step per scheduler call. Step 0 locks input, step 1 replaces the board, and
// shuffleEndStep hands over to finish_flush. The steps between do nothing but let the animations
// play.
void csMover::game_flush(float) {
    const int step = shuffleStep++;
    if (step == 0) {
        if (pauseButton) pauseButton->setEnabled(false);
        setTouchEnabled(false);
        // The game_up loop must not see the board while cells are emptied and refilled;
        // finish_flush schedules it again.
        unschedule("game_up");
        busy = busyFrames;
        return;
    }
    if (step == shuffleEndStep) {
        finish_flush();
        return;
    }
    if (step != 1) return;

    const Vec2 centre = POS::shareOb();
    std::vector<csCandy*> kept;
    for (int i = 0; i < cellOrder->size(); ++i) {
        const h_pos c = (*cellOrder)[i];
        csCandy* p = pieces[c].candy;
        if (!p) continue;
        if (!p->isCandy()) {
            // The old row is saved in pos because placement reads it after the cell is emptied.
            // Emptying every kept cell first also lets kept pieces take each other's places.
            p->pos = c;
            kept.push_back(p);
            pieces[c].candy = nullptr;
            continue;
        }
        const float a = static_cast<float>(zu_rand() % 3600u) / 10.0f;
        const h_pos far(static_cast<int>(4 + 10 * std::cos(a)), static_cast<int>(4 + 14 * std::sin(a)));
        const unsigned r = zu_rand();
        p->setMaxOz();
        // The last argument lies between 3 and 5: a low byte of 51 gives 3 + 2 * 51 / 255 = 3.4.
        hNode::rotate_action(p, centre, POS::_ptp(far), 200, 50, 1.35f, 3 + 2.0f * (r & 0xFFu) / 255.0f);
        p->runAction(csRemoveAfter::create(1.5f));
        // The fruit leaves the tallies and its cell at once, while its sprite is still flying out.
        made[p->flag][p->type] -= 1;
        made[p->flag][0] -= 1;
        piecesMade -= 1;
        pieces[c].candy = nullptr;
    }
    // The cells above were written directly, without game_pop or game_push, so the change is
    // announced here.
    boardChanged();
    // Kept pieces go back on random empty cells (food keeps its row). A bounded number of draws,
    // then the first free cell in order, so a crowded row cannot hang the reshuffle.
    auto place = [this](csCandy* p, const h_pos& c) {
        p->stopAllActions();
        pieces[c].candy = p;
        p->setPos(c, false);
    };
    const int n = cellOrder->size();
    if (levelKind == csGD::kindFood || levelKind == csGD::kindMire) {
        for (csCandy* p : kept) {
            // Only pieces listed in specials on a food level are tied to their row; other kept
            // pieces may land in any free cell.
            const bool inRow = levelKind == csGD::kindFood && specials.count(p);
            bool done = false;
            for (int k = 0; k < 200 && !done; ++k) {
                // A row draw takes any x from 0 to 8 and can hit a hole in the board, hence the
                // exists test below.
                h_pos c = inRow ? h_pos(static_cast<int>(zu_rand() % 9u), p->pos.y)
                                : (*cellOrder)[static_cast<int>(zu_rand() % static_cast<unsigned>(n))];
                if (exists(c) && !pieces[c].candy) place(p, c), done = true;
            }
            for (int i = 0; i < n && !done; ++i) {
                const h_pos c = (*cellOrder)[i];
                if (exists(c) && !pieces[c].candy && (!inRow || c.y == p->pos.y)) place(p, c), done = true;
            }
            // Only a row-bound piece can still find a cell here: its row is full, so it gives up
            // the row. For the others the previous scan already covered every cell.
            for (int i = 0; i < n && !done; ++i) {
                const h_pos c = (*cellOrder)[i];
                if (exists(c) && !pieces[c].candy) place(p, c), done = true;
            }
            if (!done) {
                // No free cell at all: the piece leaves the board and stops counting.
                made[p->flag][p->type] -= 1;
                made[p->flag][0] -= 1;
                piecesMade -= 1;
                specials.erase(p);
                p->removeFromParentAndCleanup(true);
            }
        }
    } else {
        // No kind but food and mire keeps pieces of other classes; they leave with the fruit
        // rather than stay on screen outside every cell.
        for (csCandy* p : kept) {
            made[p->flag][p->type] -= 1;
            made[p->flag][0] -= 1;
            piecesMade -= 1;
            specials.erase(p);
            p->removeFromParentAndCleanup(true);
        }
    }
    const csGD* gd = sharec_sgd();
    for (int i = 0; i < n; ++i) {
        const h_pos c = (*cellOrder)[i];
        if (!exists(c) || pieces[c].candy) continue;
        const int type = new_type();
        int flag = 0;
        // The draw runs from 0 to 0.999, so a hardness of 0.25 gives flag 1 for 250 of 1000
        // values. Types without hardFlag skip the draw and use up no random number.
        if (gd->hardFlag[type] && gd->hardness[type] > static_cast<float>(zu_rand() % 1000u) / 1000.0f) flag = 1;
        csCandy* p = csCandy::create(type, flag);
        piecesMade += 1;
        made[flag][0] += 1;
        made[flag][type] += 1;
        piecesLayer->addChild(p);
        pieces[c].candy = p;
        p->pos = c;
    }
    boardChanged();
    // Kept and new pieces alike stay hidden for 1.2 seconds and grow for 0.3, reaching full size
    // at 1.5 seconds, the same time given to csRemoveAfter for the old fruit.
    for (int i = 0; i < n; ++i) {
        const h_pos c = (*cellOrder)[i];
        csCandy* p = pieces[c].candy;
        if (!p) continue;
        p->setVisible(false);
        p->setPos(c, false);
        p->setScale(0);
        p->runAction(engine::Sequence::create(engine::DelayTime::create(1.2f), engine::Show::create(),
                                              engine::ScaleTo::create(0.3f, 1.0f)));
    }
}

void csMover::finish_flush() {
    // Whatever ran on the way, every piece ends exactly on its cell, shown at full size.
    for (int i = 0; i < cellOrder->size(); ++i) {
        const h_pos c = (*cellOrder)[i];
        csCandy* p = pieces[c].candy;
        if (!p) continue;
        // A move still running would overwrite the position set next, so it is stopped first.
        p->stopAllActionsByTag(csCandy::tagMove);
        p->setPos(c, false);
        p->setVisible(true);
        p->setScale(1.0f);
        p->setRotation(0);
        p->reset_oz();
    }
    setTouchEnabled(true);
    if (pauseButton) pauseButton->setEnabled(true);
    // Undoes the lock of step 0: touch, pause button and game_up all come back, and flushing_ is
    // cleared so that another reshuffle can start.
    schedule([this](float dt) { game_up(dt); }, "game_up");
    unschedule("game_flush");
    flushing_ = false;
    // Let the loop look at the new board at once: it clears lines and finds the next move.
    busy = busyFrames;
}
