/*
 * Builds the four blobs from random draws and later moves them only through actions. The draws
 * come from the shared generator in a fixed order (picture, turn, opacity for each blob, then side
 * and spin in stopMe), so reordering the calls changes what a given seed produces.
 */
#include "csDataBase/csMire.h"

#include <cstdio>

#include "ZuPlist.h"
#include "base/POS.h"
#include "base/zu_rand.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/RotateTo.h"
#include "helpers/hMoveByOne.h"
#include "helpers/hNode.h"

namespace {
constexpr float kFlingTime = 0.3f;
}  // namespace

csMire* csMire::create() {
    auto* n = new csMire();
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    n->autorelease();
    return n;
}

const engine::Vec2* csMire::blobPositions() {
    static const engine::Vec2 table[blobCount] = {{25, 55}, {55, 25}, {25, 25}, {55, 55}};
    return table;
}

const char* csMire::randName() {
    static char name[32];
    std::snprintf(name, sizeof name, "p12-%02d.png", static_cast<int>(zu_rand() % 3 + 9));
    return name;
}

bool csMire::init() {
    if (!Layer::init()) return false;
    // A piece's size: the node stands in for the cell it covers.
    setContentSize(engine::Size(POS::cellSize, POS::cellSize));
    setAp_mm(this);
    const engine::Vec2* at = blobPositions();
    for (int i = 0; i < blobCount; ++i) {
        // The name points into randName's single buffer, so it must be used up before the next
        // blob asks for one.
        const char* name = randName();
        zu_load_sheet_for_frame(nullptr, name);
        engine::Sprite* blob = engine::Sprite::createWithSpriteFrameName(name);
        if (!blob) return false;
        blob->setPosition(at[i]);
        addChild(blob);
        _blob[i] = blob;
        blob->setRotation(static_cast<float>(zu_rand() % 360));
        // Draws 60..63 wrap to an opacity of 0..3: that blob is all but invisible.
        blob->setOpacity(static_cast<uint8_t>((static_cast<int>(zu_rand() & 63) - 60) & 0xff));
    }
    return true;
}

engine::Action* csMire::runCAction(engine::Action* action) {
    if (!action) return nullptr;
    // The copies are taken first, while the action has not yet started on blob 0.
    for (int i = 1; i < blobCount; ++i) _blob[i]->runAction(action->clone());
    _blob[0]->runAction(action);
    return action;
}

void csMire::stopMe() {
    // Blobs higher on the screen have further to fall.
    const float drop = -450.0f - 0.5f * getPositionY();
    for (int i = 0; i < blobCount; ++i) {
        // Even blobs go right and odd ones left, by 30 to 279 units.
        const float d = (i % 2 == 0) ? 1.0f : -1.0f;
        const float side = d * static_cast<float>(zu_rand() % 250 + 30);
        // Two moves run together with opposite easing: the sideways one slows down while the fall
        // speeds up, which bends the path.
        _blob[i]->runAction(engine::EaseSineOut::create(hMoveByOne<true>::create(kFlingTime, side)));
        _blob[i]->runAction(engine::EaseSineIn::create(hMoveByOne<false>::create(kFlingTime, drop)));
        // Ten full turns, in a random direction.
        const float turn = (zu_rand() & 0x80) ? 3600.0f : -3600.0f;
        _blob[i]->runAction(engine::EaseSineIn::create(engine::RotateBy::create(kFlingTime, turn)));
    }
}
