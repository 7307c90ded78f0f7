/*
 * Converts between board cells and points relative to one shared centre. The centre is read on
 * every conversion, so moving it changes later results but not points already computed. With the
 * centre at (0, 0), column 0 is centred at x = -320.
 */
#include "base/POS.h"

#include <cmath>

engine::Vec2& POS::shareOb() {
    static engine::Vec2 centre;
    return centre;
}

float POS::getFx(int x) { return static_cast<float>(x - 4) * cellSize + shareOb().x; }

float POS::getFy(int y) { return static_cast<float>(y - 4) * cellSize + shareOb().y; }

engine::Vec2 POS::_ptp(const h_pos& p) { return engine::Vec2(getFx(p.x), getFy(p.y)); }

namespace {
int cellIndex(float u) {
    int i = static_cast<int>(std::trunc(u / POS::cellSize));
    // Truncation goes towards zero, so without the -1 a point at u = -40 would land in cell 0
    // instead of outside.
    return u >= 0 ? i : i - 1;
}
}  // namespace

h_pos POS::_ptp(const engine::Vec2& point) {
    const engine::Vec2& c = shareOb();
    float half = boardSize / 2;
    return h_pos(cellIndex(point.x + half - c.x), cellIndex(point.y + half - c.y));
}

bool POS::is_near(const h_pos& a, const h_pos& b) {
    if (a.x == b.x) return a.y - b.y == 1 || b.y - a.y == 1;
    if (a.y == b.y) return a.x - b.x == 1 || b.x - a.x == 1;
    return false;
}

void POS::setKVertices4Kuang(const h_pos& a, const h_pos& b, engine::Vec2* v) {
    engine::Vec2 m((getFx(a.x) + getFx(b.x)) / 2, (getFy(a.y) + getFy(b.y)) / 2);
    // The bar is 4 by 84: a cell side plus 2 at each end.
    float hx = 2, hy = 42;
    if (a.x == b.x) {  // one cell above the other: the border is horizontal
        hx = 42;
        hy = 2;
    }
    v[0] = engine::Vec2(m.x - hx, m.y - hy);
    v[1] = engine::Vec2(m.x + hx, m.y - hy);
    v[2] = engine::Vec2(m.x - hx, m.y + hy);
    v[3] = engine::Vec2(m.x + hx, m.y + hy);
}
