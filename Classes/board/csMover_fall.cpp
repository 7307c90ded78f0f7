// The board engine's frame loop: clearing and scoring, gravity, refill and numbers.
#include <algorithm>
#include <cmath>

#include "base/h_permutation.h"
#include "base/zu_rand.h"
#include "board/csBoardActions.h"
#include "board/csMover.h"
#include "engine/actions/Actions.h"
#include "helpers/hNode.h"
#include "level/csGD.h"

// Runs one step per scheduler call, chosen by the low two bits of frame: phase 1 searches and
// clears, phase 0 drops and refills, phase 2 looks for a move once the board is quiet, and phase 3
// idles. Searching and falling thus never share a frame, so a search sees the finished result of a
// gravity pass. game_push and game_pop put busy back to busyFrames, which keeps phases 0 and 1
// working until the changes stop.
void csMover::game_up(float) {
    if (running) {
        switch (frame & 3u) {
            case 1:
                if (busy > 0) {
                    game_find();
                    // Must come before game_rfind(), which empties matchRing. Only a search
                    // without a match counts down, so after the last change it takes 30 quiet
                    // searches, one every four frames or about 120 frames, to reach rest.
                    if (matchRing.empty()) busy -= 1;
                    // Called even without a match, because on food levels it also collects food
                    // standing on exit cells.
                    game_rfind();
                }
                break;
            case 0:
                if (busy > 0) {
                    game_dwon();
                    // Numbers wait until no board cell is empty, so they go to pieces that have
                    // finished falling.
                    if (!game_hempty()) game_NewLt();
                }
                break;
            case 2:
                // This phase comes every fourth frame and the test is strict, so hints repeat
                // after 92 frames, the first multiple of four above 90.
                if (busy == 0 && !flushing_ && (frame - hintFrame > static_cast<unsigned>(hintFrames) || frame < hintFrame)) {
                    hintFrame = frame;
                    cell_set& s = game_fgood();
                    if (!fgoodFound_) {
                        // No move is left: the reshuffle is charged to assists and restChecked_
                        // stays false, so settled() does not report rest on a board without a
                        // move.
                        assists += reshuffleWeight;
                        start_flush();
                    } else {
                        restChecked_ = true;
                        for (const h_pos& c : s)
                            if (csCandy* p = pieces[c].candy) p->setTs();
                    }
                }
                break;
            default:
                break;
        }
    }
    // Counts even while running is false, so the phase does not restart when play resumes.
    frame += 1;
}

// Empties the matched cells group by group, scores each group through game_rpc() and records its
// size for game_NewLt(). Each group must hold at least two cells, since the second in set order is
// read as the key.
void csMover::game_rfind() {
    if (!matchRing.empty()) {
        // One step per search pass, however many groups it found; fall_sound() picks its sound
        // from it.
        chain += 1;
        for (int i = 0; i < matchRing.size(); ++i) {
            cell_set& g = matchRing[i];
            auto it = g.begin();
            ++it;
            const h_pos key = *it;
            csCandy* keyPiece = pieces[key].candy;
            // Read before the loop below empties the key cell. It stays 0 unless the key piece is
            // a candy with flag 1, and 0 means no game_uppc() call for this group.
            const int upType = keyPiece && keyPiece->isCandy() && keyPiece->flag == 1 ? keyPiece->type : 0;
            int sum = 0;
            for (const h_pos& c : g) {
                csCandy* p = pieces[c].candy;
                // A cell already emptied, for instance by an earlier group of the same pass, is
                // skipped here but still counts in g.size().
                if (!p) continue;
                sum += p->lt;
                p->pos = c;
                removed.push_back(p);
                game_pop(c);
            }
            grp_type rec;
            rec.size = static_cast<int>(g.size());
            groupRing.push_back(rec);
            game_rpc();
            if (upType != 0) {
                // The group's mean lt, rounded to nearest: values 1, 2 and 2 give 5 / 3 + 0.5 =
                // 2.17, so 2. The hook runs after the cells are emptied and scored, so it finds
                // the key cell free.
                game_uppc(key, upType, static_cast<int>(std::trunc(static_cast<double>(sum) / g.size() + 0.5)));
            }
        }
        matchRing.clear();
    }
    if (levelKind == csGD::kindFood) {
        for (const h_pos& c : sharec_sgd()->exitCells) {
            csCandy* p = pieces[c].candy;
            if (!p || !p->isFood()) continue;
            p->pos = c;
            removed.push_back(p);
            game_pop(c);
            // Called per piece, so each food piece is scored as a group of one and earns no size
            // bonus.
            game_rpc();
        }
    }
}

// Scores and animates what is in removed, then empties it. The list must hold just one group at a
// time, because the bonus depends on its length. game_rpc2() runs while the list is still filled.
void csMover::game_rpc() {
    if (removed.empty()) return;
    for (csCandy* p : removed) {
        p->setMaxOz();
        p->runAction(engine::ScaleTo::create(0.12f, 1.2f));
        game_drpc(p);
    }
    game_rpc2();
    const int n = static_cast<int>(removed.size());
    // Larger groups pay more than in proportion: 3 pieces give 3, 4 give 8 and 5 give 15; one or
    // two give a point each.
    score += n >= 3 ? n * (n - 2) : n;
    removed.clear();
}

// Books one removed piece in the counters and adds its own points. Column 0 of cleared and
// numbersCleared holds the total for a flag, so real types start at 1.
void csMover::game_drpc(csCandy* piece) {
    const int t = piece->type, f = piece->flag;
    const csGD* gd = sharec_sgd();
    const unsigned goal = gd->goals[f][t];
    piecesCleared += 1;
    cleared[f][t] += 1;
    cleared[f][0] += 1;
    if (f == 0 || f == 1) {
        // A piece with lt 2 counts as k = 3: 9 points, plus 9 more while the type has a goal and
        // the count before this piece has not passed it.
        const int k = piece->lt + 1;
        score += 3 * k;
        if (goal != 0 && numbersCleared[f][t] <= static_cast<int>(goal)) score += k * k;
        numbersCleared[f][t] += k;
        numbersCleared[f][0] += k;
    } else if (piece->isFood() || (t == 7 && f == 2)) {
        // cleared already includes this piece, so with a goal of 2 the first and second pay 188
        // and the third 88.
        score += goal != 0 && cleared[f][t] <= static_cast<int>(goal) ? 188 : 88;
        // specials holds bare pointers, so the piece leaves it before its delayed action starts;
        // newCandy() also reads the set to balance columns.
        specials.erase(piece);
    } else if (!(f == 3 && t >= 1 && t <= 3)) {
        score += 8888;
    }
    piece->runAction(csRemoveAfter::create(1.8f));
}

// Places a piece from outside the tables, which must not be null. The empty count is adjusted
// first, while the old content of the cell can still be seen.
void csMover::game_push(const h_pos& cell, csCandy* piece) {
    restChecked_ = false;
    if (emptyKnown_ && !pieces[cell].candy && exists(cell)) emptyCells -= 1;
    pieces[cell].candy = piece;
    piece->setPos(cell, true);
    busy = busyFrames;
    cellChanged(cell);
}

// Moves a piece between cells. Both cells are marked changed, so the next search can start from
// either.
void csMover::game_push(const h_pos& cell, const h_pos& from) {
    restChecked_ = false;
    csCandy* piece = pieces[from].candy;
    // Only board cells count: the source of a fall may be a cell outside the shape.
    if (emptyKnown_) {
        if (!pieces[cell].candy && piece && exists(cell)) emptyCells -= 1;
        if (piece && exists(from) && from != cell) emptyCells += 1;
    }
    pieces[cell].candy = piece;
    if (piece) piece->setPos(cell, true);
    pieces[from].candy = nullptr;
    // A delay of 1 lets the vacated cell be refilled without waiting, as game_dwon() only holds
    // back cells with 2 or more.
    pieces[from].delay = 1;
    busy = busyFrames;
    cellChanged(cell);
    cellChanged(from);
}

// Only detaches the piece from its cell; the caller must have kept the pointer, as game_rfind()
// does in removed.
void csMover::game_pop(const h_pos& cell) {
    restChecked_ = false;
    if (emptyKnown_ && pieces[cell].candy && exists(cell)) emptyCells += 1;
    pieces[cell].candy = nullptr;
    // A cleared cell stays open for max_delay - 1 gravity passes before anything may fall into it.
    pieces[cell].delay = gd_type::max_delay;
    busy = busyFrames;
    cellChanged(cell);
}

void csMover::fall_sound() {
    static const char* const sounds[] = {"d1.mp3", "d1.mp3", "d2.mp3", "d3.mp3", "d4.mp3", "d5.mp3"};
    // The clamp keeps the index inside the table: chains 0 and 1 share the first sound, and 5 or
    // more use the last.
    hNode::s_playmusic(sounds[std::min(std::max(chain, 0), 5)]);
}

// One gravity pass: each empty cell whose delay has run out tries to take one piece from above, or
// a new one. The choice of source depends on which neighbours belong to the shape, and on food
// levels food goes first.
void csMover::game_dwon() {
    if (!game_hempty()) return;
    bool anyMoved = false;
    const bool foodLevel = levelKind == csGD::kindFood;
    auto food = [this](const h_pos& p) {
        csCandy* c = pieces[p].candy;
        return c && c->isFood();
    };
    for (int x = 0; x < 9; ++x) {
        // The column's empty board cells, bottom up, as a walk of y = 0..8 testing each cell
        // when it comes to it would find them: a cell of this column only empties during the walk
        // when its piece falls into a cell below it (it is added then), and only the cell walked
        // fills. One look at the column instead of a test per cell.
        unsigned open = 0;
        for (int y = 0; y < 9; ++y) {
            const int i = x + 9 * y;
            if (board->b[i] != 0 && !pieces.cells[i].candy) open |= 1u << y;
        }
        while (open != 0) {
            const int y = __builtin_ctz(open);
            // Drops the lowest set bit, the cell now being handled; the loop condition guarantees
            // one, which __builtin_ctz needs.
            open &= open - 1;
            const h_pos cell(x, y);
            gd_type& g = pieces.cells[x + 9 * y];
            if (g.delay >= 2) {
                g.delay -= 1;
                continue;
            }
            auto create = [&] {
                csCandy* p = newCandy(x);
                p->setPosition(POS::_ptp(cell));
                game_push(cell, p);
                anyMoved = true;
            };
            // The top row has nothing above it, so it is fed with new pieces. It is also the
            // highest bit, so the column is done.
            if (y == 8) {
                create();
                break;
            }
            const h_pos up(x, y + 1), upLeft(x - 1, y + 1), upRight(x + 1, y + 1), left(x - 1, y), right(x + 1, y);
            const bool eUp = exists(up), eUL = exists(upLeft), eUR = exists(upRight), eL = exists(left),
                       eR = exists(right);
            const unsigned r = zu_rand();
            // Stays true when a rule creates a piece instead of choosing a source, which skips the
            // move at the end.
            bool none = true;
            h_pos source;
            auto choose = [&](const h_pos& p) {
                source = p;
                none = false;
            };
            // For a cell with a board cell straight above. A diagonal source competes only where
            // the side neighbour below it is outside the shape, since otherwise its piece can drop
            // straight down. With one such diagonal a random bit decides; with both, food goes
            // first, then r % 3.
            auto ruleA = [&] {
                if (eL || !eUL) {
                    if (eR || !eUR) {
                        choose(up);
                    } else {
                        choose((r & 0x80u) ? upRight : up);
                    }
                } else if (eR || !eUR) {
                    choose((r & 0x80u) ? upLeft : up);
                } else if (food(upLeft)) {
                    choose(upLeft);
                } else if (food(up)) {
                    choose(up);
                } else if (food(upRight)) {
                    choose(upRight);
                } else {
                    switch (r % 3u) {
                        case 1: choose(up); break;
                        case 2: choose(upRight); break;
                        default: choose(upLeft); break;
                    }
                }
            };
            // For a cell with neither up nor up-right in the shape: it takes from up-left, else
            // jumps a one-cell gap to y + 2, else makes a piece in place. At y = 7 the jump would
            // leave the board, so a piece is made.
            auto ruleB = [&] {
                if (eUL) {
                    choose(upLeft);
                } else if (exists(h_pos(x, y + 2))) {
                    choose(h_pos(x, y + 2));
                } else {
                    create();
                }
            };
            // For a cell with no board cell above but one up-right: food decides first, up-right
            // before up-left, and otherwise a random bit picks the side.
            auto ruleC = [&] {
                if (!eUL || food(upRight)) {
                    choose(upRight);
                } else if (food(upLeft) || (r & 0x100u)) {
                    choose(upLeft);
                } else {
                    choose(upRight);
                }
            };
            if (!foodLevel) {
                if (eUp) {
                    ruleA();
                } else if (!eUR) {
                    ruleB();
                } else {
                    ruleC();
                }
            } else if (eUp) {
                if (food(up)) {
                    choose(up);
                } else if (!eL && eUL && food(upLeft)) {
                    choose(upLeft);
                } else if (eR || !eUR || !food(upRight)) {
                    ruleA();
                } else {
                    choose(upRight);
                }
            } else if (eUL && food(upLeft)) {
                choose(upLeft);
            } else if (!eUR) {
                ruleB();
            } else if (!food(upRight)) {
                ruleC();
            } else {
                choose(upRight);
            }
            // The rules do not check that the source holds a piece. If it is empty the cell stays
            // open and a later pass chooses again with a fresh random number.
            if (!none && pieces[source].candy) {
                game_push(cell, source);
                anyMoved = true;
                // The source lies higher in this column, so the walk still reaches it and a whole
                // column can shift down one step in a single pass. A source in the column to the
                // left waits for the next pass; one to the right is seen when that column's mask
                // is built.
                if (source.x == x && exists(source)) open |= 1u << source.y;
            }
        }
    }
    if (anyMoved) fall_sound();
}

int csMover::new_type() {
    const csGD* gd = sharec_sgd();
    // The clamp to 1..7 keeps the modulus below from being zero and the index within seven
    // colours.
    const int n = std::max(1, std::min(gd->colourCount, 7));
    return gd->colours[zu_rand() % static_cast<unsigned>(n)];
}

// Decides type and flag in a fixed order, where the first rule that decides wins: opening pieces,
// food, timed releases, then a weighted colour choice. x is the column the piece will enter and
// matters only to food and releases.
csCandy* csMover::newCandy(int x) {
    csBoardState& st = csBoardState::share();
    const csGD* gd = sharec_sgd();
    int type = 0, flag = 0;
    bool decided = false;
    // Steers the share of flag 1 within a type towards its hardness. With p = 0.5, 3 of 10 forces
    // flag 1 and 7 of 10 forces flag 0; within 0.1 of p, or with none made yet, a random bit
    // decides.
    auto hardRoll = [&](int t) {
        if (t < 1 || t > 7 || !gd->hardFlag[t]) return 0;
        const double p = gd->hardness[t];
        const int h = made[1][t], o = made[0][t];
        if (h + o > 0) {
            const double q = static_cast<double>(h) / (h + o);
            if (q + 0.1 < p) return 1;
            if (q > p + 0.1) return 0;
        }
        return static_cast<int>((zu_rand() & 0xFFu) >> 7);
    };
    if (piecesMade < 6) {
        type = new_type();
        flag = hardRoll(type);
        decided = true;
    }
    // Food falls due at piecesMade 13, 30, 47 and so on. If it cannot be placed then, foodPending
    // carries it over to the following pieces.
    if (!decided && levelKind == csGD::kindFood && (st.foodPending || piecesMade % 17 == 13)) {
        if (specials.size() > 3) {
            st.foodPending = true;
        } else {
            int leftCount = 0, rightCount = 0;
            for (csCandy* s : specials) {
                if (s->pos.x < 4) ++leftCount;
                if (s->pos.x > 4) ++rightCount;
            }
            // Keeps specials balanced across the board: with more on the left only columns 5 to 8
            // qualify, with more on the right only 0 to 3, and column 4 only when both sides are
            // equal.
            bool allowed = leftCount > rightCount ? x >= 5 : (rightCount > leftCount ? x <= 3 : true);
            if (allowed) {
                const int* order = h_permutation<1, 7>::share().getValue();
                for (int k = 0; k < 7; ++k) {
                    const int t = order[k];
                    // Stops a food type once as many were made as its goal asks for; the shuffled
                    // order varies which type comes first.
                    if (made[2][t] < static_cast<int>(gd->goals[2][t])) {
                        st.foodPending = false;
                        type = t;
                        flag = 2;
                        decided = true;
                        break;
                    }
                }
            }
            if (!decided) st.foodPending = true;
        }
    }
    const int movesUsed = static_cast<int>(gd->movesUsed);
    if (!decided && !specials.empty() && movesUsed != releaseMove) {
        // Set before the search, so releases are tried at most once per move, whatever the
        // outcome.
        releaseMove = movesUsed;
        for (int k = 0; k < 3; ++k) {
            releaseIndex = (releaseIndex + 1) % 3;
            const release_type& rec = releases[releaseIndex];
            if (rec.period == 0) continue;
            const int since = movesUsed - rec.start;
            // With period 5 and start 10, move 20 gives 10 / 5 + 1 = 3, so a piece is due while
            // fewer than three of this type were made.
            if (since >= 1 && since / rec.period + 1 > made[3][releaseIndex + 1]) {
                bool near = false;
                // A release must enter near a special. With spread 0 no column qualifies; each
                // miss widens the reach by one column, and a release resets it.
                for (csCandy* s : specials) near = near || std::abs(s->pos.x - x) < st.spread;
                if (near) {
                    st.spread = 0;
                    type = releaseIndex + 1;
                    flag = 3;
                    decided = true;
                } else {
                    st.spread += 1;
                }
            }
            break;
        }
    }
    if (!decided) {
        const int n = std::max(1, std::min(gd->colourCount, 7));
        struct weighted {
            int type, w, order;
        };
        weighted list[7];
        int sum = 0;
        for (int k = 0; k < n; ++k) {
            const int t = gd->colours[k];
            // Types made often weigh more, and the list is sorted ascending, so the rarest type is
            // considered first.
            const int w = static_cast<int>((made[0][t] + made[1][t]) * 0.75 + extraWeightA[t] + extraWeightB[t]);
            list[k] = weighted{t, w, k};
            sum += w;
        }
        // A stable insertion sort: at most seven entries, for every new piece.
        for (int k = 1; k < n; ++k) {
            const weighted item = list[k];
            int j = k;
            for (; j > 0 && item.w < list[j - 1].w; --j) list[j] = list[j - 1];
            list[j] = item;
        }
        for (int k = 0; k < n; ++k)
            if (avoid[list[k].type] > 0) avoid[list[k].type] -= 1;
        for (int guard = 0; !decided && guard < 64; ++guard) {
            for (int k = 0; k < n; ++k) {
                const int t = list[k].type;
                if (avoid[t] > 0) {
                    avoid[t] -= 1;
                    continue;
                }
                const double share = sum > 0 ? static_cast<double>(list[k].w) / sum : 0.0;
                // The rarest type is forced only when it lags clearly: with five colours its share
                // must be below 0.1. Otherwise the draw is even over all colours.
                type = share + 0.1 < 1.0 / n ? t : new_type();
                decided = true;
                break;
            }
        }
        if (!decided) type = new_type();
        flag = hardRoll(type);
    }
    // Anti-repeat: the same fresh fruit type a fourth time comes plain, a fifth time is re-drawn.
    if (type == st.lastType && st.lastFlag < 2 && flag < 2) {
        st.repeatCount += 1;
        if (st.repeatCount >= 3) flag = 0;
        if (st.repeatCount > 3) type = new_type();
    } else if (type != st.lastType) {
        st.repeatCount = 0;
        st.lastType = type;
        st.lastFlag = flag;
    }
    // Counted after the last change to type and flag, because these totals steer the hardness,
    // food, release and weight decisions of later pieces.
    piecesMade += 1;
    made[flag][0] += 1;
    made[flag][type] += 1;
    csCandy* piece = csCandy::create(type, flag);
    piecesLayer->addChild(piece);
    if (doubled[type] > 0 && piece->isCandy()) {
        piece->twoLt();
        doubled[type] -= 1;
    } else if (piece->isFood() || (type == 7 && flag == 2)) {
        specials.insert(piece);
        if (piece->isFood()) piece->upfood();
    }
    return piece;
}

// Hands each cleared group's size back to the board as increases of lt on cells game_fgood()
// returns. Groups wait in groupRing until the board is full, and nothing happens when none was
// cleared.
void csMover::game_NewLt() {
    if (groupRing.empty()) return;
    csBoardState& st = csBoardState::share();
    const csGD* gd = sharec_sgd();
    int sum = 0;
    // The first call for a new move count takes the old numbers off the whole board; later chain
    // steps of the same move add to what is there.
    if (static_cast<int>(gd->movesUsed) != numbersMove) {
        for (int i = 0; i < cellOrder->size(); ++i) {
            csCandy* p = pieces[(*cellOrder)[i]].candy;
            if (p && p->isCandy()) {
                sum += p->lt;
                p->setLt(0);
            }
        }
        numbersMove = static_cast<int>(gd->movesUsed);
    }
    const int extra = static_cast<int>(sum / 3.5);
    const int n = cellOrder->size();
    while (!groupRing.empty()) {
        const grp_type rec = groupRing.pop_front();
        for (int k = 0; k < extra + n && n > 0; ++k) {
            // The walk continues where the last one stopped, which spreads numbers over the board.
            // It takes at least n steps if needed, so every cell is tried before a group is
            // dropped.
            st.newLtIndex = (st.newLtIndex + 1) % n;
            game_fgood(st.newLtSet, (*cellOrder)[st.newLtIndex]);
            if (st.newLtSet.size() >= 3) {
                int added = 0;
                // Every piece of the set already at 4 would make this loop endless.
                for (int guard = 0; added < rec.size && guard < 4 * rec.size + 8; ++guard) {
                    for (const h_pos& c : st.newLtSet) {
                        // Increases go round the set one at a time: a group of 5 on a set of 3
                        // cells gives 2, 2 and 1.
                        if (added >= rec.size) break;
                        csCandy* p = pieces[c].candy;
                        if (!p) continue;
                        p->setLt(p->lt + 1);
                        ++added;
                    }
                }
                break;
            }
        }
    }
    groupRing.clear();
}
