#pragma once
// The single process-wide random generator and the clock readers live in the framework, which
// the game and the framework's own timing (message boxes, ads) share.
#include "ZuRand.h"
