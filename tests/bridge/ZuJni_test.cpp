// The JNI side of the bridge: signatures, and the wrappers and natives against a real JVM
// running a recording bridge class.
#include "bridge/ZuJni.h"

#include <gtest/gtest.h>

#include <string>

// A description is a list of type, array depth and class name, ended by a zero type; the last
// entry is the return type. The types checked here run 1 Z, 2 B, 3 C, 4 S, 5 I, 6 J, 7 F, 8 D, 9
// object, 10 V, so {5, 1} then {5, 0} gives ([I)I. Dots in class names become slashes.
TEST(ZuJniSig, BuildsSignaturesFromDescriptions) {
    const _JAVA_SIG stringGetter[] = {{ZU_JSIG_OBJECT, 0, "java.lang.String"}, {0, 0, nullptr}};
    EXPECT_STREQ(jni_get_sig(stringGetter), "()Ljava/lang/String;");
    const _JAVA_SIG twoStrings[] = {{9, 0, "java.lang.String"}, {9, 0, "java.lang.String"}, {10, 0, nullptr}, {0, 0, nullptr}};
    EXPECT_STREQ(jni_get_sig(twoStrings), "(Ljava/lang/String;Ljava/lang/String;)V");
    const _JAVA_SIG intArray[] = {{5, 1, nullptr}, {5, 0, nullptr}, {0, 0, nullptr}};
    EXPECT_STREQ(jni_get_sig(intArray), "([I)I");

    struct Case {
        const char* expected;
        int n;
        int t0, d0;
        const char* c0;
        int t1, d1;
        const char* c1;
    } cases[] = {
        {"()Z", 1, 1, 0, nullptr, 0, 0, nullptr},
        {"(BCSJFD)V", 0, 0, 0, nullptr, 0, 0, nullptr},  // built below
        {"([[Ljava/util/Map;)[[[D", 2, 9, 2, "java.util.Map", 8, 3, nullptr},
        {"(Z)V", 2, 1, 0, nullptr, 10, 0, nullptr},
    };
    for (const Case& c : cases) {
        if (c.n == 0) continue;
        SCOPED_TRACE(c.expected);
        const char* sig = c.n == 1 ? jni_get_sig_args(1, c.t0, c.d0, c.c0) : jni_get_sig_args(2, c.t0, c.d0, c.c0, c.t1, c.d1, c.c1);
        ASSERT_NE(sig, nullptr);
        EXPECT_STREQ(sig, c.expected);
    }
    const char* none = nullptr;
    EXPECT_STREQ(jni_get_sig_args(7, 2, 0, none, 3, 0, none, 4, 0, none, 6, 0, none, 7, 0, none, 8, 0, none, 10, 0, none),
                 "(BCSJFD)V");
    // Depth 15 is the deepest accepted; the next test shows 16 refused.
    std::string deepest = std::string(15, '[') + "I";
    EXPECT_STREQ(jni_get_sig_args(1, 5, 15, none), ("()" + deepest).c_str());
}

// Each bad description gives null instead of a partial signature. Void is allowed only as the
// return type and only at depth 0, and a signature needs at least that return type, so an empty
// list is refused too.
TEST(ZuJniSig, RefusesBadDescriptions) {
    const char* none = nullptr;
    EXPECT_EQ(jni_get_sig_args(1, 5, 16, none), nullptr);         // too deep
    EXPECT_EQ(jni_get_sig_args(1, 5, -1, none), nullptr);
    EXPECT_EQ(jni_get_sig_args(1, 11, 0, none), nullptr);         // no such type
    EXPECT_EQ(jni_get_sig_args(1, 9, 0, none), nullptr);          // object without a class
    EXPECT_EQ(jni_get_sig_args(2, 10, 0, none, 5, 0, none), nullptr);  // void parameter
    EXPECT_EQ(jni_get_sig_args(1, 10, 1, none), nullptr);         // array of void
    EXPECT_EQ(jni_get_sig_args(0), nullptr);
    const _JAVA_SIG empty[] = {{0, 0, nullptr}};
    EXPECT_EQ(jni_get_sig(empty), nullptr);
    EXPECT_EQ(jni_get_sig(nullptr), nullptr);
}

#if defined(BERRYWICK_HAVE_JNI) && defined(BRIDGE_TEST_CLASSPATH)

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "BridgeTestSupport.h"
#include "bridge/ZuBridgeFramework.h"
#include "bridge/ZuPlatformAndroid.h"
#include "engine/core/Application.h"
#include "engine/core/Scheduler.h"

#if defined(__SANITIZE_ADDRESS__)
// The JVM catches SIGSEGV on purpose (null checks, safepoints) and keeps its own memory for
// the life of the process.
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1"; }
// Leaks with one of these libraries on their allocation stack are dropped; others are still
// reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\nleak:libjli.so\nleak:libjava.so\n"; }
#endif

// Declared outside the unnamed namespace so that it links to the definition in another source
// file.
extern int g_identityCallbackRuns;

namespace {

// Uses slashes, as FindClass expects; tests turn them into underscores for exported symbols and
// into dots for Java names.
const std::string kPackagePath = BRIDGE_TEST_PACKAGE_PATH;

// One JVM per process (a second one cannot be created): started on first use, never destroyed.
JNIEnv* jvm() {
    static JavaVM* vm = nullptr;
    static JNIEnv* env = nullptr;
    if (!vm) {
        // The options hold raw pointers, so cp must live until JNI_CreateJavaVM has returned.
        std::string cp = std::string("-Djava.class.path=") + BRIDGE_TEST_CLASSPATH;
        JavaVMOption options[2];
        options[0].optionString = cp.data();
        options[1].optionString = const_cast<char*>("-Xss1m");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        void* e = nullptr;
        if (JNI_CreateJavaVM(&vm, &e, &args) != JNI_OK) return nullptr;
        env = static_cast<JNIEnv*>(e);
    }
    // A JNIEnv belongs to one thread. GetEnv finds the caller's own; without one, the env of the
    // thread that started the JVM is returned, so helpers using it must run on that thread.
    JNIEnv* current = nullptr;
    vm->GetEnv(reinterpret_cast<void**>(&current), JNI_VERSION_1_4);
    return current ? current : env;
}

int g_appsMade = 0;
std::vector<std::string> g_appEvents;
// Writes the life-cycle calls to g_appEvents, so a test can compare their whole order at once.
class CountingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        g_appEvents.push_back("launched");
        return true;
    }
    void applicationDidEnterBackground() override { g_appEvents.push_back("background"); }
    void applicationWillEnterForeground() override { g_appEvents.push_back("foreground"); }
};
engine::Application* makeApp() {
    ++g_appsMade;
    return new CountingApp();
}

// Runs the bridge in both directions: C++ wrappers call the Java class, which logs the calls and
// gives preset answers, and Java calls natives registered here. SetUp must register the natives
// before calling init, because init is itself one of them. One JVM and its classes serve all these
// tests, so the Java state is reset each time.
class JniTest : public bridgetest::BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        zu_platform_set_host(nullptr);  // the Java host once init ran
        env_ = jvm();
        ASSERT_NE(env_, nullptr) << "the JVM did not start";
        cls_ = env_->FindClass((kPackagePath + "/ZuAdmob").c_str());
        ASSERT_NE(cls_, nullptr);
        registerNatives();
        callStatic("reset");
        jmethodID ctor = env_->GetMethodID(cls_, "<init>", "()V");
        bridge_ = env_->NewObject(cls_, ctor);
        ASSERT_NE(bridge_, nullptr);
        jmethodID init = env_->GetStaticMethodID(cls_, "init", "(Ljava/lang/Object;)V");
        env_->CallStaticVoidMethod(cls_, init, bridge_);
        ASSERT_FALSE(env_->ExceptionCheck());
    }
    // Runs even when SetUp stopped at a failed assertion, hence the null checks. The base fixture
    // goes last, as it was set up first.
    void TearDown() override {
        zu_android_clear_bridge();
        if (bridge_) env_->DeleteLocalRef(bridge_);
        if (cls_) env_->DeleteLocalRef(cls_);
        zu_android_destroy_application();
        BridgeFixture::TearDown();
    }

    // Ties each Java native to its C++ function by name and signature; the JVM rejects a pair that
    // matches no native method in the class. This is needed because the functions are in the test
    // program, not in a library that Java loaded. Doing it again for each test sets the same
    // addresses.
    void registerNatives() {
        JNINativeMethod methods[] = {
            {const_cast<char*>("init"), const_cast<char*>("(Ljava/lang/Object;)V"),
             reinterpret_cast<void*>(&ZU_JNI_NATIVE(ZuAdmob, init))},
            {const_cast<char*>("pauseGame"), const_cast<char*>("()V"), reinterpret_cast<void*>(&ZU_JNI_NATIVE(ZuAdmob, pauseGame))},
            {const_cast<char*>("resumeGame"), const_cast<char*>("()V"), reinterpret_cast<void*>(&ZU_JNI_NATIVE(ZuAdmob, resumeGame))},
            {const_cast<char*>("neverRate"), const_cast<char*>("()V"), reinterpret_cast<void*>(&ZU_JNI_NATIVE(ZuAdmob, neverRate))},
            {const_cast<char*>("nativeIsApkUsingExtention"), const_cast<char*>("()Z"),
             reinterpret_cast<void*>(&ZU_JNI_NATIVE(ZuAdmob, nativeIsApkUsingExtention))},
            {const_cast<char*>("nativeGetExtentionVersionCode"), const_cast<char*>("()I"),
             reinterpret_cast<void*>(&ZU_JNI_NATIVE(ZuAdmob, nativeGetExtentionVersionCode))},
            {const_cast<char*>("getAdmobID"), const_cast<char*>("()Ljava/lang/String;"),
             reinterpret_cast<void*>(&ZU_JNI_NATIVE(ZuAdmob, getAdmobID))},
            {const_cast<char*>("getAdmobSign"), const_cast<char*>("()Ljava/lang/String;"),
             reinterpret_cast<void*>(&ZU_JNI_NATIVE(ZuAdmob, getAdmobSign))},
            {const_cast<char*>("getFlurryKey"), const_cast<char*>("()Ljava/lang/String;"),
             reinterpret_cast<void*>(&ZU_JNI_NATIVE(ZuAdmob, getFlurryKey))},
        };
        ASSERT_EQ(env_->RegisterNatives(cls_, methods, sizeof methods / sizeof methods[0]), JNI_OK);
        jclass renderer = env_->FindClass((kPackagePath + "/ZuRenderer").c_str());
        ASSERT_NE(renderer, nullptr);
        JNINativeMethod rendererNatives[] = {
            {const_cast<char*>("nativeInit2"), const_cast<char*>("(II)V"),
             reinterpret_cast<void*>(&ZU_JNI_NATIVE(ZuRenderer, nativeInit2))},
            {const_cast<char*>("nativeRender"), const_cast<char*>("()V"),
             reinterpret_cast<void*>(&ZU_JNI_NATIVE(ZuRenderer, nativeRender))},
            {const_cast<char*>("nativeOnPause"), const_cast<char*>("()V"),
             reinterpret_cast<void*>(&ZU_JNI_NATIVE(ZuRenderer, nativeOnPause))},
            {const_cast<char*>("nativeOnResume"), const_cast<char*>("()V"),
             reinterpret_cast<void*>(&ZU_JNI_NATIVE(ZuRenderer, nativeOnResume))},
        };
        ASSERT_EQ(env_->RegisterNatives(renderer, rendererNatives, 4), JNI_OK);
        env_->DeleteLocalRef(renderer);
    }

    void callStatic(const char* name) {
        jmethodID m = env_->GetStaticMethodID(cls_, name, "()V");
        env_->CallStaticVoidMethod(cls_, m);
        ASSERT_FALSE(env_->ExceptionCheck());
    }
    void callStatic(const char* name, const char* a) {
        jmethodID m = env_->GetStaticMethodID(cls_, name, "(Ljava/lang/String;)V");
        jstring s = a ? env_->NewStringUTF(a) : nullptr;
        env_->CallStaticVoidMethod(cls_, m, s);
        if (s) env_->DeleteLocalRef(s);
        ASSERT_FALSE(env_->ExceptionCheck());
    }
    void setString(const char* method, const char* value) {
        jmethodID m = env_->GetStaticMethodID(cls_, "setString", "(Ljava/lang/String;Ljava/lang/String;)V");
        jstring k = env_->NewStringUTF(method);
        // NewStringUTF expects modified UTF-8, where a character such as 🍓 is two three-byte
        // surrogates instead of one four-byte sequence. Values may hold such characters and go
        // through zu_jni_new_string; method names are plain ASCII. A null value presets the Java
        // getter to return null.
        jstring v = value ? zu_jni_new_string(env_, value) : nullptr;
        env_->CallStaticVoidMethod(cls_, m, k, v);
        env_->DeleteLocalRef(k);
        if (v) env_->DeleteLocalRef(v);
    }
    void setBoolean(const char* method, bool value) {
        jmethodID m = env_->GetStaticMethodID(cls_, "setBoolean", "(Ljava/lang/String;Z)V");
        jstring k = env_->NewStringUTF(method);
        env_->CallStaticVoidMethod(cls_, m, k, value ? JNI_TRUE : JNI_FALSE);
        env_->DeleteLocalRef(k);
    }
    std::vector<std::string> calls() {
        jmethodID m = env_->GetStaticMethodID(cls_, "callLog", "()Ljava/lang/String;");
        auto s = static_cast<jstring>(env_->CallStaticObjectMethod(cls_, m));
        std::string all = zu_jni_to_utf8(env_, s);
        env_->DeleteLocalRef(s);
        std::vector<std::string> out;
        size_t pos = 0;
        // An empty log must give no entries rather than one empty one. For a() and b() joined by a
        // newline, the first round takes a() and moves past the newline, the second finds no
        // newline, takes the rest and stops.
        while (!all.empty() && pos <= all.size()) {
            size_t nl = all.find('\n', pos);
            out.push_back(all.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos));
            if (nl == std::string::npos) break;
            pos = nl + 1;
        }
        return out;
    }
    std::string lastCall() {
        auto c = calls();
        return c.empty() ? "" : c.back();
    }
    std::string nativeString(const char* name) {
        jmethodID m = env_->GetStaticMethodID(cls_, name, "()Ljava/lang/String;");
        auto s = static_cast<jstring>(env_->CallStaticObjectMethod(cls_, m));
        // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
        EXPECT_FALSE(env_->ExceptionCheck());
        std::string out = zu_jni_to_utf8(env_, s);
        if (s) env_->DeleteLocalRef(s);
        return out;
    }
    // Runs what Java threads handed to the main thread.
    void runMainThreadWork() { engine::Director::getInstance()->getScheduler()->update(0.0f); }

    JNIEnv* env_ = nullptr;
    jclass cls_ = nullptr;
    // A local reference; the bridge keeps its own global one from init.
    jobject bridge_ = nullptr;
};

TEST_F(JniTest, InitStoresTheBridgeAndRunsTheIdentityCallbackOnce) {
    EXPECT_NE(zu_android_get_javaVM(), nullptr);
    ASSERT_NE(zu_android_get_ddadmob(), nullptr);
    // Two references to one object need not be equal as pointers, so only the JVM can compare
    // them.
    EXPECT_TRUE(env_->IsSameObject(zu_android_get_ddadmob(), bridge_));
    // A local reference would be dead once the native init returned.
    EXPECT_EQ(env_->GetObjectRefType(zu_android_get_ddadmob()), JNIGlobalRefType);
    EXPECT_STREQ(zu_platform_host()->name(), "java");
    // Two getters ask for identity values, yet the callback may run only once.
    nativeString("getAdmobID");
    nativeString("getFlurryKey");
    EXPECT_EQ(g_identityCallbackRuns, 1);
}

// Looks the functions up by the names the JVM uses when it binds natives by itself: Java, package,
// class and method joined by underscores. The other tests register addresses directly, so they
// would not notice a misspelled export.
TEST_F(JniTest, NativesAreExportedUnderTheBridgePackagesNames) {
    std::string prefix = "Java_" + kPackagePath;
    for (char& c : prefix)
        if (c == '/') c = '_';
    for (const char* name : {"ZuAdmob_init", "ZuAdmob_pauseGame", "ZuAdmob_resumeGame", "ZuAdmob_neverRate",
                             "ZuAdmob_nativeIsApkUsingExtention", "ZuAdmob_nativeGetExtentionVersionCode",
                             "ZuAdmob_getAdmobID", "ZuAdmob_getAdmobSign", "ZuAdmob_getFlurryKey",
                             "ZuRenderer_nativeInit2"}) {
        std::string symbol = prefix + "_" + name;
        EXPECT_NE(dlsym(RTLD_DEFAULT, symbol.c_str()), nullptr) << symbol;
    }
}

// The method name is part of each value, so a wrapper that calls the wrong getter fails. The other
// characters take two, three and four bytes in UTF-8; the last needs a surrogate pair in Java but
// is one wchar_t here, which is why four wide characters cover them and the space.
TEST_F(JniTest, StringGettersCallTheirJavaMethodAndKeepEveryCharacter) {
    struct Case {
        std::wstring (*wrapper)();
        const char* method;
    } cases[] = {
        {zu_platform_get_app_id, "getAppID"},
        {zu_platform_get_device_id, "getDeviceID"},
        {zu_platform_get_app_version, "getAppVersionName"},
        {zu_platform_get_app_title, "getAppTitle"},
        {zu_platform_get_os_type, "getAndroidOSType"},
        {zu_platform_get_os_version, "getAndroidOSVersion"},
        {zu_platform_get_device_model, "getAndroidModelType"},
        {zu_platform_get_device_manufacturer, "getManufacturer"},
        {zu_platform_get_exe_file, "getExeFile"},
        {zu_platform_get_lang, "getLanguage"},
        {zu_platform_get_country, "getCountry"},
        {zu_platform_get_timezone_minute, "getTimezoneInMinute"},
        {zu_platform_get_localedate, "getLocaleDate"},
        {zu_platform_get_localetime, "getLocaleTime"},
        {zu_platform_get_localeweekday, "getLocaleWeekDay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        std::string value = std::string("\xC3\xA9\xE6\x9E\x9C\xF0\x9F\x8D\x93 ") + c.method;  // é 果 🍓
        setString(c.method, value.c_str());
        std::wstring got = c.wrapper();
        EXPECT_EQ(got.substr(0, 4), std::wstring(L"\u00E9\u679C\U0001F353 "));
        EXPECT_EQ(zu_wchar_to_utf8(got), value);
        EXPECT_EQ(lastCall(), std::string(c.method) + "()");
    }
    EXPECT_FALSE(env_->ExceptionCheck());
}

// The exception has to be cleared inside the wrapper, because most JNI calls are not allowed while
// one is pending. The last getter proves that later calls work; its value is what the Java class
// gives when nothing was preset.
TEST_F(JniTest, NullOrThrowingGettersGiveEmptyTextAndNoPendingException) {
    setString("getCountry", nullptr);
    EXPECT_EQ(zu_platform_get_country(), L"");
    callStatic("setThrowIn", "getLanguage");
    EXPECT_EQ(zu_platform_get_lang(), L"");
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_EQ(zu_platform_get_os_type(), L"getAndroidOSType-value");  // the bridge still works
}

// Only the calls that show an ad may pause, and only when Java answers true: after a refusal there
// is no ad whose end would resume the game. Each round resumes first, so a pause left by the
// previous case cannot hide a missing one.
TEST_F(JniTest, AdCallsAnswerAndAShownAdPausesTheGame) {
    struct Case {
        bool (*wrapper)();
        const char* method;
        bool pauses;
    } cases[] = {
        {zu_osShowAnyAd, "ShowAnyAdReal", true},
        {zu_cb_show_admob, "showAdmobAdReal", true},
        {zu_cb_show_chartboost, "showChartboostAdReal", true},
        {zu_osIsShowingAdmob, "IsShowingAdmob", false},
        {zu_osIsShowingChartboost, "IsShowingChartboost", false},
    };
    auto* director = engine::Director::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        director->resume();
        setBoolean(c.method, false);
        EXPECT_FALSE(c.wrapper());
        EXPECT_FALSE(director->isPaused());
        setBoolean(c.method, true);
        EXPECT_TRUE(c.wrapper());
        EXPECT_EQ(director->isPaused(), c.pauses);
        EXPECT_EQ(lastCall(), std::string(c.method) + "()");
    }
}

// The privacy page opens under the id com.berrywick.game, through gotoMoreApps. Under a foreign id
// the more-apps call adds one log entry, the getAppID question, and leaves a message instead of
// opening a page. Reading the log adds no entry, so the two sizes can be compared.
TEST_F(JniTest, PromptsAndPagesPassTheirTexts) {
    zu_platform_rate("Berrywick", "https://play.example/\xE6\x9E\x9C");
    EXPECT_EQ(lastCall(), "showRate(Berrywick|https://play.example/\xE6\x9E\x9C)");
    zu_platform_confirm_ad("Title", "Text", "https://other.example/", "Yes", "No");
    EXPECT_EQ(lastCall(), "showAd(Title|Text|https://other.example/|Yes|No)");

    setString("getAppID", "com.berrywick.game");
    zu_show_privacypolicy();
    EXPECT_EQ(lastCall(), "gotoMoreApps(" + ZuBridgeSettings::defaults().privacy_url + ")");
    setString("getAppID", "org.someone.else");
    size_t before = calls().size();
    zu_show_moreapps();
    EXPECT_EQ(calls().size(), before + 1);  // only the app id was asked for
    ASSERT_FALSE(bridgetest::messages().empty());
    EXPECT_EQ(bridgetest::messages().back(), "Invalid App ID");
}

// After the reset Java has no folder to offer, so nothing is saved and the third argument is null.
// The path is asked for first, which is why the last two log entries are compared.
TEST_F(JniTest, SharingWithoutAPathSharesTheMessageAlone) {
    unsigned char pixel[4] = {10, 20, 30, 255};
    zu_share_image_utf8("ignored", 1, 1, pixel);
    auto c = calls();
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c[c.size() - 2], "getSDCardPath(share.png)");
    std::string msg = zu_get_share_msg();
    EXPECT_EQ(c.back(), "doShare(" + msg + "|" + msg + "|null)");
}

// The pixels have alpha 0 throughout, so the file must drop alpha to come out opaque. In a PNG the
// width takes bytes 16 to 19 and the height 20 to 23, high byte first, so the small sizes 3 and 2
// sit in bytes 19 and 23; byte 25 is the colour type, where 2 means RGB.
TEST_F(JniTest, SharingSavesAnOpaquePngWhereJavaSays) {
    std::string dir = (std::filesystem::temp_directory_path() / ("berrywick-jni-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    callStatic("setSdCardPath", dir.c_str());
    unsigned char pixels[3 * 2 * 4] = {};
    for (int i = 0; i < 6; ++i) pixels[i * 4] = static_cast<unsigned char>(i * 40);
    zu_share_image_gbk("\xC4\xE3", 3, 2, pixels);
    std::string path = dir + "/share.png", msg = zu_get_share_msg();
    EXPECT_EQ(lastCall(), "doShare(" + msg + "|" + msg + "|" + path + ")");
    std::ifstream in(path, std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(static_cast<unsigned char>(png[19]), 3u);  // width
    EXPECT_EQ(static_cast<unsigned char>(png[23]), 2u);  // height
    EXPECT_EQ(static_cast<int>(png[25]), 2);             // RGB
    std::filesystem::remove_all(dir);
}

// A method is looked up by name and full signature, return type included, so describe with Integer
// is not found and gives null. Failed lookups must leave no exception behind. An object that is
// found comes back as a local reference for the caller to delete.
TEST_F(JniTest, AnyParameterlessMethodCanBeCalled) {
    __zu_platform_call_ddadmob_void("onTick");
    EXPECT_EQ(lastCall(), "onTick()");
    jobject s = __zu_platform_call_ddadmob_object("describe", "java.lang.String");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(zu_jni_to_utf8(env_, static_cast<jstring>(s)), "described");
    env_->DeleteLocalRef(s);
    __zu_platform_call_ddadmob_void("noSuchMethod");
    EXPECT_EQ(__zu_platform_call_ddadmob_object("describe", "java.lang.Integer"), nullptr);  // wrong return type
    EXPECT_FALSE(env_->ExceptionCheck());
}

// The class can be given as a name with slashes or dots, as an object or as a class reference. The
// count covers the parameters and the return type: doShare takes three strings and returns void,
// so 4. A static lookup does not find an instance method and gives null.
TEST_F(JniTest, MethodLookupsByClassNameObjectAndClass) {
    const char* none = nullptr;
    EXPECT_NE(jni_get_methodID(env_, (kPackagePath + "/ZuAdmob").c_str(), "reset", true, "()V"), nullptr);
    std::string dotted = kPackagePath;
    for (char& c : dotted)
        if (c == '/') c = '.';
    EXPECT_NE(jni_get_methodID_args(env_, (dotted + ".ZuAdmob").c_str(), "doShare", false, 4, 9, 0, "java.lang.String", 9,
                                    0, "java.lang.String", 9, 0, "java.lang.String", 10, 0, none),
              nullptr);
    EXPECT_NE(jni_get_methodID_args(env_, bridge_, "getAppID", false, 1, 9, 0, "java.lang.String"), nullptr);
    EXPECT_NE(jni_get_methodID_args(env_, cls_, "callLog", true, 1, 9, 0, "java.lang.String"), nullptr);
    EXPECT_EQ(jni_get_methodID(env_, "no.such.Klass", "x", true, "()V"), nullptr);
    EXPECT_EQ(jni_get_methodID(env_, cls_, "getAppID", true, "()Ljava/lang/String;"), nullptr);  // not static
    EXPECT_FALSE(env_->ExceptionCheck());
}

// The natives only queue their work, and the scheduler's update runs it on the main thread. The
// test relies on callFromThread returning after its thread has finished; otherwise the update
// could come before the work is queued.
TEST_F(JniTest, PauseAndResumeFromJavaThreadsReachTheDirectorOnTheMainThread) {
    auto* director = engine::Director::getInstance();
    callStatic("callFromThread", "pauseGame");
    runMainThreadWork();
    EXPECT_TRUE(director->isPaused());
    callStatic("callFromThread", "resumeGame");
    EXPECT_TRUE(director->isPaused());  // not before the main thread runs it
    runMainThreadWork();
    EXPECT_FALSE(director->isPaused());
}

// The second call finds the flag already set and must neither write nor flush, so both counters
// stay where the first call left them.
TEST_F(JniTest, NeverRateIsStoredOnceUnderTheAppId) {
    setString("getAppID", "com.berrywick.game");
    callStatic("callFromThread", "neverRate");
    runMainThreadWork();
    EXPECT_EQ(store_->get("rate_nevercom.berrywick.game").value_or(""), "true");
    int sets = store_->setCount(), flushes = store_->flushCount();
    callStatic("callFromThread", "neverRate");
    runMainThreadWork();
    EXPECT_EQ(store_->setCount(), sets);
    EXPECT_EQ(store_->flushCount(), flushes);
    EXPECT_EQ(sets, 1);
}

TEST_F(JniTest, IdentityNativesAnswerFromTheSettings) {
    jmethodID isApk = env_->GetStaticMethodID(cls_, "nativeIsApkUsingExtention", "()Z");
    jmethodID apkVersion = env_->GetStaticMethodID(cls_, "nativeGetExtentionVersionCode", "()I");
    EXPECT_EQ(env_->CallStaticBooleanMethod(cls_, isApk), JNI_FALSE);
    // One call sets both extension answers: 12 becomes the version code and turns the flag on.
    zu_setApkUsingExtention(12);
    EXPECT_EQ(env_->CallStaticBooleanMethod(cls_, isApk), JNI_TRUE);
    EXPECT_EQ(env_->CallStaticIntMethod(cls_, apkVersion), 12);

    zu_bridge_apply_identity();
    EXPECT_EQ(nativeString("getAdmobID"), ZuBridgeSettings::defaults().admob_id);
    EXPECT_EQ(nativeString("getAdmobSign"), ZuBridgeSettings::defaults().admob_sign);
    EXPECT_EQ(nativeString("getFlurryKey"), "");
    EXPECT_TRUE(bridgetest::messages().empty());

    zu_set_android_admob("", "");
    EXPECT_EQ(nativeString("getAdmobSign"), "");
    ASSERT_EQ(bridgetest::messages().size(), 1u);
    EXPECT_EQ(bridgetest::messages()[0], "call zu_set_android_admob() first");
}

// A repeated nativeInit2 must keep the first application and the first size, so 1080 by 1920 has
// no effect. The factory has to be set beforehand, and it is cleared at the end because this
// test's first check expects none.
TEST_F(JniTest, RendererStartCreatesTheApplicationOnce) {
    jclass renderer = env_->FindClass((kPackagePath + "/ZuRenderer").c_str());
    jmethodID init2 = env_->GetStaticMethodID(renderer, "nativeInit2", "(II)V");
    env_->CallStaticVoidMethod(renderer, init2, 720, 1280);  // no factory yet: nothing happens
    EXPECT_EQ(zu_android_application(), nullptr);
    zu_android_set_application_factory(makeApp);
    g_appsMade = 0;
    g_appEvents.clear();
    env_->CallStaticVoidMethod(renderer, init2, 720, 1280);
    env_->CallStaticVoidMethod(renderer, init2, 1080, 1920);
    EXPECT_EQ(g_appsMade, 1);
    EXPECT_NE(zu_android_application(), nullptr);
    auto size = engine::Director::getInstance()->getOpenGLView()->getFrameSize();
    EXPECT_EQ(size.width, 720);
    EXPECT_EQ(size.height, 1280);

    auto call = [&](const char* name) {
        env_->CallStaticVoidMethod(renderer, env_->GetStaticMethodID(renderer, name, "()V"));
    };
    auto* director = engine::Director::getInstance();
    // The director is shared by the tests, so frames are compared by difference and not from zero.
    uint64_t framesBefore = director->getTotalFrames();
    call("nativeRender");
    call("nativeRender");
    EXPECT_EQ(director->getTotalFrames(), framesBefore + 2);
    call("nativeOnPause");
    call("nativeOnResume");
    EXPECT_EQ(g_appEvents, (std::vector<std::string>{"launched", "background", "foreground"}));
    zu_android_set_application_factory(nullptr);
    env_->DeleteLocalRef(renderer);
}

// A plain C++ thread has no JNIEnv, so the wrapper must attach it to the JVM before calling Java.
// got is read only after join, so the two threads never touch it at once.
TEST_F(JniTest, WrappersWorkFromAThreadTheVmHasNotSeen) {
    std::wstring got;
    std::thread t([&] { got = zu_platform_get_device_model(); });
    t.join();
    EXPECT_EQ(got, L"getAndroidModelType-value");
}

}  // namespace

#else
// Without a JDK the tests that need a JVM are compiled out; this one shows up as skipped, so that
// the gap is visible in the results.
TEST(ZuJniVm, NeedsAJdk) { GTEST_SKIP() << "no JDK found at configure time: install openjdk-17-jdk-headless"; }
#endif
