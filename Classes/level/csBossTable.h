#pragma once
// Which levels carry a boss. The level generator asks a csBossSource; the player record owns
// the real table (its 40 boss-level slots) and installs one with csGD::setBossSource.
// csBossTable is that table as the level map keeps it: a ring of 256 one-byte flags, head 0,
// filled once from the 40 slots.
#include <cstdint>

#include "base/hBool.h"
#include "base/h_size.h"

class csBossSource {
public:
    virtual ~csBossSource() = default;
    virtual bool isBossLevel(unsigned level) const = 0;
};

class csBossTable : public csBossSource {
public:
    static constexpr int slotCount = 40;

    // No level marked.
    csBossTable() = default;
    // Marks the levels named by the 40 slots.
    explicit csBossTable(const uint8_t slots[slotCount]) { fill(slots); }

    void fill(const uint8_t slots[slotCount]);
    bool isBossLevel(unsigned level) const override;

    // A fresh record's boss placement, drawn from the single generator in this order:
    // slot 0 = level 5; slot k (1..38) in 6 + 5(k - 1) .. +6, never equal to slot k - 1;
    // slot 39 = level 199. Then the 40 boss pictures, a permutation of 0..39 made by 20 passes
    // of one draw per position.
    static void makeSlots(uint8_t levels[slotCount], uint8_t pictures[slotCount]);
    // Whether makeSlots can put a boss on `level` (0-based) for some player.
    static bool canBeBoss(unsigned level);

private:
    h_size<hBool<false>, 4u, false> flags_;
};
