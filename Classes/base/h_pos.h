#pragma once
// A board cell: column x (0 left .. 8 right) and row y (0 bottom .. 8 top). Values outside the
// board are allowed; callers check them. less_pos orders cell sets row by row from the bottom.

struct h_pos {
    int x = 0;
    int y = 0;

    constexpr h_pos() = default;
    constexpr h_pos(int x_, int y_) : x(x_), y(y_) {}

    // The neighbour named by a numeric-keypad digit (7 8 9 above, 1 2 3 below, 5 itself);
    // any other k gives the position itself.
    constexpr h_pos getNumId(int k) const {
        if (k <= 0 || k > 9) return *this;
        int dx = (k - 1) % 3 - 1;
        int dy = (k - 1) / 3 - 1;
        return h_pos(x + dx, y + dy);
    }

    constexpr bool operator==(const h_pos& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const h_pos& o) const { return !(*this == o); }

    // Row first, then column.
    struct less_pos {
        constexpr bool operator()(const h_pos& a, const h_pos& b) const {
            return a.y < b.y || (a.y == b.y && a.x < b.x);
        }
    };
};
