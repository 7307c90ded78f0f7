#pragma once
// The framework services the bridge and the ads lean on (message boxes, the clock and random
// generator, shifted Base64, text encodings), and the identity callback, in one include.
#include "ZuData.h"
#include "ZuMessage.h"
#include "ZuRand.h"
#include "ZuText.h"

// The game's identity callback (share name and page, ad identifiers). The game defines it; a
// program without one (a framework test) simply has no identity to hand over.
void zu_callback() __attribute__((weak));
// Runs zu_callback on its first call only.
void call_zu_callback();
