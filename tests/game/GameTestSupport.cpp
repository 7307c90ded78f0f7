/*
 * Puts the level generator's process-wide state into a known condition and turns its results into
 * text that tests can compare. Restarting the generator makes the numbers drawn repeatable, and a
 * boss table scope then decides which levels are boss levels while it lives. The order matters: a
 * scope built without slots draws them at that moment, so a restart has to come before it.
 */
#include "GameTestSupport.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/h_permutation.h"
#include "base/zu_rand.h"

namespace gametest {

// These are reset together, because a level can depend on the kind of the one before it as well as
// on the random state.
void restartGenerator() {
    zu_rand_reset();
    h_permutation<1, 7>::restart();
    h_permutation<0, 9>::restart();
    csGD::lastKind = 0;
}

BossTableScope::BossTableScope() : previous_(csGD::bossSource()) {
    // makeSlots fills the pictures as well, but the level table needs just the slots.
    uint8_t pictures[csBossTable::slotCount];
    csBossTable::makeSlots(slots, pictures);
    table.fill(slots);
    csGD::setBossSource(&table);
}

BossTableScope::BossTableScope(const uint8_t s[csBossTable::slotCount]) : previous_(csGD::bossSource()) {
    for (int i = 0; i < csBossTable::slotCount; ++i) slots[i] = s[i];
    table.fill(slots);
    csGD::setBossSource(&table);
}

// Scopes have to end in the reverse order of their creation, or a table that is already gone could
// be installed again.
BossTableScope::~BossTableScope() { csGD::setBossSource(previous_); }

std::string describe(const csGD& gd) {
    std::ostringstream o;
    o << "level " << gd.level << " kind " << gd.kind << " sub " << gd.subKind << " moves " << gd.moves << "\n";
    o << "colours " << gd.colourCount << ":";
    for (int c : gd.colours) o << ' ' << c;
    o << "\nhard:";
    for (int t = 0; t < 8; ++t) o << ' ' << int(gd.hardFlag[t]) << '/' << gd.hardness[t];
    o << "\nrate " << gd.clearRate << "\ngoals:";
    for (auto& row : gd.goals) {
        for (unsigned g : row) o << ' ' << g;
    }
    o << "\nboard ";
    for (int i = 0; i < 82; ++i) o << int(gd.board.b[i]);
    o << "\nmire  ";
    for (int i = 0; i < 82; ++i) o << int(gd.mireMask.b[i]);
    o << "\norder";
    for (int i = 0; i < gd.cellOrder.size(); ++i) o << ' ' << gd.cellOrder[i].x << ',' << gd.cellOrder[i].y;
    o << "\nexits";
    for (const h_pos& p : gd.exitCells) o << ' ' << p.x << ',' << p.y;
    o << "\nrings";
    for (int i = 0; i < gd.usedRing.size(); ++i) o << ' ' << gd.usedRing[i];
    o << " /";
    for (int i = 0; i < gd.hardRing.size(); ++i) o << ' ' << gd.hardRing[i];
    o << "\n";
    return o.str();
}

std::string dataPath(const std::string& name) { return std::string(BERRYWICK_GAME_TEST_DATA) + "/" + name; }

bool readFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    // On a failed open, out keeps its old content.
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
    return static_cast<bool>(f);
}

}  // namespace gametest
