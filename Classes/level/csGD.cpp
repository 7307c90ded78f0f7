/*
 * Generates a level description and tunes its move budget from earlier attempts. setData runs the
 * steps in a fixed order because each reads what earlier ones wrote: clear bounds the level, setGB
 * settles kind and sub-kind, and setCt derives moves, colour count and hard colours from them.
 * Around an attempt, adapt_moves bends the budget towards the stored history, sk_result turns the
 * outcome into an entry, and setSkByGb blends that entry into the shared table. The boss source,
 * the pick and lastKind are shared by the whole process and outlive a single level.
 */
#include "level/csGD.h"

#include <algorithm>
#include <cstring>

#include "base/h_permutation.h"
#include "base/zu_rand.h"
#include "engine/base/Log.h"
#include "level/LASTEP.h"
#include "level/csBossTable.h"

unsigned csGD::lastKind = 0;

namespace {

const csBossSource* gBossSource = nullptr;
bool gWarnedNoBoss = false;
csGD::pick_type gPick;

// The table holds 5 * 16 * 200 entries. The strides 3200 (16 * 200) and 200 in historyIndex, and
// the row arithmetic in setSkByGb, are written out as numbers and must change with these sizes.
constexpr int kHistoryKinds = 5;
constexpr int kHistorySubKinds = 16;
constexpr int kHistoryLevels = 200;
// An entry keeps its move value in the low 12 bits, with the two outcome flags just above. Neither
// flag set means nothing was recorded in this run.
constexpr uint32_t kValueMask = 0xFFFu;
constexpr uint32_t kFailedBit = 1u << 12;
constexpr uint32_t kPassedBit = 1u << 13;

// Clamps each field before combining them, so the index stays within 0..15999. Kind 2, sub-kind 7,
// level 35 gives 6400 + 1400 + 35 = 7835.
int historyIndex(const _gb_type& key) {
    int k = std::min(std::max<int>(key.kind, 0), kHistoryKinds - 1);
    int s = std::min(std::max<int>(key.subKind, 0), kHistorySubKinds - 1);
    int l = std::min(std::max<int>(key.level, 0), kHistoryLevels - 1);
    return k * 3200 + s * 200 + l;
}

// Clamps to 0..4095 so that a value can never spill into the flag bits.
uint32_t toValue(long v) { return static_cast<uint32_t>(std::min<long>(std::max<long>(v, 0), kValueMask)); }

// A move value the history holds: 0 is an entry never written, and anything above 250 is the
// stored "no value" marker (255), which is no count of moves and must never be averaged in.
bool knownValue(long v) { return v > 0 && v <= 250; }

// Boss sub-kinds: 4..7 below level 80, 0..7 to 99, 0..9 to 149, 0..11 from 150.
bool acceptBossSubKind(unsigned s, unsigned L) {
    // Needed at every level: from 150 on no test below refuses anything, and setGB draws up to 14.
    if (s >= 12) return false;
    if (L <= 99) {
        if (s > 7) return false;
        if (L <= 79 && s <= 3) return false;
    } else if (L <= 149) {
        if (s > 9) return false;
    }
    return true;
}

// Level limits shared by the non-boss kinds. Level 50 leaves 4..8, level 120 leaves up to 9.
// Sub-kind 0 passes here too; the callers keep it out by starting at 1.
bool commonSubKindTest(unsigned s, unsigned L) {
    if (L <= 99) {
        if (s > 8) return false;
    } else if (L <= 149) {
        if (s > 9) return false;
    } else {
        return true;
    }
    return !(L <= 79 && s >= 1 && s <= 3);
}

bool acceptSubKind(unsigned kind, unsigned s, unsigned L) {
    switch (kind) {
        case csGD::kindFood:
            return s == 4 || s == 7 || s == 8;
        case csGD::kindMire:
            return s <= 8 && commonSubKindTest(s, L);
        default:
            if (s == 14) return true;
            if (s == 12 || s == 13) {
                if (kind == csGD::kindCollect) return false;
                if (!((L >= 40 && L <= 60) || (L >= 140 && L <= 160))) return false;
            }
            return commonSubKindTest(s, L);
    }
}

}  // namespace

csGD* share_sgd() {
    static csGD gd;
    return &gd;
}

const csGD* sharec_sgd() { return share_sgd(); }

void csGD::setBossSource(const csBossSource* source) { gBossSource = source; }

void csGD::setPick(const pick_type& pick) { gPick = pick; }

csGD::pick_type csGD::pick() { return gPick; }

bool csGD::canGenerate(unsigned kind, unsigned s, unsigned L) {
    if (L > static_cast<unsigned>(maxLevel) || s > 15) return false;
    if (kind == kindBoss) return csBossTable::canBeBoss(L) && acceptBossSubKind(s, L);
    // Tested before the s < 1 check below, which would refuse the one combination level 0 can
    // have.
    if (L == 0) return kind == kindClear && s == 0;
    if (kind > kindMire || s < 1 || s > 14) return false;
    return acceptSubKind(kind, s, L);
}

const csBossSource* csGD::bossSource() { return gBossSource; }

bool csGD::isBossLevel(unsigned L) {
    if (!gBossSource) {
        if (!gWarnedNoBoss) {
            ENGINE_LOGW("level", "no boss table installed: no level carries a boss");
            gWarnedNoBoss = true;
        }
        return false;
    }
    return gBossSource->isBossLevel(L);
}

void csGD::setData(unsigned n) {
    level = n;
    // clear() caps the level just stored, so setData(250) builds level 199 and the later steps see
    // only the capped number.
    clear();
    setGB();
    setCt();
    makeBack();
    set2Tt();
}

void csGD::clear() {
    const int* p = h_permutation<1, 7>::share().getValue();
    // Copied, so that colours keeps its order when setGoodType asks the same shared object for new
    // ones.
    std::memcpy(colours, p, sizeof colours);
    board.clear();
    mireMask.clear();
    cellOrder.clear();
    exitCells.clear();
    std::memset(goals, 0, sizeof goals);
    std::memset(hardness, 0, sizeof hardness);
    std::memset(hardFlag, 0, sizeof hardFlag);
    subKind = 0;
    level = std::min<unsigned>(level, maxLevel);
    kind = std::min<unsigned>(kind, kindBoss);
    colourCount = 4;
    reset_gd();
}

void csGD::reset_gd() {
    movesUsed = 0;
    movesBought = 0;
    continues = 0;
    score = 0;
    stars = 0;
    goldWon = 0;
    // For a boss this entry counts damage and restarts with the attempt; for other kinds it
    // belongs to the goals and must survive a retry.
    if (kind == kindBoss) goals[2][0] = 0;
}

void csGD::setGB() {
    const unsigned L = level;
    const bool forced = gPick.kind >= 0;
    // A pick overrides the boss table both ways: it can put a boss on an ordinary level or another
    // kind on a boss level.
    if (forced ? gPick.kind == static_cast<int>(kindBoss) : isBossLevel(L)) {
        kind = kindBoss;
        unsigned s;
        if (forced && gPick.subKind >= 0) {
            // Taken as given, without the sub-kind test, so a pick can carry a combination that a
            // draw would refuse.
            subKind = static_cast<unsigned>(gPick.subKind);
            return;
        }
        // Draws again until the level allows the value, which keeps the allowed ones equally
        // likely. The loop ends because 4..7 pass at every level.
        do {
            s = zu_rand() % 15u;
        } while (!acceptBossSubKind(s, L));
        subKind = s;
        return;
    }
    if (L == 0 && (!forced || gPick.kind == static_cast<int>(kindClear))) {
        kind = kindClear;
        subKind = 0;
        return;
    }
    if (forced) {
        kind = std::min<unsigned>(static_cast<unsigned>(gPick.kind), kindMire);
        if (gPick.subKind >= 0) {
            subKind = static_cast<unsigned>(gPick.subKind);
            return;
        }
        unsigned s;
        do {
            s = zu_rand() % 14u + 1u;
        } while (!acceptSubKind(kind, s, L));
        subKind = s;
        return;
    }
    unsigned k;
    // Two kinds drawn in a row never match: after 2 only 0, 1 or 3 can follow. Boss levels and
    // level 0 return earlier and leave lastKind alone.
    do {
        k = zu_rand() & 3u;
    } while (k == lastKind);
    lastKind = k;
    kind = k;
    unsigned s;
    // Every kind has an accepted sub-kind at every level (4 for food, 4..8 for mire, 14 for the
    // other two), so this ends.
    do {
        s = zu_rand() % 14u + 1u;
    } while (!acceptSubKind(kind, s, L));
    subKind = s;
}

void csGD::setCt() {
    const int L = static_cast<int>(level);
    const unsigned s = subKind;
    // Integer halves: 20 moves at level 0, 119 at level 199. adapt_moves later takes this as the
    // generator's budget.
    moves = static_cast<unsigned>(L / 2 + 20);

    // Most sub-kinds gain colours from level 0, but 8..11 climb again from 4 at a later level:
    // sub-kind 10 has 4 colours at level 150 and 5 at 170. Below 150 only a pick brings in 10 or
    // 11.
    if (s == 14) {
        colourCount = std::min(L / 30 + 4, 6);
    } else if (s == 12 || s == 13) {
        colourCount = 3;
    } else if (s == 10 || s == 11) {
        colourCount = L < 150 ? 7 : std::min((L - 150) / 20 + 4, 7);
    } else if (s == 8 || s == 9) {
        colourCount = L < 100 ? 6 : std::min((L - 100) / 40 + 4, 6);
    } else {
        colourCount = std::min(L / 20 + 4, 7);
    }

    switch (colourCount) {
        case 4: clearRate = 4.5f; break;
        case 5: clearRate = 3.5f; break;
        case 6: clearRate = s > 7 ? 2.8f : 3.0f; break;
        case 7: clearRate = s > 7 ? 1.2f : 2.0f; break;
        // The three-colour case of sub-kinds 12 and 13.
        default: clearRate = 8.2f; break;
    }

    // Within each level band hardness climbs from 0.3 towards 0.6, then drops back to 0.3 as more
    // colours turn hard. Level 75 marks two colours at 0.3 + 15 * 0.3 / 30 = 0.45.
    if ((kind == kindClear || kind == kindCollect) && L >= 60) {
        int m;
        float h;
        if (L < 90) {
            m = 2;
            h = 0.3f + static_cast<float>(L - 60) * 0.3f / 30.0f;
        } else if (L < 120) {
            m = 4;
            h = 0.3f + static_cast<float>(L - 90) * 0.3f / 30.0f;
        } else if (L < 160) {
            m = 6;
            h = 0.3f + static_cast<float>(L - 120) * 0.3f / 40.0f;
        } else {
            m = 7;
            h = 0.3f + static_cast<float>(L - 160) * 0.3f / 39.0f;
        }
        // Marks from the front of colours, where those in play stand. Marks can outnumber them:
        // sub-kind 8 at level 120 plays four colours but marks six. setGoodType leaves the surplus
        // out.
        for (int i = 0; i < m; ++i) {
            hardFlag[colours[i]] = 1;
            hardness[colours[i]] = h;
        }
    }
}

// Needs colourCount and hardFlag from setCt. The sets are filled first, then used to filter two
// separate shuffles into the rings.
void csGD::setGoodType() {
    usedColours.clear();
    hardColours.clear();
    usedRing.clear();
    hardRing.clear();
    for (int i = 0; i < colourCount; ++i) {
        usedColours.insert(colours[i]);
        if (hardFlag[colours[i]]) hardColours.insert(colours[i]);
    }
    const int* p = h_permutation<1, 7>::share().getValue();
    for (int i = 0; i < 7; ++i) {
        if (usedColours.count(p[i])) usedRing.push_back(p[i]);
    }
    p = h_permutation<1, 7>::share().getValue();
    for (int i = 0; i < 7; ++i) {
        if (hardColours.count(p[i])) hardRing.push_back(p[i]);
    }
}

int csGD::cellCount() const {
    int n = 0;
    for (int i = 0; i < bBack_type::cells; ++i) n += board.b[i] != 0;
    return n;
}

int csGD::mireCount() const {
    int n = 0;
    for (int i = 0; i < bBack_type::cells; ++i) n += board.b[i] != 0 && mireMask.b[i] == 0;
    return n;
}

float csGD::weight(int c) const {
    if (c < 0 || c > 7 || !hardFlag[c]) return 1.0f;
    // Equals 1 - 0.7 * hardness, so hardness 0.3 weighs 0.79 and 0.6 weighs 0.58.
    return (1.0f - hardness[c]) + 0.3f * hardness[c];
}

// ---- move history ----

_gb_type csGD::gbKey() const {
    _gb_type key;
    key.kind = static_cast<int16_t>(std::min<unsigned>(kind, 4));
    key.subKind = static_cast<int16_t>(std::min<unsigned>(subKind, 15));
    key.level = static_cast<int16_t>(std::min<unsigned>(level, maxLevel));
    return key;
}

bool csGD::getSkByGb(const _gb_type& key, _sk_type& out) {
    uint32_t e = shareTstep()[historyIndex(key)];
    // Written even when the result is false, because adapt_moves falls back on this value;
    // out.passed is then left untouched.
    out.value = static_cast<int>(e & kValueMask);
    if (e & (kFailedBit | kPassedBit)) {
        out.passed = (e & kPassedBit) ? 1 : 0;
        return true;
    }
    return false;
}

void csGD::setSkByGb(const _gb_type& key, const _sk_type& result) const {
    uint32_t* t = shareTstep();
    const int i = historyIndex(key);
    if (!result.passed) {
        // Without a value read at the start the budget alone is what the failure says.
        const double before = knownValue(result.value) ? result.value : static_cast<double>(moves);
        // Rounded mean of the earlier value and the budget just failed: 40 and 30 store 35.
        t[i] = toValue(static_cast<long>((before + static_cast<double>(moves)) * 0.5 + 0.5)) | kFailedBit;
        return;
    }
    const long old = static_cast<long>(t[i] & kValueMask);
    // A known value moves only a fifth of the way: old 40 and new 30 give 38. Without one the new
    // result is taken whole.
    long e = knownValue(old) ? static_cast<long>(result.value * 0.2 + 0.5 + old * 0.8) : result.value;
    e = std::max<long>(e, 10);

    // Neighbour smoothing within the same (kind, sub-kind) row; neighbours keep their flags.
    // A neighbour without a value is neither averaged in nor given one.
    const int l = i % 200;
    auto value = [&](int j) { return static_cast<long>(t[j] & kValueMask); };
    auto setValue = [&](int j, long v) { t[j] = (t[j] & ~kValueMask) | toValue(v); };
    // The ends of a row have one neighbour; the index beyond belongs to another sub-kind. A gap
    // above 20% is closed at once: 30 beside 40 becomes 39 beside 38.
    if (l == 0 || l == 199) {
        const int j = l == 0 ? i + 1 : i - 1;
        long v = value(j);
        if (knownValue(v)) {
            if (e * 1.2 < v) {
                setValue(j, v - 2);
                e = v - 1;
            } else if (e > v * 1.2) {
                setValue(j, v + 1);
                e = v + 3;
            }
        }
    } else {
        // Both neighbours are read before either is written. With 30 and 40 around 38, the entry
        // becomes 37 and they become 31 and 39.
        const long p = value(i - 1), q = value(i + 1);
        const bool hasP = knownValue(p), hasQ = knownValue(q);
        if (hasP && hasQ) {
            e = static_cast<long>((p + q) * 0.1 + e * 0.8 + 0.5);
        } else if (hasP || hasQ) {
            // The same weights, shared out over the one neighbour there is.
            e = static_cast<long>(((hasP ? p : q) * 0.1 + e * 0.8) / 0.9 + 0.5);
        }
        if (hasP) setValue(i - 1, static_cast<long>(p * 0.8 + e * 0.2 + 0.5));
        if (hasQ) setValue(i + 1, static_cast<long>(q * 0.8 + e * 0.2 + 0.5));
    }
    t[i] = toValue(e) | kPassedBit;
}

// Call once per generated level: moves is both input and output, so a second call would adapt the
// adapted budget again.
_sk_type csGD::adapt_moves() {
    _sk_type out;
    const bool learned = getSkByGb(gbKey(), out);
    const int g = static_cast<int>(moves);
    int a;
    if (learned) {
        a = out.value;
        // A tenth of the larger number, held to 3..7. A failure stored as 30 with a budget of 40
        // steps by 4 to 34, and the blend below gives 36 moves.
        int step = std::min(std::max(std::max(a / 10, g / 10), 3), 7);
        a = out.passed ? a - step : a + step;
        a = std::max(a, 10);
    } else {
        // The "no value" marker of the stored history is no budget: the generator's stands.
        a = out.value > 9 && knownValue(out.value) ? out.value : g;
    }
    moves = static_cast<unsigned>(a * 0.7 + g * 0.3 + 0.5);
    return out;
}

_sk_type csGD::sk_result(bool passed, int assists, const _sk_type& readAtStart) const {
    // Each assist costs three moves, or six on food and mire levels. The total is then scaled by
    // 1.5 at level 0, falling to about 1.0 at 199: 32 at level 100 becomes 40.
    long e = static_cast<long>(movesUsed) + 3L * assists;
    if ((kind == kindFood || kind == kindMire) && assists != 0) e += 3L * assists;
    _sk_type result;
    if (passed) {
        result.passed = movesBought == 0 ? 1 : 0;
        result.value = static_cast<int>((1.5 - (std::min<unsigned>(level, maxLevel) / 200.0) * 0.5) * e);
    } else {
        result.passed = 0;
        result.value = readAtStart.value;
    }
    return result;
}
