/*
 * Computes stars, gold, boss hits, prices and goal offsets from the arguments alone, keeping no
 * state between calls.
 */
#include "game/csGameRules.h"

#include <algorithm>

namespace csGameRules {

stars_type starsFor(float progress, unsigned movesUsed, unsigned moves) {
    stars_type s;
    // A zero budget counts as fully used, which also avoids the division. With progress 0.5 after
    // 10 of 40 moves, u is 0.25, the ratio 2.0 is capped at 1.4, and 1.9 gives two stars.
    float u = moves ? static_cast<float>(movesUsed) / static_cast<float>(moves) : 1.0f;
    u = std::min(u, 1.0f);
    // No move made yet: any progress is all ahead of the budget.
    float f = u > 0 ? progress / u : ratioCap;
    f = std::min(f, ratioCap);
    if (progress > starStart) {
        s.measured = true;
        s.performance = progress + f;
        if (s.performance > threeStars) {
            s.target = 3;
        } else if (s.performance > twoStars) {
            s.target = 2;
        } else if (s.performance > oneStar) {
            s.target = 1;
        }
    }
    return s;
}

unsigned goldFor(unsigned level, float performance) {
    const unsigned l = std::min(level, 199u);
    const double g = (l + 5) * static_cast<double>(performance) * 0.5;
    // The test keeps a negative product from being converted to unsigned.
    const unsigned paid = g > 0 ? static_cast<unsigned>(g) : 0u;
    return std::max(paid, minGold);
}

// 5 pieces with damage 30 give 0.95 * 30 = 28.5, cut to 28; zero damage stays zero.
int bossHit(int pieces, int damage) { return static_cast<int>((pieces / 20.0 + 0.7) * damage); }

unsigned goonGold(unsigned continues, unsigned level) { return continues * 10 + level / 2 + 15; }

// The integer division comes first, so levels 10 and 11 both cost 26 unless a higher level was
// reached.
unsigned passGold(unsigned level, unsigned levelReached) { return level < levelReached ? 5 : (level / 2 + 8) * 2; }

unsigned extraMoves(unsigned moves) { return moves < 24 ? 5 : moves / 4; }

const float* goalSpread(int n) {
    static const float one[] = {0};
    static const float two[] = {-90, 90};
    static const float three[] = {-108, 0, 108};
    static const float four[] = {-126, -43.2f, 43.2f, 126};
    switch (n) {
        case 1: return one;
        case 2: return two;
        case 3: return three;
        case 4: return four;
        default: return nullptr;
    }
}

}  // namespace csGameRules
