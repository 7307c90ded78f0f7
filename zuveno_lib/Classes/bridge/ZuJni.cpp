// Signature builders and the JNI plumbing of the platform bridge.
#include "bridge/ZuJni.h"

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace {

// Indexed by the ZU_JSIG codes, so the order must match the enum in ZuJni.h. Index 0 is the end
// mark, which appendType rejects.
const char kJniLetters[] = "NZBCSIJFDLV";
const char* const kTag = "jni";

// Makes all its checks before it appends, so a refused type leaves `out` unchanged. Type 9, depth
// 2 and "java.lang.String" append "[[Ljava/lang/String;".
bool appendType(std::string& out, int type, int depth, const char* name, bool isReturn) {
    if (type <= ZU_JSIG_END || type > ZU_JSIG_VOID) return false;
    if (depth < 0 || depth > kZuJniMaxArrayDepth) return false;
    // Void has no array form and stands only in the return place.
    if (type == ZU_JSIG_VOID && (!isReturn || depth != 0)) return false;
    if (type == ZU_JSIG_OBJECT && (!name || !*name)) return false;
    out.append(static_cast<size_t>(depth), '[');
    out.push_back(kJniLetters[type]);
    if (type == ZU_JSIG_OBJECT) {
        for (const char* p = name; *p; ++p) out.push_back(*p == '.' ? '/' : *p);
        out.push_back(';');
    }
    return true;
}

// The name is borrowed from the caller and read before the builder returns.
struct SigItem {
    int type, depth;
    const char* name;
};

// The last item is the return type: int, java.lang.String and void give "(ILjava/lang/String;)V",
// and a single item gives "()" plus its type. The text grows in a local string and moves into the
// shared buffer only when complete, so a bad description leaves the earlier signature in place.
const char* buildSig(const std::vector<SigItem>& items) {
    static std::string buffer;  // the one process-wide signature buffer
    if (items.empty()) return nullptr;
    std::string sig = "(";
    for (size_t i = 0; i + 1 < items.size(); ++i)
        if (!appendType(sig, items[i].type, items[i].depth, items[i].name, false)) return nullptr;
    sig.push_back(')');
    const SigItem& ret = items.back();
    if (!appendType(sig, ret.type, ret.depth, ret.name, true)) return nullptr;
    buffer = std::move(sig);
    return buffer.c_str();
}

}  // namespace

const char* jni_get_sig(const _JAVA_SIG* items) {
    if (!items) return nullptr;
    std::vector<SigItem> list;
    for (const _JAVA_SIG* p = items; p->type != ZU_JSIG_END; ++p) {
        list.push_back({p->type, p->depth, p->name});
        if (list.size() > 255) return nullptr;  // JVM methods take at most 255 parameters
    }
    const char* sig = buildSig(list);
    if (!sig) ENGINE_LOGE(kTag, "invalid signature description");
    return sig;
}

// n counts triples, the return type included, so 256 allows the JVM's 255 parameters. Each item
// needs all three values, with a null pointer (not a plain 0) as the name of a type that isn't an
// object. Ending `args` is left to the caller.
const char* jni_get_sig_va_list(int n, va_list args) {
    if (n <= 0 || n > 256) return nullptr;
    std::vector<SigItem> list;
    for (int i = 0; i < n; ++i) {
        SigItem item;
        item.type = va_arg(args, int);
        item.depth = va_arg(args, int);
        item.name = va_arg(args, const char*);
        list.push_back(item);
    }
    const char* sig = buildSig(list);
    if (!sig) ENGINE_LOGE(kTag, "invalid signature description");
    return sig;
}

const char* jni_get_sig_args(int n, ...) {
    va_list args;
    va_start(args, n);
    const char* sig = jni_get_sig_va_list(n, args);
    va_end(args);
    return sig;
}

#if defined(BERRYWICK_HAVE_JNI)

#include <pthread.h>

#include "engine/io/formats/Utf8.h"

namespace {
// Null until a bridge is stored, and then set together with g_bridge. zu_jni_get_env gives no
// environment without it.
JavaVM* g_vm = nullptr;
// A global reference owned here, so it outlives the native call that passed the object in and must
// be deleted explicitly.
jobject g_bridge = nullptr;

// Threads this module attached are detached again when they end, as the VM requires.
pthread_key_t g_attachedKey;
pthread_once_t g_attachedOnce = PTHREAD_ONCE_INIT;
// Runs at thread exit for threads with a value under the key. That value is the VM itself, so
// detaching still works after zu_android_clear_bridge has nulled g_vm.
void detachThread(void* vm) { static_cast<JavaVM*>(vm)->DetachCurrentThread(); }
void makeAttachedKey() { pthread_key_create(&g_attachedKey, detachThread); }

using engine::appendUtf8;
using engine::decodeUtf8;

// Joins UTF-16 surrogate pairs into code points: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
// U+1F600. GetStringRegion copies the units, so there is nothing to release.
std::u32string javaCodePoints(JNIEnv* env, jstring text) {
    std::u32string out;
    if (!env || !text) return out;
    jsize n = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(n));
    if (n > 0) env->GetStringRegion(text, 0, n, units.data());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            out.push_back(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            // Half a pair on its own is no character, so it becomes the replacement character.
            out.push_back(0xFFFD);
        } else {
            out.push_back(u);
        }
    }
    return out;
}

}  // namespace

JavaVM* zu_android_get_javaVM() { return g_vm; }
jobject zu_android_get_ddadmob() { return g_bridge; }

bool zu_android_set_bridge(JNIEnv* env, jobject bridge) {
    if (!env || !bridge) return false;
    JavaVM* vm = nullptr;
    if (env->GetJavaVM(&vm) != JNI_OK || !vm) return false;
    // The new reference is taken before the old one is dropped, so a failure leaves the earlier
    // bridge in use.
    jobject ref = env->NewGlobalRef(bridge);
    if (!ref) return false;
    if (g_bridge) env->DeleteGlobalRef(g_bridge);
    g_vm = vm;
    g_bridge = ref;
    return true;
}

void zu_android_clear_bridge() {
    if (g_bridge) {
        // Must come before g_vm is cleared, because zu_jni_get_env needs the VM to find the
        // environment.
        if (JNIEnv* env = zu_jni_get_env()) env->DeleteGlobalRef(g_bridge);
    }
    g_bridge = nullptr;
    g_vm = nullptr;
}

// A thread the VM already knows gets its existing environment, and only a detached one is
// attached.
JNIEnv* zu_jni_get_env() {
    if (!g_vm) return nullptr;
    void* env = nullptr;
    jint rc = g_vm->GetEnv(&env, JNI_VERSION_1_4);
    if (rc == JNI_EDETACHED) {
        if (g_vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
            ENGINE_LOGE(kTag, "cannot attach this thread to the Java VM");
            return nullptr;
        }
        pthread_once(&g_attachedOnce, makeAttachedKey);
        // Marks only threads attached here, so those that Java started are not detached by this
        // module. The value must be non-null, or the key's destructor would not run.
        pthread_setspecific(g_attachedKey, g_vm);
    } else if (rc != JNI_OK) {
        ENGINE_LOGE(kTag, "no JNI environment (GetEnv %d)", static_cast<int>(rc));
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

// Meant to follow directly on a JNI call that can throw, since most JNI functions must not be
// called while an exception is pending. True means that the call failed.
bool zu_jni_clear_exception(JNIEnv* env, const char* what) {
    if (!env || !env->ExceptionCheck()) return false;
    ENGINE_LOGE(kTag, "Java exception in %s", what ? what : "?");
    env->ExceptionDescribe();  // prints it and clears it
    env->ExceptionClear();
    return true;
}

// A null signature from a failed builder ends here as null, so the _args forms need no check of
// their own.
jmethodID jni_get_methodID(JNIEnv* env, jclass cls, const char* name, bool isStatic, const char* sig) {
    if (!env || !cls || !name || !sig) return nullptr;
    jmethodID id = isStatic ? env->GetStaticMethodID(cls, name, sig) : env->GetMethodID(cls, name, sig);
    // The exception check stands first so that it runs even when id is null; the other order would
    // leave the exception pending.
    if (zu_jni_clear_exception(env, name) || !id) {
        ENGINE_LOGE(kTag, "no method %s%s", name, sig);
        return nullptr;
    }
    return id;
}

// FindClass wants slashes, so "java.lang.String" is looked up as "java/lang/String". On Android, a
// thread attached from native code searches with the system class loader, which does not find the
// app's own classes; the object form avoids that.
jmethodID jni_get_methodID(JNIEnv* env, const char* className, const char* name, bool isStatic,
                           const char* sig) {
    if (!env || !className) return nullptr;
    std::string slashed(className);
    for (char& c : slashed)
        if (c == '.') c = '/';
    jclass cls = env->FindClass(slashed.c_str());
    if (zu_jni_clear_exception(env, className) || !cls) {
        ENGINE_LOGE(kTag, "no class %s", className);
        return nullptr;
    }
    jmethodID id = jni_get_methodID(env, cls, name, isStatic, sig);
    // Frees the local reference at once, as a native thread that never returns to Java would pile
    // them up. The method id does not depend on it.
    env->DeleteLocalRef(cls);
    return id;
}

// Uses the object's runtime class. The static C++ type picks the overload: a class held as a plain
// jobject would be searched as java.lang.Class.
jmethodID jni_get_methodID(JNIEnv* env, jobject object, const char* name, bool isStatic, const char* sig) {
    if (!env || !object) return nullptr;
    jclass cls = env->GetObjectClass(object);
    jmethodID id = jni_get_methodID(env, cls, name, isStatic, sig);
    env->DeleteLocalRef(cls);
    return id;
}

// A macro because va_start has to stand in the variadic function itself. The signature lies in the
// shared buffer, so it outlasts va_end.
#define ZU_SIG_FROM_VARGS(n, sigOut)          \
    va_list args;                             \
    va_start(args, n);                        \
    const char* sigOut = jni_get_sig_va_list(n, args); \
    va_end(args)

// With n = 2 and the triples (5, 0, nullptr) and (10, 0, nullptr) this looks up "(I)V".
jmethodID jni_get_methodID_args(JNIEnv* env, jclass cls, const char* name, bool isStatic, int n, ...) {
    ZU_SIG_FROM_VARGS(n, sig);
    return jni_get_methodID(env, cls, name, isStatic, sig);
}

jmethodID jni_get_methodID_args(JNIEnv* env, const char* className, const char* name, bool isStatic, int n,
                                ...) {
    ZU_SIG_FROM_VARGS(n, sig);
    return jni_get_methodID(env, className, name, isStatic, sig);
}

jmethodID jni_get_methodID_args(JNIEnv* env, jobject object, const char* name, bool isStatic, int n, ...) {
    ZU_SIG_FROM_VARGS(n, sig);
    return jni_get_methodID(env, object, name, isStatic, sig);
}

// Goes through UTF-16 and NewString because NewStringUTF expects modified UTF-8, which writes
// characters above U+FFFF differently. Null text gives an empty Java string, and the result is a
// local reference.
jstring zu_jni_new_string(JNIEnv* env, const char* utf8) {
    if (!env) return nullptr;
    std::u32string cps = decodeUtf8(utf8 ? utf8 : "");
    std::vector<jchar> units;
    units.reserve(cps.size());
    for (char32_t cp : cps) {
        if (cp >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits (0x3D) give
            // D83D and lower ten (0x200) give DE00.
            cp -= 0x10000;
            units.push_back(static_cast<jchar>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(cp));
        }
    }
    jstring s = env->NewString(units.data(), static_cast<jsize>(units.size()));
    if (zu_jni_clear_exception(env, "NewString")) return nullptr;
    return s;
}

// Stores one wchar_t per code point, which relies on the 4-byte wchar_t of Android and Linux.
std::wstring zu_jni_to_wstring(JNIEnv* env, jstring text) {
    std::u32string cps = javaCodePoints(env, text);
    return std::wstring(cps.begin(), cps.end());
}

// Encodes from code points, so the result is standard UTF-8 and not the modified form that
// GetStringUTFChars returns.
std::string zu_jni_to_utf8(JNIEnv* env, jstring text) {
    std::string out;
    for (char32_t cp : javaCodePoints(env, text)) appendUtf8(out, cp);
    return out;
}

#endif  // BERRYWICK_HAVE_JNI
