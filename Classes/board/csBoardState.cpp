/*
 * Keeps one state object that lives until exit; reset() overwrites it in place, so references stay
 * valid.
 */
#include "board/csBoardState.h"

#include "base/h_permutation.h"

csBoardState& csBoardState::share() {
    static csBoardState state;
    return state;
}

void csBoardState::reset() {
    share() = csBoardState();
    h_permutation<1, 7>::restart();
    h_permutation<0, 9>::restart();
}
