// The store service of the desktop: there is no platform store, so the sandbox store answers.
// (The rest of the desktop host lives in bridge/ZuPlatformDesktop.cpp.)
#include "ZuSandboxStore.h"
#include "ZuStore.h"

std::unique_ptr<ZuIAPBackend> __zu_platform_iap_backend() { return std::make_unique<ZuSandboxStore>(); }
