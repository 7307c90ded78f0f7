#pragma once
// The host the framework runs on: the Java host on a phone (through the bridge object), the
// desktop otherwise. The zu_platform_* functions forward to the current host. Texts are UTF-8.
// A host never blocks play: an ad or page it cannot show answers false / does nothing.
#include <string>

enum class ZuDeviceFact {
    AppId,
    DeviceId,
    AppVersion,
    AppTitle,
    OsType,
    OsVersion,
    DeviceModel,
    Manufacturer,
    ExeFile,
    Language,
    Country,
    TimezoneMinute,
    LocaleDate,
    LocaleTime,
    LocaleWeekday,
};
constexpr int kZuDeviceFactCount = 15;

enum class ZuAdKind { Any, Admob, Chartboost };

class ZuPlatformHost {
public:
    virtual ~ZuPlatformHost() = default;
    virtual const char* name() const = 0;

    virtual std::wstring fact(ZuDeviceFact which) = 0;
    // Shows an interstitial; true when one is now on screen.
    virtual bool showAd(ZuAdKind kind) = 0;
    virtual bool isShowingAd(ZuAdKind kind) = 0;
    // The house-ad prompt: (title, text, url, yes text, no text).
    virtual void confirmAd(const char* title, const char* text, const char* url, const char* yes,
                           const char* no) = 0;
    virtual void rate(const char* title, const char* text) = 0;
    // Opens a store or web page.
    virtual void gotoMoreApps(const char* url) = 0;
    // A writable path for a file of that name, or false when there is none.
    virtual bool sdCardPath(const char* name, std::string& path) = 0;
    // Shares text and, when path is not null, the picture at path.
    virtual void doShare(const char* subject, const char* text, const char* path) = 0;
};

// The current host: a test's host when one is set, else the Java host once the bridge object
// has arrived, else the desktop host. Never null; owned by the framework (or the test).
ZuPlatformHost* zu_platform_host();
// Tests put in their own host (not owned); null goes back to the usual choice.
void zu_platform_set_host(ZuPlatformHost* host);
ZuPlatformHost* zu_platform_desktop_host();
#if defined(BERRYWICK_HAVE_JNI)
// The Java host, or null before the bridge object arrived.
ZuPlatformHost* zu_platform_java_host();
#endif
