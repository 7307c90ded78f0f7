// The board engine's searches: groups to clear, possible moves, the move evaluator.
#include <algorithm>

#include "base/h_permutation.h"
#include "base/zu_rand.h"
#include "board/csMover.h"

void csMover::game_find(cell_set& result, const h_pos& cell, unsigned stamp) {
    result.clear();
    csCandy* start = pieces[cell].candy;
    if (!start || !start->isCandy() || start->stamp == stamp) return;
    const int t = start->type;
    // Flood fill over 4-neighbours of the same matchable type (cells as indexes x + 9 y).
    if (++fillNumber_ == 0) {
        for (unsigned& m : fillMark_) m = 0;
        fillNumber_ = 1;
    }
    const unsigned mark = fillNumber_;
    int stack[81];
    int comp[81];
    int top = 0, n = 0;
    const int first = cell.x + 9 * cell.y;
    fillMark_[first] = mark;
    stack[top++] = first;
    comp[n++] = first;
    while (top > 0) {
        const int p = stack[--top];
        const int x = p % 9, y = p / 9;
        const int next[4] = {x > 0 ? p - 1 : -1, y < 8 ? p + 9 : -1, x < 8 ? p + 1 : -1, y > 0 ? p - 9 : -1};
        for (int q : next) {
            if (q < 0 || fillMark_[q] == mark) continue;
            csCandy* c = pieces.cells[q].candy;
            if (!c || !c->isCandy() || c->type != t) continue;
            fillMark_[q] = mark;
            stack[top++] = q;
            comp[n++] = q;
        }
    }
    for (int i = 0; i < n; ++i) pieces.cells[comp[i]].candy->stamp = stamp;
    std::copy(comp, comp + n, comp_);
    compSize_ = n;
    if (n < 3) return;
    auto in = [this, mark](int x, int y) { return x >= 0 && x <= 8 && y >= 0 && y <= 8 && fillMark_[x + 9 * y] == mark; };
    // Exactly the cells of the component that lie in a straight run of three or more.
    for (int i = 0; i < n; ++i) {
        const int x = comp[i] % 9, y = comp[i] / 9;
        const bool horizontal = (in(x + 1, y) && in(x + 2, y)) || (in(x - 1, y) && in(x + 1, y)) ||
                                (in(x - 1, y) && in(x - 2, y));
        const bool vertical = (in(x, y + 1) && in(x, y + 2)) || (in(x, y - 1) && in(x, y + 1)) ||
                              (in(x, y - 1) && in(x, y - 2));
        if (horizontal || vertical) result.insert(h_pos(x, y));
    }
}

bool csMover::game_hempty() {
    if (!emptyKnown_) {
        int n = 0;
        for (int i = 0; i < cellOrder->size(); ++i)
            if (!pieces[(*cellOrder)[i]].candy) ++n;
        emptyCells = n;
        emptyKnown_ = true;
    }
    return emptyCells != 0;
}

void csMover::game_find() {
    const unsigned stamp = frame & 0x7FFFu;
    matchRing.clear();
    if (started && game_hempty()) return;
    // A board that has not changed since a pass found nothing holds nothing now either.
    if (started && quietVersion_ == version_) return;
    auto push = [this]() {
        cell_set& slot = matchRing.items[matchRing.tail];
        slot.swap(scratch_);
        matchRing.tail = (matchRing.tail + 1) & (matchRing.capacity - 1);
        scratch_.clear();
    };
    if (!started || allDirty_) {
        for (int i = 0; i < cellOrder->size(); ++i) {
            game_find(scratch_, (*cellOrder)[i], stamp);
            if (scratch_.size() >= 3) push();
        }
    } else {
        // Only groups through a changed cell can be new. They go into the ring in the order a
        // pass over every cell would find them: by the first of their cells in cellOrder.
        struct found {
            int key;
            cell_set cells;
        };
        std::vector<found> groups;
        for (int k = 0; k < dirtyCount_; ++k) {
            const int i = dirtyList_[k];
            game_find(scratch_, h_pos(i % 9, i / 9), stamp);
            if (scratch_.size() < 3) continue;
            int key = 81;
            for (int j = 0; j < compSize_; ++j) key = std::min(key, orderIndex_[comp_[j]]);
            groups.push_back(found{key, std::move(scratch_)});
            scratch_.clear();
        }
        std::sort(groups.begin(), groups.end(), [](const found& a, const found& b) { return a.key < b.key; });
        for (found& g : groups) {
            scratch_.swap(g.cells);
            push();
        }
    }
    clearDirty();
    if (matchRing.empty()) quietVersion_ = version_;
}

void csMover::fgood_one(cell_set& set, const h_pos& cell, bool firstTypeOnly) {
    set.clear();
    if (!mtype(cell)) return;
    const h_pos N[4] = {h_pos(cell.x, cell.y - 1), h_pos(cell.x - 1, cell.y), h_pos(cell.x + 1, cell.y),
                        h_pos(cell.x, cell.y + 1)};
    const h_pos F[4] = {h_pos(cell.x, cell.y - 2), h_pos(cell.x - 2, cell.y), h_pos(cell.x + 2, cell.y),
                        h_pos(cell.x, cell.y + 2)};
    int count[8] = {};
    int mask[8] = {};
    for (int i = 0; i < 4; ++i) {
        int t = mtype(N[i]);
        if (!t) continue;
        count[t] += 1;
        mask[t] |= 1 << i;
        if (mtype(F[i]) == t) mask[t] |= 1 << (4 + i);
    }
    const int* order = h_permutation<1, 7>::share().getValue();
    for (int k = 0; k < 7; ++k) {
        const int t = order[k];
        if (count[t] < 2) continue;
        // Two neighbours of one type with nothing in line beyond are no move; a later type
        // in the order may still be one, so the search goes on unless asked to stop. The eight
        // cells around are all different, so the bits count the cells the set would hold.
        if (__builtin_popcount(static_cast<unsigned>(mask[t])) < 3 && !firstTypeOnly) continue;
        for (int i = 0; i < 4; ++i) {
            if (mask[t] & (1 << i)) set.insert(N[i]);
            if (mask[t] & (1 << (4 + i))) set.insert(F[i]);
        }
        return;
    }
}

void csMover::game_fgood(cell_set& set, const h_pos& cell) { fgood_one(set, cell, false); }

std::vector<std::pair<h_pos, h_pos>> csMover::legal_swaps() {
    std::vector<std::pair<h_pos, h_pos>> out;
    out.reserve(3 * 81);  // at most right, up and one diagonal per cell
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const h_pos a(x, y);
            if (!pieces[a].candy) continue;
            // Each 4-neighbour pair once (right and up), then the diagonal swaps the drag rules
            // allow from this cell at the shape's edges.
            const h_pos r(x + 1, y), u(x, y + 1);
            if (pieces[r].candy) out.emplace_back(a, r);
            if (pieces[u].candy) out.emplace_back(a, u);
            const bool left = !exists(h_pos(x - 1, y)), up = !exists(h_pos(x, y + 1)),
                       right = !exists(h_pos(x + 1, y)), down = !exists(h_pos(x, y - 1));
            h_pos d = a;
            if (!left && right) {
                if (up) {
                    d = h_pos(x + 1, y + 1);
                } else if (down) {
                    d = h_pos(x + 1, y - 1);
                }
            } else if (left && !up) {
                if (down) d = h_pos(x - 1, y - 1);
            } else if (left && up) {
                d = h_pos(x - 1, y + 1);
            }
            if (d != a && pieces[d].candy) out.emplace_back(a, d);
        }
    }
    return out;
}

void csMover::fgood_fallback(cell_set& s) {
    s.clear();
    // Goal-icon pieces act on their own: types 1 and 2 by a tap, type 3 beside any fruit.
    for (int i = 0; i < cellOrder->size(); ++i) {
        const h_pos c = (*cellOrder)[i];
        csCandy* p = pieces[c].candy;
        if (!p || p->flag != 3) continue;
        bool acts = p->type == 1 || p->type == 2;
        if (p->type == 3) {
            const h_pos n[4] = {h_pos(c.x - 1, c.y), h_pos(c.x + 1, c.y), h_pos(c.x, c.y - 1), h_pos(c.x, c.y + 1)};
            for (const h_pos& q : n) acts = acts || mtype(q) != 0;
        }
        if (acts) {
            s.insert(c);
            fgoodFound_ = true;
            return;
        }
    }
    // Then every swap the touch rules allow (through food, beside holes, diagonally), tried as
    // the swap itself would try it.
    cell_set trial;
    for (const auto& sw : legal_swaps()) {
        trial_swap(sw.first, sw.second, trial);
        if (trial.size() >= 3) {
            s = trial;
            s.insert(sw.first);
            s.insert(sw.second);
            fgoodFound_ = true;
            return;
        }
    }
}

csMover::cell_set& csMover::game_fgood() {
    csBoardState& st = csBoardState::share();
    cell_set& s = st.fgoodSet;
    s.clear();
    fgoodFound_ = false;
    const int n = cellOrder->size();
    for (int k = 0; k < n; ++k) {
        st.fgoodIndex = st.fgoodIndex + 1;
        if (st.fgoodIndex >= n) st.fgoodIndex = 0;
        game_fgood(s, (*cellOrder)[st.fgoodIndex]);
        if (s.size() >= 3) {
            fgoodFound_ = true;
            return s;
        }
    }
    fgood_fallback(s);
    return s;
}

void csMover::game_fgood(const h_pos& cell, fgood_type& result, bool byCount) {
    result = fgood_type();
    csCandy* piece = pieces[cell].candy;
    if (piece && piece->flag == 3) {
        if (piece->type == 1 || piece->type == 2) {
            result.found = true;
            result.from = result.to = cell;
            result.count = 9;
            result.value = 16;
            return;
        }
        h_pos n;
        switch (zu_rand() & 3u) {
            case 2: n = h_pos(cell.x, cell.y - 1); break;
            case 3: n = h_pos(cell.x + 1, cell.y); break;
            case 1: n = h_pos(cell.x, cell.y + 1); break;
            default: n = h_pos(cell.x - 1, cell.y); break;
        }
        if (mtype(n)) {
            result.found = true;
            result.from = cell;
            result.to = n;
            result.count = 9;
            result.value = 16;
        }
        return;
    }
    if (!mtype(cell)) return;
    const h_pos N[4] = {h_pos(cell.x, cell.y - 1), h_pos(cell.x - 1, cell.y), h_pos(cell.x + 1, cell.y),
                        h_pos(cell.x, cell.y + 1)};
    int count[8] = {};
    for (int i = 0; i < 4; ++i) count[mtype(N[i])] += 1;
    bool three = false;
    for (int t = 1; t <= 7; ++t) three = three || count[t] >= 3;
    // The shuffled order of the design's pair case is drawn as it always was, so a seed replays.
    if (!three) h_permutation<1, 7>::share().getValue();
    // Each candidate is scored by what the swap really clears: the piece that moves in is
    // counted once, in its new cell, and a swap that forms no line is no candidate.
    int bestJ = -1, bestC = 0, bestV = 0;
    cell_set cleared;
    for (int j = 0; j < 4; ++j) {
        if (!mtype(N[j])) continue;
        trial_swap(cell, N[j], cleared);
        if (cleared.size() < 3) continue;
        int c = static_cast<int>(cleared.size()), v = 0;
        for (const h_pos& q : cleared) v += pieces[q].candy->lt;
        bool better;
        if (bestJ < 0) {
            better = true;
        } else if (byCount) {
            better = c > bestC || (c == bestC && v > bestV);
        } else {
            better = v > bestV || (v == bestV && c > bestC);
        }
        if (better) bestJ = j, bestC = c, bestV = v;
    }
    if (bestJ < 0) return;
    result.found = true;
    result.from = cell;
    result.to = N[bestJ];
    result.count = static_cast<uint8_t>(bestC);
    result.value = static_cast<uint8_t>(bestV);
    result.type = mtype(N[bestJ]);
}
