// The game scene's goal effects: what a clear step counts for, flights to the HUD, pieces flung
// off the board, "+N" labels, mire breaking, the boss's hits, numbered fruit for hard fruit.
#include <algorithm>
#include <cstdio>

#include "ZuLabelBMFont.h"
#include "ZuLayout.h"
#include "ZuParticle.h"
#include "base/zu_rand.h"
#include "csDataBase/cKuang_spr.h"
#include "csDataBase/csMire.h"
#include "engine/actions/Actions.h"
#include "engine/render/TextureCache.h"
#include "game/Follow.h"
#include "game/csGame.h"
#include "game/csGameRules.h"
#include "game/gboss_type.h"
#include "helpers/good_ccc3.h"
#include "helpers/hNode.h"

using engine::Vec2;

namespace {
// Equals the 0.12 s wait plus the 0.36 s move of a piece flying straight to the boss (end of the
// four-argument rpc_act), so the damage lands as the pieces arrive. Change them together.
constexpr float kBossHitDelay = 0.48f;
// Flights are staggered by 0.09 s per piece; the board removes a cleared piece 1.8 s after its
// clear, so the stagger stops growing where the last flight would no longer land in time.
constexpr int kMaxStagger = 12;

// A trail of `file` following `piece` on `layer`; it removes itself after `life` seconds.
engine::Node* trail(engine::Node* layer, const char* file, csCandy* piece, int z, float life, const char* texture) {
    ZuCCParticleSystemQuad* p = zu_particle_clone(file);
    if (!p) return nullptr;
    if (texture) {
        engine::Texture2D* t = engine::TextureCache::getInstance()->addImage(texture);
        p->setTexture(t);
    }
    p->setPosition(piece->getPosition());
    layer->addChild(p, z);
    Follow* f = Follow::create(p, piece);
    if (f) {
        // Following ends first, then emission stops, and the last 0.3 s let the particles already
        // out fade before the node goes. The branch without a Follow lives equally long.
        p->runAction(engine::Sequence::create(engine::DelayTime::create(life), f->removeAction(),
                                              engine::CallFunc::create([p] { p->stopSystem(); }),
                                              engine::DelayTime::create(0.3f), engine::RemoveSelf::create()));
    } else {
        p->runAction(engine::Sequence::create(engine::DelayTime::create(life + 0.3f), engine::RemoveSelf::create()));
    }
    return p;
}

// The tint a label shows (the wrapper's own colour stays white: its text is the inner label).
engine::Color3B labelColour(ZuLabelBMFont* l) {
    return l && l->getInnerLabel() ? l->getInnerLabel()->getColor() : engine::Color3B(255, 255, 255);
}

// A node's position is in its parent's space, so the parent does the conversion; a node without a
// parent is taken to be in world space already.
engine::Vec2 worldOf(engine::Node* n) {
    return n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
}
}  // namespace

// Sorts the pieces of one clear step: those that count for the goal fly to the HUD through the
// four-argument rpc_act, the others are flung off by the one-argument form. k numbers the counting
// pieces from 1 across all goal entries and staggers their flights; `counted` picks the sound at
// the end.
void csGame::game_rpc2() {
    alternate = !alternate;
    const csGD* gd = sharec_sgd();
    int k = 0;
    bool counted = false;
    switch (levelKind) {
        case csGD::kindClear:
            for (csCandy* piece : removed) {
                if (piece->flag > 0) {
                    rpc_act(piece);
                    continue;
                }
                ++k;
                rpc_act(piece, 0, piece->type, k);
                // The flight goes on after the goal is met; only the "+N" label stops.
                if (numbersCleared[0][0] < static_cast<int>(gd->goals[0][0])) plusLabel(piece, k, 0);
            }
            counted = true;
            break;
        case csGD::kindCollect:
        case csGD::kindFood:
            for (csCandy* piece : removed) {
                int entry = -1;
                for (int e = 0; e < entryCount; ++e)
                    if (entries[e].type == piece->type && entries[e].flag == piece->flag) entry = e;
                // Both type and flag must match an entry; a piece that matches none is flung off
                // and does not use up a stagger number.
                if (entry < 0) {
                    rpc_act(piece);
                    continue;
                }
                ++k;
                counted = true;
                rpc_act(piece, entry, piece->type, k);
                const cy_type& en = entries[entry];
                // Food counts what left the board, fruit its numbers: the same count the goal is judged by.
                const int count =
                    levelKind == csGD::kindFood ? cleared[en.flag][en.type] : numbersCleared[en.flag][en.type];
                if (count < static_cast<int>(gd->goals[en.flag][en.type])) plusLabel(piece, k, entry);
            }
            break;
        case csGD::kindMire: {
            // Iterates over a copy, so the loop stays valid even if game_drpc changes `removed`
            // along the way.
            std::vector<csCandy*> step(removed.begin(), removed.end());
            for (csCandy* piece : step) {
                rpc_act(piece);
                const h_pos c = piece->pos;
                // The position is checked before it indexes the overlay.
                if (!bBack_type::inside(c)) continue;
                csCandy* mire = overlay[c].candy;
                if (!mire || mire == piece || mire->type != csGD::mireType || mire->flag != 2) continue;
                // Emptying the slot first means another removed piece on the same cell finds no
                // mire, so one mire is counted once.
                overlay[c].candy = nullptr;
                game_drpc(mire);
                ++mireCleared;
                counted = true;
                ++k;
                // Above the pieces for its flight to the HUD.
                mire->retain();
                // The reference taken above keeps the mire alive between its two parents, and
                // passing false leaves its running actions in place.
                mire->removeFromParentAndCleanup(false);
                effectsLayer->addChild(mire, 100);
                mire->release();
                mire->raised = true;
                rpc_mire(piece->type, mire->getPosition());
                const Vec2 at = mire->getPosition();
                // The shake takes 4 * 0.06 = 0.24 s. The flight set up by rpc_act below starts
                // moving the mire at 0.42 s at the earliest (k = 1: 0.18 + 0.24), so the two moves
                // do not overlap. Having no tag, the shake also survives the stops by tag in
                // there.
                mire->runAction(engine::Sequence::create(
                    engine::MoveTo::create(0.06f, at + Vec2(-3, 3)), engine::MoveTo::create(0.06f, at + Vec2(3, -2)),
                    engine::MoveTo::create(0.06f, at + Vec2(1, -4)), engine::MoveTo::create(0.06f, at + Vec2(-4, 4))));
                const float spin = (zu_rand() & 32u) ? -2000.0f : 2000.0f;
                mire->runAction(engine::EaseIn::create(engine::RotateBy::create(0.72f, spin), 2.0f));
                rpc_act(mire, 0, csGD::mireType, k);
                if (ZuLabelBMFont* plus = ZuLabelBMFont::create("+1", "font/d-64.fnt")) {
                    plus->setPosition(at);
                    plus->setColor(labelColour(goalLabel[0]));
                    effectsLayer->addChild(plus, 200);
                    const Vec2 to = goalLabel[0] ? goalLabel[0]->getPosition() : at;
                    plus->runAction(engine::Sequence::create(engine::MoveTo::create(0.36f, to), engine::RemoveSelf::create()));
                }
                // rpc_act drops the cell only on its icon path; this covers the other path too,
                // and erasing a cell already gone does nothing. mireHint must not pick a cleared
                // cell.
                mireCells.erase(c);
            }
            break;
        }
        default: {
            // Read once before the loop, so every piece of the step is judged by the same value.
            // Without a boss it is 1, so no piece counts and no hit follows.
            const float h = boss ? boss->health() : 1.0f;
            int damage = 0;
            for (csCandy* piece : removed) {
                // The boss's colours are the types with a non-zero goals[0] entry; only pieces
                // with flag 0 deal damage.
                if (h < 1 && piece->flag == 0 && piece->type >= 1 && piece->type <= 7 && gd->goals[0][piece->type] != 0) {
                    ++k;
                    rpc_act(piece, 0, piece->type, k);
                    damage += csGameRules::bossDamage(piece->lt);
                } else {
                    rpc_act(piece);
                }
            }
            // The strength grows with every piece removed in the step, not just those in the
            // boss's colours, while the damage comes from those colours alone. No such piece means
            // a = 0 and no hit.
            const int a = csGameRules::bossHit(static_cast<int>(removed.size()), damage);
            if (a > 0) {
                // Raised here and lowered in landBossHit, so a non-zero count means damage is
                // still on its way. The delay runs on the scene, not on a piece that may be gone
                // by then.
                ++pendingHits;
                runAction(engine::Sequence::create(engine::DelayTime::create(kBossHitDelay),
                                                   engine::CallFunc::create(this, [this, a] { landBossHit(a); })));
                counted = true;
            }
            break;
        }
    }
    hNode::s_playmusic(counted ? "remover_tag.wav" : "remover_not.wav");
}

void csGame::landBossHit(int a) {
    if (pendingHits > 0) --pendingHits;
    if (boss) {
        boss->subBLives(a);
    } else {
        // With the boss node gone by the time the hit lands, it is added to goals[2][0] directly,
        // up to goals[1][0]: 90 of 100 plus a hit of 28 gives 100.
        share_sgd()->goals[2][0] = std::min(share_sgd()->goals[1][0], share_sgd()->goals[2][0] + static_cast<unsigned>(a));
    }
}

// Clear and boss levels look the icon up by the piece's colour, the other kinds by goal entry.
// Null sends the flight in rpc_act to entryTarget instead.
engine::Node* csGame::entryIcon(int entry, int type) const {
    if (levelKind == csGD::kindClear || levelKind == csGD::kindBoss) {
        return type >= 1 && type <= 7 ? colourIcons[type] : nullptr;
    }
    if (levelKind == csGD::kindBoss) return nullptr;
    return entry >= 0 && entry < 4 ? goalIcon[entry] : nullptr;
}

// The end point for flights without an icon: 40 above the boss's monster, else the entry's label,
// else a fixed point. Entries from 4 on have no label slot and end at that fixed point.
Vec2 csGame::entryTarget(int entry) const {
    if (levelKind == csGD::kindBoss && boss) {
        if (engine::Sprite* m = boss->monster()) return boss->convertToWorldSpace(m->getPosition() + Vec2(0, 40));
        return boss->getPosition();
    }
    if (entry >= 0 && entry < 4 && goalLabel[entry]) return goalLabel[entry]->getPosition();
    return zu_pos_mt(0, -240);
}

ZuLabelBMFont* csGame::plusLabel(const csCandy* piece, int k, int entry) {
    char text[8];
    // A piece shows its number plus one, so lt 0 reads "+1" and lt 2 reads "+3"; the limits keep
    // the text to one digit.
    std::snprintf(text, sizeof text, "+%d", std::min(std::max(piece->lt + 1, 1), 9));
    ZuLabelBMFont* plus = ZuLabelBMFont::create(text, "font/d-64.fnt");
    if (!plus) return nullptr;
    plus->setPosition(POS::_ptp(piece->pos));
    if (entry >= 0 && entry < 4) plus->setColor(labelColour(goalLabel[entry]));
    effectsLayer->addChild(plus, 200);
    const Vec2 to = entry >= 0 && entry < 4 && goalLabel[entry] ? goalLabel[entry]->getPosition() : plus->getPosition();
    // Later pieces get slower labels, so they arrive one after another: 0.45 s for k = 1, 0.81 s
    // for k = 5. Without a goal label the text stays where it is until removed.
    plus->runAction(
        engine::Sequence::create(engine::MoveTo::create((k * 0.3f + 1.2f) * 0.3f, to), engine::RemoveSelf::create()));
    return plus;
}

// Flings a piece that does not count across the board and hides it. Hiding does not remove it; the
// node stays for the board to take away.
void csGame::rpc_act(csCandy* piece) {
    const unsigned r = zu_rand();
    const h_pos c = piece->pos;
    // Picks the far side on each axis: 0..3 goes to 7 or 8, 4 to 1 or 7, higher values to 0 or 1.
    // From (2, 4) the target is x 7 or 8 and y 1 or 7, at least three cells away on both axes. The
    // axes test different bits of the one random number, so they vary independently.
    auto far = [r](int v, unsigned lowBit, unsigned midBit, unsigned highBit) {
        if (v <= 3) return (r & lowBit) ? 8 : 7;
        if (v == 4) return (r & midBit) ? 1 : 7;
        return (r & highBit) ? 1 : 0;
    };
    const h_pos target(far(c.x, 512, 256, 1024), far(c.y, 32, 16, 64));
    if (ZuCCParticleSystemQuad* p = zu_particle_clone("part/notpart.plist")) {
        p->setRotation(static_cast<float>(zu_rand() % 360u));
        const engine::Color3B col = ccc3_type_tmp::getcc3By(piece->type);
        const engine::Color4F c4(col.r / 255.0f, col.g / 255.0f, col.b / 255.0f, 1.0f);
        p->setStartColor(c4);
        p->setEndColor(c4);
        p->setPosition(piece->getPosition());
        // The sparks join the piece's own parent so that its position means the same point for
        // both.
        engine::Node* layer = piece->getParent() ? piece->getParent() : effectsLayer;
        layer->addChild(p, piece->getLocalZOrder());
        if (Follow* f = Follow::create(p, piece)) {
            // 0.48 s is the 0.12 s swell plus the 0.36 s move below, so the sparks stop as the
            // piece hides.
            p->runAction(engine::Sequence::create(engine::DelayTime::create(0.48f), f->removeAction(),
                                                  engine::CallFunc::create([p] { p->stopSystem(); }),
                                                  engine::DelayTime::create(0.3f), engine::RemoveSelf::create()));
        }
    }
    // An unfinished board move would otherwise pull against the fling.
    piece->stopAllActionsByTag(csCandy::tagMove);
    piece->runAction(engine::Sequence::create(engine::ScaleTo::create(0.12f, 1.2f),
                                              MoveAction(piece->getPosition(), POS::_ptp(target), 0.36f, alternate),
                                              engine::Hide::create()));
}

// Sends a counting piece to the HUD. With a usable icon it waits its turn, grows, flies and makes
// the icon react; otherwise it goes straight to entryTarget. On both paths upTagLab runs on
// arrival, so the label changes when the piece lands, not when it is cleared.
void csGame::rpc_act(csCandy* piece, int entry, int type, int k) {
    const bool ordinary = piece->flag == 0 || piece->flag == 1;
    char texture[32];
    std::snprintf(texture, sizeof texture, "part/p10-%02d.png", std::min(std::max(type, 1), 7));
    engine::Node* icon = entryIcon(entry, type);
    const bool food = piece->isFood();
    const bool mire = piece->type == csGD::mireType && piece->flag == 2;
    // k = 1 waits 0.18 s. From k = 12 on the wait stays at 13 * 0.09 = 1.17 s, and with 0.24 s of
    // growth and 0.3 s of flight the piece lands at 1.71 s, before the board removes it at 1.8 s.
    const float f = (std::min(k, kMaxStagger) + 1) * 0.09f;
    piece->stopAllActionsByTag(csCandy::tagMove);
    piece->stopAllActionsByTag(csCandy::tagSettle);

    // The comparison relies on the numeric order of the level kinds: a kind above kindMire takes
    // the straight path even when entryIcon finds an icon.
    if (icon && levelKind <= csGD::kindMire && (ordinary || food || (mire && mireIcon))) {
        const float s = icon->getScale();
        const float flight = f + 0.24f + 0.3f;
        trail(effectsLayer, ordinary && type ? "part/snow.plist" : "part/tagpart.plist", piece, 100, flight + 0.12f,
              ordinary && type ? texture : nullptr);
        const Vec2 to = worldOf(icon);
        piece->runAction(engine::Sequence::create(
            engine::DelayTime::create(f), engine::ScaleTo::create(0.24f, 1.6f * s),
            MoveAction(piece->getPosition(), to, 0.3f, alternate),
            engine::CallFunc::create(this, [this, piece] { upTagLab(piece); }), engine::Hide::create()));
        if (ordinary) {
            // Timed to the flight: the icon swells as the piece sets off at f + 0.24 and is back
            // at its own scale at f + 0.57. Each addOz10 is paired with a subOz10, so overlapping
            // pulses from several pieces leave the order as it was.
            icon->runAction(engine::Sequence::create(
                engine::DelayTime::create(f + 0.24f), engine::CallFunc::create([icon] { addOz10(icon); }),
                engine::ScaleTo::create(0.06f, 1.6f * s), engine::ScaleTo::create(0.27f, s),
                engine::CallFunc::create([icon] { subOz10(icon); })));
            return;
        }
        // The piece lands at f + 0.54, so the icon starts to bounce 0.24 s before food arrives and
        // 0.46 s after mire does.
        const float bounceAt = food ? f + 0.3f : f + 1.0f;
        if (mire) {
            const h_pos c = piece->pos;
            mireCells.erase(c);
            // The key is x + 9y, so cell (3, 2) is 21. The entry leaves the map at once, while the
            // mud node stays on screen until the mire sets off and then removes itself.
            auto it = mireNodes_.find(c.x + 9 * c.y);
            if (it != mireNodes_.end()) {
                csMire* mud = it->second;
                mireNodes_.erase(it);
                mud->runAction(engine::Sequence::create(engine::DelayTime::create(f),
                                                        engine::CallFunc::create([mud] { mud->stopMe(); }),
                                                        engine::DelayTime::create(0.33f), engine::RemoveSelf::create()));
            }
        }
        // This also cancels a bounce still waiting from an earlier piece, so of several pieces
        // landing close together the last one sets the bounce. Rotation is reset because a cut-off
        // shake could leave the icon tilted.
        icon->stopAllActions();
        icon->setScale(s);
        icon->setRotation(0);
        icon->runAction(engine::Sequence::create(
            engine::DelayTime::create(bounceAt), engine::ScaleTo::create(0.09f, 1.6f * s),
            engine::ScaleTo::create(0.09f, 1.2f * s), engine::ScaleTo::create(0.09f, 1.5f * s),
            engine::ScaleTo::create(0.09f, s)));
        engine::Node* parent = icon;
        icon->runAction(engine::Sequence::create(
            engine::DelayTime::create(bounceAt), engine::CallFunc::create([parent] {
                // A frame may remain from a bounce cut short by stopAllActions, which also drops
                // the callback that removes it. It is kept, and this bounce's last step takes it
                // away.
                if (parent->getChildByTag(68)) return;
                if (cKuang_spr* k2 = cKuang_spr::create(0.5f, 84, 8, 2880)) {
                    k2->setPosition(Vec2(40, 40));
                    parent->addChild(k2, 68, 68);
                }
            }),
            engine::RotateTo::create(0.06f, -8), engine::RotateTo::create(0.12f, 8), engine::RotateTo::create(0.12f, -8),
            engine::RotateTo::create(0.12f, 8), engine::RotateTo::create(0.12f, -8), engine::RotateTo::create(0.06f, 0),
            engine::CallFunc::create([parent] { parent->removeChildByTag(68); })));
        return;
    }
    // The boss, or a goal without an icon: straight to the goal's point.
    trail(effectsLayer, ordinary && type ? "part/snow.plist" : "part/tagpart.plist", piece, 100, 0.12f + 0.36f + 0.12f,
          ordinary && type ? texture : nullptr);
    // k is not used here, so all pieces of a step arrive together. On boss levels upTagLab returns
    // at once, since the hit itself is landed by landBossHit.
    piece->runAction(engine::Sequence::create(engine::DelayTime::create(0.12f),
                                              engine::MoveTo::create(0.36f, entryTarget(entry)),
                                              engine::CallFunc::create(this, [this, piece] { upTagLab(piece); }),
                                              engine::Hide::create()));
}

// Adds an arrived piece to `displayed`, the label's own count, which trails the counts game_rpc2
// compares with the goal while pieces are in flight.
void csGame::upTagLab(csCandy* piece) {
    const csGD* gd = sharec_sgd();
    int entry = -1;
    unsigned goal = 0;
    switch (levelKind) {
        case csGD::kindClear:
            entry = 0;
            displayed[0] += piece->lt + 1;
            goal = gd->goals[0][0];
            break;
        case csGD::kindCollect:
        case csGD::kindFood:
            // There are four label slots but up to seven entries, so the search stops at four.
            for (int e = 0; e < std::min(entryCount, 4); ++e)
                if (entries[e].type == piece->type && entries[e].flag == piece->flag) entry = e;
            if (entry < 0 || !goalLabel[entry]) return;
            displayed[entry] += piece->lt + 1;
            goal = gd->goals[entries[entry].flag][entries[entry].type];
            break;
        case csGD::kindMire:
            entry = 0;
            // A mire piece counts as one whatever its number, unlike the fruit above.
            displayed[0] += 1;
            goal = gd->goals[2][csGD::mireType];
            break;
        default:
            return;
    }
    ZuLabelBMFont* l = goalLabel[entry];
    if (!l) return;
    char text[32];
    // The shown count stops at the goal: 23 of 20 reads "20/20", while `displayed` keeps the full
    // sum.
    std::snprintf(text, sizeof text, "%d/%u", std::min(displayed[entry], static_cast<int>(goal)), goal);
    l->setString(text);
    // entryDone lets the label's finishing action play once, though more pieces may still land on
    // it.
    if (displayed[entry] >= static_cast<int>(goal) && !entryDone[entry]) {
        entryDone[entry] = true;
        l->runAction(ActionLabTag());
    }
}

// `type` is that of the piece cleared over the mire, so the burst takes that piece's picture; it
// is limited to 1..7 to form a valid file name.
void csGame::rpc_mire(int type, const Vec2& at) {
    ZuCCParticleSystemQuad* p = zu_particle_clone("part/mire.plist");
    if (!p) return;
    char texture[32];
    std::snprintf(texture, sizeof texture, "part/p10-%02d.png", std::min(std::max(type, 1), 7));
    p->setTexture(engine::TextureCache::getInstance()->addImage(texture));
    p->setPosition(at);
    // The burst ends by itself; the node goes once it has no particles left.
    p->setAutoRemoveOnFinish(true);
    effectsLayer->addChild(p, 100);
}

void csGame::mireHint() {
    if (mireCells.empty()) return;
    auto it = mireCells.begin();
    // The early return on an empty set also keeps this modulo from dividing by zero.
    std::advance(it, static_cast<long>(zu_rand() % mireCells.size()));
    h_pos c = *it;
    // A cell with no piece on it at the moment gives way to the first mire cell; if that is empty
    // too, this call shows nothing.
    if (!pieces[c].candy) c = *mireCells.begin();
    csCandy* piece = pieces[c].candy;
    if (!piece) return;
    // The marker is a copy of the piece on the chosen cell and is reused while it still looks the
    // same; another piece needs a new one.
    if (hintMarker_ && !hintMarker_->equal_cy(*piece)) {
        hNode::remove_node(hintMarker_);
        hintMarker_ = nullptr;
    }
    if (!hintMarker_) {
        hintMarker_ = csCandy::create(piece->type, piece->flag);
        if (!hintMarker_) return;
        hintMarker_->setName("mireHint");
        effectsLayer->addChild(hintMarker_, 2000);
    }
    // A fade still running from the last hint would fight the new one, which takes 0.4 + 1.2 + 0.4
    // = 2 s. Cascading opacity makes the marker's children fade with it.
    hintMarker_->stopAllActions();
    hintMarker_->setPosition(POS::_ptp(c));
    hintMarker_->setOpacity(0);
    hintMarker_->setCascadeOpacityEnabled(true);
    hintMarker_->runAction(engine::Sequence::create(engine::FadeIn::create(0.4f), engine::DelayTime::create(1.2f),
                                                    engine::FadeOut::create(0.4f)));
}

// Puts a numbered fruit on an empty cell for types marked in hardFlag; an occupied cell is left
// alone. The type range is tested first because it guards the array index.
void csGame::game_uppc(const h_pos& cell, int type, int number) {
    const csGD* gd = sharec_sgd();
    if (type < 1 || type > 7 || !gd->hardFlag[type] || pieces[cell].candy) return;
    csCandy* fruit = csCandy::create(type, 0);
    if (!fruit) return;
    piecesLayer->addChild(fruit);
    fruit->setPosition(POS::_ptp(cell));
    // The new fruit carries the number one higher, at most 3: 1 becomes 2, and 3 stays 3.
    fruit->setLt(std::min(number + 1, 3));
    fruit->ltGuard = 4;
    // The total, the count of flag 0 and the count of this type go up together, as the fruit is
    // made here directly.
    piecesMade += 1;
    made[0][0] += 1;
    made[0][type] += 1;
    game_push(cell, fruit);
    // Any move or settle action the fruit has after game_push is dropped, so it grows in place:
    // hidden for 0.3 s, full size at 0.6 s.
    fruit->stopAllActionsByTag(csCandy::tagMove);
    fruit->stopAllActionsByTag(csCandy::tagSettle);
    fruit->reset_oz();
    fruit->setScale(0);
    fruit->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f), engine::ScaleTo::create(0.3f, 1.0f)));
}
