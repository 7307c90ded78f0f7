#pragma once
// The two colour tables of the game: a ten-colour palette for the board frame, and the tint of
// each piece type for effects. Plain lookups; any number is accepted.
#include "engine/base/Color.h"

struct good_ccc3 {
    // Entry n mod 10 of the palette (a negative n counts back from the end).
    static engine::Color3B gcByNum(int n);
};

struct ccc3_type_tmp {
    // The colour of piece type 1..7; white for any other value.
    static engine::Color3B getcc3By(int type);
};
