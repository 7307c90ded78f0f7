/*
 * Looks up a piece tint in a fixed table; the range check comes before the indexing and answers 0
 * itself.
 */
#include "helpers/good_ccc3.h"

using engine::Color3B;

Color3B ccc3_type_tmp::getcc3By(int type) {
    static constexpr Color3B byType[8] = {
        Color3B::white(), {238, 59, 44}, {255, 66, 255}, {60, 255, 255},
        {101, 50, 0},     {255, 117, 0}, {22, 187, 0},   {255, 220, 0},
    };
    if (type < 1 || type > 7) return Color3B::white();
    return byType[type];
}
