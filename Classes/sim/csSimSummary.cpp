/*
 * Folds the results into tallies in one pass, then writes them as JSON. Each result is added to
 * the total and to its bot's and its (level, kind) cell's tally, and to its kind's when that is in
 * range. Rates, means and medians are worked out from the sums only on output. The hardest and
 * easiest lists are the two ends of a single sorted order of the cells.
 */
#include "sim/csSimSummary.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/base/Json.h"

// The budget counts every attempt, but stars and used moves only wins, so their means are divided
// by different counts later.
void csSimTally::add(const csSimResult& r) {
    ++attempts;
    budget += r.moves;
    if (r.won) {
        ++won;
        stars += r.stars;
        movesUsedWon += r.movesUsed;
        wonMoves.push_back(r.movesUsed);
    }
}

double csSimTally::medianWonMoves() const {
    if (wonMoves.empty()) return 0;
    // Sorts a copy, since the method is const and wonMoves stays in the order of arrival.
    std::vector<int> v = wonMoves;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // An even count averages the middle two: 10, 12, 15, 20 gives (12 + 15) / 2.0 = 13.5.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

csSimSummary csSimSummary::of(const std::vector<csSimResult>& results) {
    csSimSummary s;
    // The map's key order is what puts byLevel in (level, kind) order, whatever order the results
    // come in.
    std::map<std::pair<int, int>, csSimTally> cells;
    for (const csSimResult& r : results) {
        s.all.add(r);
        const unsigned e = static_cast<unsigned>(r.end);
        if (e < 7) ++s.ends[e];
        if (r.kind >= 0 && r.kind < 5) s.byKind[r.kind].add(r);
        // The mask keeps the index within the four tallies.
        s.byBot[static_cast<int>(r.bot) & 3].add(r);
        cells[{r.level, r.kind}].add(r);
    }
    for (auto& c : cells) s.byLevel.push_back(cell{c.first.first, c.first.second, std::move(c.second)});
    return s;
}

namespace {

// Rates and means to four decimals, so that the text does not depend on the last bit of a sum.
double round4(double v) { return std::round(v * 10000.0) / 10000.0; }

// Writes its keys into the object the caller has open, so it must be called between beginObject
// and endObject.
void tally(engine::JsonWriter& w, const csSimTally& t) {
    w.key("attempts").value(t.attempts);
    w.key("won").value(t.won);
    w.key("passRate").value(round4(t.passRate()));
    w.key("medianMovesWon").value(round4(t.medianWonMoves()));
    w.key("meanMovesWon").value(t.won ? round4(static_cast<double>(t.movesUsedWon) / t.won) : 0.0);
    w.key("meanBudget").value(t.attempts ? round4(static_cast<double>(t.budget) / t.attempts) : 0.0);
    w.key("meanStarsWon").value(t.won ? round4(static_cast<double>(t.stars) / t.won) : 0.0);
}

}  // namespace

std::string csSimSummary::json(const std::vector<std::pair<std::string, std::string>>& about) const {
    engine::JsonWriter w;
    w.beginObject();
    w.key("run").beginObject();
    for (const auto& kv : about) w.key(kv.first).value(kv.second);
    w.endObject();
    tally(w, all);
    w.key("ends").beginObject();
    // Every way of ending is written, even at zero, while kinds and bots without attempts are left
    // out below.
    for (int e = 0; e < 7; ++e) w.key(csSimEndName(static_cast<csSimEnd>(e))).value(ends[e]);
    w.endObject();
    w.key("byKind").beginArray();
    for (int k = 0; k < 5; ++k) {
        if (byKind[k].attempts == 0) continue;
        w.beginObject();
        w.key("kind").value(k);
        w.key("name").value(csSimKindName(static_cast<unsigned>(k)));
        tally(w, byKind[k]);
        w.endObject();
    }
    w.endArray();
    w.key("byBot").beginArray();
    for (int b = 0; b < 4; ++b) {
        if (byBot[b].attempts == 0) continue;
        w.beginObject();
        w.key("bot").value(csSimBotName(static_cast<csSimBotKind>(b)));
        tally(w, byBot[b]);
        w.endObject();
    }
    w.endArray();
    w.key("byLevel").beginArray();
    for (const cell& c : byLevel) {
        w.beginObject();
        w.key("level").value(c.level);
        w.key("kind").value(c.kind);
        tally(w, c.t);
        w.endObject();
    }
    w.endArray();
    // Hardest first: lowest pass rate, then most moves to win; easiest the other way round.
    std::vector<const cell*> order;
    // Pointers into byLevel spare copying the tallies; they hold because byLevel does not change
    // during this call.
    for (const cell& c : byLevel) order.push_back(&c);
    auto harder = [](const cell* a, const cell* b) {
        // Compares the unrounded rates, so two cells that print the same rate may still be ranked
        // by it.
        if (a->t.passRate() != b->t.passRate()) return a->t.passRate() < b->t.passRate();
        if (a->t.medianWonMoves() != b->t.medianWonMoves()) return a->t.medianWonMoves() > b->t.medianWonMoves();
        // Level and kind settle what is still tied, so the order does not hang on how the cells
        // were stored.
        return std::make_pair(a->level, a->kind) < std::make_pair(b->level, b->kind);
    };
    std::stable_sort(order.begin(), order.end(), harder);
    auto list = [&](const char* name, bool fromEnd) {
        w.key(name).beginArray();
        // With fewer than 20 cells the lists overlap: of 12 cells, 8 appear in both.
        const size_t n = std::min<size_t>(10, order.size());
        for (size_t i = 0; i < n; ++i) {
            const cell* c = fromEnd ? order[order.size() - 1 - i] : order[i];
            w.beginObject();
            w.key("level").value(c->level);
            w.key("kind").value(c->kind);
            w.key("passRate").value(round4(c->t.passRate()));
            w.key("medianMovesWon").value(round4(c->t.medianWonMoves()));
            w.endObject();
        }
        w.endArray();
    };
    list("hardest", false);
    list("easiest", true);
    w.endObject();
    return w.str() + "\n";
}
