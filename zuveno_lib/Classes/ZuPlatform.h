#pragma once
// The framework's side of the platform bridge: the calls that reach the host (the Java activity
// on a phone, the desktop otherwise), the ads and the usage report. See bridge/.
#include "bridge/ZuAds.h"
#include "bridge/ZuPlatform.h"
