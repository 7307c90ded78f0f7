#pragma once
// JNI helpers of the platform bridge: method signatures built from type descriptions, method
// lookups that never leave a Java exception pending, the calling thread's JNI environment from
// the stored VM, and string conversions. Returned pointers are borrowed (the signature buffer is
// reused by the next call); lookups that fail return null and log with the tag "jni".
// Everything but the signature builders needs a JDK's jni.h (BERRYWICK_HAVE_JNI).
#include <cstdarg>
#include <string>

#if defined(BERRYWICK_HAVE_JNI)
#include <jni.h>
#endif

// One element of a signature description: a type code (see below), the array depth (the number
// of "[" in front, 0-15) and, for objects (code 9), the dotted class name. A description is an
// array ending with an element of type 0; its last real element is the return type, the others
// are the parameters in order.
struct _JAVA_SIG {
    int type;
    int depth;
    const char* name;
};

// Type codes: indexes into the JNI letters "NZBCSIJFDLV".
enum {
    ZU_JSIG_END = 0,
    ZU_JSIG_BOOLEAN = 1,
    ZU_JSIG_BYTE = 2,
    ZU_JSIG_CHAR = 3,
    ZU_JSIG_SHORT = 4,
    ZU_JSIG_INT = 5,
    ZU_JSIG_LONG = 6,
    ZU_JSIG_FLOAT = 7,
    ZU_JSIG_DOUBLE = 8,
    ZU_JSIG_OBJECT = 9,
    ZU_JSIG_VOID = 10,
};
constexpr int kZuJniMaxArrayDepth = 15;

// "(" + parameters + ")" + return type, e.g. {9,0,"java.lang.String"},{0} -> "()Ljava/lang/String;".
// The text lives in one process-wide buffer, valid until the next call. A bad description (no
// element, unknown code, depth outside 0-15, an object without a class name, void as a
// parameter) returns null.
const char* jni_get_sig(const _JAVA_SIG* items);
// The same from n triples (int type, int depth, const char* class name).
const char* jni_get_sig_args(int n, ...);
const char* jni_get_sig_va_list(int n, va_list args);

#if defined(BERRYWICK_HAVE_JNI)

// The VM and the global reference to the bridge object stored by the `init` native (null before).
JavaVM* zu_android_get_javaVM();
jobject zu_android_get_ddadmob();
// Stores the VM and a new global reference to `bridge` (dropping an earlier one). Returns false
// when env or bridge is null.
bool zu_android_set_bridge(JNIEnv* env, jobject bridge);
// Drops the global reference and forgets the VM (tests; a process on a phone keeps them).
void zu_android_clear_bridge();

// The calling thread's environment (JNI 1.4), attaching the thread to the VM when needed;
// null when there is no VM or attaching fails.
JNIEnv* zu_jni_get_env();

// Method lookups: by class, by class name (dotted or slashed; the class is looked up first) or by
// object (its class). A missing class or method returns null; the Java exception is cleared.
jmethodID jni_get_methodID(JNIEnv* env, jclass cls, const char* name, bool isStatic, const char* sig);
jmethodID jni_get_methodID(JNIEnv* env, const char* className, const char* name, bool isStatic,
                           const char* sig);
jmethodID jni_get_methodID(JNIEnv* env, jobject object, const char* name, bool isStatic, const char* sig);
// The same with the signature built from n triples (see jni_get_sig_args).
jmethodID jni_get_methodID_args(JNIEnv* env, jclass cls, const char* name, bool isStatic, int n, ...);
jmethodID jni_get_methodID_args(JNIEnv* env, const char* className, const char* name, bool isStatic, int n,
                                ...);
jmethodID jni_get_methodID_args(JNIEnv* env, jobject object, const char* name, bool isStatic, int n, ...);

// True (and the exception described to the log and cleared) when a Java exception is pending.
bool zu_jni_clear_exception(JNIEnv* env, const char* what);

// A new local Java string from UTF-8 text (invalid bytes become U+FFFD); null on failure.
jstring zu_jni_new_string(JNIEnv* env, const char* utf8);
// The code points of a Java string (surrogate pairs joined); empty for null.
std::wstring zu_jni_to_wstring(JNIEnv* env, jstring text);
std::string zu_jni_to_utf8(JNIEnv* env, jstring text);

#endif  // BERRYWICK_HAVE_JNI
