/*
 * Lists the moves a resting board accepts, scores them against the level's goals and lets a bot
 * pick one by index. The list comes from csSimMoves; the two stronger bots rate it with
 * csSimGoalValue, which reads the board and level data without making the move. The lookahead bot
 * narrows the list by that rating, then forks once per candidate, so moves are played only in a
 * child process and the game in hand stays as it was. List order and seed together decide the
 * pick, so reordering the list changes what a given seed plays.
 */
#include "sim/csSimBot.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>

#include "base/zu_rand.h"
#include "game/csGame.h"
#include "game/csGameRules.h"
#include "level/csGD.h"

namespace {

// The kind a cell holds once the move's swap is made (the swap's two cells trade kinds).
struct kindAt {
    // Both members are references, so the game and the move must outlive this object. For a swap
    // of (3,4) and (4,4), asking for (3,4) gives the piece now lying at (4,4); taps and goal-icon
    // moves read the board as it stands.
    csGame& g;
    const csSimMove& m;
    const csCandy* operator()(const h_pos& c) const {
        if (m.kind == csSimMove::swap && !m.icon) {
            if (c == m.a) return g.pieces[m.b].candy;
            if (c == m.b) return g.pieces[m.a].candy;
        }
        return g.pieces[c].candy;
    }
};

bool isFruit(const csCandy* p) { return p && (p->flag == 0 || p->flag == 1) && p->type >= 1 && p->type <= 7; }

// The fruit cells a goal-icon piece of `type` (1: the 3 x 3 square, 2: row and column, 3: every
// fruit of the type of `target`) hits when it acts at `cell`.
void iconCells(csGame& g, int type, const h_pos& cell, const h_pos& target, cell_set& out) {
    // The set is refilled from scratch and takes fruit only. The acting piece has flag 3 and is
    // not counted itself, so type 1 yields at most 8 cells and type 2 at most 16.
    out.clear();
    auto add = [&](const h_pos& c) {
        // The bounds test has to come before the board is indexed: around a corner such as (0,0),
        // five of the nine cells lie outside.
        if (bBack_type::inside(c) && isFruit(g.pieces[c].candy)) out.insert(c);
    };
    if (type == 1) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) add(h_pos(cell.x + dx, cell.y + dy));
    } else if (type == 2) {
        for (int i = 0; i < 9; ++i) {
            add(h_pos(cell.x, i));
            add(h_pos(i, cell.y));
        }
    } else {
        const csCandy* t = g.pieces[target].candy;
        // A target without a fruit leaves the set empty. Matching is by type alone, so flags 0 and
        // 1 of one type are both hit.
        if (!isFruit(t)) return;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                const csCandy* p = g.pieces[h_pos(x, y)].candy;
                if (isFruit(p) && p->type == t->type) out.insert(h_pos(x, y));
            }
    }
}

bool colourIcon(const csCandy* p) { return p && p->flag == 3 && p->type == 3; }

}  // namespace

void csSimMoves(csGame& g, std::vector<csSimMove>& out) {
    out.clear();
    cell_set cleared;
    for (const auto& s : g.legal_swaps()) {
        const csCandy* pa = g.pieces[s.first].candy;
        const csCandy* pb = g.pieces[s.second].candy;
        csSimMove m;
        m.a = s.first;
        m.b = s.second;
        // This pair is handled before the trial swap because it needs no line; the three-cell test
        // below could drop it.
        if ((colourIcon(pa) && isFruit(pb)) || (colourIcon(pb) && isFruit(pa))) {
            m.icon = true;
            // Dragged from the icon onto the fruit, as a player would.
            if (colourIcon(pb)) std::swap(m.a, m.b);
            // The fruit must be in m.b by now. With the icon as target, iconCells would find no
            // fruit and return nothing.
            iconCells(g, 3, m.a, m.b, m.cells);
            out.push_back(std::move(m));
            continue;
        }
        g.trial_swap(s.first, s.second, cleared);
        // A line takes three cells, so a smaller result means the swap forms none.
        if (cleared.size() < 3) continue;
        m.cells = cleared;
        out.push_back(std::move(m));
    }
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const h_pos c(x, y);
            const csCandy* p = g.pieces[c].candy;
            // Types 1 and 2 act on their own cell. Type 3 needs a fruit to act on, so it appears
            // only among the swaps above.
            if (!p || p->flag != 3 || (p->type != 1 && p->type != 2)) continue;
            csSimMove m;
            m.kind = csSimMove::tap;
            m.icon = true;
            m.a = m.b = c;
            iconCells(g, p->type, c, c, m.cells);
            out.push_back(std::move(m));
        }
    }
}

double csSimGoalValue(csGame& g, const csSimMove& m) {
    const csGD* gd = sharec_sgd();
    const kindAt at{g, m};
    // Each cleared cell is worth 0.05, so twenty of them weigh as much as one point of goal
    // progress. This mostly separates moves that serve the goal equally.
    double v = 0.05 * static_cast<double>(m.cells.size());
    switch (g.levelKind) {
        case csGD::kindClear:
            for (const h_pos& c : m.cells) {
                const csCandy* p = at(c);
                // A piece counts as lt + 1, so one with lt 2 adds 3.
                if (p && p->flag == 0) v += p->lt + 1;
            }
            break;
        case csGD::kindCollect: {
            for (const h_pos& c : m.cells) {
                const csCandy* p = at(c);
                if (!p) continue;
                for (int e = 0; e < g.entryCount; ++e) {
                    const cy_type& en = g.entries[e];
                    if (en.type != p->type || en.flag != p->flag) continue;
                    // The subtraction is signed, so a goal already exceeded gives a negative rest
                    // and adds nothing. With 20 wanted, 18 cleared and a piece of lt 4, the rest
                    // is 2 and the cell adds 3.0 * min(2, 5) = 6.
                    const long left = static_cast<long>(gd->goals[en.flag][en.type]) - g.numbersCleared[en.flag][en.type];
                    if (left > 0) v += 3.0 * std::min<long>(left, p->lt + 1);
                }
            }
            break;
        }
        case csGD::kindFood: {
            // Food falls into the cells cleared under it: every food piece above a cleared
            // cell of its column (or one beside it) moves nearer an exit.
            for (const h_pos& c : m.cells) {
                // Larger y is higher on the board. Food is counted once per cleared cell below it:
                // a flat line of three centred under one food piece gives 1 + 3 + 1 = 5, an
                // upright line of three under it gives 9.
                for (int y = c.y + 1; y < 9; ++y) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const h_pos q(c.x + dx, y);
                        if (!bBack_type::inside(q)) continue;
                        const csCandy* p = at(q);
                        if (p && p->isFood()) v += dx == 0 ? 3.0 : 1.0;
                    }
                }
            }
            // A swap that moves food down one row.
            if (m.kind == csSimMove::swap && !m.icon) {
                // These read the board before the swap, unlike at(), because the test compares
                // where the food is with where it would go. Only a vertical swap can pass it.
                const csCandy* pa = g.pieces[m.a].candy;
                const csCandy* pb = g.pieces[m.b].candy;
                if (pa && pa->isFood() && m.b.y < m.a.y) v += 4;
                if (pb && pb->isFood() && m.a.y < m.b.y) v += 4;
            }
            break;
        }
        case csGD::kindMire:
            for (const h_pos& c : m.cells) {
                // The overlay is read directly, since a swap trades the pieces and leaves the
                // overlay where it is.
                const csCandy* mire = g.overlay[c].candy;
                if (mire && mire->type == csGD::mireType && mire->flag == 2) v += 5;
            }
            break;
        default:
            for (const h_pos& c : m.cells) {
                const csCandy* p = at(c);
                // The type range is checked before the type is used as an index into the goals.
                if (p && p->flag == 0 && p->type >= 1 && p->type <= 7 && gd->goals[0][p->type] != 0)
                    v += csGameRules::bossDamage(p->lt) / 10.0;
            }
            break;
    }
    return v;
}

size_t csSimBot::bestOf(const std::vector<double>& scores) {
    double best = -std::numeric_limits<double>::infinity();
    for (double s : scores) best = std::max(best, s);
    std::vector<size_t> ties;
    for (size_t i = 0; i < scores.size(); ++i)
        if (scores[i] == best) ties.push_back(i);
    // Without this, size() - 1 would wrap around for an empty list. Exact comparison above is
    // sound because best is a copy of one of the scores.
    if (ties.empty()) return 0;
    return ties[std::uniform_int_distribution<size_t>(0, ties.size() - 1)(pick_)];
}

namespace {

class csRandomBot : public csSimBot {
public:
    using csSimBot::csSimBot;
    size_t choose(csGame&, const std::vector<csSimMove>& moves) override {
        // The list must hold at least one move, or size() - 1 wraps to a huge upper bound.
        return std::uniform_int_distribution<size_t>(0, moves.size() - 1)(pick_);
    }
};

class csGreedyBot : public csSimBot {
public:
    using csSimBot::csSimBot;
    size_t choose(csGame&, const std::vector<csSimMove>& moves) override {
        std::vector<double> s;
        s.reserve(moves.size());
        for (const csSimMove& m : moves) s.push_back(static_cast<double>(m.cells.size()));
        return bestOf(s);
    }
};

class csGoalBot : public csSimBot {
public:
    using csSimBot::csSimBot;
    size_t choose(csGame& g, const std::vector<csSimMove>& moves) override {
        std::vector<double> s;
        s.reserve(moves.size());
        for (const csSimMove& m : moves) s.push_back(csSimGoalValue(g, m));
        return bestOf(s);
    }
};

// How near the goal a game stands: goals met beat everything, and sooner beats later; short of
// that, the share of the goal done, less a little for every move spent.
double standing(csGame& g, int goalAtStart) {
    const csGD* gd = sharec_sgd();
    const double moves = gd->movesUsed;
    bool won = false;
    if (g.over && g.overMode == csGame::overPassed) won = true;
    if (!won && g.goalsLeft() == 0) won = true;
    // An unfinished game scores at most 100, so a win ranks higher as long as fewer than 900 moves
    // were used.
    if (won) return 1000.0 - moves;
    const double left = g.goalsLeft();
    const double whole = std::max(1, goalAtStart);
    // Starting from 40 with 10 left after 12 moves gives 100 * 0.75 - 0.12 = 74.88. The min keeps
    // the share from going negative if more is left than at the start.
    return 100.0 * (1.0 - std::min(1.0, left / whole)) - 0.01 * moves;
}

class csLookaheadBot : public csSimBot {
public:
    // The xor starts the dream generator from a different seed than the inherited one, so the two
    // do not run in step.
    csLookaheadBot(uint64_t seed, csSimPlayer* player, const csSimLookahead& o)
        : csSimBot(seed), player_(player), o_(o), dream_(seed ^ 0x5DEECE66Dull) {}

    size_t choose(csGame& g, const std::vector<csSimMove>& moves) override {
        std::vector<double> value;
        for (const csSimMove& m : moves) value.push_back(csSimGoalValue(g, m));
        std::vector<size_t> order(moves.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        // The goal bot's ranking; equal values keep the board's order, so the choice replays.
        std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return value[x] > value[y]; });
        // At least one candidate is kept even if the option is 0 or negative, and no more than
        // there are moves.
        const size_t n = std::min(order.size(), static_cast<size_t>(std::max(1, o_.candidates)));
        if (n == 1 || !player_) return order[0];
        // Every copy imagines the same refills (its own draws, not the game's coming ones), so
        // the candidates are compared on equal luck and none sees the real future.
        const uint32_t dreamSeed = static_cast<uint32_t>(dream_() & 0x7FFFFFFFu);
        const int goalAtStart = goalNow(g);
        double best = -std::numeric_limits<double>::infinity();
        size_t chosen = order[0];
        for (size_t k = 0; k < n; ++k) {
            const double s = tryInCopy(moves[order[k]], dreamSeed, goalAtStart);
            // The strict comparison leaves ties with the earlier candidate, the one with the
            // higher goal value. If all copies fail at -1e9, the first still wins.
            if (s > best) {
                best = s;
                chosen = order[k];
            }
        }
        return chosen;
    }

private:
    static int goalNow(csGame& g) { return static_cast<int>(g.goalsLeft()); }

    // Plays `m` and `depth` goal-bot moves in a forked copy of this process; the copy reports
    // its standing through a pipe. A copy that fails scores lowest.
    double tryInCopy(const csSimMove& m, uint32_t dreamSeed, int goalAtStart) {
        int fd[2];
        if (pipe(fd) != 0) return -1e9;
        const pid_t pid = fork();
        if (pid < 0) {
            close(fd[0]);
            close(fd[1]);
            return -1e9;
        }
        if (pid == 0) {
            close(fd[0]);
            // After the fork this reseeds the child's memory only; the parent's generator keeps
            // its place.
            zu_srand(dreamSeed);
            double s = -1e9;
            if (player_->apply(m)) {
                player_->toRest(o_.restFrames);
                csGoalBot next(dreamSeed);
                std::vector<csSimMove> more;
                for (int d = 0; d < o_.depth; ++d) {
                    csGame* g = player_->game();
                    // Playing on after a win would only lower the score, since each move used is
                    // subtracted.
                    if (!g || g->over || g->goalsLeft() == 0) break;
                    csSimMoves(*g, more);
                    if (more.empty()) break;
                    if (!player_->apply(more[next.choose(*g, more)])) break;
                    player_->toRest(o_.restFrames);
                }
                if (csGame* g = player_->game()) s = standing(*g, std::max(1, goalAtStart));
            }
            ssize_t w = write(fd[1], &s, sizeof s);
            (void)w;
            // _exit skips exit handlers and stdio flushing, so the child does not write out
            // buffers inherited from the parent.
            _exit(0);
        }
        // The parent must drop its write end first; otherwise a child that dies silently would
        // leave the read below waiting forever.
        close(fd[1]);
        double s = -1e9;
        size_t got = 0;
        char* p = reinterpret_cast<char*>(&s);
        while (got < sizeof s) {
            const ssize_t r = read(fd[0], p + got, sizeof s - got);
            if (r > 0) {
                got += static_cast<size_t>(r);
            } else if (r < 0 && errno == EINTR) {
                continue;
            } else {
                break;
            }
        }
        close(fd[0]);
        int status = 0;
        // Reaping here keeps dead children from piling up, as one is forked per candidate on every
        // turn.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A partial read has already overwritten bytes of s, so anything short of a whole double
        // is replaced by the failure score.
        return got == sizeof s ? s : -1e9;
    }

    csSimPlayer* player_;
    csSimLookahead o_;
    std::mt19937_64 dream_;
};

}  // namespace

std::unique_ptr<csSimBot> csSimMakeBot(csSimBotKind kind, uint64_t seed, csSimPlayer* player,
                                       const csSimLookahead& lookahead) {
    switch (kind) {
        case csSimBotKind::random: return std::make_unique<csRandomBot>(seed);
        case csSimBotKind::greedy: return std::make_unique<csGreedyBot>(seed);
        case csSimBotKind::goal: return std::make_unique<csGoalBot>(seed);
        case csSimBotKind::lookahead: return std::make_unique<csLookaheadBot>(seed, player, lookahead);
    }
    // A value outside the enum gets the greedy bot, so the caller never receives null.
    return std::make_unique<csGreedyBot>(seed);
}
