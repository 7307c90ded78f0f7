#include "screens/csScreenLinks.h"

#include "ZuScene.h"
#include "game/csGameLinks.h"
#include "panels/csPlay.h"
#include "screens/csMap.h"

bool cs_prelevel_is_open() { return csPlay::oncep != nullptr; }

bool cs_open_prelevel() { return csPlay::create() != nullptr; }

void cs_link_screens() {
    csGameLinks& links = csGameLinks::share();
    links.mapScene = &csMap::__scene1;
    links.mapName = "csMap";
    links.gotoMap = [] { zu_goto_scene("csMap", &csMap::__scene1); };
}
