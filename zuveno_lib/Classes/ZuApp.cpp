/*
 * Passes the foreground event on as an ad call with true.
 */
#include "ZuApp.h"

#include "bridge/ZuAds.h"

void __doMyBGEvent() {}

void __doMyFGEvent() { __zu_show_my_multi_ad(true); }
