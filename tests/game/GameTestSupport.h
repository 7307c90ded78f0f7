#pragma once
// Helpers shared by the game's tests: a fresh process-wide generator state, an installed boss
// table, a readable dump of a level description, and test data files.
#include <cstdint>
#include <string>

#include "level/csBossTable.h"
#include "level/csGD.h"

namespace gametest {

// Random sequence, permutations and the last level kind as at process start.
void restartGenerator();

// Installs a boss table for the scope and restores the previous source afterwards.
class BossTableScope {
public:
    // The table a fresh player record draws from the generator now.
    BossTableScope();
    explicit BossTableScope(const uint8_t slots[csBossTable::slotCount]);
    ~BossTableScope();
    BossTableScope(const BossTableScope&) = delete;
    BossTableScope& operator=(const BossTableScope&) = delete;

    uint8_t slots[csBossTable::slotCount] = {};
    csBossTable table;

private:
    const csBossSource* previous_;
};

// Every generated field of a level description, one line each.
std::string describe(const csGD& gd);

std::string dataPath(const std::string& name);
bool readFile(const std::string& path, std::string& out);
bool writeFile(const std::string& path, const std::string& text);

}  // namespace gametest
