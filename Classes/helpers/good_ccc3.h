#pragma once
// The two colour tables of the game: a ten-colour palette for the board frame, and the tint of
// each piece type for effects. Plain lookups; any number is accepted.
#include "engine/base/Color.h"

struct good_ccc3 {
    // Entry n mod 10 of the palette (a negative n counts back from the end). Inline: the board
    // frame's colours blend eight of these every frame.
    static engine::Color3B gcByNum(int n) {
        static constexpr engine::Color3B palette[10] = {
            {255, 0, 0},   {255, 100, 0}, {255, 255, 0}, {100, 255, 0},  {0, 255, 255},
            {0, 100, 255}, {0, 0, 255},   {100, 0, 255}, {255, 50, 255}, {255, 0, 100},
        };
        int i = n % 10;
        if (i < 0) i += 10;
        return palette[i];
    }
};

struct ccc3_type_tmp {
    // The colour of piece type 1..7; white for any other value.
    static engine::Color3B getcc3By(int type);
};
