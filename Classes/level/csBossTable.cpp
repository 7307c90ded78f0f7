/*
 * Draws a boss placement and answers from a flag table which levels have a boss. fill clears every
 * flag before marking the slots, so it can be called again with another placement.
 */
#include "level/csBossTable.h"

#include "base/zu_rand.h"

void csBossTable::fill(const uint8_t slots[slotCount]) {
    flags_.head = 0;
    flags_.tail = 200;
    for (int i = 0; i < h_size<hBool<false>, 4u, false>::capacity; ++i) flags_.items[i] = false;
    for (int k = 0; k < slotCount; ++k) flags_[slots[k]] = true;
}

bool csBossTable::isBossLevel(unsigned level) const {
    // The mask keeps the index within the 256 flags: level 261 reads the flag of level 5.
    return flags_[static_cast<int>(level & 0xFFu)];
}

bool csBossTable::canBeBoss(unsigned level) {
    // Slot 0, the span of slots 1..38 (slot k in 6 + 5(k - 1) .. +6), slot 39.
    return level == 5 || (level >= 6 && level <= 6 + 5 * 37 + 6) || level == 199;
}

void csBossTable::makeSlots(uint8_t levels[slotCount], uint8_t pictures[slotCount]) {
    levels[0] = 5;
    for (int k = 1; k <= 38; ++k) {
        int base = 6 + 5 * (k - 1);
        int v;
        // Neighbouring spans share two levels (6..12 and 11..17), while spans further apart share
        // none, so comparing with the previous slot is enough to keep all levels distinct.
        do {
            v = base + static_cast<int>(zu_rand() % 7u);
        } while (v == levels[k - 1]);
        levels[k] = static_cast<uint8_t>(v);
    }
    levels[39] = 199;

    for (int i = 0; i < slotCount; ++i) pictures[i] = static_cast<uint8_t>(i);
    for (int pass = 0; pass < 20; ++pass) {
        for (int j = 0; j < slotCount; ++j) {
            int r = static_cast<int>(zu_rand() % 40u);
            if (r != j) {
                uint8_t t = pictures[j];
                pictures[j] = pictures[r];
                pictures[r] = t;
            }
        }
    }
}
