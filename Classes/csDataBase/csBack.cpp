/*
 * Draws one transparent rectangle per missing cell, gathered into a single batch. The shape map is
 * read again at each draw, so a changed map shows without a call to this node.
 */
#include "csDataBase/csBack.h"

#include <vector>

#include "base/POS.h"
#include "helpers/hNode.h"

csBack* csBack::create(const bBack_type* shape) {
    auto* n = new csBack();
    n->_back = shape;
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    n->autorelease();
    return n;
}

bool csBack::init() {
    if (!Node::init()) return false;
    setContentSize(engine::Size(POS::boardSize, POS::boardSize));
    setPosition(POS::boardSize / 2, POS::boardSize / 2);
    setAp_mm(this);
    _shader.usePositionColor();
    return true;
}

void csBack::draw(engine::Renderer& renderer, const engine::AffineTransform& m) {
    if (!_shader.checkShader("draw", __LINE__)) return;
    if (!_back) return;
    // Transparent colour with (ONE, SRC_ALPHA) leaves 0 + destination x 0: nothing.
    std::vector<engine::Vec2> points;
    std::vector<engine::Color4F> colours;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            if ((*_back)[h_pos(x, y)] != 0) continue;
            // Cells are measured from the node's own corner, not from the board's place on the
            // screen: with cells of 80, cell (2, 1) covers x 160..240 and y 80..160.
            float x0 = POS::cellSize * static_cast<float>(x), y0 = POS::cellSize * static_cast<float>(y);
            _strip.setRect(x0, y0, x0 + POS::cellSize, y0 + POS::cellSize);
            _strip.setColors(engine::Color4F(0, 0, 0, 0));
            // The strip is scratch space that the next cell overwrites, so its points and colours
            // are copied out, four of each per cell.
            points.insert(points.end(), _strip.v, _strip.v + 4);
            colours.insert(colours.end(), _strip.c, _strip.c + 4);
        }
    }
    cs_draw_strips(renderer, m, points.data(), colours.data(), points.size() / 4,
                   engine::BlendFunc{engine::gl::kOne, engine::gl::kSrcAlpha}, *_shader.getShaderProgram(), this);
}
