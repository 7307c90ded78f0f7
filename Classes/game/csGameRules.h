#pragma once
// The arithmetic of a level's play and end, apart from any node: stars from progress, the gold
// paid for a pass, the boss's hit strength and the result
// panel's prices. Plain functions of plain numbers, so each rule is checked on its own.
#include <cstdint>

namespace csGameRules {

constexpr float starStart = 0.1f;       // no star while progress is at most this
constexpr float ratioCap = 1.4f;        // progress per share of moves, at most this
constexpr float oneStar = 1.4f, twoStars = 1.8f, threeStars = 2.2f;
constexpr unsigned minGold = 7;
constexpr int continueCap = 2;          // continues after which the offer stops

struct stars_type {
    float performance = 0;  // unchanged when progress is at most starStart
    unsigned target = 0;    // 0..3
    bool measured = false;  // progress was above starStart
};

// Performance p + min(p / u, 1.4) with u = min(movesUsed / moves, 1), and its star target.
stars_type starsFor(float progress, unsigned movesUsed, unsigned moves);

// The gold a pass pays: integer part of ((min(level, 199) + 5) * performance * 0.5), at least 7.
unsigned goldFor(unsigned level, float performance);

// Strength of a boss hit of `pieces` cleared in one step dealing `damage`.
int bossHit(int pieces, int damage);
// Damage of one piece of a boss colour with the number shown on it.
inline int bossDamage(int number) { return number * 10 + 10; }

// The result panel's prices and the moves one continue buys.
unsigned goonGold(unsigned continues, unsigned level);
unsigned passGold(unsigned level, unsigned levelReached);
unsigned extraMoves(unsigned moves);

// The goal items' x offsets from the board centre for n items (1..4); null for other n.
const float* goalSpread(int n);

}  // namespace csGameRules
