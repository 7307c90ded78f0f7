// The desktop host of the platform bridge: there is no Java activity, so nothing here reaches
// one. The phone's bridge replaces this file in a phone build.
#include "ZuPlatform.h"

#include "ZuSandboxStore.h"
#include "ZuStore.h"
#include "ZuText.h"
#include "engine/base/Log.h"

namespace {
int g_apkUsingExtension = 0;
}

void zu_platform_log(const wchar_t* text) {
    std::string utf8 = zu_wchar_to_utf8(text ? std::wstring(text) : std::wstring(L"NULL"));
    ENGINE_LOGI("ZUZU", "%s", utf8.c_str());
}

void zu_setApkUsingExtention(int on) { g_apkUsingExtension = on; }
bool zu_isApkUsingExtention() { return g_apkUsingExtension != 0; }
int zu_getApkExtentionVersion() { return 0; }

void __zu_init_ad() { ENGINE_LOGI("zuveno", "ads: no host on the desktop, none start"); }

void zu_manager_send() { ENGINE_LOGI("zuveno", "usage report: no host on the desktop, nothing sent"); }

// The desktop has no platform store: the sandbox store answers.
std::unique_ptr<ZuIAPBackend> __zu_platform_iap_backend() { return std::make_unique<ZuSandboxStore>(); }
