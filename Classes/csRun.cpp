/*
 * Puts each holder of process-wide state back in turn; a new static that play changes needs a line
 * here too, or the next run inherits its value.
 */
#include "csRun.h"

#include "base/h_permutation.h"
#include "board/csBoard.h"
#include "board/csBoardState.h"
#include "game/csGame.h"
#include "game/csGameLinks.h"
#include "level/LASTEP.h"
#include "level/csGD.h"
#include "panels/csPlay.h"
#include "player/shop_lg.h"
#include "screens/csMap.h"
#include "shops/shop_prop.h"

// Overwritten in place, so pointers from share_sgd() stay valid.
void csEndRun() {
    *share_sgd() = csGD();
    csGD::lastKind = 0;
    h_permutation<1, 7>::restart();
    h_permutation<0, 9>::restart();
    LASTEP::endRun();
    csMap::endRun();
    shop_prop::prop_flags.clear();
    DATA::m_prop_tag = 0;
    shop_lg::resetTapClock();
    csBoardState::reset();
    csBoard::setLevel(0);
    csGameLinks::reset();
    csPlay::need_sublives = 1;
    csGame::hudTicks = 0;
    shop_lg::resetTapClock();
}
