#pragma once
// What one run of the framework owns, in one object: every module's run state (random
// generator, layout, INI files, sheet registry, fonts, particle templates, menus, scene stack,
// clip stack, store, ads and report, identity and share settings), the exit-hook list and the
// small flags of the utilities. Made by the first framework call of a run (the launch
// registers sheets and seeds before zu_init runs) and ended by zu_shutdown(), which runs the
// exit hooks, resets the parts in a stated order and destroys it; the next call starts a new
// run from program-start state. Test seams (the clock source, a test's platform host and
// message observer) are set by the tests themselves and are not part of a run.
// Main thread only.
#include <cstdint>
#include <memory>

// One part of the context: a module's own state, of a type only that module knows (declared
// here, defined in the module), made on first use.
template <class T>
class ZuPart {
public:
    ZuPart() = default;
    ~ZuPart() { reset(); }
    ZuPart(const ZuPart&) = delete;
    ZuPart& operator=(const ZuPart&) = delete;

    T& get() {
        if (!object_) {
            object_ = new T();
            destroy_ = [](T* p) { delete p; };
        }
        return *object_;
    }
    bool exists() const { return object_ != nullptr; }
    // Drops the state; the next get() starts from program start.
    void reset() {
        T* p = object_;
        object_ = nullptr;  // what the destructor calls sees a fresh part
        if (p) destroy_(p);
    }

private:
    T* object_ = nullptr;
    void (*destroy_)(T*) = nullptr;
};

class ZuHookClass;
class ZuScissorStack;
struct ZuAdRunState;
struct ZuBridgeSettingsState;
struct ZuFontState;
struct ZuIniState;
struct ZuLayoutSettings;
struct ZuMenuState;
struct ZuParticleState;
struct ZuRandState;
struct ZuSceneStackState;
struct ZuShareState;
struct ZuSheetState;
struct ZuStoreState;

struct ZuContext {
    ZuContext();
    ~ZuContext();  // drops hooks that never ran (zu_shutdown runs them first)

    std::unique_ptr<ZuHookClass> hooks;  // zu_atexit's list

    // The parts, in the order zu_shutdown resets them.
    ZuPart<ZuSceneStackState> scenes;         // ZuScene.cpp
    ZuPart<ZuParticleState> particles;        // ZuParticle.cpp
    ZuPart<ZuMenuState> menu;                 // ZuMenu.cpp
    ZuPart<ZuScissorStack> scissor;           // ZuScissorStack.cpp
    ZuPart<ZuSheetState> sheets;              // ZuPlist.cpp
    ZuPart<ZuFontState> fonts;                // ZuLabelBMFont.cpp
    ZuPart<ZuLayoutSettings> layout;          // ZuLayout.cpp
    ZuPart<ZuIniState> ini;                   // ZuIni.cpp
    ZuPart<ZuAdRunState> ads;                 // bridge/ZuAds.cpp
    ZuPart<ZuShareState> share;               // bridge/ZuPlatform.cpp
    ZuPart<ZuBridgeSettingsState> identity;   // bridge/ZuBridgeSettings.cpp
    ZuPart<ZuStoreState> store;               // ZuStore.cpp
    ZuPart<ZuRandState> rand;                 // ZuRand.cpp

    // The utilities' flags (ZuUtils.cpp, ZuInit.cpp).
    int64_t lastBoxTime = 0;             // zu_now() of the last message box shown
    bool boxShown = false;
    bool debugLog = true;                // __ZULOG2 writes while on
    bool versionCheckPending = true;     // zu_show_version checks once a run
    int touchCounter = 0;                // zu_get_touch_counter
    bool initDone = false;               // zu_init's once-flag
    bool callbackDone = false;           // call_zu_callback's once-flag
};

// The run's context, made on first use. Never null. Asked for on every random draw and most
// framework calls, so the context of the run is reached through a plain pointer, inline.
extern ZuContext* __zu_context_now;  // the context of the run, or null before it is made
ZuContext& __zu_context_make();
inline ZuContext& zu_context() { return __zu_context_now ? *__zu_context_now : __zu_context_make(); }
// Destroys the context (zu_shutdown's last step; the parts are empty by then).
void __zu_context_destroy();
