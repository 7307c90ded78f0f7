// The two tutorials of the game scene: the first move on the very first level, and the prop
// introduction the first time a star is earned after level 4. Each is a step machine run every
// frame, with its own touch delegate that takes the touches while it runs.
#include <algorithm>

#include "ZuLayout.h"
#include "ZuRenderTexture.h"
#include "ZuSprite.h"
#include "base/zu_rand.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/LayerColor.h"
#include "game/csGame.h"
#include "game/csGameLinks.h"
#include "player/PageData.h"
#include "player/shop_lg.h"

using engine::Vec2;

namespace {
constexpr int kSpecTries = 400;   // random cells tried before the plain search of every swap
// With a source alpha of 255 this pair computes source * 0 + destination * (1 - 1), so drawing a
// layer wipes whatever lies under it to fully transparent.
constexpr uint32_t kGlZero = 0, kGlOneMinusSrcAlpha = 0x0303;
constexpr float kButtonHalfWidth = 50;
}  // namespace

// The tutorials' touch delegate: passes the touches to the running tutorial.
class csGameTutorialDelegate : public engine::Ref, public engine::TouchDelegate {
public:
    // The prop flag is fixed for the delegate's life and picks which family of csGame handlers
    // every touch goes to. The two tutorials therefore each create their own delegate.
    csGameTutorialDelegate(csGame* game, bool prop) : game_(game), prop_(prop) {}
    bool onTouchBegan(engine::Touch* t) override {
        return prop_ ? game_->propBegan(t->getLocation()) : game_->fristBegan(t->getLocation());
    }
    void onTouchMoved(engine::Touch* t) override {
        prop_ ? game_->propMoved(t->getLocation()) : game_->fristMoved(t->getLocation());
    }
    void onTouchEnded(engine::Touch* t) override {
        prop_ ? game_->propEnded(t->getLocation()) : game_->fristEnded();
    }
    void onTouchCancelled(engine::Touch* t) override {
        // A cancelled prop drag is reported as a release far below the board. propEnded then takes
        // its put-away branch, so the prop is not spent, yet the introduction still ends.
        prop_ ? game_->propEnded(Vec2(-1e4f, -1e4f)) : game_->fristEnded();
        (void)t;
    }
    bool prop() const { return prop_; }

private:
    csGame* game_;  // the screen owns the delegate and ends it before it goes
    bool prop_;
};

// Both tutorials call this from step 90, and the null test makes a second call harmless. The
// delegate leaves the dispatcher before the reference taken by new is released, so no touch can
// reach it afterwards.
void csGame::endTutorial(bool) {
    if (!delegate) return;
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(delegate);
    delegate->release();
    delegate = nullptr;
}

// ----- the first move ------------------------------------------------------------------------------

void csGame::upFristTs(float) {
    // Keeps busy from resting at 0 while the lesson runs. fristMoved clears it for a moment when
    // it wants the board to judge a swap.
    if (busy == 0) busy = 1;
    // One step runs per frame and the increment at the bottom moves on; numbers without a case
    // simply wait a frame. After step 2 the count idles up to 70, which sets 4 and increments to
    // 5, so it circles through 5 to 70 until a touch handler sets 85. Steps 85 to 89 then pass as
    // a five-frame pause before 90 cleans up.
    switch (tutorialStep) {
        case 0:
            tutorialActive = 1;
            setTouchEnabled(false);
            break;
        case 1: {
            bool chosen = false;
            const int n = cellOrder->size();
            // Testing n > 0 in the loop condition also protects the modulo below from dividing by
            // zero on an empty cell order.
            for (int tries = 0; tries < kSpecTries && n > 0 && !chosen; ++tries) {
                const h_pos cell = (*cellOrder)[static_cast<int>(zu_rand() % static_cast<unsigned>(n))];
                cell_set cells;
                game_fgood(cells, cell);
                if (cells.size() < 3) continue;
                fgood_type swap;
                game_fgood(cell, swap, false);
                // The swap must really move the piece, and its destination must belong to the
                // group found for this cell. Otherwise the hand would point outside the cells that
                // addColor lights up.
                if (!swap.found || swap.to == swap.from || !cells.count(swap.to)) continue;
                sourceCell = cell;
                targetCell = swap.to;
                tutorialCells = cells;
                chosen = true;
            }
            if (!chosen) {
                // No cell met the random search: show the first swap that clears anything.
                for (const auto& s : legal_swaps()) {
                    cell_set cells;
                    trial_swap(s.first, s.second, cells);
                    if (cells.size() < 3) continue;
                    sourceCell = s.first;
                    targetCell = s.second;
                    // Both ends of the swap go into the set so that each gets a window in the
                    // shade, whether or not trial_swap listed them.
                    cells.insert(s.first);
                    cells.insert(s.second);
                    tutorialCells = cells;
                    chosen = true;
                    break;
                }
            }
            if (!chosen) {
                // With nothing to show, the cleanup step runs at once in this same frame. Step 90
                // returns before the increment, so the nested call goes one level deep and leaves
                // tutorialStep at 0.
                tutorialStep = 90;
                return upFristTs(0);
            }
            addColor(tutorialCells, sourceCell);
            break;
        }
        case 2: {
            if (!hand) {
                hand = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "pshou.png");
                if (hand) {
                    hand->setName("hand");
                    hand->setAnchorPoint(Vec2(0.2f, 0.8f));
                    if (getParent()) getParent()->addChild(hand, handZ);
                }
            }
            if (hand) {
                hand->setVisible(true);
                hand->setScale(0.75f);
                // Drops any movement left from earlier use of the hand, which would otherwise
                // compete with the new loop for its position.
                hand->stopAllActions();
                hand->setPosition(POS::_ptp(sourceCell));
                // Half a second out and half a second back, repeated until the hand is stopped or
                // reused.
                hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    engine::MoveTo::create(0.5f, POS::_ptp(targetCell)), engine::MoveTo::create(0.5f, POS::_ptp(sourceCell)))));
            }
            if (!delegate) {
                delegate = new csGameTutorialDelegate(this, false);
                engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(delegate, getTouchPriority(),
                                                                                          true, delegate);
            }
            break;
        }
        case 70:
            tutorialStep = 4;
            break;
        case 90:
            busy = busyFrames;
            taughtProp = noProp;
            tutorialActive = 0;
            if (dimmer) {
                // The shade is removed here, not just hidden, because both addColor overloads show
                // an existing dimmer without redrawing it. A kept one would give the prop
                // introduction the windows of this swap.
                dimmer->removeFromParent();
                dimmer = nullptr;
            }
            if (hand) hand->setVisible(false);
            unschedule("upFristTs");
            endTutorial(false);
            // When the level is already over, the scene's own touches stay off.
            if (!over) setTouchEnabled(true);
            // The return skips the increment, so the shared step counter really is 0 for the next
            // tutorial.
            tutorialStep = 0;
            return;
        default:
            break;
    }
    ++tutorialStep;
}

// Claims a touch only on one of the two cells of the shown swap; either piece may be dragged
// toward the other. Only the sprite's position changes here, while the piece's pos keeps its home
// cell for putting it back.
bool csGame::fristBegan(const Vec2& p) {
    const h_pos c = POS::_ptp(p);
    if (c != sourceCell && c != targetCell) return false;
    csCandy* piece = pieces[c].candy;
    if (!piece) return false;
    draggingSource = c == sourceCell;
    tutorialPiece = piece;
    piece->setScale(1.2f);
    piece->setPosition(p);
    return true;
}

// The move is decided as soon as the finger enters another cell, without waiting for the release.
void csGame::fristMoved(const Vec2& p) {
    if (!tutorialPiece) return;
    const h_pos c = POS::_ptp(p);
    const h_pos from = draggingSource ? sourceCell : targetCell;
    auto putBack = [this] {
        if (!tutorialPiece) return;
        tutorialPiece->setScale(1.0f);
        tutorialPiece->setPosition(POS::_ptp(tutorialPiece->pos));
        // Clearing the pointer makes later moves and the release of this touch return early, so
        // one touch can attempt at most one swap.
        tutorialPiece = nullptr;
    };
    if (c == from) {
        tutorialPiece->setPosition(p);
        return;
    }
    if (c == (draggingSource ? targetCell : sourceCell)) {
        // The piece is back at normal size on its own cell before game_swap handles it.
        putBack();
        game_swap(sourceCell, targetCell);
        tutorialStep = 85;
        return;
    }
    // Any other cell: the piece goes back and the board decides; an accepted swap (a neighbour
    // that makes a match) ends the tutorial as well.
    putBack();
    if (!exists(c)) return;
    // upFristTs has been holding busy above 0, so it is cleared before the swap is offered.
    // Finding busyFrames in it afterwards is the sign that the swap was accepted; otherwise the
    // step is untouched and the lesson continues.
    busy = 0;
    game_swap(c, from);
    if (busy == busyFrames) tutorialStep = 85;
}

// Reached with a piece still held only if the finger never left its starting cell. The piece drops
// back and the lesson goes on, since the step does not change.
void csGame::fristEnded() {
    if (!tutorialPiece) return;
    tutorialPiece->setScale(1.0f);
    tutorialPiece->setPosition(POS::_ptp(tutorialPiece->pos));
    tutorialPiece = nullptr;
}

// Builds a dark sheet over the screen with a transparent window at each listed cell. It is painted
// once into a texture; while that texture exists, later calls only show it and ignore their
// arguments.
void csGame::addColor(const cell_set& cells, const h_pos& cell) {
    if (dimmer) {
        dimmer->setVisible(true);
        return;
    }
    dimmer = ZuRenderTexture::create(768, 1280);
    if (!dimmer) return;
    dimmer->setName("dimmer");
    dimmer->setPosition(zu_pos_mm(0, 0));
    if (getParent()) getParent()->addChild(dimmer, dimmerZ);
    dimmer->clear(0, 0, 0, 0);
    if (!dimmer->begin()) return;
    // The texture covers the design screen; the view's origin is its bottom-left corner.
    const Vec2 origin = zu_pos_mm(0, 0) - Vec2(384, 640);
    if (engine::LayerColor* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 196), 768, 1280)) {
        dimmer->render(shade);
    }
    auto window = [&](const Vec2& centre, float half) {
        engine::LayerColor* w = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), 2 * half, 2 * half);
        if (!w) return;
        w->setBlendFunc(engine::BlendFunc{kGlZero, kGlOneMinusSrcAlpha});
        // Converts the centre to texture coordinates, then steps back to the layer's lower-left
        // corner. A cell at the view's centre with half 42 gives (384 - 42, 640 - 42) = (342, 598)
        // for an 84 by 84 window.
        w->setPosition(centre - origin - Vec2(half, half));
        dimmer->render(w);
    };
    for (const h_pos& c : cells) window(POS::_ptp(c), 42);
    // The group may lack the cell the piece starts from, so that cell gets its own, slightly
    // larger window.
    if (!cells.count(cell)) window(POS::_ptp(cell), 43);
    dimmer->end();
}

// ----- the prop introduction -------------------------------------------------------------------------

void csGame::startPropTutorial() {
    const csGD* gd = sharec_sgd();
    // A level value of 4 is the lowest that passes. Prop 0 must also still be locked and not
    // disabled, and no other tutorial may be running.
    if (tutorialActive || firstTutorial || gd->level <= 3 || shop_lg::isPropUnlocked(0) || propDisabled[0]) return;
    // Not over a level that is ending: the lesson would hold the board and cover the result.
    if (over || ending) return;
    firstTutorial = true;
    // Unlocking and saving come before the lesson, so they do not depend on the player finishing
    // it.
    shop_lg::ulock_props(0);
    PageData::save();
    taughtProp = 0;
    tutorialActive = 1;
    csGameLinks::share().openPropShop(introRequest, 0);
    for (engine::Node* icon : dragIcons)
        if (icon) icon->setVisible(false);
    draggingProp = false;
    // Ordinary play may be interrupted in the middle of a drag, so a held piece is sent home
    // before the scene's touches are turned off.
    if (heldPiece) {
        heldPiece->setScale(1.0f);
        heldPiece->reset_pos(true);
        heldPiece = nullptr;
    }
    draggingPiece = false;
    tutorialStep = 0;
    // The name is the key that step 90 of upPropTs uses to unschedule the callback, so the two
    // strings must match.
    schedule([this](float dt) { upPropTs(dt); }, "upPropTs");
}

// Uses the same step counter, idle loop and step 90 exit as upFristTs, but first waits for the
// prop shop to close.
void csGame::upPropTs(float) {
    if (busy == 0) busy = 1;
    switch (tutorialStep) {
        case 0:
            setTouchEnabled(false);
            break;
        case 1:
            // Setting 0 lets the increment return to step 1, so the shop is polled each frame
            // until it closes.
            if (csGameLinks::share().propShopOpen()) tutorialStep = 0;
            break;
        case 2: {
            addColor(taughtProp);
            if (!hand) {
                hand = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "pshou.png");
                if (hand) {
                    hand->setName("hand");
                    hand->setAnchorPoint(Vec2(0.2f, 0.8f));
                    if (getParent()) getParent()->addChild(hand, handZ);
                }
            }
            if (hand) {
                hand->setVisible(true);
                hand->stopAllActions();
                if (propButtons[taughtProp]) hand->setPosition(propButtons[taughtProp]->getPosition());
            }
            if (!delegate) {
                delegate = new csGameTutorialDelegate(this, true);
                engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(delegate, getTouchPriority(),
                                                                                          true, delegate);
            }
            break;
        }
        // The idle loop re-enters here every 66 frames, so each pass picks a new random target and
        // replays the hand. The target is only a suggestion: propEnded does not compare the drop
        // with it.
        case 5: {
            const int n = cellOrder->size();
            bool found = false;
            if (taughtProp == 3) {
                for (int tries = 0; tries < 1000 && n > 0 && !found; ++tries) {
                    targetCell = (*cellOrder)[static_cast<int>(zu_rand() % static_cast<unsigned>(n))];
                    // Coordinates 2 to 6 on the 9 by 9 grid keep the target at least two cells
                    // from every edge.
                    found = targetCell.x >= 2 && targetCell.x <= 6 && targetCell.y >= 2 && targetCell.y <= 6;
                }
            } else {
                for (int tries = 0; tries < 29 && n > 0 && !found; ++tries) {
                    targetCell = (*cellOrder)[static_cast<int>(zu_rand() % static_cast<unsigned>(n))];
                    csCandy* p = pieces[targetCell].candy;
                    // Accepts only a cell holding a piece with flag 0 and a nonzero type.
                    found = p && p->flag == 0 && p->type != 0;
                }
            }
            if (!found) {
                // Without a target the introduction winds down through the idle steps to 90
                // instead of pointing at an unsuitable cell.
                tutorialStep = 85;
                break;
            }
            if (hand && propButtons[taughtProp]) {
                hand->stopAllActions();
                hand->setPosition(propButtons[taughtProp]->getPosition());
                hand->setScale(1.0f);
                // Two pulses take 4 * 0.125 = 0.5 seconds on the button, then the hand glides to
                // the target for another 0.5. It plays once per pass, which is why the hand is
                // first put back on the button.
                hand->runAction(engine::Sequence::create(
                    engine::ScaleTo::create(0.125f, 1.2f), engine::ScaleTo::create(0.125f, 1.0f),
                    engine::ScaleTo::create(0.125f, 1.2f), engine::ScaleTo::create(0.125f, 1.0f),
                    engine::MoveTo::create(0.5f, POS::_ptp(targetCell))));
            }
            break;
        }
        case 70:
            tutorialStep = 4;
            break;
        case 90:
            taughtProp = noProp;
            tutorialActive = 0;
            // The shade and the hand are only hidden here, so both remain available for reuse.
            if (dimmer) dimmer->setVisible(false);
            if (hand) hand->setVisible(false);
            unschedule("upPropTs");
            endTutorial(true);
            if (!over) setTouchEnabled(true);
            tutorialStep = 0;
            return;
        default:
            break;
    }
    ++tutorialStep;
}

// The same shade as the other overload, but with windows over every existing board cell and over
// the taught button. Cells that are not part of the board stay dark.
void csGame::addColor(int prop) {
    if (dimmer) {
        dimmer->setVisible(true);
        return;
    }
    dimmer = ZuRenderTexture::create(768, 1280);
    if (!dimmer) return;
    dimmer->setName("dimmer");
    dimmer->setPosition(zu_pos_mm(0, 0));
    if (getParent()) getParent()->addChild(dimmer, dimmerZ);
    dimmer->clear(0, 0, 0, 0);
    if (!dimmer->begin()) return;
    const Vec2 origin = zu_pos_mm(0, 0) - Vec2(384, 640);
    if (engine::LayerColor* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 196), 768, 1280)) {
        dimmer->render(shade);
    }
    auto window = [&](const Vec2& centre, float hw, float hh) {
        engine::LayerColor* w = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), 2 * hw, 2 * hh);
        if (!w) return;
        w->setBlendFunc(engine::BlendFunc{kGlZero, kGlOneMinusSrcAlpha});
        w->setPosition(centre - origin - Vec2(hw, hh));
        dimmer->render(w);
    };
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            if (exists(h_pos(x, y))) window(POS::_ptp(h_pos(x, y)), 42, 42);
    // The range test comes before the array access, so an index outside 0 to 5 just gets no button
    // window.
    if (prop >= 0 && prop < 6 && propButtons[prop]) {
        const engine::Size s = propButtons[prop]->getContentSize();
        window(propButtons[prop]->getPosition(), s.width / 2, s.height / 2);
    }
    dimmer->end();
}

// Only touches at or below the board's bottom edge can start a drag, and only on the taught prop's
// button; other buttons refuse the touch.
bool csGame::propBegan(const Vec2& p) {
    if (p.y > boardBottom) return false;
    for (int i = 0; i < 6; ++i) {
        const float bx = propButtonPos(i).x;
        // Both edges are excluded: a button centred at x = 100 responds for 50 < x < 150.
        if (!(p.x > bx - kButtonHalfWidth && p.x < bx + kButtonHalfWidth)) continue;
        if (i != taughtProp) return false;
        draggingProp = true;
        // Emptied at the start because propEnded reads a non-empty highlight as permission to use
        // the prop.
        highlight.clear();
        heldProp = i;
        if (engine::Node* icon = dragIcons[i]) {
            icon->setPosition(p);
            icon->setOpacity(255);
            icon->setVisible(true);
        }
        if (highlightNode) highlightNode->setVisible(true);
        return true;
    }
    return false;
}

void csGame::propMoved(const Vec2& p) {
    if (draggingProp) gcc_Moved(p);
}

void csGame::propEnded(const Vec2& p) {
    if (!draggingProp) return;
    draggingProp = false;
    const h_pos c = POS::_ptp(p);
    // The taught use is free; any release ends the introduction, used or not.
    if (p.y >= boardBottom && exists(c) && !highlight.empty()) {
        csCandy* piece = pieces[c].candy;
        // The piece's type is passed on only for flag 0 or 1; an empty cell or any other flag
        // gives 0.
        const int type = piece && (piece->flag == 0 || piece->flag == 1) ? piece->type : 0;
        game_rprop(heldProp, type, c);
    } else {
        highlight.clear();
        if (highlightNode) highlightNode->setVisible(false);
    }
    if (heldProp >= 0 && heldProp < 6 && dragIcons[heldProp]) dragIcons[heldProp]->setVisible(false);
    // Jumps past the loop's turning point at 70, so ten idle frames, 80 to 89, pass before step 90
    // closes the introduction.
    tutorialStep = 80;
}
