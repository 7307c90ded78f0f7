// The board engine: construction, setup, the prop buttons, touch input, swapping and the arc path.
#include "board/csMover.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ZuLabelBMFont.h"
#include "ZuLayout.h"
#include "ZuMenu.h"
#include "ZuRenderTexture.h"
#include "ZuSprite.h"
#include "base/h_permutation.h"
#include "base/zu_rand.h"
#include "board/csBoardDraw.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "helpers/hNode.h"
#include "level/csGD.h"
#include "player/PageData.h"
#include "player/shop_lg.h"
#include "screens/csPause.h"
#include "shops/shop_prop.h"
#include "bridge/ZuAds.h"

using engine::Vec2;

namespace {
constexpr float kSwapTime = 0.12f;
constexpr float kBounceBackTime = 0.09f;
constexpr int kBoardTextureTag = 402;
constexpr int kPauseTag = 412;
constexpr int kPauseTouchPriority = -16;
constexpr float kDiagonalThreshold = 8;
constexpr float kButtonHalfWidth = 50;

// Orders `specials` by creation instead of by pointer value; addresses differ between runs and
// would change the order in which the set is walked.
bool bySerial(const csCandy* a, const csCandy* b) { return a->serial < b->serial; }
}  // namespace

constexpr int csMover::propWeights[6];

_movezd::_movezd() {
    // Wipes the whole object, base included, so max_delay has to be set after it. Members with a
    // constructed state of their own, such as containers, cannot live in this struct: the wipe
    // would destroy that state.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    gd_type::max_delay = 5;
}

csMover::csMover() : specials(&bySerial) {}

csMover::~csMover() = default;

// ----- setup -----------------------------------------------------------------------------------

bool csMover::init() {
    if (!Layer::init()) return false;
    // The level data must be in place before this runs. The board keeps pointers into the shared
    // csGD object, so changes to its cell order or masks are seen here too.
    csGD* gd = share_sgd();
    cellOrder = &gd->cellOrder;
    board = &gd->board;
    mireMask = &gd->mireMask;
    levelKind = gd->kind;

    if (ZuSprite* background = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p1-01.png")) {
        setAp_mb(background);
        background->setPosition(zu_pos_mb(0, 0));
        addChild(background, -9988);
    }
    addChild(hNode::create(PageData::shareDatac()->soundOn != 0));

    backLayer = engine::Layer::create();
    hudLayer = engine::Layer::create();
    piecesLayer = engine::Layer::create();
    effectsLayer = engine::Layer::create();
    topLayer = engine::Layer::create();
    addChild(backLayer, 0);
    addChild(hudLayer, 1);
    addChild(piecesLayer, 10);
    addChild(effectsLayer, 30);
    addChild(topLayer, 60);

    // Comes before create_data() and the buttons: it sets the board's origin in POS and the edges
    // boardBottom and boardTop, which propButtonPos() and the touch code read.
    create_back();
    create_data();

    highlightNode = csBoardDraw::highlight(&highlight);
    if (highlightNode) {
        backLayer->addChild(highlightNode, 100);
        highlightNode->setVisible(false);
    }
    // The status bar's gold-button line; before any bar of this run placed it, where the bar
    // puts it on a screen of this shape (buttons 82 units tall, 30 below the top edge).
    menuLine = (shop_lg::menuPy != 0 ? shop_lg::menuPy : zu_pos_mt(0, -71).y) - 40;
    gd->adapt_moves();
    place_prop_buttons();

    pauseButton = ZuMenu::create(
        nullptr, "p4-12.png1", this,
        menu_new_selector(__FILE__, __LINE__, "csMover::call_pause", zu_menu_selector(csMover::call_pause)));
    if (pauseButton) {
        pauseButton->setZuMenuPriority(kPauseTouchPriority);
        effectsLayer->addChild(pauseButton, 10, kPauseTag);
        // A 4:3 screen keeps the designed place: there is no room between board and bar.
        if (boardSprite && SceneType::value != 1) {
            Vec2 p = pauseButton->getPosition();
            // The sprite's centre plus 360 is the board's top edge, and the button goes 30% of the
            // way from there to menuLine. With the edge at 800 and the line at 1000 it lands at
            // 860.
            p.y = 0.7f * (boardSprite->getPositionY() + 360) + 0.3f * menuLine;
            pauseButton->setPosition(p);
        }
    }
    // Four pictures, p4-13 to p4-16, with tags 413 to 416. Only the first starts visible, and a
    // missing one leaves a null entry in headPictures.
    for (int i = 0; i < 4; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "p4-%02d.png1", 13 + i);
        ZuSprite* picture = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, name);
        headPictures[i] = picture;
        if (!picture) continue;
        effectsLayer->addChild(picture, i == 0 ? 10 : 12, 413 + i);
        if (i > 0) picture->setVisible(false);
    }
    // Play starts 0.3 s later: the frame update, the touch handling and the prop rules are all set
    // up in init2(), so the board is shown but does not react until then.
    scheduleOnce([this](float dt) { init2(dt); }, 0.3f, "init2");
    return true;
}

// The buttons stand 120 apart, from 320 left of the middle to 280 right of it, halfway between
// `bottom` and the board's lower edge. As create_back() puts that edge 80 above `bottom`, they sit
// 40 above it. gcc_Began() hit-tests with the same function, so picture and touch area move
// together.
Vec2 csMover::propButtonPos(int i) const {
    Vec2 bottom = zu_pos_mb(0, 0);
    return Vec2(bottom.x - 320 + 120 * i, (bottom.y + boardBottom) / 2);
}

void csMover::place_prop_buttons() {
    for (int i = 0; i < 6; ++i) {
        char name[24];
        // The art ships the six buttons as layers 4..9 of page 4 (2 and 3 are the board and strip).
        std::snprintf(name, sizeof name, "p4-%02d.png1", i + propButtonFirstFrame);
        ZuSprite* button = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, name);
        propButtons[i] = button;
        Vec2 at = propButtonPos(i);
        if (button) {
            hudLayer->addChild(button, 100, propButtonTag + i);
            button->setPosition(at);
        }
        countLabels[i] = ZuLabelBMFont::create("", "font/d-32.fnt");
        if (countLabels[i]) {
            // Anchored at its lower right corner, the count grows to the left as digits are added
            // and stays in the button's corner. Without a button picture the size is taken as zero
            // and the count sits at the button's centre.
            countLabels[i]->setAnchorPoint(Vec2(1, 0));
            engine::Size s = button ? button->getContentSize() : engine::Size(0, 0);
            countLabels[i]->setPosition(at + Vec2(s.width / 2, -s.height / 2));
            hudLayer->addChild(countLabels[i], 101);
        }
        std::snprintf(name, sizeof name, "p3-%02d.png", i + 1);
        ZuSprite* icon = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, name);
        dragIcons[i] = icon;
        if (icon) {
            // The icon that follows the finger is fitted to 80 units, the width of one board cell.
            if (icon->getContentSize().width > 0) icon->setScale(80.0f / icon->getContentSize().width);
            icon->setVisible(false);
            effectsLayer->addChild(icon, 10, dragIconTag + i);
        }
    }
}

void csMover::create_back() {
    Vec2 bottom = zu_pos_mb(0, 0);
    POS::shareOb() = bottom + Vec2(0, 440);
    Vec2 centre = POS::shareOb();
    // The board picture and the cut-out are composed in a texture of their own, 9 cells of 80
    // units each way. The cut-out is drawn second and acts on the board picture alone, not on the
    // background behind it.
    ZuRenderTexture* texture = ZuRenderTexture::create(720, 720, engine::PixelFormat::RGBA4444);
    if (texture) {
        backLayer->addChild(texture, -10, kBoardTextureTag);
        texture->setPosition(Vec2(0, 0));
        texture->clear(0, 0, 0, 0);
        if (texture->begin()) {
            if (ZuSprite* picture = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p4-02.png1")) {
                picture->setPosition(Vec2(360, 360));
                texture->render(picture);
            }
            if (engine::Node* cut = csBoardDraw::backCutout(board)) texture->render(cut);
            texture->end();
        }
        boardSprite = texture->getSprite();
        // The node sits at the origin; its sprite shows the texture centred on the board.
        if (boardSprite) boardSprite->setPosition(centre);
    }
    if (ZuSprite* strip = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p4-03.png1")) {
        setAp_mb(strip);
        strip->setPosition(bottom);
        backLayer->addChild(strip, -11);
    }
    boardBottom = centre.y - 360;
    boardTop = boardBottom + 720;
    if (engine::Node* frame = csBoardDraw::frame(board)) {
        addChild(frame, 9);
        frame->setVisible(true);
        frame->setPosition(Vec2(0, 0));
    }
}

int csMover::draw_hard_flag(int type) {
    const csGD* gd = sharec_sgd();
    // Types that are out of range or cannot be hard return before a random number is drawn, so
    // they do not shift the seeded sequence.
    if (type < 1 || type > 7 || !gd->hardFlag[type]) return 0;
    // The roll runs from 0.000 to 0.999: hardness 0 gives no hard fruit, hardness 1 gives only
    // hard ones, and 0.3 gives about three in ten.
    float roll = static_cast<float>(zu_rand() % 1000u) / 1000.0f;
    return gd->hardness[type] > roll ? 1 : 0;
}

// Breaks up each found group by recolouring its second cell, so a group must have at least two.
// The piece keeps its flag and its old picture; create_data() builds the pictures later. Returns
// false when no piece could be changed.
bool csMover::first_fill_fix() {
    const csGD* gd = sharec_sgd();
    bool changed = false;
    for (int i = 0; i < matchRing.size(); ++i) {
        cell_set& g = matchRing[i];
        auto it = g.begin();
        ++it;
        const h_pos p = *it;
        csCandy* piece = pieces[p].candy;
        int count[8] = {};
        const h_pos around[4] = {h_pos(p.x - 1, p.y), h_pos(p.x + 1, p.y), h_pos(p.x, p.y + 1), h_pos(p.x, p.y - 1)};
        for (const h_pos& q : around) count[mtype(q)] += 1;
        // The types are tried in the order of a shared permutation, the one csBoardState::reset()
        // restarts, so that a new game can repeat the same choices.
        const int* order = h_permutation<1, 7>::share().getValue();
        auto inPlay = [gd](int t) {
            for (int k = 0; k < gd->colourCount && k < 7; ++k)
                if (gd->colours[k] == t) return true;
            return false;
        };
        int chosen = 0;
        // The first round wants a colour that none of the four neighbours has, which cannot form a
        // new line through this cell. The second accepts one such neighbour; if that does make a
        // line, the next pass of create_data() finds it.
        for (int want = 0; want <= 1 && !chosen; ++want) {
            for (int k = 0; k < 7; ++k) {
                int t = order[k];
                if (t != piece->type && count[t] == want && inPlay(t)) {
                    chosen = t;
                    break;
                }
            }
        }
        if (chosen) {
            piece->setKind(chosen, piece->flag);
            changed = true;
        }
    }
    return changed;
}

void csMover::create_data() {
    csGD* gd = share_sgd();
    // The order is built only when the level data has none yet; an order already there is used as
    // it is.
    if (cellOrder->empty()) {
        cell_set all;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                if (exists(h_pos(x, y))) all.insert(h_pos(x, y));
        // Draws random cells and takes those still in the set. With few cells left most draws
        // would miss (9 left means one hit in nine), so the last eight are appended in set order
        // instead.
        while (all.size() > 8) {
            unsigned e = zu_rand() % 81u;
            // Each number from 0 to 80 maps to one cell: 25 gives x 2, y 7.
            h_pos c(static_cast<int>(e / 9), static_cast<int>(e % 9));
            auto it = all.find(c);
            if (it != all.end()) {
                all.erase(it);
                cellOrder->push_back(c);
            }
        }
        for (const h_pos& c : all) cellOrder->push_back(c);
    }
    for (int i = 0; i < cellOrder->size(); ++i) {
        const h_pos c = (*cellOrder)[i];
        pieces[c].pos = c;
        // The reverse of cellOrder: looks up a cell's place in the order, indexed by x + 9 * y, so
        // cell (2, 7) uses entry 65.
        if (bBack_type::inside(c)) orderIndex_[c.x + 9 * c.y] = i;
        if (!exists(c)) continue;
        csCandy* piece = csCandy::create(0, 0);
        // Created with type 0 and given its real type afterwards, so no picture is built for a
        // colour that the passes below may still replace.
        piece->setKind(new_type(), 0);
        piecesLayer->addChild(piece);
        piece->setPos(c, false);
        pieces[c].candy = piece;
    }
    boardChanged();
    // Change pieces of ready lines until a pass finds none. Every pass stamps afresh, and fresh
    // pieces carry a stamp no pass uses, so the first pass already sees the whole board. A group
    // whose cells have no replacement colour stays; the pass limit keeps that from looping.
    int quiet = 0;
    // Ends after four passes in a row that changed nothing, or after 200 in all. A change sets the
    // quiet count back to zero, because a new colour can complete another line.
    for (int pass = 0; pass < 200 && quiet < 4; ++pass) {
        game_find();
        if (matchRing.empty() || !first_fill_fix()) {
            ++quiet;
        } else {
            quiet = 0;
        }
        matchRing.clear();
        ++frame;
    }
    for (int i = 0; i < cellOrder->size(); ++i) {
        const h_pos c = (*cellOrder)[i];
        csCandy* piece = pieces[c].candy;
        if (!piece) continue;
        // Hardness is drawn only now, when the colours are final, as the chance depends on the
        // type. The counters follow for the same reason: made[flag][0] is the total for a flag,
        // made[flag][type] the share of one type.
        if (gd->hardFlag[piece->type]) piece->setKind(piece->type, draw_hard_flag(piece->type));
        piecesMade += 1;
        made[piece->flag][0] += 1;
        made[piece->flag][piece->type] += 1;
        piece->makeData();
    }
    if (levelKind == csGD::kindMire) {
        for (int i = 0; i < cellOrder->size(); ++i) {
            const h_pos c = (*cellOrder)[i];
            // Mire goes where the mask is 0. It is stored in `overlay`, not in `pieces`, so the
            // cell holds both a fruit and the mire, and it is drawn in the HUD layer, beneath the
            // pieces.
            if (!exists(c) || (*mireMask)[c] != 0) continue;
            csCandy* mire = csCandy::create(7, 2);
            hudLayer->addChild(mire, -120);
            mire->setPos(c, false);
            overlay[c].pos = c;
            overlay[c].candy = mire;
            piecesMade += 1;
            made[2][0] += 1;
            made[2][7] += 1;
            specials.insert(mire);
        }
    }
}

void csMover::init2(float) {
    if (!sparePicture) {
        sparePicture = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p4-17.png");
        if (sparePicture) {
            sparePicture->setVisible(false);
            piecesLayer->addChild(sparePicture, -1000);
        }
    }
    shop_lg::create();
    schedule([this](float dt) { game_up(dt); }, "game_up");
    // Called once by hand, as the timer below first fires after half a second and the counts would
    // be blank until then.
    game_uprop(0);
    schedule([this](float dt) { game_uprop(dt); }, 0.5f, "game_uprop");
    started = true;
    setTouchEnabled(true);
    running = true;
    const csGD* gd = sharec_sgd();
    if (levelKind == csGD::kindFood) {
        unsigned s = 0;
        for (int i = 1; i <= 7; ++i) s += gd->goals[2][i];
        // Spreads the food over nine tenths of the moves, with a period of at most 7: 30 moves and
        // 8 food goals give 27 / 8 = 3.375, so 3. Without food goals it is 7, which also avoids a
        // division by zero.
        int period = s ? std::min(static_cast<int>(gd->moves * 0.9 / s), 7) : 7;
        releases[2] = release_type{period, 7, 0};
    } else if (levelKind == csGD::kindMire) {
        releases[0] = release_type{7, 8, 0};
    }
    for (bool& d : propDisabled) d = false;
    if (levelKind == csGD::kindFood) {
        propDisabled[1] = propDisabled[3] = propDisabled[4] = true;
    } else if (levelKind == csGD::kindMire) {
        propDisabled[0] = propDisabled[3] = propDisabled[4] = true;
    } else {
        // On the remaining levels prop 3 is available only if at least one colour in play can be
        // hard.
        bool anyHard = false;
        for (int k = 0; k < gd->colourCount && k < 7; ++k)
            if (gd->hardFlag[gd->colours[k]]) anyHard = true;
        if (!anyHard) propDisabled[3] = true;
    }
}

void csMover::game_uprop(float) {
    // A locked prop is dark grey without a count. An unlocked one shows its count, tinted red if
    // this level disables it and in plain colours otherwise.
    for (int i = 0; i < 6; ++i) {
        engine::Node* button = propButtons[i];
        ZuLabelBMFont* label = countLabels[i];
        if (shop_lg::isPropUnlocked(i)) {
            if (button) button->setColor(propDisabled[i] ? engine::Color3B(196, 128, 128) : engine::Color3B(255, 255, 255));
            if (label) {
                // Every frame, so not through the printf family.
                char text[16];
                *std::to_chars(text, text + sizeof text - 1, shop_lg::PropsNum(i)).ptr = 0;
                // to_chars() writes no terminator, so a zero is stored at the end it returns; the
                // buffer is passed one byte short to leave room for it.
                label->setString(text);
                label->setVisible(true);
            }
        } else {
            if (button) button->setColor(engine::Color3B(64, 64, 64));
            if (label) label->setVisible(false);
        }
    }
}

void csMover::call_pause(ZuMenu*) {
    hNode::playSound();
    csPause::create();
}

// The mode is packed into the first argument in steps of 4096: mode 2, used for a locked prop,
// gives 12288, and mode 5, used for an unlocked one, gives 24576.
void csMover::call_shop_prop(int mode, int prop) { shop_prop::open(static_cast<unsigned>(mode + 1) * 4096u, prop); }

// ----- touch -------------------------------------------------------------------------------------

void csMover::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, true, this);
    registered_ = true;
}

void csMover::onEnter() {
    Layer::onEnter();
    zu_setNewestSceneForMenu(getParent());
    zu_show_ad_or_moreapps(-1);
}

bool csMover::onTouchBegan(engine::Touch* touch) { return gcc_Began(touch->getLocation()); }
void csMover::onTouchMoved(engine::Touch* touch) { gcc_Moved(touch->getLocation()); }
void csMover::onTouchEnded(engine::Touch* touch) { gcc_Ended(touch->getLocation()); }

bool csMover::gcc_Began(const Vec2& point) {
    // A true result claims the touch and means a drag has begun; false covers touches that are
    // ignored and those dealt with on the spot. Only one drag runs at a time.
    if (draggingPiece || draggingProp) return false;
    // A reshuffle takes the board away from the player until it is over.
    if (flushing_) return false;
    touchStart = point;
    if (point.y > boardTop) return false;
    if (point.y < boardBottom) {
        for (int i = 0; i < 6; ++i) {
            touchNow = touchStart - propButtonPos(i);
            // Only the horizontal distance counts, so the whole height below the board belongs to
            // a button. The zones are 100 wide and 120 apart and cannot overlap.
            if (!(touchNow.x > -kButtonHalfWidth && touchNow.x < kButtonHalfWidth)) continue;
            if (!shop_lg::isPropUnlocked(i)) {
                hNode::playSound();
                call_shop_prop(2, i);
                return false;
            }
            if (shop_lg::PropsNum(i) >= 1 && !propDisabled[i]) {
                draggingProp = true;
                heldProp = i;
                highlight.clear();
                if (engine::Node* icon = dragIcons[i]) {
                    icon->setPosition(touchStart);
                    icon->setOpacity(255);
                    icon->setVisible(true);
                }
                // Forgets an earlier tap on a piece; otherwise the next touch on a neighbouring
                // cell would swap with it.
                tapPending = false;
                if (highlightNode) highlightNode->setVisible(true);
                return true;
            }
            hNode::playSound();
            call_shop_prop(5, i);
            return false;
        }
        return false;
    }
    touchCell = POS::_ptp(point);
    // Converts the point to a cell and back to get the cell's centre, from which gcc_Moved()
    // measures the drag.
    touchCellCentre = POS::_ptp(touchCell);
    heldPiece = pieces[touchCell].candy;
    // A piece still on its way cannot be picked up. heldPiece is cleared because the move handler
    // takes a non-null value as a piece in hand.
    if (!heldPiece || heldPiece->isPact()) {
        heldPiece = nullptr;
        return false;
    }
    heldPiece->setScale(1.2f);
    // Second half of a swap by two taps: gcc_Ended() remembered the first cell, and a touch on a
    // neighbour swaps the two. If the cells are not neighbours, the old tap is dropped and this
    // touch starts a drag of its own.
    if (tapPending) {
        tapPending = false;
        if (POS::is_near(touchCell, tappedCell)) {
            game_swap(touchCell, tappedCell);
            heldPiece = nullptr;
            return false;
        }
    }
    // Flag 3 pieces of type 1 and 2 act as props 0 and 1 when touched, without using the player's
    // stock. Type 3 needs a partner and is handled in game_swap().
    if (heldPiece->flag == 3 && (heldPiece->type == 1 || heldPiece->type == 2)) {
        int prop = heldPiece->type - 1;
        game_fprop(prop, touchCell);
        highlight.insert(touchCell);
        heldPiece->setScale(1.0f);
        heldPiece = nullptr;
        game_rprop(prop, 0, touchCell);
        return false;
    }
    // One bit for each neighbour cell that does not exist: 1 left, 2 up, 4 right, 8 down.
    // diagonalTarget() reads them while this drag lasts.
    missingSides = 0;
    if (!exists(h_pos(touchCell.x - 1, touchCell.y))) missingSides |= 1;
    if (!exists(h_pos(touchCell.x, touchCell.y + 1))) missingSides |= 2;
    if (!exists(h_pos(touchCell.x + 1, touchCell.y))) missingSides |= 4;
    if (!exists(h_pos(touchCell.x, touchCell.y - 1))) missingSides |= 8;
    draggingPiece = true;
    hNode::s_playmusic("move_begin.wav");
    return true;
}

// The diagonal target of a drag from `cell` at offset (dx, dy) from its centre, given its
// missing sides; `cell` itself when the drag aims at none.
static h_pos diagonalTarget(const h_pos& cell, int missing, float dx, float dy) {
    // A diagonal is open only at a corner of the board's shape, where both sides next to it are
    // missing. Cell (3, 3) without right and upper neighbours has missing = 6; a drag of (20, 15)
    // from its centre aims at (4, 4), while (20, 5) stays below the threshold of 8 and gives the
    // cell itself.
    const bool left = missing & 1, up = missing & 2, right = missing & 4, down = missing & 8;
    const float k = kDiagonalThreshold;
    if (!left && right) {
        if (up) {
            if (dx > k && dy > k) return h_pos(cell.x + 1, cell.y + 1);
        } else if (down) {
            if (dx > k && dy < -k) return h_pos(cell.x + 1, cell.y - 1);
        }
    } else if (left && !up) {
        if (down && dx < -k && dy < -k) return h_pos(cell.x - 1, cell.y - 1);
    } else if (left && up) {
        if (dx < -k && dy > k) return h_pos(cell.x - 1, cell.y + 1);
    }
    return cell;
}

void csMover::gcc_Moved(const Vec2& point) {
    if (draggingProp) {
        touchNow = point;
        moveCell = POS::_ptp(point);
        if (engine::Node* icon = dragIcons[heldProp]) icon->setPosition(point);
        // The affected cells are worked out again for the cell now under the finger, so
        // gcc_Ended() can tell from `highlight` whether a drop there has an effect.
        game_fprop(heldProp, moveCell);
        return;
    }
    if (!draggingPiece || !heldPiece) return;
    touchNow = point;
    moveCell = POS::_ptp(point);
    const float dx = point.x - touchCellCentre.x, dy = point.y - touchCellCentre.y;
    h_pos target = moveCell;
    bool diagonal = false;
    // A diagonal is considered only once the finger has left the cell. It then replaces the cell
    // under the finger, which at a corner may be one of the missing ones.
    if (moveCell != touchCell) {
        h_pos d = diagonalTarget(touchCell, missingSides, dx, dy);
        if (d != touchCell) {
            target = d;
            diagonal = true;
        }
    }
    if (target == touchCell) {
        heldPiece->setPosition(point);
        return;
    }
    // The swap starts as soon as the finger reaches a neighbour, without waiting for the release.
    // The drag state is cleared first, so the release that follows is not taken for a tap. A
    // target further away is ignored and the drag goes on.
    if (diagonal || POS::is_near(touchCell, target)) {
        draggingPiece = false;
        heldPiece = nullptr;
        game_swap(touchCell, target);
    }
}

void csMover::gcc_Ended(const Vec2& point) {
    if (draggingPiece) {
        // A drag that ends here did not reach another cell, so it counts as the first tap of a
        // two-tap swap, and the piece glides back to its cell.
        tapPending = true;
        tappedCell = touchCell;
        draggingPiece = false;
        if (heldPiece) {
            heldPiece->setScale(1.0f);
            heldPiece->reset_pos(true);
        }
        heldPiece = nullptr;
        return;
    }
    if (!draggingProp) return;
    draggingProp = false;
    if (point.y >= boardBottom) {
        moveCell = POS::_ptp(point);
        // The prop is spent only on a board cell where it has something to act on. Any other drop
        // clears the marks and leaves the stock alone.
        if (bBack_type::inside(moveCell) && !highlight.empty()) {
            if (shop_lg::PropsNum(heldProp) > 0) shop_lg::sub_props(heldProp, 1);
            PageData::save();
            assists += propWeights[heldProp];
            game_rprop(heldProp, mtype(moveCell), moveCell);
        } else {
            highlight.clear();
            if (highlightNode) highlightNode->setVisible(false);
        }
    } else {
        highlight.clear();
        if (highlightNode) highlightNode->setVisible(false);
        for (int i = 0; i < 6; ++i) {
            touchNow = touchStart - propButtonPos(i);
            if (touchNow.x > -kButtonHalfWidth && touchNow.x < kButtonHalfWidth && shop_lg::isPropUnlocked(i) &&
                i == heldProp) {
                call_shop_prop(5, i);
                break;
            }
        }
    }
    // Reached after each outcome of a prop drag, whether used, cancelled or sent to the shop, so
    // the icon does not stay on the board.
    if (engine::Node* icon = dragIcons[heldProp]) icon->setVisible(false);
}

// ----- swapping ----------------------------------------------------------------------------------

void csMover::trial_swap(const h_pos& a, const h_pos& b, cell_set& out) {
    // Tests a swap by exchanging only the kinds of the two pieces, searching, and putting the
    // kinds back; cells, positions and pictures stay as they are. `out` ends up empty or with at
    // least three cells, and empty also covers a missing piece or two equal kinds.
    out.clear();
    csCandy* pa = pieces[a].candy;
    csCandy* pb = pieces[b].candy;
    if (!pa || !pb || pa->equal_cy(*pb)) return;
    // Both kinds are copied first, since the first setKind() overwrites one of them.
    const cy_type ka = *pa, kb = *pb;
    pa->setKind(kb.type, kb.flag);
    pb->setKind(ka.type, ka.flag);
    // Clearing the two low bits leaves room for two different stamps: frame 1234 gives 1232 for
    // the search from `a` and 1234 for the one from `b`. The second search is thus not stopped by
    // cells the first one visited.
    const unsigned s = frame & 0x7FFCu;
    // An earlier trial in the same frame may have stamped these pieces with the same number.
    pa->stamp = pb->stamp = csCandy::freshStamp;
    game_find(out, a, s);
    // Runs only if the search from `a` fell short. When `a` already has a match, `out` need not
    // include a match at `b`.
    if (out.size() < 3) game_find(out, b, s | 2u);
    pa->setKind(ka.type, ka.flag);
    pb->setKind(kb.type, kb.flag);
    if (out.size() < 3) out.clear();
}

static void bounce(csCandy* piece, const h_pos& toward, const h_pos& home) {
    piece->runAction(engine::Sequence::create(engine::MoveTo::create(kSwapTime, POS::_ptp(toward)),
                                              engine::MoveTo::create(kBounceBackTime, POS::_ptp(home))));
}

void csMover::game_swap(h_pos a, h_pos b) {
    csCandy* pa = pieces[a].candy;
    csCandy* pb = pieces[b].candy;
    // With one of the pieces missing there is nothing to exchange; the other one gets its normal
    // scale back and returns to its cell.
    if (!pa || !pb) {
        if (pa) {
            pa->setScale(1.0f);
            pa->reset_pos(true);
        }
        if (pb) {
            pb->setScale(1.0f);
            pb->reset_pos(true);
        }
        if (pa || pb) hNode::s_playmusic("move_bad.wav");
        return;
    }
    chain = 0;
    // Undoes the 1.2 scale that gcc_Began() gave the held piece.
    pa->setScale(1.0f);
    pb->setScale(1.0f);
    csCandy* icon = nullptr;
    csCandy* fruit = nullptr;
    h_pos iconCell, fruitCell;
    // A flag 3, type 3 piece swapped with a fruit, in either direction, fires prop 2 with that
    // fruit's type. No line is needed, and this branch does not raise movesUsed.
    if (pa->flag == 3 && pa->type == 3 && pb->isCandy()) {
        icon = pa, fruit = pb, iconCell = a, fruitCell = b;
    } else if (pb->flag == 3 && pb->type == 3 && pa->isCandy()) {
        icon = pb, fruit = pa, iconCell = b, fruitCell = a;
    }
    if (icon) {
        game_fprop(2, fruitCell);
        highlight.insert(iconCell);
        game_rprop(2, fruit->type, fruitCell);
        return;
    }
    // Equal kinds cannot gain a line by trading places, and a moving piece is not at rest in its
    // cell, so both cases are refused without a trial.
    if (pa->equal_cy(*pb) || pa->isPact() || pb->isPact()) {
        pa->setPosition(POS::_ptp(a));
        pb->setPosition(POS::_ptp(b));
        bounce(pa, b, a);
        bounce(pb, a, b);
        hNode::s_playmusic("move_bad.wav");
        return;
    }
    busy += 1;
    cell_set found;
    trial_swap(a, b, found);
    if (found.size() >= 3) {
        // A fall still running under this tag would compete with the swap for the piece's
        // position.
        pa->stopAllActionsByTag(csCandy::tagMove);
        pb->stopAllActionsByTag(csCandy::tagMove);
        pa->runAction(engine::MoveTo::create(kSwapTime, POS::_ptp(b)));
        pb->runAction(engine::MoveTo::create(kSwapTime, POS::_ptp(a)));
        // The board is updated at once, while the pictures take 0.12 s to cross. Map entries, the
        // pieces' own cells and the cellChanged() calls have to stay together, or searches would
        // work on a board that does not match the pieces.
        pieces[a].candy = pb;
        pieces[b].candy = pa;
        pa->pos = b;
        pb->pos = a;
        cellChanged(a);
        cellChanged(b);
        // Same row order as in csCandy::setPos(), taken from the cell the piece moves to.
        if (!pa->raised && pa->getParent()) pa->getParent()->reorderChild(pa, -b.y);
        if (!pb->raised && pb->getParent()) pb->getParent()->reorderChild(pb, -a.y);
        // Only a swap that makes a match costs a move; the refused ones leave the counter alone.
        share_sgd()->movesUsed += 1;
        busy = busyFrames;
        restChecked_ = false;
    } else {
        // The dragged piece may have followed the finger: bounce from its own cell.
        pa->setPosition(POS::_ptp(a));
        pb->setPosition(POS::_ptp(b));
        bounce(pa, b, a);
        bounce(pb, a, b);
        hNode::s_playmusic("move_bad.wav");
    }
}

// ----- the arc path --------------------------------------------------------------------------------

engine::ActionInterval* csMover::MoveAction(const Vec2& from, const Vec2& to, float duration, bool clockwise) {
    // One path point per sixtieth of a second, and at least the two ends: 0.5 s gives 30 points.
    int n = std::max(static_cast<int>(duration * 60), 2);
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    Vec2 centre((from.x + to.x) / 2, (from.y + to.y) / 2);
    float radius = d / 2;
    // Short paths use a fixed radius of 100 so that they stay gently curved. Paths over 200 long,
    // or with both offsets within 10, keep the midpoint as centre and half the distance as radius.
    if (d <= 200 && !(std::fabs(dy) <= 10 && std::fabs(dx) <= 10)) {
        radius = 100;
        // The centre lies on the perpendicular bisector at distance h from the midpoint.
        float h2 = radius * radius - (d / 2) * (d / 2);
        // Pythagoras on half the chord: for ends 120 apart, h is the root of 10000 - 3600, which
        // is 80. From (0, 0) to (120, 0) clockwise the centre is (60, -80), 100 away from both
        // ends. At a distance of 200, h is 0 and the centre is the midpoint.
        float h = h2 > 0 ? std::sqrt(h2) : 0;
        Vec2 normal = d > 0 ? Vec2(-dy / d, dx / d) : Vec2(0, 0);
        float side = clockwise ? -1.0f : 1.0f;
        centre = centre + normal * (h * side);
    }
    auto angle = [&](const Vec2& p) {
        float a = std::atan2(p.y - centre.y, p.x - centre.x);
        // Brings the angle from atan2's range of -180 to 180 degrees into 0 to 360, so -90 becomes
        // 270.
        return a < 0 ? a + 6.2831855f : a;
    };
    const float a0 = angle(from), a1 = angle(to);
    float step = (a0 - a1) / n;
    if (clockwise) step = (a1 - a0) / n;
    std::vector<Vec2> points;
    points.reserve(n);
    // The two ends are added as given, not computed from the circle, so rounding cannot make the
    // path miss its start or target.
    points.push_back(from);
    for (int i = 1; i <= n - 2; ++i) {
        float a = a0 + i * step;
        points.push_back(centre + Vec2(radius * std::cos(a), radius * std::sin(a)));
    }
    points.push_back(to);
    return engine::CatmullRomTo::create(duration, engine::PointArray::create(points));
}
