// The Java host and the natives of the bridge class.
#include "bridge/ZuPlatformAndroid.h"

#if defined(BERRYWICK_HAVE_JNI)

#include <chrono>
#include <memory>
#include <string>

#include "bridge/ZuBridgeFramework.h"
#include "bridge/ZuJni.h"
#include "bridge/ZuPlatform.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/UserDefault.h"

namespace {
const char* const kTag = "jni";
const char* const kString = "java.lang.String";
const char* const kNoClass = nullptr;  // the class-name slot of a non-object type

// A local reference released at the end of the scope.
class LocalRef {
public:
    LocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
    // DeleteLocalRef is among the few JNI calls allowed while an exception is pending, so leaving
    // a scope early is fine. Releasing here rather than on return to Java keeps the limited local
    // reference table from filling up.
    ~LocalRef() {
        if (env_ && ref_) env_->DeleteLocalRef(ref_);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    jobject get() const { return ref_; }
    jstring str() const { return static_cast<jstring>(ref_); }

private:
    JNIEnv* env_;
    jobject ref_;
};

// The result of lookup. A non-null method implies that env and bridge are set too, so callers test
// ok() alone. The env belongs to the current thread, so a Call must not be stored or passed to
// another thread.
struct Call {
    JNIEnv* env = nullptr;
    jobject bridge = nullptr;
    jmethodID method = nullptr;
    bool ok() const { return method != nullptr; }
};

// Looks an instance method of the bridge object up by name and the signature description.
Call lookup(const char* name, int n, ...) {
    // n counts the parts of the signature, with the return type last, and each part takes three
    // arguments: kind, number and class name. A parameterless method therefore has n = 1, and one
    // that takes a string and returns nothing has n = 2. A count that disagrees with the list
    // would read arguments that were not passed.
    Call c;
    c.env = zu_jni_get_env();
    c.bridge = zu_android_get_ddadmob();
    // Without an environment or a bridge object the method stays null, and each caller falls back
    // to its empty result.
    if (!c.env || !c.bridge) return c;
    va_list args;
    va_start(args, n);
    const char* sig = jni_get_sig_va_list(n, args);
    va_end(args);
    c.method = jni_get_methodID(c.env, c.bridge, name, false, sig);
    return c;
}

std::wstring callString(const char* name) {
    Call c = lookup(name, 1, ZU_JSIG_OBJECT, 0, kString);
    if (!c.ok()) return L"";
    LocalRef s(c.env, c.env->CallObjectMethod(c.bridge, c.method));
    // A pending exception has to be cleared before other JNI calls are made, so this comes ahead
    // of the conversion and of the null test.
    if (zu_jni_clear_exception(c.env, name)) return L"";
    if (!s.get()) {
        // The Java side always answers with a string; null is its fault, read as empty.
        ENGINE_LOGE(kTag, "%s returned null", name);
        return L"";
    }
    // The text is copied into the returned string before s is destroyed and its reference
    // released.
    return zu_jni_to_wstring(c.env, s.str());
}

bool callBool(const char* name) {
    Call c = lookup(name, 1, ZU_JSIG_BOOLEAN, 0, kNoClass);
    // A missing bridge, a missing method and an exception all read as false, so a failed ad call
    // does not pause the game.
    if (!c.ok()) return false;
    jboolean r = c.env->CallBooleanMethod(c.bridge, c.method);
    if (zu_jni_clear_exception(c.env, name)) return false;
    return r == JNI_TRUE;
}

// Calls a void method with string arguments (n of them, UTF-8; null passes null).
void callStrings(const char* name, int n, const char* const* args) {
    Call c;
    // The signature is a variable argument list, which cannot be put together at run time, so each
    // supported count is spelled out. Other counts, 4 among them, return without calling Java; a
    // new count needs a case here, and more than five also needs larger arrays below.
    switch (n) {
        case 1: c = lookup(name, 2, ZU_JSIG_OBJECT, 0, kString, ZU_JSIG_VOID, 0, kNoClass); break;
        case 2:
            c = lookup(name, 3, ZU_JSIG_OBJECT, 0, kString, ZU_JSIG_OBJECT, 0, kString, ZU_JSIG_VOID, 0, kNoClass);
            break;
        case 3:
            c = lookup(name, 4, ZU_JSIG_OBJECT, 0, kString, ZU_JSIG_OBJECT, 0, kString, ZU_JSIG_OBJECT, 0, kString,
                       ZU_JSIG_VOID, 0, kNoClass);
            break;
        case 5:
            c = lookup(name, 6, ZU_JSIG_OBJECT, 0, kString, ZU_JSIG_OBJECT, 0, kString, ZU_JSIG_OBJECT, 0, kString,
                       ZU_JSIG_OBJECT, 0, kString, ZU_JSIG_OBJECT, 0, kString, ZU_JSIG_VOID, 0, kNoClass);
            break;
        default: return;
    }
    if (!c.ok()) return;
    // The references must live until the Java call has returned, so they are held here rather than
    // inside the loop. They are released when the function ends.
    std::unique_ptr<LocalRef> refs[5];
    jvalue values[5];
    for (int i = 0; i < n; ++i) {
        jstring s = args[i] ? zu_jni_new_string(c.env, args[i]) : nullptr;
        refs[i] = std::make_unique<LocalRef>(c.env, s);
        values[i].l = s;
    }
    // The array form of the call lets one statement serve every argument count; only the first n
    // values are read.
    c.env->CallVoidMethodA(c.bridge, c.method, values);
    zu_jni_clear_exception(c.env, name);
}

// The returned names must match the methods of the Java bridge class exactly, since they are
// looked up by name at run time. Each of them is called without parameters and must return a
// string.
const char* factMethod(ZuDeviceFact which) {
    switch (which) {
        case ZuDeviceFact::AppId: return "getAppID";
        case ZuDeviceFact::DeviceId: return "getDeviceID";
        case ZuDeviceFact::AppVersion: return "getAppVersionName";
        case ZuDeviceFact::AppTitle: return "getAppTitle";
        case ZuDeviceFact::OsType: return "getAndroidOSType";
        case ZuDeviceFact::OsVersion: return "getAndroidOSVersion";
        case ZuDeviceFact::DeviceModel: return "getAndroidModelType";
        case ZuDeviceFact::Manufacturer: return "getManufacturer";
        case ZuDeviceFact::ExeFile: return "getExeFile";
        case ZuDeviceFact::Language: return "getLanguage";
        case ZuDeviceFact::Country: return "getCountry";
        case ZuDeviceFact::TimezoneMinute: return "getTimezoneInMinute";
        case ZuDeviceFact::LocaleDate: return "getLocaleDate";
        case ZuDeviceFact::LocaleTime: return "getLocaleTime";
        case ZuDeviceFact::LocaleWeekday: return "getLocaleWeekDay";
    }
    return "";
}

// Turns each host request into a call of one Java method by name. It keeps no state of its own, so
// a single instance serves the whole process.
class JavaHost : public ZuPlatformHost {
public:
    const char* name() const override { return "java"; }
    std::wstring fact(ZuDeviceFact which) override { return callString(factMethod(which)); }
    bool showAd(ZuAdKind kind) override {
        switch (kind) {
            case ZuAdKind::Any: return callBool("ShowAnyAdReal");
            case ZuAdKind::Admob: return callBool("showAdmobAdReal");
            case ZuAdKind::Chartboost: return callBool("showChartboostAdReal");
        }
        return false;
    }
    bool isShowingAd(ZuAdKind kind) override {
        if (kind == ZuAdKind::Admob) return callBool("IsShowingAdmob");
        if (kind == ZuAdKind::Chartboost) return callBool("IsShowingChartboost");
        // For any ad, either kind will do; the second Java call is made only when the first says
        // no.
        return callBool("IsShowingAdmob") || callBool("IsShowingChartboost");
    }
    void confirmAd(const char* title, const char* text, const char* url, const char* yes, const char* no) override {
        // The array order is the parameter order of the Java method. All are strings, so a swap
        // would go unnoticed by the signature lookup.
        const char* args[] = {title, text, url, yes, no};
        callStrings("showAd", 5, args);
    }
    void rate(const char* title, const char* text) override {
        const char* args[] = {title, text};
        callStrings("showRate", 2, args);
    }
    void gotoMoreApps(const char* url) override {
        const char* args[] = {url};
        callStrings("gotoMoreApps", 1, args);
    }
    bool sdCardPath(const char* file, std::string& path) override {
        // Two parts: the file name parameter, then the returned string.
        Call c = lookup("getSDCardPath", 2, ZU_JSIG_OBJECT, 0, kString, ZU_JSIG_OBJECT, 0, kString);
        if (!c.ok()) return false;
        LocalRef arg(c.env, zu_jni_new_string(c.env, file));
        LocalRef s(c.env, c.env->CallObjectMethod(c.bridge, c.method, arg.get()));
        // The exception test runs first so that it is cleared in either case.
        if (zu_jni_clear_exception(c.env, "getSDCardPath") || !s.get()) return false;
        path = zu_jni_to_utf8(c.env, s.str());
        // An empty path counts as having none, so zu_platform_getSDCardPath answers "" and sharing
        // goes on without a picture.
        return !path.empty();
    }
    void doShare(const char* subject, const char* text, const char* path) override {
        // path is null when there is no saved picture, and callStrings passes that on as a Java
        // null.
        const char* args[] = {subject, text, path};
        callStrings("doShare", 3, args);
    }
};

// Work a Java thread asks of the game runs on the main thread, during a frame.
void onMainThread(std::function<void()> fn) {
    // The work is only queued, so the native may return to Java before it has run. The function
    // must not use the JNIEnv or local references of the calling native, which are valid only on
    // that thread and during that call.
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(fn));
}

// Must be set before nativeInit2 runs, which otherwise logs an error and creates nothing.
engine::Application* (*g_appFactory)() = nullptr;
engine::Application* g_app = nullptr;
std::chrono::steady_clock::time_point g_lastFrame;
// False makes the next frame use a fixed step instead of the time since g_lastFrame.
bool g_haveLastFrame = false;
}  // namespace

ZuPlatformHost* zu_platform_java_host() {
    static JavaHost host;
    // The bridge is checked on each call, so zu_platform_host switches to Java as soon as init has
    // stored the object.
    return zu_android_get_ddadmob() ? &host : nullptr;
}

void __zu_platform_call_ddadmob_void(const char* name) {
    if (!name) return;
    Call c = lookup(name, 1, ZU_JSIG_VOID, 0, kNoClass);
    if (!c.ok()) return;
    c.env->CallVoidMethod(c.bridge, c.method);
    zu_jni_clear_exception(c.env, name);
}

jobject __zu_platform_call_ddadmob_object(const char* name, const char* className) {
    if (!name || !className) return nullptr;
    Call c = lookup(name, 1, ZU_JSIG_OBJECT, 0, className);
    if (!c.ok()) return nullptr;
    jobject r = c.env->CallObjectMethod(c.bridge, c.method);
    if (zu_jni_clear_exception(c.env, name)) return nullptr;
    // The caller must release this reference, or let it go when its native returns to Java.
    return r;
}

void zu_android_set_application_factory(engine::Application* (*factory)()) { g_appFactory = factory; }
engine::Application* zu_android_application() { return g_app; }
void zu_android_destroy_application() {
    // Deleting null does nothing, so this may be called without an application. The factory stays
    // set, and a later nativeInit2 can create a new one.
    delete g_app;
    g_app = nullptr;
    g_haveLastFrame = false;
}

extern "C" {

JNIEXPORT void JNICALL ZU_JNI_NATIVE(ZuAdmob, init)(JNIEnv* env, jclass, jobject bridge) {
    // The bridge is stored before the callback runs, so that platform calls made from the callback
    // can already reach Java.
    if (!zu_android_set_bridge(env, bridge)) {
        ENGINE_LOGE(kTag, "init: no bridge object");
        return;
    }
    call_zu_callback();
}

JNIEXPORT void JNICALL ZU_JNI_NATIVE(ZuAdmob, pauseGame)(JNIEnv*, jclass) {
    onMainThread([] { engine::Director::getInstance()->pause(); });
}

JNIEXPORT void JNICALL ZU_JNI_NATIVE(ZuAdmob, resumeGame)(JNIEnv*, jclass) {
    onMainThread([] { engine::Director::getInstance()->resume(); });
}

JNIEXPORT void JNICALL ZU_JNI_NATIVE(ZuAdmob, neverRate)(JNIEnv*, jclass) {
    onMainThread([] {
        // The flag is kept per app id: for "com.berrywick.game" the key is
        // "rate_nevercom.berrywick.game".
        std::string key = "rate_never" + zu_platform_app_id_utf8();
        auto* store = engine::UserDefault::getInstance();
        // Once set, the flag is not written again. The first time, flush follows at once so that
        // the choice is not left waiting for a later save.
        if (store->getBoolForKey(key, false)) return;
        store->setBoolForKey(key, true);
        store->flush();
    });
}

JNIEXPORT jboolean JNICALL ZU_JNI_NATIVE(ZuAdmob, nativeIsApkUsingExtention)(JNIEnv*, jclass) {
    // The callback comes first here and in the natives below, because it is what fills in the
    // settings they read. Java may ask before anything else has triggered it.
    call_zu_callback();
    return zu_isApkUsingExtention() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL ZU_JNI_NATIVE(ZuAdmob, nativeGetExtentionVersionCode)(JNIEnv*, jclass) {
    call_zu_callback();
    return zu_getApkExtentionVersion();
}

JNIEXPORT jstring JNICALL ZU_JNI_NATIVE(ZuAdmob, getAdmobID)(JNIEnv* env, jclass) {
    call_zu_callback();
    return zu_jni_new_string(env, zu_get_android_admob_id().c_str());
}

JNIEXPORT jstring JNICALL ZU_JNI_NATIVE(ZuAdmob, getAdmobSign)(JNIEnv* env, jclass) {
    call_zu_callback();
    // The message is a notice only; the stored sign is still returned, even when it is empty.
    if (zu_get_android_admob_id().empty() || zu_get_android_admob_sign().empty())
        zu_bridge_msg("call zu_set_android_admob() first");
    return zu_jni_new_string(env, zu_get_android_admob_sign().c_str());
}

JNIEXPORT jstring JNICALL ZU_JNI_NATIVE(ZuAdmob, getFlurryKey)(JNIEnv* env, jclass) {
    call_zu_callback();
    return zu_jni_new_string(env, "");
}

JNIEXPORT void JNICALL ZU_JNI_NATIVE(ZuRenderer, nativeInit2)(JNIEnv*, jclass, jint width, jint height) {
    if (g_app) return;  // the view is already set up; a renderer restart keeps the game
    // A refused call leaves g_app null, so a later call with a usable size can still start the
    // game.
    if (width <= 0 || height <= 0 || !g_appFactory) {
        ENGINE_LOGE(kTag, "nativeInit2: %s", g_appFactory ? "bad surface size" : "no application factory");
        return;
    }
    // The frame size is set before the application is created, so its start-up code can already
    // rely on it.
    engine::Director::getInstance()->getOpenGLView()->setFrameSize(
        engine::Size(static_cast<float>(width), static_cast<float>(height)));
    g_app = g_appFactory();
    if (g_app && !g_app->applicationDidFinishLaunching()) ENGINE_LOGE(kTag, "nativeInit2: the application did not start");
}

JNIEXPORT void JNICALL ZU_JNI_NATIVE(ZuRenderer, nativeRender)(JNIEnv*, jclass) {
    if (!g_app) return;
    auto now = std::chrono::steady_clock::now();
    // The first frame has no predecessor and gets 1/60 second. After that the step is the measured
    // time: frames 20 ms apart give 0.02. The steady clock is used because it never runs backwards
    // when the system time is changed.
    float dt = g_haveLastFrame ? std::chrono::duration<float>(now - g_lastFrame).count() : 1.0f / 60.0f;
    g_lastFrame = now;
    g_haveLastFrame = true;
    engine::Director::getInstance()->mainLoop(dt);
}

JNIEXPORT void JNICALL ZU_JNI_NATIVE(ZuRenderer, nativeOnPause)(JNIEnv*, jclass) {
    if (g_app) g_app->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL ZU_JNI_NATIVE(ZuRenderer, nativeOnResume)(JNIEnv*, jclass) {
    if (!g_app) return;
    // After ten seconds away, the next frame again advances by 1/60 second instead of ten seconds.
    g_haveLastFrame = false;  // the time spent in the background is not a frame
    g_app->applicationWillEnterForeground();
}

}  // extern "C"

#endif  // BERRYWICK_HAVE_JNI
