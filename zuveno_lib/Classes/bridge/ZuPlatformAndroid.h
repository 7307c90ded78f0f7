#pragma once
// The Java host: the natives that the bridge class ZuAdmob (and the renderer) call, exported
// under the JNI names of the bridge package (a build setting), and calls of any parameterless
// method of the bridge object. Natives that Java calls on its own threads hand their work to
// the main thread; init runs where it is called (before the game starts).
#if defined(BERRYWICK_HAVE_JNI)
#include <jni.h>

namespace engine {
class Application;
}

#define ZU_JNI_CAT2(a, b) a##b
#define ZU_JNI_CAT(a, b) ZU_JNI_CAT2(a, b)
// The exported name of a native of a class of the bridge package (BERRYWICK_JNI_PACKAGE_MANGLED
// is "Java_" + the mangled package, set by the build).
#define ZU_JNI_NATIVE(cls, method) ZU_JNI_CAT(BERRYWICK_JNI_PACKAGE_MANGLED, ZU_JNI_CAT(_##cls##_, method))

extern "C" {
JNIEXPORT void JNICALL ZU_JNI_NATIVE(ZuAdmob, init)(JNIEnv* env, jclass cls, jobject bridge);
JNIEXPORT void JNICALL ZU_JNI_NATIVE(ZuAdmob, pauseGame)(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL ZU_JNI_NATIVE(ZuAdmob, resumeGame)(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL ZU_JNI_NATIVE(ZuAdmob, neverRate)(JNIEnv* env, jclass cls);
JNIEXPORT jboolean JNICALL ZU_JNI_NATIVE(ZuAdmob, nativeIsApkUsingExtention)(JNIEnv* env, jclass cls);
JNIEXPORT jint JNICALL ZU_JNI_NATIVE(ZuAdmob, nativeGetExtentionVersionCode)(JNIEnv* env, jclass cls);
JNIEXPORT jstring JNICALL ZU_JNI_NATIVE(ZuAdmob, getAdmobID)(JNIEnv* env, jclass cls);
JNIEXPORT jstring JNICALL ZU_JNI_NATIVE(ZuAdmob, getAdmobSign)(JNIEnv* env, jclass cls);
JNIEXPORT jstring JNICALL ZU_JNI_NATIVE(ZuAdmob, getFlurryKey)(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL ZU_JNI_NATIVE(ZuRenderer, nativeInit2)(JNIEnv* env, jclass cls, jint width, jint height);
// One frame of the game loop, and the two application events, on the renderer's (GL) thread.
JNIEXPORT void JNICALL ZU_JNI_NATIVE(ZuRenderer, nativeRender)(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL ZU_JNI_NATIVE(ZuRenderer, nativeOnPause)(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL ZU_JNI_NATIVE(ZuRenderer, nativeOnResume)(JNIEnv* env, jclass cls);
}

// What nativeInit2 creates when the renderer starts: the game's application object (set by
// the program's entry; the framework does not know the game's class).
void zu_android_set_application_factory(engine::Application* (*factory)());
// The application nativeInit2 made, or null.
engine::Application* zu_android_application();
// Deletes that application (tests; on a phone it lives as long as the process).
void zu_android_destroy_application();

// Calls a parameterless method of the bridge object; null (or nothing) when there is no bridge,
// no such method or it threw. The object call returns a new local reference.
void __zu_platform_call_ddadmob_void(const char* name);
jobject __zu_platform_call_ddadmob_object(const char* name, const char* className);
#endif
