/*
 * Answers the map's pre-level questions from csPlay's open-panel pointer and create().
 */
#include "screens/csScreenLinks.h"

#include "panels/csPlay.h"

bool cs_prelevel_is_open() { return csPlay::oncep != nullptr; }

bool cs_open_prelevel() { return csPlay::create() != nullptr; }
