/*
 * Defines the single delay shared by all cells, initially 5.
 */
#include "base/game_data.h"

int gd_type::max_delay = 5;
