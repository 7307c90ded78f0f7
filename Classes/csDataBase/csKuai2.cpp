/*
 * Makes one sprite per cell at creation and afterwards only switches their visibility. The set is
 * read at each visit, so a change in it needs no notification.
 */
#include "csDataBase/csKuai2.h"

#include "ZuPlist.h"
#include "base/POS.h"

namespace {
constexpr const char* kHighlightFrame = "p12-08.png";
}  // namespace

csKuai2* csKuai2::create(const cell_set* highlight) {
    auto* n = new csKuai2();
    n->_set = highlight;
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    n->autorelease();
    return n;
}

bool csKuai2::init() {
    if (!Layer::init()) return false;
    zu_load_sheet_for_frame(nullptr, kHighlightFrame);
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(kHighlightFrame);
            // One missing sprite fails the whole node, which is why visit can use all 81 pointers
            // without a test.
            if (!s) return false;
            s->setPosition(POS::getFx(x), POS::getFy(y));
            s->setVisible(false);
            addChild(s, x + 9 * y);
            _kuai[x][y] = s;
        }
    }
    return true;
}

engine::Sprite* csKuai2::getKuai(int x, int y) const {
    return (x >= 0 && x <= 8 && y >= 0 && y <= 8) ? _kuai[x][y] : nullptr;
}

void csKuai2::visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld, bool parentDirty) {
    // A hidden layer skips the 81 lookups. The flags are set before Layer::visit because that call
    // draws the children.
    if (!isVisible()) return;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) _kuai[x][y]->setVisible(_set && _set->count(h_pos(x, y)) != 0);
    }
    Layer::visit(renderer, parentToWorld, parentDirty);
}
